/*
 * Checks the text side of the recent colours list: parsing a colour, dropping blanks and
 * duplicates, the row test and the round through bytes and disk. The list tests work on plain
 * string lists; the last one writes real files inside a temporary profile, which also supplies the
 * folder that the path is built from.
 */
#include "ColourTesting.h"
#include "TestProfile.h"
#include "kit/colorpicker/RecentColorsFile.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

using namespace RecentColorsFile;

TEST(RecentColorsFileTest, HexToRGBReadsPiecesAndMissingOnesAsZero)
{
    // Digits are read in pairs after the first character, the fourth pair being transparency. A
    // pair that is absent, cut short or not pure hexadecimal gives 0: "#1234567" leaves a lone 7,
    // and "+2" is no number here.
    const std::pair<const char*, Colour> cases[] = {
        {"#12345678", Colour(0x12, 0x34, 0x56, 0x78)},
        {"#123456", Colour(0x12, 0x34, 0x56)},
        {"", Colour(0, 0, 0)},
        {"#FF0000", Colour(255, 0, 0)},
        {"xabcdef", Colour(0xab, 0xcd, 0xef)}, // the first character is not looked at
        {"#12", Colour(0x12, 0, 0)},
        {"#1234567", Colour(0x12, 0x34, 0x56)},
        {"#GG00FF", Colour(0, 0, 255)},
        {"# 1+2-3", Colour(0, 0, 0)},
        {"#ffEEdd80", Colour(255, 0xee, 0xdd, 0x80)},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(HexToRGB(QString::fromLatin1(text)), colour) << text;
}

TEST(RecentColorsFileTest, DuplicatesGoAndTheFirstOfThemStays)
{
    QStringList colours{"#abcdef", "#ABCDEF", "#000000", "", "#AbCdEf", "#000000"};
    RemoveNil(colours);
    KillDupesRecent(colours);
    EXPECT_EQ(colours, QStringList({"#abcdef", "#000000"}));

    QStringList many;
    for (int i = 0; i < 90; ++i)
        many << QStringLiteral("#0000%1").arg(i, 2, 16, QLatin1Char('0'));
    // The list is also cut to 81 entries, so the last one kept has index 80, which is 0x50.
    KillDupesRecent(many);
    EXPECT_EQ(many.size(), 81);
    EXPECT_EQ(many.last(), "#000050");

    const QStringList recent{"#000000", "#ABCDEF", "#123456"};
    // The colour #ABCDEF sits at index 1, so it counts for row 3, past the end, but not for its
    // own row 1.
    EXPECT_FALSE(isBelow(recent, 0, "#000000"));
    EXPECT_TRUE(isBelow(recent, 3, "#abcdef"));
    EXPECT_FALSE(isBelow(recent, 1, "#abcdef"));
    EXPECT_FALSE(isBelow(recent, -2, "#000000"));
    EXPECT_EQ(Encode({"#FF0000", "#ff0000", "#00FF0080"}), QByteArray("#FF0000\r\n#00FF0080\r\n"));
}

TEST(RecentColorsFileTest, EveryLineEndReadsAndBadFilesAreTold)
{
    TestProfile profile;
    const QString path = FilePath();
    EXPECT_EQ(path, QDir(profile.applicationData()).filePath("VexlinColors.sav"));
    EXPECT_FALSE(Read(path).damaged);
    EXPECT_TRUE(Read(path).lines.isEmpty());

    // The file mixes LF, CRLF and a lone CR. The CR ends an empty line and the final CRLF leaves
    // another, and Read keeps both as well as the duplicate.
    writeFile(path, "#ff8000\n#FF8000\r\n\r#00FF00\r\n");
    const Loaded loaded = Read(path);
    EXPECT_FALSE(loaded.damaged);
    EXPECT_EQ(loaded.lines, QStringList({"#ff8000", "#FF8000", "", "#00FF00", ""}));

    // The bytes FF FE are not valid UTF-8; the good first line is given up with the rest.
    writeFile(path, "#FF0000\r\n\xff\xfe#00FF00\r\n");
    EXPECT_TRUE(Read(path).damaged);
    EXPECT_TRUE(Read(path).lines.isEmpty());

    profile.folders().applicationDataPath.clear();
    EXPECT_EQ(FilePath(), QString());
}

} // namespace
