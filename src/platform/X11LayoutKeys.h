#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace platform {

/// The symbols an X11 key code carries at its first two levels (the second is Shift), as the
/// core keyboard mapping lists them; 0 where a level has none.
struct X11KeySymbols {
    std::uint8_t code = 0;
    std::uint32_t plain = 0;
    std::uint32_t shifted = 0;
};

/// An X11 keyboard mapping in user32's terms: every key code gets a virtual key (letters,
/// digits, Space and the keys that type no character by the name Windows gives them whatever
/// the layout; punctuation by its US key where that is free; every other key that types a
/// character a spare one), and every character either level of a key types is found on its
/// key, with Shift for the second level. The keymap has at most 248 key codes and the spare
/// virtual keys outnumber the keys of any real layout; a key that finds none left types
/// nothing, and its characters count as keyless.
class X11LayoutKeys {
public:
    X11LayoutKeys() = default;
    /// The table of a keyboard mapping, from the symbols of each of its key codes.
    explicit X11LayoutKeys(const std::vector<X11KeySymbols>& keys);

    /// The key of `character` as VkKeyScan gives it: the virtual key in the low 8 bits, 256
    /// when it needs Shift; -1 when no key types it at either level (or its second level
    /// needs a Shift key the layout lacks).
    std::int16_t vkKeyScan(char32_t character) const;
    /// The key code that carries the virtual key; 0 when none does.
    std::uint8_t keyCodeOf(std::uint8_t virtualKey) const { return mKeyCodes[virtualKey]; }

    /// The character a key symbol types: Latin-1 symbols are their own code, Unicode ones
    /// carry it; 0 for a symbol of no character (a dead key, a function key, a legacy symbol).
    static char32_t characterOf(std::uint32_t symbol);

private:
    struct CharacterKey {
        std::uint8_t code = 0;
        bool shifted = false;
    };

    void assign(std::uint8_t code, std::uint8_t virtualKey);
    void nameKeys(const std::vector<X11KeySymbols>& keys);
    void givePunctuationTheirUsKeys(const std::vector<X11KeySymbols>& keys);
    void giveSpareKeys(const std::vector<X11KeySymbols>& keys);
    void findCharacters(const std::vector<X11KeySymbols>& keys);

    std::array<std::uint8_t, 256> mVirtualKeys{}; // by key code
    std::array<std::uint8_t, 256> mKeyCodes{};    // by virtual key
    std::map<char32_t, CharacterKey> mCharacters;
};

} // namespace platform
