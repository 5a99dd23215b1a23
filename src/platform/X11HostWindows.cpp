#include "platform/X11HostWindows.h"

#include "platform/WineWindows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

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

class X11Windows final : public HostWindows {
public:
    explicit X11Windows(xcb_connection_t* connection, xcb_window_t root) : mConnection(connection), mRoot(root)
    {
        mClientListStacking = atom("_NET_CLIENT_LIST_STACKING");
        mClientList = atom("_NET_CLIENT_LIST");
        mActiveWindow = atom("_NET_ACTIVE_WINDOW");
        mWmName = atom("_NET_WM_NAME");
        mUtf8 = atom("UTF8_STRING");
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

private:
    xcb_atom_t atom(const char* name) const
    {
        Owned reply(xcb_intern_atom_reply(
            mConnection, xcb_intern_atom(mConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    std::vector<xcb_window_t> windowProperty(xcb_window_t window, xcb_atom_t property) const
    {
        if (property == XCB_ATOM_NONE)
            return {};
        Owned reply(xcb_get_property_reply(
            mConnection, xcb_get_property(mConnection, 0, window, property, XCB_ATOM_WINDOW, 0, 16384), nullptr));
        if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32)
            return {};
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.reply));
        return std::vector<xcb_window_t>(ids, ids + xcb_get_property_value_length(reply.reply) / 4);
    }

    // Front to back: the window manager's lists run from the bottom (or the oldest) up, as do
    // the root's children without a window manager.
    std::vector<xcb_window_t> topLevelWindows() const
    {
        std::vector<xcb_window_t> ids = windowProperty(mRoot, mClientListStacking);
        if (ids.empty())
            ids = windowProperty(mRoot, mClientList);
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
