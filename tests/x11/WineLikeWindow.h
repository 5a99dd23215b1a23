#pragma once

#include "platform/X11XkbKeyboard.h"

#include "XcbAtom.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// One top-level X11 window with the WM_CLASS and the title that Wine gives a Win32 window, on a
// connection of its own. It takes the keys typed into it (KeyPress events, read back as text on
// the layout of the moment, in the group and with the Caps Lock the event carries, as Wine's
// Xlib with XKB reads them) and can refuse the focus as a window of input hint False does.
class WineLikeWindow {
public:
    struct Options {
        bool acceptsFocus = true;
        bool mapped = true;
    };

    WineLikeWindow(const char* executable, const char* title) : WineLikeWindow(executable, title, Options{}) {}
    WineLikeWindow(const char* executable, const char* title, Options options)
    {
        mConnection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(mConnection))
            return;
        mXkb = std::make_unique<platform::X11XkbKeyboard>(mConnection);
        mSymbols = xcb_key_symbols_alloc(mConnection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        mWindow = xcb_generate_id(mConnection);
        const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screen->root, 10, 10, 320, 240, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        std::string wmClass = std::string(executable) + '\0' + executable + '\0';
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            wmClass.size(), wmClass.data());
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            std::strlen(title), title);
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::strlen(title), title);
        // WM_HINTS: the input hint (flag 1) says whether the window takes the focus.
        const std::uint32_t hints[9] = {1, options.acceptsFocus ? 1u : 0u, 0, 0, 0, 0, 0, 0, 0};
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                            hints);
        if (options.mapped)
            xcb_map_window(mConnection, mWindow);
        sync();
    }
    ~WineLikeWindow()
    {
        if (mSymbols)
            xcb_key_symbols_free(mSymbols);
        xcb_disconnect(mConnection);
    }
    WineLikeWindow(const WineLikeWindow&) = delete;
    WineLikeWindow& operator=(const WineLikeWindow&) = delete;

    bool opened() const { return mWindow != 0; }
    xcb_window_t id() const { return mWindow; }
    /// Puts the windows on the root's list as a window manager keeps it (bottom to top).
    void setStackingList(const std::vector<xcb_window_t>& bottomToTop)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, screen->root, atom("_NET_CLIENT_LIST_STACKING"),
                            XCB_ATOM_WINDOW, 32, bottomToTop.size(), bottomToTop.data());
        sync();
    }
    /// Names this window the check window of a running window manager, on the root and on
    /// itself. When the window goes, the root's name stays behind, as a manager's does when it
    /// ends.
    void nameAsWindowManagerCheck()
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
        for (const xcb_window_t named : {root, mWindow})
            xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, named, atom("_NET_SUPPORTING_WM_CHECK"),
                                XCB_ATOM_WINDOW, 32, 1, &mWindow);
        sync();
    }
    /// Takes away what window managers leave on the root: the check window's name and the lists.
    void clearWindowManagerTraces()
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"})
            xcb_delete_property(mConnection, root, atom(name));
        sync();
    }
    void close()
    {
        xcb_destroy_window(mConnection, mWindow);
        sync();
    }

    /// The text typed into the window so far ("\n" for Enter; modifiers add nothing), waiting
    /// up to `wait` for it to become `expected`.
    std::string typed(const std::string& expected = {}, std::chrono::milliseconds wait = std::chrono::milliseconds(0))
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            takeEvents();
            if (mTyped == expected || std::chrono::steady_clock::now() >= deadline)
                return mTyped;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    /// The key codes of the keys pressed, modifiers left out.
    const std::vector<xcb_keycode_t>& pressedCodes()
    {
        takeEvents();
        return mCodes;
    }
    void forget()
    {
        takeEvents();
        mTyped.clear();
        mCodes.clear();
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr)); }

    // Read at once, so each key is read on the layout it was typed on.
    void takeEvents()
    {
        sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_MAPPING_NOTIFY)
                xcb_refresh_keyboard_mapping(mSymbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
            if (mXkb && mXkb->isMapChange(event)) { // in place of MappingNotify on a connection that uses XKB
                xcb_key_symbols_free(mSymbols);
                mSymbols = xcb_key_symbols_alloc(mConnection);
            }
            if (type == XCB_KEY_PRESS)
                take(*reinterpret_cast<xcb_key_press_event_t*>(event));
            std::free(event);
        }
    }

    void take(const xcb_key_press_event_t& press)
    {
        const bool shifted = press.state & XCB_MOD_MASK_SHIFT;
        // The core map lists the first two groups' levels in columns 0-1 and 2-3; the event's
        // state carries the group in force in bits 13-14.
        const int group = (press.state >> 13) & 1;
        xcb_keysym_t symbol = xcb_key_symbols_get_keysym(mSymbols, press.detail, group * 2 + (shifted ? 1 : 0));
        if (!symbol && shifted)
            symbol = xcb_key_symbols_get_keysym(mSymbols, press.detail, group * 2);
        if (shifted && symbol >= 'a' && symbol <= 'z')
            symbol -= 'a' - 'A';
        const bool capsLock = press.state & XCB_MOD_MASK_LOCK;
        if (capsLock && ((symbol >= 'a' && symbol <= 'z') || (symbol >= 'A' && symbol <= 'Z')))
            symbol ^= 0x20; // the case turned
        if (symbol >= 0xffe1 && symbol <= 0xffee) // modifiers
            return;
        mCodes.push_back(press.detail);
        if (symbol == 0xff0d)
            mTyped += '\n';
        else if (symbol >= 0x20 && symbol <= 0x7e)
            mTyped += char(symbol);
        else
            mTyped += "<" + std::to_string(symbol) + ">";
    }

    xcb_atom_t atom(const char* name) { return x11test::internAtom(mConnection, name); }

    xcb_connection_t* mConnection = nullptr;
    std::unique_ptr<platform::X11XkbKeyboard> mXkb;
    xcb_key_symbols_t* mSymbols = nullptr;
    xcb_window_t mWindow = 0;
    std::string mTyped;
    std::vector<xcb_keycode_t> mCodes;
};
