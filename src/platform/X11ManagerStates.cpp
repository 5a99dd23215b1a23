/*
 * Keeps window manager states on the program's windows by two paths. For a hidden window the wish
 * is stored as a widget property and an event filter waits for Show; it then writes the skip
 * states on the native window before it is mapped, and a zero timer sends the same wish to the
 * manager once the window is up. For a visible window the skip states are requested at once by
 * client message. The window type is corrected directly on the property, without the filter.
 */
#include "platform/X11ManagerStates.h"
#include "platform/X11Requests.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

using x11::applicationConnection;
using x11::internAtom;

// What a window asks, kept on the widget.
const char* const kSkipTaskbar = "corvandel_skip_taskbar";
const char* const kTopmostOnceShown = "corvandel_topmost_once_shown";
const char* const kWatched = "corvandel_manager_states_watched";

// _NET_WM_STATE's actions.
constexpr std::uint32_t Remove = 0;
constexpr std::uint32_t Add = 1;

// The native window as it is now: Qt may have made it anew since the widget's winId.
xcb_window_t nativeOf(const QWidget& window)
{
    // Without a window handle the result is 0, which the callers take as nothing to do yet.
    return window.windowHandle() ? xcb_window_t(window.windowHandle()->winId()) : 0;
}

// The atoms a property of the window lists.
std::vector<xcb_atom_t> atomsOf(xcb_connection_t* x, xcb_window_t id, xcb_atom_t property)
{
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(x, xcb_get_property(x, 0, id, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
    // A property the window lacks comes back with format 0, so it reads as an empty list, as does
    // a failed request.
    if (reply && reply->format == 32) {
        const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes and an atom takes four: 12 bytes make 3 atoms.
        atoms.assign(listed, listed + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

// Asks the manager to add or remove up to two states of a shown window (EWMH).
void ask(const QWidget& window, std::uint32_t action, const char* first, const char* second = nullptr)
{
    xcb_connection_t* x = applicationConnection();
    const xcb_window_t id = nativeOf(window);
    if (!x || !id)
        return;
    // The message goes to the root of the first screen the setup lists.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    x11::sendClientMessage(x, root, x11::ToWindowManager, id, internAtom(x, "_NET_WM_STATE"),
                           {action, internAtom(x, first), second ? internAtom(x, second) : xcb_atom_t(XCB_ATOM_NONE)});
}

// Writes the skip states on a window that is about to be mapped: Qt keeps the states it finds
// when it maps a window, and the manager reads them as it takes the window on.
void writeSkipStates(const QWidget& window, bool on)
{
    xcb_connection_t* x = applicationConnection();
    const xcb_window_t id = nativeOf(window);
    if (!x || !id)
        return;
    const xcb_atom_t state = internAtom(x, "_NET_WM_STATE");
    const xcb_atom_t skipped[] = {internAtom(x, "_NET_WM_STATE_SKIP_TASKBAR"), internAtom(x, "_NET_WM_STATE_SKIP_PAGER")};
    // The property is replaced as a whole, so the present states are read first; those other than
    // the two skip states are written back unchanged.
    std::vector<xcb_atom_t> states = atomsOf(x, id, state);
    for (xcb_atom_t atom : skipped) {
        // Removing the atom before it may be added serves both directions and keeps it from being
        // listed twice.
        states.erase(std::remove(states.begin(), states.end(), atom), states.end());
        if (on)
            states.push_back(atom);
    }
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, std::uint32_t(states.size()),
                        states.data());
    xcb_flush(x);
}

void askSkipStates(const QWidget& window, bool on)
{
    ask(window, on ? Add : Remove, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER");
}

} // namespace

X11ManagerStates& X11ManagerStates::instance()
{
    static X11ManagerStates states;
    return states;
}

void X11ManagerStates::setSkipTaskbar(QWidget& window, bool on)
{
    // Stored even when the window is visible, since the filter and the timer read the latest wish
    // from here.
    window.setProperty(kSkipTaskbar, on);
    if (!applicationConnection())
        return;
    if (window.isVisible())
        askSkipStates(window, on);
    else
        watch(window);
}

void X11ManagerStates::keepTopmostOnceShown(QWidget& window)
{
    window.setProperty(kTopmostOnceShown, true);
    if (applicationConnection() && !window.isVisible())
        watch(window);
}

void X11ManagerStates::keepWindowType(QWidget& window)
{
    xcb_connection_t* x = applicationConnection();
    const xcb_window_t id = nativeOf(window);
    if (!x || !id)
        return;
    const xcb_atom_t type = internAtom(x, "_NET_WM_WINDOW_TYPE");
    std::vector<xcb_atom_t> types = atomsOf(x, id, type);
    const auto kept = std::remove(types.begin(), types.end(), internAtom(x, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE"));
    // Without the override atom the property is left untouched and no request is sent.
    if (kept == types.end())
        return;
    // What remains keeps its order: override, normal becomes normal. If nothing remains, the
    // property is deleted instead of being left as an empty list.
    types.erase(kept, types.end());
    if (types.empty())
        xcb_delete_property(x, id, type);
    else
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, std::uint32_t(types.size()),
                            types.data());
    xcb_flush(x);
}

void X11ManagerStates::watch(QWidget& window)
{
    // The mark on the widget lets both setters call this freely; the filter stays installed, so
    // every later Show applies the stored wishes again.
    if (window.property(kWatched).toBool())
        return;
    window.setProperty(kWatched, true);
    window.installEventFilter(this);
}

bool X11ManagerStates::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && event->type() == QEvent::Show) {
        // The native window is made by now and mapped right after.
        const QVariant skip = window->property(kSkipTaskbar);
        // An invalid variant means setSkipTaskbar was never called for this window, which differs
        // from a stored false: false takes the skip states away, unset leaves them alone.
        if (skip.isValid())
            writeSkipStates(*window, skip.toBool());
        askOnceShown(*window);
    }
    // The event is only observed; returning true would keep Show from the widget.
    return false;
}

void X11ManagerStates::askOnceShown(QWidget& window)
{
    // The window may be destroyed before the timer fires, and the guarded pointer is then null.
    const QPointer<QWidget> shown(&window);
    // A zero timer runs only when control is back in the event loop, after the handling of this
    // Show event.
    QTimer::singleShot(0, this, [shown] {
        if (!shown || !shown->isVisible())
            return;
        const QVariant skip = shown->property(kSkipTaskbar);
        if (skip.isValid())
            askSkipStates(*shown, skip.toBool());
        // The property is never cleared, so the flag is tested again here: a window that has
        // stopped being top-most is not raised.
        if (shown->property(kTopmostOnceShown).toBool() && shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            ask(*shown, Add, "_NET_WM_STATE_ABOVE");
    });
}

} // namespace platform
