#pragma once

// What the X server tells of the windows on it, read on a connection of the test's own: the
// window manager's lists and states, the stacking, the focus and where a window's inside lies.
// It reads what any other program on the desktop could read, never the program's own records.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "XcbAtom.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

/// Lets failed expectations on places show them.
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << "x" << size.height();
}

namespace x11test {

class DisplayReader {
public:
    DisplayReader()
    {
        mConnection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(mConnection))
            mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
    }
    ~DisplayReader() { xcb_disconnect(mConnection); }
    DisplayReader(const DisplayReader&) = delete;
    DisplayReader& operator=(const DisplayReader&) = delete;

    bool connected() const { return mRoot != 0; }

    /// The names of the atoms a window's property lists (_NET_WM_STATE, _NET_WM_WINDOW_TYPE).
    QStringList atomNames(xcb_window_t window, const char* property)
    {
        QStringList names;
        for (xcb_atom_t value : values(window, property, XCB_ATOM_ATOM))
            names << atomName(value);
        return names;
    }
    /// The windows a property of the root names (_NET_CLIENT_LIST_STACKING: bottom to top).
    std::vector<xcb_window_t> rootWindows(const char* property) { return values(mRoot, property, XCB_ATOM_WINDOW); }
    /// The window the window manager names active; 0 for none.
    xcb_window_t activeWindow()
    {
        const auto named = rootWindows("_NET_ACTIVE_WINDOW");
        return named.empty() ? 0 : named.front();
    }
    /// The window WM_TRANSIENT_FOR names; 0 for none.
    xcb_window_t transientFor(xcb_window_t window)
    {
        const auto named = values(window, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
        return named.empty() ? 0 : named.front();
    }
    /// The frame the window manager gives the window: _NET_FRAME_EXTENTS' left, right, top and
    /// bottom; empty while it names none.
    std::vector<std::uint32_t> frameExtents(xcb_window_t window)
    {
        return values(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    }
    /// The window's WM_NORMAL_HINTS as its program wrote them (the ICCCM's 18 values: the
    /// flags, then the place, sizes, steps, aspects, base size and gravity); empty for none.
    std::vector<std::uint32_t> normalHints(xcb_window_t window)
    {
        return values(window, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS);
    }
    /// The size of the window's inside; empty when it is not there.
    QSize insideSize(xcb_window_t window)
    {
        auto* reply = xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, window), nullptr);
        const QSize size = reply ? QSize(reply->width, reply->height) : QSize();
        std::free(reply);
        return size;
    }
    /// Where the window's inside begins on the screen.
    QPoint insideOrigin(xcb_window_t window)
    {
        auto* reply = xcb_translate_coordinates_reply(mConnection, xcb_translate_coordinates(mConnection, window, mRoot, 0, 0),
                                                      nullptr);
        const QPoint origin = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
        std::free(reply);
        return origin;
    }
    /// The top-level window (a child of the root: the manager's frame, or the window itself)
    /// that holds `window`.
    xcb_window_t topLevelOf(xcb_window_t window)
    {
        for (int depth = 0; depth < 16 && window; ++depth) {
            auto* tree = xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, window), nullptr);
            if (!tree)
                return 0;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == mRoot)
                return window;
            window = parent;
        }
        return 0;
    }
    /// The root's children, bottom to top: the true stacking, frames included.
    std::vector<xcb_window_t> stacking()
    {
        auto* tree = xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, mRoot), nullptr);
        std::vector<xcb_window_t> children;
        if (tree) {
            const xcb_window_t* ids = xcb_query_tree_children(tree);
            children.assign(ids, ids + xcb_query_tree_children_length(tree));
        }
        std::free(tree);
        return children;
    }
    /// Where the top-level window holding `window` stands among the root's windows, bottom
    /// first; -1 when it is not there.
    int stackingPlace(xcb_window_t window)
    {
        const xcb_window_t top = topLevelOf(window);
        const auto order = stacking();
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == top)
                return int(i);
        return -1;
    }
    /// The top-level window (a frame, or a window without one) that is in sight at `point` of
    /// the screen; 0 for the root.
    xcb_window_t topLevelAt(QPoint point)
    {
        const auto order = stacking();
        for (auto child = order.rbegin(); child != order.rend(); ++child) {
            if (!viewable(*child))
                continue;
            auto* geometry = xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, *child), nullptr);
            const QRect area = geometry ? QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                                                geometry->height + 2 * geometry->border_width)
                                        : QRect();
            std::free(geometry);
            if (area.contains(point))
                return *child;
        }
        return 0;
    }
    bool exists(xcb_window_t window)
    {
        xcb_generic_error_t* error = nullptr;
        auto* reply = xcb_get_window_attributes_reply(mConnection, xcb_get_window_attributes(mConnection, window), &error);
        std::free(error);
        const bool found = reply != nullptr;
        std::free(reply);
        return found;
    }
    bool viewable(xcb_window_t window)
    {
        auto* reply = xcb_get_window_attributes_reply(mConnection, xcb_get_window_attributes(mConnection, window), nullptr);
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }

private:
    std::vector<std::uint32_t> values(xcb_window_t window, const char* property, xcb_atom_t type)
    {
        xcb_generic_error_t* error = nullptr;
        auto* reply = xcb_get_property_reply(mConnection, xcb_get_property(mConnection, 0, window, atom(property), type, 0, 4096),
                                             &error);
        std::free(error);
        std::vector<std::uint32_t> result;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            result.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return result;
    }

    xcb_atom_t atom(const char* name) { return x11test::internAtom(mConnection, name); }

    QString atomName(xcb_atom_t value)
    {
        auto* reply = xcb_get_atom_name_reply(mConnection, xcb_get_atom_name(mConnection, value), nullptr);
        QString name;
        if (reply)
            name = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        std::free(reply);
        return name;
    }

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mRoot = 0;
};

} // namespace x11test
