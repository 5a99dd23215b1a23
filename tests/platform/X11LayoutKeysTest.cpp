// An X11 keyboard mapping read in user32's terms: which key, with or without Shift, types each
// character of a layout's first two levels, and the virtual keys its keys go by.
#include "platform/X11LayoutKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::X11KeySymbols;
using platform::X11LayoutKeys;

constexpr std::uint32_t Return = 0xff0d, ShiftLeft = 0xffe1, Tab = 0xff09, F1 = 0xffbe, DeadCircumflex = 0xfe52;
constexpr std::int16_t ShiftBit = 0x100;

// The keys of a French layout that type a character, as its keymap lists them, and its Shift,
// Return and Tab: far more punctuation keys than Windows has punctuation key codes.
const std::vector<X11KeySymbols> French = {
    {10, '&', '1'},  {11, 0xe9, '2'}, {12, '"', '3'},  {13, '\'', '4'}, {14, '(', '5'},  {15, '-', '6'},
    {16, 0xe8, '7'}, {17, '_', '8'},  {18, 0xe7, '9'}, {19, 0xe0, '0'}, {20, ')', 0xb0}, {21, '=', '+'},
    {22, 0xff08, 0}, {23, Tab, 0},    {24, 'a', 'A'},  {25, 'z', 'Z'},  {26, 'e', 'E'},  {34, DeadCircumflex, 0xfe57},
    {35, '$', 0xa3}, {36, Return, 0}, {38, 'q', 'Q'},  {47, 'm', 'M'},  {48, 0xf9, '%'}, {49, 0xb2, '~'},
    {50, ShiftLeft, 0}, {51, '*', 0xb5}, {52, 'w', 'W'}, {58, ',', '?'}, {59, ';', '.'}, {60, ':', '/'},
    {61, '!', 0xa7}, {65, ' ', 0},    {67, F1, 0},     {94, '<', '>'},
};

TEST(X11LayoutKeysTest, EveryCharacterOfBothLevelsIsTypedByItsOwnKey)
{
    const X11LayoutKeys keys(French);
    std::set<int> virtualKeys, typingKeys;
    for (const X11KeySymbols& key : French) {
        for (const auto& [symbol, shifted] : {std::pair{key.plain, false}, std::pair{key.shifted, true}}) {
            const char32_t character = X11LayoutKeys::characterOf(symbol);
            if (!character)
                continue;
            const std::int16_t code = keys.vkKeyScan(character);
            ASSERT_NE(code, -1) << "key " << int(key.code) << ", U+" << std::hex << int(character);
            EXPECT_EQ((code & ShiftBit) != 0, shifted) << "key " << int(key.code);
            EXPECT_EQ(keys.keyCodeOf(std::uint8_t(code & 0xff)), key.code) << "key " << int(key.code);
            virtualKeys.insert(code & 0xff);
            typingKeys.insert(key.code);
        }
    }
    EXPECT_EQ(virtualKeys.size(), typingKeys.size()) << "one virtual key a key that types";
}

