/*
 * Checks how a key press is turned into a string of at most one character. Named keys have a fixed
 * character, other keys give the first one they typed, and a key with neither gives an empty
 * string. IsOneOf then looks such a string up in a set of characters.
 */
#include "core/ui/KeyText.h"

#include <gtest/gtest.h>

namespace {

namespace Key = core::ui::KeyText;

TEST(KeyTextTest, NamedKeysHaveTheirCharactersAndOthersTheirFirstTypedOne)
{
    struct Case {
        int qtKey;
        QString text;
        QString key;
    };
    // Return and Enter both type \r but give 13 and 3, so the key code has to be looked at before
    // the text.
    const Case cases[] = {
        {Qt::Key_Left, {}, QString(QChar(28))},    {Qt::Key_Right, {}, QString(QChar(29))},
        {Qt::Key_Up, {}, QString(QChar(30))},      {Qt::Key_Down, {}, QString(QChar(31))},
        {Qt::Key_Escape, "\x1b", QString(QChar(27))}, {Qt::Key_Return, "\r", QString(QChar(13))},
        {Qt::Key_Enter, "\r", QString(QChar(3))},  {Qt::Key_Tab, "\t", QString(QChar(9))},
        {Qt::Key_Backspace, "\b", QString(QChar(8))}, {Qt::Key_Delete, {}, QString(QChar(127))},
        {Qt::Key_A, "a", "a"},                     {Qt::Key_A, "ab", "a"},
        {Qt::Key_Shift, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Key::FromKey(c.qtKey, c.text), c.key) << c.qtKey;
    // 0 stands for a key without a fixed character.
    EXPECT_EQ(Key::NamedKey(Qt::Key_A), 0);
}

TEST(KeyTextTest, OneOfTakesOneCharacterInAnyCase)
{
    EXPECT_TRUE(Key::IsOneOf("F", "f"));
    EXPECT_TRUE(Key::IsOneOf("=", "+="));
    EXPECT_FALSE(Key::IsOneOf("ff", "f"));
    EXPECT_FALSE(Key::IsOneOf("", "f"));
}

} // namespace
