// The group of a keyboard map that types a phrase: the one in force when it can, else another.
#include "platform/X11LayoutGroups.h"

#include <gtest/gtest.h>

namespace {

using platform::X11KeySymbols;
using platform::X11LayoutGroups;

constexpr std::uint32_t ShiftLeft = 0xffe1, Return = 0xff0d;

// Three groups on the same keys: Latin letters, Cyrillic ones (Unicode symbols) with "/", and
// Latin letters again without "/".
const X11LayoutGroups Groups({
    {{10, 's', 'S'}, {11, 't', 'T'}, {12, '/', '?'}, {13, ' ', 0}, {36, Return, 0}, {50, ShiftLeft, 0}},
    {{10, 0x1000441, 0x1000421}, {11, 0x1000442, 0x1000422}, {12, '/', '?'}, {13, ' ', 0}, {36, Return, 0},
     {50, ShiftLeft, 0}},
    {{10, 's', 'S'}, {11, 't', 'T'}, {12, 0x10000a7, 0}, {13, ' ', 0}, {36, Return, 0}, {50, ShiftLeft, 0}},
});

TEST(X11LayoutGroupsTest, ThePhraseIsTypedWithTheGroupInForceWhenItCanElseTheFirstThatCan)
{
    const struct {
        std::u32string characters;
        int inForce;
        int group;
    } cases[] = {
        {U"/s St", 0, 0}, {U"/s St", 1, 0}, {U"/s St", 2, 0}, {U"s St", 2, 2}, {U"/\u0441", 0, 1}, {U"/\u0441", 2, 1},
        {U"", 1, 1},      {U"\r", 2, 2},
        // No group types both: the one in force, whose missing characters are named.
        {U"s\u0441", 0, 0}, {U"s\u0441", 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Groups.groupFor(c.characters, c.inForce), c.group)
            << "in force " << c.inForce << ", " << c.characters.size() << " characters";
}

TEST(X11LayoutGroupsTest, EachGroupHasItsOwnKeysAndAGroupBeyondTheMapNone)
{
    EXPECT_EQ(Groups.count(), 3);
    EXPECT_EQ(Groups.keys(0).vkKeyScan('s'), 'S');
    EXPECT_EQ(Groups.keys(1).vkKeyScan('s'), -1);
    EXPECT_NE(Groups.keys(1).vkKeyScan(0x441), -1);
    EXPECT_EQ(Groups.keys(2).vkKeyScan('/'), -1);
    EXPECT_EQ(Groups.keys(3).vkKeyScan(' '), -1);
    EXPECT_EQ(Groups.keys(-1).keyCodeOf(13), 0);
}

} // namespace