TEST(X11LayoutKeysTest, KeysGoByTheNamesWindowsGivesThem)
{
    const X11LayoutKeys keys(French);
    const struct {
        char32_t character;
        std::int16_t code;
    } cases[] = {
        {'a', 0x41},  {'A', 0x141}, {'z', 0x5a}, {'1', 0x131}, {'0', 0x130}, {' ', 0x20},
        {'\r', 13},   {'\t', 9},    {'=', 0xbb}, {'+', 0x1bb}, {',', 0xbc},  {'?', 0x1bc},
        {'@', -1},    {'#', -1},    {'^', -1},   {0xea, -1},   {'\b', 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys.vkKeyScan(c.character), c.code) << "U+" << std::hex << int(c.character);
    const struct {
        std::uint8_t virtualKey;
        std::uint8_t code;
    } named[] = {{13, 36}, {16, 50}, {9, 23}, {112, 67}, {8, 22}};
    for (const auto& n : named)
        EXPECT_EQ(keys.keyCodeOf(n.virtualKey), n.code) << "virtual key " << int(n.virtualKey);
}

TEST(X11LayoutKeysTest, AnEmptySecondLevelRepeatsTheFirstWithALetterInUpperCase)
{
    const X11LayoutKeys keys({{10, 'q', 0}, {11, 0xe9, 0}, {12, '-', 0}, {13, 0xf7, 0}, {50, ShiftLeft, 0}});
    EXPECT_EQ(keys.vkKeyScan('Q'), 0x151);
    EXPECT_EQ(keys.keyCodeOf(std::uint8_t(keys.vkKeyScan(0xc9) & 0xff)), 11) << "É";
    EXPECT_EQ(keys.vkKeyScan(0xc9) & ShiftBit, ShiftBit);
    EXPECT_EQ(keys.vkKeyScan('-') & ShiftBit, 0) << "the first level comes first";
    EXPECT_EQ(keys.vkKeyScan(0xd7), -1) << "÷ has no upper case";
}

TEST(X11LayoutKeysTest, WithoutAShiftKeyTheSecondLevelTypesNothing)
{
    const X11LayoutKeys keys({{10, 'q', 'Q'}, {11, ';', ':'}});
    EXPECT_NE(keys.vkKeyScan('q'), -1);
    EXPECT_NE(keys.vkKeyScan(';'), -1);
    EXPECT_EQ(keys.vkKeyScan('Q'), -1);
    EXPECT_EQ(keys.vkKeyScan(':'), -1);
}

// A keymap of every key code, each typing a character of its own: the keys take spare virtual
// keys, none of them a code the named keys go by, no two the same; a key left without one
// types nothing, and no other key types its character.
TEST(X11LayoutKeysTest, SpareVirtualKeysNeverRepeatNorTakeANamedKeysCode)
{
    std::vector<X11KeySymbols> keys{{8, Return, 0}, {9, ShiftLeft, 0}};
    for (int code = 10; code <= 255; ++code)
        keys.push_back({std::uint8_t(code), 0x1000400u + std::uint32_t(code), 0});
    const X11LayoutKeys layout(keys);
    std::set<int> taken;
    int typed = 0;
    for (int code = 10; code <= 255; ++code) {
        const std::int16_t scan = layout.vkKeyScan(0x400 + code);
        if (scan == -1)
            continue;
        ++typed;
        const int virtualKey = scan & 0xff;
        EXPECT_EQ(layout.keyCodeOf(std::uint8_t(virtualKey)), code);
        EXPECT_TRUE(taken.insert(virtualKey).second) << "virtual key " << virtualKey << " twice";
        const bool named = (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9') ||
                           virtualKey == ' ' || (virtualKey >= 112 && virtualKey <= 135) ||
                           std::set<int>{3, 8, 9, 13, 16, 17, 18, 20, 27, 33, 34, 35, 36, 37, 38, 39, 44, 45,
                                         46, 47, 144, 145}
                               .count(virtualKey);
        EXPECT_FALSE(named) << "virtual key " << virtualKey;
    }
    EXPECT_GT(typed, 150) << "far more keys than any layout has";
    EXPECT_EQ(layout.keyCodeOf(13), 8);
    EXPECT_EQ(layout.keyCodeOf(16), 9);
}

TEST(X11LayoutKeysTest, KeySymbolsOfCharacters)
{
    const struct {
        std::uint32_t symbol;
        char32_t character;
    } cases[] = {
        {'A', 'A'},      {' ', ' '},   {'~', '~'},          {0xe9, 0xe9},   {0xa0, 0xa0}, {0x10020ac, 0x20ac},
        {0x1000416, 0x416}, {0x7f, 0}, {DeadCircumflex, 0}, {Return, 0},    {F1, 0},      {0x1ec, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11LayoutKeys::characterOf(c.symbol), c.character) << std::hex << c.symbol;
}

} // namespace
