/*
 * Pins down the arithmetic and text forms of colours, then the table of named web colours.
 * Brightness feeds the dark test, which in turn picks black or white as the readable complement.
 * The hexadecimal tests check reading and writing apart and then as a round trip. Throughout, a
 * colour's fourth component is transparency, so 0 is opaque and 255 invisible.
 */
#include "ColourTesting.h"
#include "TestProfile.h"
#include "kit/colors/VexlinColors.h"
#include "kit/colors/VexlinColorsNamed.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

using namespace VexlinColors;

const Colour kWhite(255, 255, 255), kBlack(0, 0, 0);

TEST(VexlinColorsTest, BrightnessIsTheExactWeightedSum)
{
    // The weights are 0.299, 0.587 and 0.114, so pure red gives 255 × 0.299 = 76.245. Transparency
    // has no part in it: invisible white still counts 255.
    const std::pair<Colour, double> cases[] = {
        {kWhite, 255.0},           {kBlack, 0.0},
        {Colour(255, 0, 0), 76.245}, {Colour(0, 255, 0), 149.685},
        {Colour(0, 0, 255), 29.07},  {Colour(128, 128, 128), 128.0},
        {Colour(255, 255, 255, 255), 255.0},
    };
    for (const auto& [colour, brightness] : cases)
        EXPECT_DOUBLE_EQ(GetBrightness(colour), brightness) << toHex(colour).toStdString();
}

TEST(VexlinColorsTest, DarkIsBelow128AndTheComplementIsOpaque)
{
    // The limit itself is not dark: grey 128 has brightness 128 and grey 127 is the first dark
    // one. Pure green passes with 149.685. The last row shows that the complement does not take
    // over the input's transparency.
    const std::pair<Colour, bool> cases[] = {
        {Colour(128, 128, 128), false}, {Colour(127, 127, 127), true}, {Colour(255, 0, 0), true},
        {Colour(0, 0, 255), true},      {Colour(0, 255, 0), false},     {Colour(255, 255, 255, 255), false},
        {Colour(0, 0, 0, 200), true},
    };
    for (const auto& [colour, dark] : cases) {
        EXPECT_EQ(IsDark(colour), dark) << toHex(colour).toStdString();
        EXPECT_EQ(ComplementReadable(colour), dark ? kWhite : kBlack) << toHex(colour).toStdString();
    }
}

TEST(VexlinColorsTest, LightenMovesOnlyTheValueAndHoldsItInRange)
{
    // By 0 every colour comes back as it was, transparency included.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 51)
                ASSERT_EQ(Lighten(Colour(r, g, b, r), 0), Colour(r, g, b, r));

    // The amount is in hundredths of the HSV value. Black goes from 0 to 0.20, and 0.20 × 255 =
    // 51; red 128 goes from 0.502 to 0.702, which is 179.
    EXPECT_EQ(Lighten(Colour(0, 0, 0), 20), Colour(51, 51, 51));
    EXPECT_EQ(Lighten(Colour(128, 0, 0, 128), 20), Colour(179, 0, 0, 128));
    // The value 100/255 less 1 would be negative and is held at 0.
    EXPECT_EQ(Lighten(Colour(100, 50, 0), -100), kBlack);
    // A value above 0.9 lightened by 10 stops at 1, keeping hue and saturation.
    EXPECT_EQ(Lighten(Colour(250, 100, 0), 10), Colour(255, 102, 0));
    EXPECT_EQ(Lighten(kWhite, 10), kWhite);
}

