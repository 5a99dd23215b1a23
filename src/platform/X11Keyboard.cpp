#include "platform/X11Keyboard.h"

#include "platform/UsKeyboardLayout.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <array>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// The key symbols of X11 that the program asks about (X11/keysymdef.h).
constexpr xcb_keysym_t ShiftLeft = 0xffe1, ShiftRight = 0xffe2;
constexpr xcb_keysym_t ControlLeft = 0xffe3, ControlRight = 0xffe4;
constexpr xcb_keysym_t MetaLeft = 0xffe7, MetaRight = 0xffe8;
constexpr xcb_keysym_t AltLeft = 0xffe9, AltRight = 0xffea;
constexpr xcb_keysym_t Return = 0xff0d, KeypadEnter = 0xff8d;

class X11KeyState final : public Keyboard {
public:
    explicit X11KeyState(xcb_connection_t* connection) : mConnection(connection) { loadMapping(); }
    ~X11KeyState() override { xcb_disconnect(mConnection); }

    bool altDown() const override { return anyHeld({AltLeft, AltRight, MetaLeft, MetaRight}); }
    bool controlDown() const override { return anyHeld({ControlLeft, ControlRight}); }
    bool shiftDown() const override { return anyHeld({ShiftLeft, ShiftRight}); }
    bool keyDown(char key) const override
    {
        const int c = std::tolower(static_cast<unsigned char>(key));
        if (!std::isalnum(c))
            return false;
        return anyHeld({xcb_keysym_t(c)}); // Latin-1 letters and digits are their own symbols
    }
    bool enterDown() const override { return anyHeld({Return, KeypadEnter}); }

private:
    // Every key code that carries one of the symbols, in any column (the symbols of a letter
    // are lower case in the first column, upper case in the second).
    void loadMapping()
    {
        const xcb_setup_t* setup = xcb_get_setup(mConnection);
        const xcb_keycode_t first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            mConnection, xcb_get_keyboard_mapping(mConnection, first, std::uint8_t(count)), nullptr);
        if (!reply)
            return;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        for (int code = 0; code < count; ++code)
            for (int column = 0; column < perCode; ++column) {
                xcb_keysym_t symbol = symbols[code * perCode + column];
                if (symbol >= 'A' && symbol <= 'Z')
                    symbol += 'a' - 'A';
                if (symbol)
                    mCodes[symbol].push_back(xcb_keycode_t(first + code));
            }
        std::free(reply);
    }

    bool anyHeld(std::initializer_list<xcb_keysym_t> symbols) const
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (xcb_connection_has_error(mConnection))
            return false;
        xcb_query_keymap_reply_t* reply =
            xcb_query_keymap_reply(mConnection, xcb_query_keymap(mConnection), nullptr);
        if (!reply)
            return false;
        bool held = false;
        for (xcb_keysym_t symbol : symbols) {
            const auto codes = mCodes.find(symbol);
            if (codes == mCodes.end())
                continue;
            for (xcb_keycode_t code : codes->second)
                held = held || (reply->keys[code / 8] >> (code % 8)) & 1;
        }
        std::free(reply);
        return held;
    }

    mutable std::mutex mLock;
    xcb_connection_t* mConnection;
    std::map<xcb_keysym_t, std::vector<xcb_keycode_t>> mCodes;
};

