#include "platform/X11Keyboard.h"

#include <xcb/xcb.h>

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

} // namespace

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
