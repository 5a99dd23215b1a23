#include "platform/X11HostWindows.h"

#include "platform/WineWindows.h"
#include "platform/X11Requests.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// One reply of xcb, freed with the object.
template <class Reply>
struct Owned {
    Reply* reply = nullptr;
    explicit Owned(Reply* r) : reply(r) {}
    ~Owned() { std::free(reply); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

bool sameText(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// How long an activation waits for the window to take the focus. Typing right after the
// request loses the first keys (measured with Wine under openbox: the first 7 characters).
constexpr auto ActivationWait = std::chrono::milliseconds(500);
constexpr auto ActivationPoll = std::chrono::milliseconds(5);
// The source of an activation request that a window manager always honours: a pager's, on
// the user's behalf.
constexpr std::uint32_t PagerSource = 2;
// How long a window manager has to hand the focus over before the window is asked to take it
// itself. Some managers (fluxbox) ask a window that takes the focus itself to do so with the
// time of the last event they saw, which the X server refuses when the focus moved since (a
// click on one of the program's windows): the window is then named the foreground but has no
// keys.
constexpr auto ManagerGrace = std::chrono::milliseconds(100);

// How a window takes the keyboard focus (ICCCM 4.1.7), from its input hint and whether it
// lists WM_TAKE_FOCUS: it may be given the focus (passive, or locally active), and it may be
// asked to take it itself (locally or globally active; Wine's windows are globally active, and
// become the foreground only when asked). A window that neither can be given the focus nor
// takes it itself takes no keys.
struct FocusModel {
    bool acceptsFocus = true;
    bool takesFocus = false;
};

class X11Windows final : public HostWindows {
public:
    explicit X11Windows(xcb_connection_t* connection, xcb_window_t root) : mConnection(connection), mRoot(root)
    {
        mClientListStacking = atom("_NET_CLIENT_LIST_STACKING");
        mClientList = atom("_NET_CLIENT_LIST");
        mActiveWindow = atom("_NET_ACTIVE_WINDOW");
        mWmName = atom("_NET_WM_NAME");
        mUtf8 = atom("UTF8_STRING");
        mSupported = atom("_NET_SUPPORTED");
        mSupportingWmCheck = atom("_NET_SUPPORTING_WM_CHECK");
        mProtocols = atom("WM_PROTOCOLS");
        mTakeFocus = atom("WM_TAKE_FOCUS");
        mTimestamp = atom("_CORVANDEL_TIMESTAMP");
    }
    ~X11Windows() override { xcb_disconnect(mConnection); }

    std::vector<HostWindow> windows() const override
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (xcb_connection_has_error(mConnection))
            return {};
        const std::vector<xcb_window_t> ids = topLevelWindows();
        // All questions first, then the answers: one round trip for the lot.
        std::vector<xcb_get_property_cookie_t> classes, names, legacyNames;
        for (xcb_window_t id : ids) {
            classes.push_back(xcb_get_property(mConnection, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256));
            names.push_back(xcb_get_property(mConnection, 0, id, mWmName, mUtf8, 0, 256));
            legacyNames.push_back(xcb_get_property(mConnection, 0, id, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256));
        }
        std::vector<HostWindow> result;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::string wmClass = propertyText(classes[i]);
            std::string title = propertyText(names[i]);
            const std::string legacy = propertyText(legacyNames[i], true);
            if (title.empty())
                title = legacy;
            const std::string instance(wmClass.c_str());
            const std::string cls = wmClass.size() > instance.size() ? std::string(wmClass.c_str() + instance.size() + 1) : std::string();
            const std::string windowClass = WineWindowClass(instance, cls, title);
            if (!windowClass.empty())
                result.push_back({X11HostWindows::HandleBase | WindowHandle(ids[i]), windowClass, title});
        }
        return result;
    }

    WindowHandle activeWindow() const override
    {
        xcb_window_t active = 0;
        {
            std::lock_guard<std::mutex> lock(mLock);
            const auto ids = windowProperty(mRoot, mActiveWindow);
            if (ids.empty())
                return 0;
            active = ids.front();
        }
        const WindowHandle handle = X11HostWindows::HandleBase | WindowHandle(active);
        for (const HostWindow& w : windows())
            if (w.handle == handle)
                return handle;
        return 0;
    }

    WindowHandle findTitled(const std::string& title) const override
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (xcb_connection_has_error(mConnection))
            return 0;
        const std::vector<xcb_window_t> ids = topLevelWindows();
        std::vector<xcb_get_property_cookie_t> names, legacyNames;
        for (xcb_window_t id : ids) {
            names.push_back(xcb_get_property(mConnection, 0, id, mWmName, mUtf8, 0, 256));
            legacyNames.push_back(xcb_get_property(mConnection, 0, id, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256));
        }
        WindowHandle found = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            std::string name = propertyText(names[i]);
            const std::string legacy = propertyText(legacyNames[i], true); // every reply is taken
            if (name.empty())
                name = legacy;
            if (!found && sameText(name, title))
                found = X11HostWindows::HandleBase | WindowHandle(ids[i]);
        }
        return found;
    }

    // Through the window manager when it offers _NET_ACTIVE_WINDOW (without one, a window that
    // lost the focus does not get keys back from XSetInputFocus alone), else raised and given
    // the focus as a window manager gives it; then waits until it has taken the activation.
    bool activate(WindowHandle handle) override
    {
        if ((handle >> 32) != 1)
            return false;
        const auto id = xcb_window_t(handle & 0xffffffff);
        bool throughManager = false;
        FocusModel model;
        {
            std::lock_guard<std::mutex> lock(mLock);
            if (xcb_connection_has_error(mConnection) || !exists(id))
                return false;
            model = focusModel(id);
            throughManager = windowManagerActivates();
            if (throughManager)
                requestActivation(id);
            else if (!focusAsAManagerWould(id, model))
                return false;
        }
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + ActivationWait;
        bool askedToTakeFocus = !throughManager;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mLock);
                if (tookActivation(id, throughManager))
                    return true;
                if (!askedToTakeFocus && model.takesFocus && std::chrono::steady_clock::now() >= start + ManagerGrace) {
                    askTakeFocus(id);
                    askedToTakeFocus = true;
                }
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(ActivationPoll);
        }
    }