// The virtual keys of keys that type no character, by the symbol of their first column.
struct NamedKey {
    xcb_keysym_t symbol;
    std::uint8_t virtualKey;
};
constexpr NamedKey NamedKeys[] = {
    {0xff08, 8},    // BackSpace
    {0xff09, 9},    // Tab
    {0xff0d, 13},   // Return
    {0xff1b, 27},   // Escape
    {ShiftLeft, 16},
    {ControlLeft, 17},
    {AltLeft, 18},
    {0xff6b, 3},    // Break
    {0xffe5, 20},   // Caps_Lock
    {0xffff, 46},   // Delete
    {0xff54, 40},   // Down
    {0xff57, 35},   // End
    {0xff6a, 47},   // Help
    {0xff50, 36},   // Home
    {0xff63, 45},   // Insert
    {0xff51, 37},   // Left
    {0xff7f, 144},  // Num_Lock
    {0xff56, 34},   // Next (Page Down)
    {0xff55, 33},   // Prior (Page Up)
    {0xff61, 44},   // Print
    {0xff53, 39},   // Right
    {0xff14, 145},  // Scroll_Lock
    {0xff52, 38},   // Up
};
constexpr xcb_keysym_t F1 = 0xffbe;
constexpr int FunctionKeys = 24;
constexpr std::uint8_t VirtualF1 = 112;
constexpr std::int16_t ShiftBit = 0x100;
// The virtual keys Windows gives the punctuation keys of a layout, handed out to keys whose
// character has no US key of its own.
constexpr std::uint8_t PunctuationKeys[] = {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB,
                                            0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xE2, 0xE3, 0xE4};

bool isPunctuationKey(int virtualKey)
{
    return std::find(std::begin(PunctuationKeys), std::end(PunctuationKeys), virtualKey) != std::end(PunctuationKeys);
}

// The character a symbol types: Latin-1 symbols are their own code, Unicode ones carry it.
char32_t characterOf(xcb_keysym_t symbol)
{
    if ((symbol >= 0x20 && symbol <= 0x7e) || (symbol >= 0xa0 && symbol <= 0xff))
        return symbol;
    if ((symbol & 0xff000000) == 0x01000000)
        return symbol & 0x00ffffff;
    return 0;
}

std::uint8_t namedVirtualKey(xcb_keysym_t symbol)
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

// Keys typed through XTEST, which the server delivers to the window with the focus as if the
// keyboard had sent them. The table runs both ways: a character to its key code and level (the
// second level is Shift; the third, AltGr, has no Ctrl+Alt form on X, so it counts as no key),
// and a virtual key to its key code. A MappingNotify (a new layout) rebuilds it.
class X11Typist final : public HostTyping {
public:
    explicit X11Typist(xcb_connection_t* connection)
        : mConnection(connection), mSymbols(xcb_key_symbols_alloc(connection))
    {
        rebuild();
    }
    ~X11Typist() override
    {
        xcb_key_symbols_free(mSymbols);
        xcb_disconnect(mConnection);
    }

    std::int16_t vkKeyScan(char32_t character) override
    {
        followMappingChanges();
        switch (character) { // control characters with keys of their own
        case '\b':
            return mKeyCodes[8] ? 8 : -1;
        case '\t':
            return mKeyCodes[9] ? 9 : -1;
        case '\r':
            return mKeyCodes[13] ? 13 : -1;
        default:
            break;
        }
        const auto key = mCharacters.find(character);
        if (key == mCharacters.end())
            return -1;
        return std::int16_t(mVirtualKeys[key->second.code] | (key->second.shifted ? ShiftBit : 0));
    }

