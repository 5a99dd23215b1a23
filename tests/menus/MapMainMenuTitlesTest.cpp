/*
 * Pins the main menu's top titles and their order, without a map.
 */
#include "menus/MapMainMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(MapMainMenuTest, HasTheFiveTopTitles)
{
    EXPECT_EQ(MapMainMenu::Titles(), (QStringList{"File", "Find", "Markers", "View", "Go"}));
}

} // namespace
