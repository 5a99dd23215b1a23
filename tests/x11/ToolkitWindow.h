#pragma once

// A window of the test's own that behaves as a toolkit's window does (Qt's, the program's),
// on a connection of its own: it takes the keyboard focus (input hint True, WM_TAKE_FOCUS
// listed), and a click into it activates it as Qt does: through the window manager's
// _NET_ACTIVE_WINDOW when one runs, else by setting the focus itself at the click's time. A
// click on it is a click on one of the program's windows, which takes the focus from the game.
// It counts the keys it is given, as the game would take them.

#include "XcbAtom.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace x11test {

/// A click of the first button at (`x`, `y`) of the screen through XTEST, as the player's.
inline void fakeClick(xcb_connection_t* connection, xcb_window_t root, int x, int y)
{
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, std::int16_t(x), std::int16_t(y), 0);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
}

/// The same on a connection of its own, for a click on any window (the program's, the game's).
inline void fakeClick(int x, int y)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        fakeClick(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, x, y);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
}

/// A press and release of the key that gives `keysym` (XK_Return) in the server's keymap,
/// through XTEST, as the player's.
inline void fakeKey(xcb_keysym_t keysym)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
        xcb_keycode_t* codes = symbols ? xcb_key_symbols_get_keycode(symbols, keysym) : nullptr;
        if (codes && codes[0] != XCB_NO_SYMBOL) {
            xcb_test_fake_input(connection, XCB_KEY_PRESS, codes[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(connection, XCB_KEY_RELEASE, codes[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        std::free(codes);
        if (symbols)
            xcb_key_symbols_free(symbols);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
}

class ToolkitWindow {
public:
    ToolkitWindow(const char* title, bool managed) : mManaged(managed)
    {
        mConnection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(mConnection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        mRoot = screen->root;
        mWindow = xcb_generate_id(mConnection);
        const std::uint32_t values[] = {screen->white_pixel,
                                        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
                                            | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE
                                            | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, mRoot, 10, 440, 300, 150, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::strlen(title), title);
        // WM_NORMAL_HINTS: the place and size are the user's (USPosition, USSize), which window
        // managers keep, so the window stands clear of the others the test opens.
        std::uint32_t sizeHints[18] = {1 | 2, 10, 440, 300, 150};
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
        const std::uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                            hints);
        mTakeFocus = atom("WM_TAKE_FOCUS");
        const xcb_atom_t protocols[] = {mTakeFocus, atom("WM_DELETE_WINDOW")};
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 2,
                            protocols);
        mActiveWindow = atom("_NET_ACTIVE_WINDOW");
        xcb_map_window(mConnection, mWindow);
        xcb_flush(mConnection);
    }
    ~ToolkitWindow() { xcb_disconnect(mConnection); }
    ToolkitWindow(const ToolkitWindow&) = delete;
    ToolkitWindow& operator=(const ToolkitWindow&) = delete;

    bool opened() const { return mWindow != 0; }
    xcb_window_t id() const { return mWindow; }

    /// Clicks into the window through XTEST and answers the click as a toolkit does; true when
    /// the click came (within `wait`) and the window holds the focus right after it. Returns at
    /// once then, as the program's button handlers run right after the click.
    bool click(std::chrono::milliseconds wait = std::chrono::milliseconds(5000))
    {
        if (!waitUntilViewable(wait))
            return false;
        takeEvents();
        Owned<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            mConnection, xcb_translate_coordinates(mConnection, mWindow, mRoot, 150, 75), nullptr));
        if (!place.reply)
            return false;
        const int pressesBefore = mPresses;
        fakeClick(mConnection, mRoot, place.reply->dst_x, place.reply->dst_y);
        return countedBeyond(mPresses, pressesBefore, wait) && holdsFocus();
    }

    /// Presses and releases the key of `keysym` through XTEST, as the player types; true when
    /// this window was given the press within `wait`.
    bool typedInto(xcb_keysym_t keysym, std::chrono::milliseconds wait = std::chrono::milliseconds(5000))
    {
        takeEvents();
        const int keysBefore = mKeys;
        fakeKey(keysym);
        return countedBeyond(mKeys, keysBefore, wait);
    }

private:
    template <class Reply>
    struct Owned {
        Reply* reply;
        explicit Owned(Reply* r) : reply(r) {}
        ~Owned() { std::free(reply); }
    };

    // Takes the window's events until `count` (of its presses, its keys) has passed `before`;
    // false when it has not within `wait`.
    bool countedBeyond(const int& count, int before, std::chrono::milliseconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (count == before) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            takeEvents();
        }
        return true;
    }

    void takeEvents()
    {
        sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
            answer(event);
            std::free(event);
        }
    }

    void answer(const xcb_generic_event_t* event)
    {
        const int type = event->response_type & 0x7f;
        if (type == XCB_BUTTON_PRESS) {
            activate(reinterpret_cast<const xcb_button_press_event_t*>(event)->time);
            ++mPresses;
        } else if (type == XCB_KEY_PRESS) {
            ++mKeys;
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->data.data32[0] == mTakeFocus)
                xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, mWindow, message->data.data32[1]);
        }
    }

    // As a toolkit answers a click: it asks the window manager for the activation (as Qt's
    // window does) or, without one, sets the focus at the click's time; a moment later it sets
    // the focus in the window itself, at the current time, as toolkits do when they move the
    // focus between their own windows. So the X server's last focus change is newer than any
    // event a window manager has seen, as it is on a desktop that is not idle.
    void activate(xcb_timestamp_t time)
    {
        if (!mManaged) {
            xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, mWindow, time);
        } else {
            xcb_client_message_event_t request{};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = mWindow;
            request.type = mActiveWindow;
            request.data.data32[0] = 1; // an application's request
            request.data.data32[1] = time;
            xcb_send_event(mConnection, 0, mRoot,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&request));
        }
        sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, mWindow, XCB_CURRENT_TIME);
    }

    // A window manager shows a window once it has framed it.
    bool waitUntilViewable(std::chrono::milliseconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            Owned<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                mConnection, xcb_get_window_attributes(mConnection, mWindow), nullptr));
            if (attributes.reply && attributes.reply->map_state == XCB_MAP_STATE_VIEWABLE)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    bool holdsFocus()
    {
        Owned<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
        xcb_window_t window = focus.reply ? focus.reply->focus : XCB_NONE;
        for (int depth = 0; depth < 16 && window != XCB_NONE && window != mRoot; ++depth) {
            if (window == mWindow)
                return true;
            Owned<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, window), nullptr));
            if (!tree.reply)
                return false;
            window = tree.reply->parent;
        }
        return false;
    }

    void sync() { std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr)); }

    xcb_atom_t atom(const char* name) { return x11test::internAtom(mConnection, name); }

    int mPresses = 0;
    int mKeys = 0;
    bool mManaged;
    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mRoot = 0;
    xcb_window_t mWindow = 0;
    xcb_atom_t mTakeFocus = XCB_ATOM_NONE;
    xcb_atom_t mActiveWindow = XCB_ATOM_NONE;
};

} // namespace x11test