    bool keybdEvent(std::uint8_t virtualKey, bool keyUp) override
    {
        followMappingChanges();
        const xcb_keycode_t code = mKeyCodes[virtualKey];
        if (!code || xcb_connection_has_error(mConnection))
            return false;
        xcb_test_fake_input(mConnection, keyUp ? XCB_KEY_RELEASE : XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_flush(mConnection);
        return true;
    }

private:
    struct CharacterKey {
        xcb_keycode_t code = 0;
        bool shifted = false;
    };

    void followMappingChanges()
    {
        bool changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
            if ((event->response_type & 0x7f) == XCB_MAPPING_NOTIFY)
                changed = xcb_refresh_keyboard_mapping(mSymbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event)) ||
                          changed;
            std::free(event);
        }
        if (changed)
            rebuild();
    }

    // The symbol of a key at level 1 (column 0) or 2 (column 1); an empty second column
    // repeats the first, with a letter in upper case, as the core protocol has it.
    xcb_keysym_t symbolAt(xcb_keycode_t code, int level) const
    {
        const xcb_keysym_t first = xcb_key_symbols_get_keysym(mSymbols, code, 0);
        if (level == 0)
            return first;
        const xcb_keysym_t second = xcb_key_symbols_get_keysym(mSymbols, code, 1);
        if (second)
            return second;
        return first >= 'a' && first <= 'z' ? first - 'a' + 'A' : first;
    }

    void assign(xcb_keycode_t code, std::uint8_t virtualKey)
    {
        mVirtualKeys[code] = virtualKey;
        mKeyCodes[virtualKey] = code;
    }

    void rebuild()
    {
        mVirtualKeys.fill(0);
        mKeyCodes.fill(0);
        mCharacters.clear();
        const xcb_setup_t* setup = xcb_get_setup(mConnection);
        const int first = setup->min_keycode, last = setup->max_keycode;
        // Letters, digits and named keys first, as Windows names them whatever the layout;
        // then punctuation by the US key of its character; the rest get a free punctuation key.
        for (int code = first; code <= last; ++code)
            if (const std::uint8_t vk = namedVirtualKey(symbolAt(xcb_keycode_t(code), 0)); vk && !mKeyCodes[vk])
                assign(xcb_keycode_t(code), vk);
        for (int code = first; code <= last; ++code) {
            const char32_t c = characterOf(symbolAt(xcb_keycode_t(code), 0));
            const std::int16_t us = c ? UsVkKeyScan(c) : std::int16_t(-1);
            if (!mVirtualKeys[code] && us > 0 && isPunctuationKey(us & 0xff) && !mKeyCodes[us & 0xff])
                assign(xcb_keycode_t(code), std::uint8_t(us & 0xff));
        }
        for (int code = first; code <= last; ++code) {
            const bool types = characterOf(symbolAt(xcb_keycode_t(code), 0)) || characterOf(symbolAt(xcb_keycode_t(code), 1));
            if (mVirtualKeys[code] || !types)
                continue;
            const auto freeKey = std::find_if(std::begin(PunctuationKeys), std::end(PunctuationKeys),
                                              [this](std::uint8_t vk) { return !mKeyCodes[vk]; });
            if (freeKey != std::end(PunctuationKeys))
                assign(xcb_keycode_t(code), *freeKey);
        }
        // Each character on its first key, the first level before the second.
        for (int level = 0; level < 2; ++level)
            for (int code = first; code <= last; ++code) {
                const char32_t c = characterOf(symbolAt(xcb_keycode_t(code), level));
                if (c && mVirtualKeys[code] && !mCharacters.count(c))
                    mCharacters[c] = CharacterKey{xcb_keycode_t(code), level == 1};
            }
    }

    xcb_connection_t* mConnection;
    xcb_key_symbols_t* mSymbols;
    std::array<std::uint8_t, 256> mVirtualKeys{}; // by key code
    std::array<xcb_keycode_t, 256> mKeyCodes{};   // by virtual key
    std::map<char32_t, CharacterKey> mCharacters;
};

} // namespace

std::unique_ptr<HostTyping> X11Keyboard::openTyping(const char* displayName)
{
    const char* display = displayName ? displayName : std::getenv("DISPLAY");
    if (!display || !*display)
        return nullptr;
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const xcb_query_extension_reply_t* xtest =
        xcb_connection_has_error(connection) ? nullptr : xcb_get_extension_data(connection, &xcb_test_id);
    if (!xtest || !xtest->present) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11Typist>(connection);
}

std::unique_ptr<Keyboard> X11Keyboard::open(const char* displayName)
{
    const char* display = displayName ? displayName : std::getenv("DISPLAY");
    if (!display || !*display)
        return nullptr;
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11KeyState>(connection);
}

} // namespace platform
