#include "platform/X11LayoutKeys.h"

#include "platform/UsKeyboardLayout.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

// The virtual keys of keys that type no character, by the symbol of their first level
// (X11/keysymdef.h).
struct NamedKey {
    std::uint32_t symbol;
    std::uint8_t virtualKey;
};
constexpr NamedKey NamedKeys[] = {
    {0xff08, 8},   // BackSpace
    {0xff09, 9},   // Tab
    {0xff0d, 13},  // Return
    {0xff1b, 27},  // Escape
    {0xffe1, 16},  // Shift_L
    {0xffe2, 16},  // Shift_R
    {0xffe3, 17},  // Control_L
    {0xffe4, 17},  // Control_R
    {0xffe9, 18},  // Alt_L
    {0xffea, 18},  // Alt_R
    {0xff6b, 3},   // Break
    {0xffe5, 20},  // Caps_Lock
    {0xffff, 46},  // Delete
    {0xff54, 40},  // Down
    {0xff57, 35},  // End
    {0xff6a, 47},  // Help
    {0xff50, 36},  // Home
    {0xff63, 45},  // Insert
    {0xff51, 37},  // Left
    {0xff7f, 144}, // Num_Lock
    {0xff56, 34},  // Next (Page Down)
    {0xff55, 33},  // Prior (Page Up)
    {0xff61, 44},  // Print
    {0xff53, 39},  // Right
    {0xff14, 145}, // Scroll_Lock
    {0xff52, 38},  // Up
};
constexpr std::uint32_t F1 = 0xffbe;
constexpr int FunctionKeys = 24;
constexpr std::uint8_t VirtualF1 = 112;
constexpr std::uint8_t VirtualShift = 16;
constexpr std::int16_t ShiftBit = 0x100;
constexpr std::int16_t NoKey = -1;

// The virtual keys Windows gives the punctuation keys of a layout: the first spare keys handed
// out, so a layout's punctuation keys get the codes Windows would give most of them.
constexpr std::uint8_t PunctuationKeys[] = {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB,
                                            0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xE2, 0xE3, 0xE4};

bool isPunctuationKey(int virtualKey)
{
    return std::find(std::begin(PunctuationKeys), std::end(PunctuationKeys), virtualKey) != std::end(PunctuationKeys);
}

bool isLowerLatin1Letter(std::uint32_t symbol)
{
    return (symbol >= 'a' && symbol <= 'z') || (symbol >= 0xe0 && symbol <= 0xfe && symbol != 0xf7);
}

std::uint8_t namedVirtualKey(std::uint32_t symbol)
{
    if (symbol >= 'a' && symbol <= 'z')
        return std::uint8_t(symbol - 'a' + 'A');
    if ((symbol >= '0' && symbol <= '9') || symbol == ' ')
        return std::uint8_t(symbol);
    if (symbol >= F1 && symbol < F1 + FunctionKeys)
        return std::uint8_t(VirtualF1 + (symbol - F1));
    for (const NamedKey& key : NamedKeys)
        if (key.symbol == symbol)
            return key.virtualKey;
    return 0;
}

// A virtual key no named key can claim: VB's own names (Enter, the modifiers, the function
// keys…) always mean their key, whatever else the layout has.
bool isNameable(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9') || virtualKey == ' ')
        return true;
    if (virtualKey >= VirtualF1 && virtualKey < VirtualF1 + FunctionKeys)
        return true;
    return std::any_of(std::begin(NamedKeys), std::end(NamedKeys),
                       [virtualKey](const NamedKey& key) { return key.virtualKey == virtualKey; });
}

// The spare virtual keys in the order they are handed out: the punctuation keys first, then
// every other code no named key claims.
std::vector<std::uint8_t> spareVirtualKeys()
{
    std::vector<std::uint8_t> spare(std::begin(PunctuationKeys), std::end(PunctuationKeys));
    for (int virtualKey = 1; virtualKey <= 0xFF; ++virtualKey)
        if (!isNameable(virtualKey) && !isPunctuationKey(virtualKey))
            spare.push_back(std::uint8_t(virtualKey));
    return spare;
}