private:
    bool exists(xcb_window_t id) const
    {
        xcb_generic_error_t* error = nullptr;
        Owned reply(xcb_get_window_attributes_reply(mConnection, xcb_get_window_attributes(mConnection, id), &error));
        std::free(error);
        return bool(reply);
    }

    enum class Manager { None, Running, Ended };
    // A running window manager names its check window on the root and on that window itself;
    // a manager that ended (killed, or quit before it saw the last windows go) leaves the
    // root's properties behind, its lists among them, naming windows long gone and none made
    // since. A root without a check window has no manager, or one that keeps its lists without.
    Manager windowManager() const
    {
        const auto check = windowProperty(mRoot, mSupportingWmCheck);
        if (check.empty())
            return Manager::None;
        return windowProperty(check.front(), mSupportingWmCheck) == check ? Manager::Running : Manager::Ended;
    }

    bool windowManagerActivates() const
    {
        if (windowManager() != Manager::Running)
            return false;
        if (mActiveWindow == XCB_ATOM_NONE)
            return false;
        Owned reply(xcb_get_property_reply(
            mConnection, xcb_get_property(mConnection, 0, mRoot, mSupported, XCB_ATOM_ATOM, 0, 4096), nullptr));
        if (!reply || reply->format != 32)
            return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.reply));
        const int count = xcb_get_property_value_length(reply.reply) / 4;
        return std::find(atoms, atoms + count, mActiveWindow) != atoms + count;
    }

    void requestActivation(xcb_window_t id) const
    {
        x11::sendClientMessage(mConnection, mRoot, x11::ToWindowManager, id, mActiveWindow,
                               {PagerSource, XCB_CURRENT_TIME});
    }

    FocusModel focusModel(xcb_window_t id) const
    {
        FocusModel model;
        xcb_get_property_cookie_t hints = xcb_get_property(mConnection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9);
        xcb_get_property_cookie_t protocols = xcb_get_property(mConnection, 0, id, mProtocols, XCB_ATOM_ATOM, 0, 64);
        Owned hintsReply(xcb_get_property_reply(mConnection, hints, nullptr));
        // Without the input flag (bit 0) a window counts as taking the focus, as managers take it.
        if (hintsReply && hintsReply->format == 32 && xcb_get_property_value_length(hintsReply.reply) >= 8) {
            const auto* fields = static_cast<const std::uint32_t*>(xcb_get_property_value(hintsReply.reply));
            if (fields[0] & 1)
                model.acceptsFocus = fields[1] != 0;
        }
        Owned protocolsReply(xcb_get_property_reply(mConnection, protocols, nullptr));
        if (protocolsReply && protocolsReply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(protocolsReply.reply));
            const int count = xcb_get_property_value_length(protocolsReply.reply) / 4;
            model.takesFocus = mTakeFocus != XCB_ATOM_NONE && std::find(atoms, atoms + count, mTakeFocus) != atoms + count;
        }
        return model;
    }

    // Without a window manager: raised, then focused as ICCCM has a manager do it: given the
    // focus when it accepts it, asked to take it when it takes it itself. False when it does
    // neither, or when the server refuses the focus (a window that is not shown).
    bool focusAsAManagerWould(xcb_window_t id, const FocusModel& model) const
    {
        if (!model.acceptsFocus && !model.takesFocus)
            return false;
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(mConnection, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        if (model.acceptsFocus) {
            xcb_generic_error_t* error = xcb_request_check(
                mConnection, xcb_set_input_focus_checked(mConnection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME));
            std::free(error);
            if (error)
                return false;
        } else if (!viewable(id)) {
            return false;
        }
        if (model.takesFocus)
            askTakeFocus(id);
        return true;
    }

    bool viewable(xcb_window_t id) const
    {
        Owned reply(xcb_get_window_attributes_reply(mConnection, xcb_get_window_attributes(mConnection, id), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // WM_TAKE_FOCUS, as a window manager sends it, with the server's time of now: the window
    // sets the focus itself at that time, which no focus change before it outdates.
    void askTakeFocus(xcb_window_t id) const
    {
        x11::sendClientMessage(mConnection, id, XCB_EVENT_MASK_NO_EVENT, id, mProtocols, {mTakeFocus, serverTime()});
    }

    // The X server's time now: that of the notice of a change to a property of a window of our
    // own (never shown), which is the one event this connection asks for. CurrentTime when no
    // notice comes.
    xcb_timestamp_t serverTime() const
    {
        if (!mTimeWindow) {
            mTimeWindow = xcb_generate_id(mConnection);
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mTimeWindow, mRoot, -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        }
        xcb_change_property(mConnection, XCB_PROP_MODE_APPEND, mTimeWindow, mTimestamp, XCB_ATOM_STRING, 8, 0, nullptr);
        // The notice is queued before the answer to a request that follows the change.
        std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (notice->window == mTimeWindow)
                    time = notice->time;
            }
            std::free(event);
        }
        return time;
    }

    // Through a window manager, once the manager names the window active and the focus is in
    // it: the focus alone may only be passing through (openbox can hand it on to a window it
    // has just taken on, and the keys follow it there), and the name alone is not where keys go.
    // Without one, the focus is all there is; a name on the root is one an ended manager left.
    bool tookActivation(xcb_window_t id, bool throughManager) const
    {
        if (throughManager) {
            const auto active = windowProperty(mRoot, mActiveWindow);
            if (active.empty() || active.front() != id)
                return false;
        }
        return holdsFocus(id);
    }

    // The focus is in the window itself or in one of its children.
    bool holdsFocus(xcb_window_t id) const
    {
        Owned focus(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
        if (!focus)
            return false;
        xcb_window_t window = focus->focus;
        for (int depth = 0; depth < 64 && window != XCB_NONE && window != mRoot && window != XCB_INPUT_FOCUS_POINTER_ROOT;
             ++depth) {
            if (window == id)
                return true;
            xcb_generic_error_t* error = nullptr;
            Owned tree(xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, window), &error));
            std::free(error);
            if (!tree)
                return false;
            window = tree->parent;
        }
        return false;
    }

    xcb_atom_t atom(const char* name) const { return x11::internAtom(mConnection, name); }

    std::vector<xcb_window_t> windowProperty(xcb_window_t window, xcb_atom_t property) const
    {
        if (property == XCB_ATOM_NONE)
            return {};
        xcb_generic_error_t* error = nullptr; // a window that went: taken here, not queued
        Owned reply(xcb_get_property_reply(
            mConnection, xcb_get_property(mConnection, 0, window, property, XCB_ATOM_WINDOW, 0, 16384), &error));
        std::free(error);
        if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32)
            return {};
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.reply));
        return std::vector<xcb_window_t>(ids, ids + xcb_get_property_value_length(reply.reply) / 4);
    }

    // Front to back: the window manager's lists run from the bottom (or the oldest) up, as do
    // the root's children without a window manager.
    std::vector<xcb_window_t> topLevelWindows() const
    {
        std::vector<xcb_window_t> ids;
        if (windowManager() != Manager::Ended) {
            ids = windowProperty(mRoot, mClientListStacking);
            if (ids.empty())
                ids = windowProperty(mRoot, mClientList);
        }
        if (ids.empty()) {
            Owned tree(xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, mRoot), nullptr));
            if (tree) {
                const xcb_window_t* children = xcb_query_tree_children(tree.reply);
                ids.assign(children, children + xcb_query_tree_children_length(tree.reply));
            }
        }
        std::reverse(ids.begin(), ids.end());
        return ids;
    }

    // A text property as UTF-8; the legacy title is Latin-1 when its type is STRING.
    std::string propertyText(xcb_get_property_cookie_t cookie, bool latin1String = false) const
    {
        Owned reply(xcb_get_property_reply(mConnection, cookie, nullptr));
        if (!reply || reply->format != 8)
            return {};
        const char* text = static_cast<const char*>(xcb_get_property_value(reply.reply));
        std::string value(text, text + xcb_get_property_value_length(reply.reply));
        while (!value.empty() && value.back() == '\0')
            value.pop_back();
        if (!latin1String || reply->type != XCB_ATOM_STRING)
            return value;
        std::string utf8;
        for (unsigned char c : value) {
            if (c < 0x80) {
                utf8 += char(c);
            } else {
                utf8 += char(0xC0 | (c >> 6));
                utf8 += char(0x80 | (c & 0x3F));
            }
        }
        return utf8;
    }

    mutable std::mutex mLock;
    xcb_connection_t* mConnection;
    xcb_window_t mRoot;
    xcb_atom_t mClientListStacking = XCB_ATOM_NONE;
    xcb_atom_t mClientList = XCB_ATOM_NONE;
    xcb_atom_t mActiveWindow = XCB_ATOM_NONE;
    xcb_atom_t mWmName = XCB_ATOM_NONE;
    xcb_atom_t mUtf8 = XCB_ATOM_NONE;
    xcb_atom_t mSupported = XCB_ATOM_NONE;
    xcb_atom_t mSupportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t mProtocols = XCB_ATOM_NONE;
    xcb_atom_t mTakeFocus = XCB_ATOM_NONE;
    xcb_atom_t mTimestamp = XCB_ATOM_NONE;
    mutable xcb_window_t mTimeWindow = 0; // made on first use, under mLock
};

} // namespace

std::unique_ptr<HostWindows> X11HostWindows::open(const char* displayName)
{
    const char* display = displayName ? displayName : std::getenv("DISPLAY");
    if (!display || !*display)
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11Windows>(connection, screens.data->root);
}

} // namespace platform