TEST(VexlinColorsTest, FromHexCountsDigitsOnceEveryHashIsGone)
{
    // Hashes are removed wherever they stand, then the length decides: 3 digits are doubled, 6 are
    // a colour, 8 add transparency, and other lengths give black. A leading space is counted, so "
    // #FF8000" has 7 characters.
    const std::pair<const char*, Colour> cases[] = {
        {"#FFF", kWhite},
        {"F80", Colour(255, 136, 0)},
        {"#ff8000", Colour(255, 128, 0)},
        {"#FF800080", Colour(255, 128, 0, 128)},
        {"##FF8000", Colour(255, 128, 0)},
        {"FF#80#00", Colour(255, 128, 0)},
        {"#FFFFFFFF", Colour(255, 255, 255, 255)},
        {" #FF8000", kBlack},
        {"", kBlack},
        {"#", kBlack},
        {"#12345", kBlack},
        {"#FF80001", kBlack},
        // Pieces that are no hexadecimal digits read as 0.
        {"#GG8000", Colour(0, 128, 0)},
        {"#F 0", Colour(255, 0, 0)},
        {"zzzzzz", kBlack},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(FromHex(QString::fromLatin1(text)), colour) << text;
    // Characters are counted, not bytes or UTF-16 units.
    EXPECT_EQ(FromHex(QString::fromUtf8("\xc3\xa9" "12")), Colour(0, 0x11, 0x22));
    // The emoji is one character but two UTF-16 units. Counted as 5 characters the text has no
    // valid length; counted as 6 units it would have passed as a colour.
    EXPECT_EQ(FromHex(QString::fromUtf8("\xf0\x9f\x98\x80" "1234")), kBlack);
}

TEST(VexlinColorsTest, HexTextIsUpperCaseWithTransparencyLast)
{
    // The short form adds transparency only when it is not 0, the long form always does.
    EXPECT_EQ(toHex(Colour(10, 11, 12)), "#0A0B0C");
    EXPECT_EQ(toHex(Colour(10, 11, 12, 1)), "#0A0B0C01");
    EXPECT_EQ(toHex8(kWhite), "#FFFFFF00");
    EXPECT_EQ(toHex(kBlack), "#000000");
    EXPECT_EQ(toHex(Colour(255, 0, 0, 128)), "#FF000080");
    for (const Colour c : {Colour(1, 2, 3), Colour(171, 205, 239, 18), Colour(0, 0, 0, 255), kWhite}) {
        EXPECT_EQ(FromHex(toHex(c)), c);
        EXPECT_EQ(FromHex(toHex8(c)), c);
    }
}

TEST(NamedColoursTest, TheWebKeywordsInTheirOwnSpellingAndOrder)
{
    const auto named = Named::toDictionary();
    ASSERT_EQ(named.size(), 147);
    QStringList webNames = QColor::colorNames();
    // Qt lists this name among its colours, but the table holds opaque colours only.
    webNames.removeAll(QStringLiteral("transparent"));
    QStringList ours;
    for (const auto& [name, colour] : named.entries()) {
        ours << name.toLower();
        EXPECT_EQ(colour.alpha(), 0) << name.toStdString();
        EXPECT_EQ(colour, Colour::fromQColor(QColor(name.toLower()))) << name.toStdString();
    }
    // Both lists are sorted because the table keeps an order of its own, checked separately below.
    QStringList sortedOurs = ours;
    sortedOurs.sort();
    webNames.sort();
    EXPECT_EQ(sortedOurs, webNames);

    const QStringList keys = named.keys();
    EXPECT_EQ(keys.first(), "AliceBlue");
    EXPECT_EQ(keys.last(), "YellowGreen");
    // Grey follows its twin Gray directly and so comes before Green, which plain sorting would put
    // first.
    EXPECT_EQ(keys.mid(keys.indexOf("DarkGray"), 3), QStringList({"DarkGray", "DarkGrey", "DarkGreen"}));
    EXPECT_EQ(keys.mid(keys.indexOf("Gray"), 4), QStringList({"Gray", "Grey", "Green", "GreenYellow"}));
    EXPECT_EQ(keys.mid(keys.indexOf("LightGray"), 3), QStringList({"LightGray", "LightGrey", "LightGreen"}));
    EXPECT_EQ(keys.mid(keys.indexOf("Darkorange"), 2), QStringList({"Darkorange", "DarkOrchid"}));
    for (const char* name : {"GoldenRod", "DarkGoldenRod", "PaleGoldenRod", "LightGoldenRodYellow",
                             "MediumAquaMarine", "Aquamarine"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(name))) << name;
}

TEST(NamedColoursTest, TellingRowsTwinsAndLookups)
{
    const auto named = Named::toDictionary();
    const std::pair<const char*, quint32> rows[] = {
        {"Black", 0x000000},      {"White", 0xFFFFFF},   {"Aqua", 0x00FFFF}, {"Cyan", 0x00FFFF},
        {"Fuchsia", 0xFF00FF},    {"Magenta", 0xFF00FF}, {"Gray", 0x808080}, {"Grey", 0x808080},
        {"DarkGray", 0xA9A9A9},   {"DarkGrey", 0xA9A9A9}, {"Darkorange", 0xFF8C00},
        {"LightGoldenRodYellow", 0xFAFAD2},
    };
    for (const auto& [name, rgb] : rows)
        EXPECT_EQ(named.value(QString::fromLatin1(name)), Colour(rgb)) << name;
    // Lookup ignores case, and storedKey gives back the spelling in the table.
    EXPECT_TRUE(named.contains("aliceblue"));
    EXPECT_EQ(named.storedKey("aliceblue"), "AliceBlue");
    EXPECT_FALSE(named.contains("RebeccaPurple"));

    // Each call hands out a dictionary of its own, so removing a name here leaves the next one
    // complete.
    auto mine = Named::toDictionary();
    mine.remove("Red");
    EXPECT_EQ(mine.size(), 146);
    EXPECT_EQ(Named::toDictionary().size(), 147);
}

} // namespace
