/*
 * Covers three small settings types: a dictionary whose keys match without regard to case, a
 * colour whose alpha counts transparency, and an escape that makes awkward characters storable in
 * XML. The tests share no state. The colour and escape cases run in both directions, so a change
 * to a writer has to be matched in its reader.
 */
#include "core/settings/Colour.h"
#include "core/settings/TextDictionary.h"
#include "core/settings/XmlText.h"

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

TEST(TextDictionaryTest, KeysIgnoreCaseAndKeepOrderAndFirstSpelling)
{
    TextDictionary<int> d;
    EXPECT_TRUE(d.insert("Beta", 1));
    EXPECT_TRUE(d.insert("alpha", 2));
    // BETA matches the stored Beta: 3 replaces 1, but the key keeps its first spelling and place,
    // and false says that nothing was added.
    EXPECT_FALSE(d.insert("BETA", 3));
    EXPECT_EQ(d.keys(), QStringList({"Beta", "alpha"}));
    EXPECT_EQ(d.value("beta"), 3);
    EXPECT_TRUE(d.remove("Beta"));
    EXPECT_EQ(d.value("ALPHA"), 2);
    EXPECT_EQ(d.value("beta", -1), -1);
}

TEST(ColourTest, TextFormsRoundTripWithTransparency)
{
    // After &c come two hex digits each for red, green and blue. A transparency other than 0 adds
    // two more, so 155 ends the text in 9b.
    const std::pair<Colour, const char*> cases[] = {
        {Colour(0, 255, 0), "&c00ff00"},
        {Colour(160, 72, 0, 0), "&ca04800"},
        {Colour(0, 0, 0, 155), "&c0000009b"},
    };
    for (const auto& [colour, text] : cases) {
        EXPECT_EQ(colour.toText(), QString::fromLatin1(text));
        Colour back;
        ASSERT_TRUE(Colour::fromText(QString::fromLatin1(text), &back));
        EXPECT_EQ(back, colour);
    }
    Colour ignored;
    EXPECT_FALSE(Colour::fromText("green", &ignored));
    EXPECT_FALSE(Colour::fromText("&c00ff", &ignored));
}

TEST(ColourTest, TransparencyMeetsQtOpacityOnce)
{
    EXPECT_EQ(Colour(10, 20, 30, 0).toQColor().alpha(), 255);
    EXPECT_EQ(Colour(10, 20, 30, 255).toQColor().alpha(), 0);
    // Qt counts opacity, so 100 turns into 255 - 100 = 155.
    EXPECT_EQ(Colour::fromQColor(QColor(1, 2, 3, 100)).alpha(), 155);
}

TEST(XmlTextTest, EscapeIsReversibleAndLeavesPlainTextAlone)
{
    const QString plain = QStringLiteral("Britain <Bank> & \"co\" \t\n");
    EXPECT_EQ(XmlText::escape(plain), plain);
    QString hostile;
    for (char16_t c = 0; c < 0x20; ++c)
        hostile += QChar(c);
    // Private-use characters are legal in XML, yet they too have to come back unchanged; FFFE is a
    // noncharacter that XML forbids.
    hostile += QChar(0xE000);
    hostile += QChar(0xE105);
    hostile += QChar(0xFFFE);
    hostile += QStringLiteral("end");
    const QString escaped = XmlText::escape(hostile);
    for (QChar c : escaped)
        EXPECT_TRUE(XmlText::isAllowed(c.unicode())) << int(c.unicode());
    EXPECT_EQ(XmlText::unescape(escaped), hostile);
    // The literals are split because b and c are hex digits and would otherwise be taken into the
    // \x escapes before them.
    EXPECT_EQ(XmlText::dropForbidden(QStringLiteral("a\x01" "b\x1f" "c")), "abc");
}

} // namespace
