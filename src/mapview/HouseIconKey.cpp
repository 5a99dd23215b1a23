/*
 * Maps a building's multi type to the rule for drawing it by testing one special type, then a
 * numbered range, then a table of named ranges. A type that matches none of them, such as 72, 5244
 * or a negative one, gets the fallback.
 */
#include "mapview/HouseIconKey.h"

namespace {

// Both ends are inclusive, so a single type has equal ends.
struct Range {
    qint16 first, last;
    const char* key;
};

// The named icons, by ranges of multi types.
constexpr Range kNamed[] = {
    {0, 7, "SmallBoat"},    {8, 15, "MediumBoat"},     {16, 23, "LargeBoat"},      {24, 71, "Galleon"},
    {100, 111, "SmallHouse"}, {112, 115, "Tent"},      {116, 117, "LargeHouse"},   {118, 121, "TwoStory"},
    {122, 123, "Tower"},    {124, 125, "Keep"},        {5246, 5246, "Keep"},       {126, 127, "Castle"},
    {5247, 5249, "Castle"}, {135, 135, "Patio"},       {140, 141, "Patio"},        {150, 150, "Patio"},
    {152, 152, "SmallTower"}, {154, 154, "LogCabin"},  {158, 158, "Villa"},        {160, 160, "SmallStoneShop"},
    {162, 162, "SmallShop"},
};

constexpr qint16 kNoPicture = 156;
constexpr qint16 kNumberedFirst = 5100;
constexpr qint16 kNumberedLast = 5243;

} // namespace

HouseIconKey HouseIconKey::Of(qint16 type)
{
    if (type == kNoPicture)
        return {Rule::NoPicture, {}};
    // The number itself is the key here: 5120 gives "5120".
    if (type >= kNumberedFirst && type <= kNumberedLast)
        return {Rule::Icon, QString::number(type)};
    for (const Range& range : kNamed) {
        if (type >= range.first && type <= range.last)
            return {Rule::Icon, QLatin1String(range.key)};
    }
    return {Rule::Fallback, {}};
}
