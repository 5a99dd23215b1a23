/*
 * Turns a character into a US-layout key by arithmetic for letters, digits and space, by a switch
 * for three control characters, and by table lookup for shifted digits and punctuation; a
 * character that matches none of these yields -1.
 */
#include "platform/UsKeyboardLayout.h"

#include <string_view>

namespace platform {
namespace {

constexpr std::int16_t Shift = 0x100;

// The punctuation keys, each with its unshifted and shifted character.
struct PunctuationKey {
    char plain;
    char shifted;
    std::int16_t virtualKey;
};
constexpr PunctuationKey Punctuation[] = {
    {';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD}, {'.', '>', 0xBE}, {'/', '?', 0xBF},
    {'`', '~', 0xC0}, {'[', '{', 0xDB}, {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE},
};
// The shifted digits, from Shift+0 up.
constexpr std::string_view ShiftedDigits = ")!@#$%^&*(";

} // namespace

std::int16_t UsVkKeyScan(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return std::int16_t(c - 'a' + 'A');
    // Letter keys are coded as uppercase ASCII, so 'a' gives 0x41 and 'A' gives 0x141.
    if (c >= 'A' && c <= 'Z')
        return std::int16_t(Shift | c);
    if ((c >= '0' && c <= '9') || c == ' ')
        return std::int16_t(c);
    switch (c) {
    case '\b':
        return 0x08;
    case '\t':
        return 0x09;
    case '\r':
        return 0x0D;
    default:
        break;
    }
    // Must come before the narrowing to char below: U+0121 would become '!' and pass for Shift+1.
    if (c > 0x7F)
        return -1;
    // The position is the digit: '@' is at 2, giving 0x132.
    if (const auto digit = ShiftedDigits.find(char(c)); digit != std::string_view::npos)
        return std::int16_t(Shift | ('0' + digit));
    for (const PunctuationKey& key : Punctuation) {
        if (c == char32_t(key.plain))
            return key.virtualKey;
        if (c == char32_t(key.shifted))
            return std::int16_t(Shift | key.virtualKey);
    }
    return -1;
}

} // namespace platform
