#include "MapPointPrinting.h"
#include "mapview/SextantCoordinates.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

using core::model::FacetID;
using core::model::MapPoint;
using namespace SextantCoordinates;

namespace {

constexpr FacetID kFelucca = 0;
constexpr FacetID kTrammel = 1;
constexpr FacetID kMalas = 3;

struct PointCase {
    FacetID facet;
    MapPoint point;
    const char* text;
    MapPoint readBack;
    bool lostLands;
};

// Map points to text and the text read back on the same facet; a point a tile off comes back
// where the minutes, taken to the nearest whole number, lead.
const PointCase kPoints[] = {
    {kFelucca, {1323, 1624}, "0.00'S 0.00'E", {1323, 1624}, false},
    {kMalas, {1323, 1624}, "0.00'S 0.00'E", {1323, 1624}, false},
    {kFelucca, {1835, 600}, "90.00'N 36.00'E", {1835, 600}, false},
    {kTrammel, {2000, 2000}, "33.03'S 47.36'E", {1999, 2000}, false},
    {kFelucca, {5000, 300}, "116.22'N 101.28'W", {4999, 300}, false}, // the longitude wraps
    {kFelucca, {6000, 3000}, "9.51'N 4.30'E", {6000, 2999}, true},    // the Lost Lands
    {kMalas, {100, 100}, "133.57'N 86.00'W", {99, 99}, false},        // 85°59.5' carries
};

TEST(SextantCoordinatesTest, MapPointsToTextAndBack)
{
    for (const PointCase& c : kPoints) {
        EXPECT_EQ(XYtoLatLong(c.point, c.facet), QLatin1String(c.text)) << c.text;
        EXPECT_EQ(LatLongToXY(QLatin1String(c.text), c.lostLands, c.facet), c.readBack) << c.text;
    }
}

TEST(SextantCoordinatesTest, DungeonAreaOfFeluccaAndTrammelOnly)
{
    EXPECT_EQ(XYtoLatLong({5200, 2000}, kTrammel), "Dungeon");
    EXPECT_EQ(XYtoLatLong({6200, 2500}, kFelucca), "Dungeon");
    EXPECT_EQ(XYtoLatLong({5120, 2303}, kFelucca), "Dungeon");
    // The corner of the Lost Lands belongs to them.
    EXPECT_NE(XYtoLatLong({6144, 2304}, kFelucca), "Dungeon");
    EXPECT_NE(XYtoLatLong({5120, 2304}, kTrammel), "Dungeon");
    // Other facets know no dungeon area: the main centre serves the whole facet.
    EXPECT_NE(XYtoLatLong({5200, 2000}, kMalas), "Dungeon");
    EXPECT_NE(XYtoLatLong({5119, 100}, kFelucca), "Dungeon");
}

TEST(SextantCoordinatesTest, TextsToMapPoints)
{
    struct Case {
        const char* text;
        bool lostLands;
        FacetID facet;
        MapPoint point;
    };
    const Case cases[] = {
        {"12.34'N 5.00'E", false, kFelucca, {1394, 1481}},
        {"12o34'N 5o00'E", false, kFelucca, {1394, 1481}},
        {"12\u00b034'N 5\u00b000'E", false, kFelucca, {1394, 1481}},
        {"12.34'n 5.00'w", false, kFelucca, {1251, 1481}},
        {"12.5'N 5.0'e", false, kFelucca, {1394, 1477}},     // 12°50'
        {"12.349'N 5.00'E", false, kFelucca, {1394, 1481}},  // a third decimal is dropped
        {"12.34'North 5.00'E", false, kFelucca, {1394, 1766}}, // "North" is not "N": south
        {"", false, kFelucca, {1323, 1624}},
        {"Dungeon", false, kFelucca, {1323, 1624}},
        {"", true, kFelucca, {5936, 3112}},
        {"", true, kTrammel, {5936, 3112}},
        {"9.51'N 4.30'E", true, kMalas, {6507, 1511}}, // main centre, 5120 still added
    };
    for (const Case& c : cases)
        EXPECT_EQ(LatLongToXY(QString::fromUtf8(c.text), c.lostLands, c.facet), c.point) << c.text;
}

TEST(SextantCoordinatesTest, TwoBlanksLeaveTheLongitudeAtTheCentre)
{
    EXPECT_EQ(LatLongToXY("12.34'N  5.00'E", false, kFelucca).X, 1323);
}

// Texts are written and read in the C form whatever locale the user's machine has: a decimal
// comma or grouped thousands would make texts that other players' programs cannot read.
TEST(SextantCoordinatesTest, SameTextsUnderGermanAndFrenchLocales)
{
    const QLocale before;
    for (const QLocale::Language language : {QLocale::German, QLocale::French}) {
        QLocale::setDefault(QLocale(language));
        const char* previous = std::setlocale(LC_ALL, nullptr);
        const std::string saved = previous ? previous : "C";
        std::setlocale(LC_NUMERIC, language == QLocale::German ? "de_DE.UTF-8" : "fr_FR.UTF-8");
        for (const PointCase& c : kPoints) {
            EXPECT_EQ(XYtoLatLong(c.point, c.facet), QLatin1String(c.text)) << c.text;
            EXPECT_EQ(LatLongToXY(QLatin1String(c.text), c.lostLands, c.facet), c.readBack) << c.text;
        }
        std::setlocale(LC_ALL, saved.c_str());
    }
    QLocale::setDefault(before);
}

} // namespace
