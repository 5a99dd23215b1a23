/*
 * Tests the rules behind the find window and the atlas read-out, mostly as tables of input and
 * expected result. They cover text and category matching, centring, typed tile numbers, sextant
 * text and the conversion from tile to latitude and longitude. Each test calls a free function
 * directly, with no window or fixture.
 */
#include "finder/AtlasSextant.h"
#include "finder/FindRules.h"

#include <gtest/gtest.h>

#include <QSize>

using namespace finder;

TEST(FindRulesTest, ATextMatchesAnywhereIgnoringCaseAndAnEmptyCandidateOnlyTheEmptyText)
{
    const struct {
        QString candidate;
        QString search;
        bool matches;
    } cases[] = {
        {"Bob", "bob", true},   {"Jimbob", "bob", true}, {"Bob", "OB", true},     {"Jimbob", "OB", true},
        {"Alice", "bob", false}, {"Alice", "", true},    {"", "", true},          {"", "a", false},
        {"Bob", " bob", false}, {"Bob", "b*b", false},   {"Britain Bank", "n b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.candidate + " / " + c.search).toStdString());
        EXPECT_EQ(TextMatches(c.candidate, c.search), c.matches);
    }
}

TEST(FindRulesTest, TheCategoryFilterPassesAnyOrTheSameCategoryIgnoringCase)
{
    EXPECT_TRUE(CategoryPasses("(Any)", "Shops"));
    EXPECT_TRUE(CategoryPasses("(Any)", "$Internal$"));
    EXPECT_TRUE(CategoryPasses("shops", "SHOPS"));
    EXPECT_FALSE(CategoryPasses("Shops", "Banks"));
    EXPECT_FALSE(CategoryPasses("Shops", ""));
}

TEST(FindRulesTest, TheSwitchStaysCentredAndGoesNegativeInANarrowWindow)
{
    // Half of what is left over, cut towards zero: (317 - 143) / 2 is 87, and (64 - 143) / 2 is
    // -39.5 and so -39, where rounding down would give -40.
    const std::pair<int, int> cases[] = {{317, 87}, {517, 187}, {64, -39}, {143, 0}};
    for (const auto& [width, left] : cases)
        EXPECT_EQ(CentredLeft(width, 143), left) << width;
}

TEST(FindRulesTest, TypedTileNumbers)
{
    const struct {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {"1234", 1234},   {"05", 5},          {"+7", 7},           {"-5", -5},        {"0", 0},
        {"12.75", 12.75}, {"999999.9", 999999.9},
        {"abc", {}},      {"", {}},           {" 12", {}},         {"12 ", {}},       {"1e3", {}},
        {"12,5", {}},     {"12.", {}},        {".5", {}},          {"1000000", {}},   {"-1000000", {}},
        {"99999999999999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ReadTileNumber(c.text), c.value);
    }
}

TEST(FindRulesTest, TheSextantTextKeepsEachPartAsTyped)
{
    EXPECT_EQ(SextantText("12", "05", "N", "123", "40", "W"), QString::fromUtf8("12°05'N 123°40'W"));
    // Nothing is checked, trimmed or padded: empty minutes simply leave their place empty.
    EXPECT_EQ(SextantText(" 1", "", "S", "x", "0", "E"), QString::fromUtf8(" 1°'S x°0'E"));
}

TEST(AtlasSextantTest, TheAtlasFramePerFacet)
{
    const QSize felucca(7168, 4096);
    // On facet 0 the whole picture spans 360 degrees each way from the origin (1323, 1624). 100
    // tiles east are 100 * 360 / 7168 = 5.02 degrees, or 5°1'E, and 100 south are 100 * 360 / 4096
    // = 8.79, or 8°47'S. The facet 3 row only works out with that same 7168 by 4096 span, not with
    // its own picture size. On facet 2 the origin is (1152, 800), so 48 * 360 / 2304 gives 7°30'E.
    const struct {
        qint64 facet;
        qint64 x, y;
        QSize picture;
        const char* text;
    } cases[] = {
        {0, 1323, 1624, felucca, "0°0'S 0°0'E"},
        {0, 1423, 1724, felucca, "8°47'S 5°1'E"},
        {0, 1000, 1000, felucca, "54°50'N 16°13'W"},
        {1, 5200, 2000, felucca, "Dungeon"},
        {1, 5936, 3112, felucca, "0°0'S 0°0'E"},
        {3, 1000, 500, QSize(2560, 2048), "98°47'N 16°13'W"}, // Malas: a fixed span
        {2, 1200, 800, QSize(2304, 1600), "0°0'S 7°30'E"},   // the picture's middle
        {4, 0, 0, QSize(0, 0), ""},                           // no picture: nothing to measure
        {0, 100, 100, QSize(0, 0), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AtlasLatLong(c.facet, {c.x, c.y}, c.picture), QString::fromUtf8(c.text));
    }
}
