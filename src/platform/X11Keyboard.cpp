#include "platform/X11Keyboard.h"

#include "platform/X11LayoutGroups.h"
#include "platform/X11XkbKeyboard.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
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
    void loadMapping() const
    {
        mCodes.clear();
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
        // Every MappingNotify the server sent before its reply is here by now.
        followMappingChanges();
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

    // A new layout (setxkbmap, a switch of layouts) puts the symbols on other key codes.
    void followMappingChanges() const
    {
        bool changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
            changed = changed || (event->response_type & 0x7f) == XCB_MAPPING_NOTIFY;
            std::free(event);
        }
        if (changed)
            loadMapping();
    }

    mutable std::mutex mLock;
    xcb_connection_t* mConnection;
    // The mapping as the server has it now, read again when it changes.
    mutable std::map<xcb_keysym_t, std::vector<xcb_keycode_t>> mCodes;
};

// Keys typed through XTEST, which the server delivers to the window with the focus as if the
// keyboard had sent them, on the key codes of the server's keyboard map (X11LayoutKeys: a
// character's key code and level, the second being Shift; the third, AltGr, has no Ctrl+Alt
// form on X, so it counts as no key). Each group of the map is a layout of its own; keys come
// from the group in force, or during a phrase from the group chosen for it. A new map (a new
// layout) rebuilds the tables.
class X11Typist final : public HostTyping {
public:
    explicit X11Typist(xcb_connection_t* connection) : mConnection(connection), mXkb(connection) { rebuild(); }
    ~X11Typist() override
    {
        endPhrase();
        xcb_disconnect(mConnection);
    }

    bool hasKeyboardExtension() const { return mXkb.available(); }

    // During a phrase its keys stay those it was planned with, and are sent at once.
    std::int16_t vkKeyScan(char32_t character) override
    {
        if (!mPhrase)
            followMapChanges(true);
        return mGroups.keys(typingGroup()).vkKeyScan(character);
    }

    bool keybdEvent(std::uint8_t virtualKey, bool keyUp) override
    {
        if (!mPhrase)
            followMapChanges(false);
        const xcb_keycode_t code = mGroups.keys(typingGroup()).keyCodeOf(virtualKey);
        if (!code || xcb_connection_has_error(mConnection))
            return false;
        if (mPhrase)
            takeOverLocks(*mPhrase);
        xcb_test_fake_input(mConnection, keyUp ? XCB_KEY_RELEASE : XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_flush(mConnection);
        return true;
    }

    void beginPhrase(const std::u32string& characters) override
    {
        endPhrase();
        followMapChanges(true);
        const X11XkbKeyboard::State user = mXkb.state().value_or(X11XkbKeyboard::State{});
        mPhrase = Phrase{mGroups.groupFor(characters, user.group), user, false};
    }

    void endPhrase() override
    {
        if (mPhrase && mPhrase->locksTaken)
            mXkb.lock(mPhrase->user.lockedGroup, CaseLocks, mPhrase->user.lockedModifiers);
        mPhrase.reset();
    }

private:
    // Caps Lock locks the Lock modifier, Shift Lock the Shift modifier: either turns the case
    // of what a key types.
    static constexpr std::uint8_t CaseLocks = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK;

    struct Phrase {
        int group = 0;
        X11XkbKeyboard::State user; // as the user had it before the phrase
        bool locksTaken = false;
    };

    // Before the phrase's first key: its group locked in place of the user's, and no lock
    // that turns the case. The server handles the change before the key, both coming on this
    // connection.
    void takeOverLocks(Phrase& phrase)
    {
        if (phrase.locksTaken)
            return;
        phrase.locksTaken = true;
        if (phrase.group != phrase.user.group || (phrase.user.lockedModifiers & CaseLocks))
            mXkb.lock(lockedGroupFor(phrase), CaseLocks, 0);
    }

    // The locked group that puts the phrase's group in force, a group held by a key (or
    // latched) kept in the count.
    int lockedGroupFor(const Phrase& phrase) const
    {
        const int groups = std::max(1, mGroups.count());
        const int held = phrase.user.group - phrase.user.lockedGroup;
        return ((phrase.group - held) % groups + groups) % groups;
    }

    // The group whose keys are typed: the phrase's, else the one in force now.
    int typingGroup() const
    {
        if (mPhrase)
            return mPhrase->group;
        const std::optional<X11XkbKeyboard::State> state = mXkb.state();
        return state ? state->group : 0;
    }

    // With a round trip first, every notice the server sent before it is here.
    void followMapChanges(bool roundTrip)
    {
        if (roundTrip)
            std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
        bool changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
            changed = changed || mXkb.isMapChange(event) || (event->response_type & 0x7f) == XCB_MAPPING_NOTIFY;
            std::free(event);
        }
        if (changed)
            rebuild();
    }

    void rebuild() { mGroups = X11LayoutGroups(mXkb.groups()); }

    xcb_connection_t* mConnection;
    X11XkbKeyboard mXkb;
    X11LayoutGroups mGroups;
    std::optional<Phrase> mPhrase;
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
    auto typist = std::make_unique<X11Typist>(connection);
    return typist->hasKeyboardExtension() ? std::move(typist) : nullptr;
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