// The symbol of a key's level; an empty second level repeats the first, a letter in upper
// case, as the core protocol has it.
std::uint32_t symbolAt(const X11KeySymbols& key, int level)
{
    if (level == 0)
        return key.plain;
    if (key.shifted)
        return key.shifted;
    return isLowerLatin1Letter(key.plain) ? key.plain - 0x20 : key.plain;
}

} // namespace

char32_t X11LayoutKeys::characterOf(std::uint32_t symbol)
{
    if ((symbol >= 0x20 && symbol <= 0x7e) || (symbol >= 0xa0 && symbol <= 0xff))
        return symbol;
    if ((symbol & 0xff000000) == 0x01000000)
        return symbol & 0x00ffffff;
    return 0;
}

X11LayoutKeys::X11LayoutKeys(const std::vector<X11KeySymbols>& keys)
{
    nameKeys(keys);
    givePunctuationTheirUsKeys(keys);
    giveSpareKeys(keys);
    findCharacters(keys);
}

std::int16_t X11LayoutKeys::vkKeyScan(char32_t character) const
{
    switch (character) { // control characters with keys of their own
    case '\b':
        return mKeyCodes[8] ? 8 : NoKey;
    case '\t':
        return mKeyCodes[9] ? 9 : NoKey;
    case '\r':
        return mKeyCodes[13] ? 13 : NoKey;
    default:
        break;
    }
    const auto key = mCharacters.find(character);
    if (key == mCharacters.end() || (key->second.shifted && !mKeyCodes[VirtualShift]))
        return NoKey;
    return std::int16_t(mVirtualKeys[key->second.code] | (key->second.shifted ? ShiftBit : 0));
}

void X11LayoutKeys::assign(std::uint8_t code, std::uint8_t virtualKey)
{
    mVirtualKeys[code] = virtualKey;
    mKeyCodes[virtualKey] = code;
}

// Letters, digits and the named keys as Windows names them whatever the layout: by the first
// level, and a digit on the second level names a key whose first names none (the number row of
// a French layout is still 1 to 0).
void X11LayoutKeys::nameKeys(const std::vector<X11KeySymbols>& keys)
{
    for (const X11KeySymbols& key : keys)
        if (const std::uint8_t vk = namedVirtualKey(key.plain); vk && !mKeyCodes[vk])
            assign(key.code, vk);
    for (const X11KeySymbols& key : keys) {
        const std::uint32_t shifted = symbolAt(key, 1);
        if (!mVirtualKeys[key.code] && shifted >= '0' && shifted <= '9' && !mKeyCodes[shifted])
            assign(key.code, std::uint8_t(shifted));
    }
}

void X11LayoutKeys::givePunctuationTheirUsKeys(const std::vector<X11KeySymbols>& keys)
{
    for (const X11KeySymbols& key : keys) {
        const char32_t c = characterOf(key.plain);
        const std::int16_t us = c ? UsVkKeyScan(c) : NoKey;
        if (!mVirtualKeys[key.code] && us > 0 && isPunctuationKey(us & 0xff) && !mKeyCodes[us & 0xff])
            assign(key.code, std::uint8_t(us & 0xff));
    }
}

void X11LayoutKeys::giveSpareKeys(const std::vector<X11KeySymbols>& keys)
{
    static const std::vector<std::uint8_t> spare = spareVirtualKeys();
    auto next = spare.begin();
    for (const X11KeySymbols& key : keys) {
        const bool types = characterOf(symbolAt(key, 0)) || characterOf(symbolAt(key, 1));
        if (mVirtualKeys[key.code] || !types)
            continue;
        next = std::find_if(next, spare.end(), [this](std::uint8_t vk) { return !mKeyCodes[vk]; });
        if (next == spare.end())
            return;
        assign(key.code, *next);
    }
}

// Each character on its first key, the first level before the second.
void X11LayoutKeys::findCharacters(const std::vector<X11KeySymbols>& keys)
{
    for (int level = 0; level < 2; ++level)
        for (const X11KeySymbols& key : keys) {
            const char32_t c = characterOf(symbolAt(key, level));
            if (c && mVirtualKeys[key.code] && !mCharacters.count(c))
                mCharacters[c] = CharacterKey{key.code, level == 1};
        }
}

} // namespace platform
