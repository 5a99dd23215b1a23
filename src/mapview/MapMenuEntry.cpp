/*
 * Builds and searches the menu tree, in which each child is allocated on its own, so a reference
 * returned by Add stays good while Children grows.
 */
#include "mapview/MapMenuEntry.h"

MapMenuEntry& MapMenuEntry::Add(const QString& text, TagValue tag)
{
    Children.push_back(std::make_unique<MapMenuEntry>(text, std::move(tag)));
    return *Children.back();
}

void MapMenuEntry::AddSeparator()
{
    auto line = std::make_unique<MapMenuEntry>(QStringLiteral("-"), TagValue{});
    line->mSeparator = true;
    Children.push_back(std::move(line));
}

const MapMenuEntry* MapMenuEntry::Child(const QString& text) const
{
    for (const auto& child : Children) {
        // Separators carry the text "-" as well, so they are passed over to let a real entry of
        // that text be found.
        if (!child->IsSeparator() && child->Text == text)
            return child.get();
    }
    return nullptr;
}
