#include "platform/X11SizeHints.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

// Why the program writes its windows' WM_NORMAL_HINTS itself.
//
// On a scaled screen (QT_SCALE_FACTOR, or Xft.dpi above 96) Qt's xcb platform gives every
// window a resize step of one logical pixel in device pixels (2x2 at 1.5) and its unset base
// size scaled as well (-2x-2 at 1.5, -1x-1 at 1.25), though no window of the program asked for
// either. Window managers read that as a window that may only be sized in steps from a negative
// base: fluxbox opens such a window with a minimum and no maximum as 65534x65534, whose
// backing store alone takes gigabytes; it leaves the main window's first frame without its
// bottom handle; openbox sizes a window in steps of 2 from its minimum, so a stored size comes
// back one device pixel short and is stored back one logical pixel smaller.
//
// The hints must be right when the window maps, for a window manager reads them at the
// MapRequest: a rewrite after Qt's (on PropertyNotify) would come too late. Qt writes them
// through xcb_icccm_set_wm_normal_hints(), which its xcb plugin takes from libxcb-icccm at run
// time. The program's executables define that function here and export it (the link options of
// cmake/CorvandelLibrary.cmake), and an executable's symbol comes first in the lookup of every
// library loaded after it: Qt's call comes here. Nothing calls it without Qt's xcb platform, so
// offscreen and Wayland are untouched.

namespace platform {

X11SizeHints SizeHintsAsMeant(X11SizeHints hints, bool windowAskedForStep)
{
    if (!windowAskedForStep) {
        hints.flags &= ~(X11SizeHints::ResizeStep | X11SizeHints::BaseSize);
        hints.widthStep = hints.heightStep = 0;
        hints.baseWidth = hints.baseHeight = 0;
    } else if ((hints.flags & X11SizeHints::BaseSize) && (hints.baseWidth < 0 || hints.baseHeight < 0)) {
        hints.flags &= ~X11SizeHints::BaseSize;
        hints.baseWidth = hints.baseHeight = 0;
    }
    return hints;
}

namespace {

bool asksForStep(const QWindow& window)
{
    const QSize step = window.sizeIncrement();
    return step.width() > 0 || step.height() > 0;
}

// Whether the Qt window behind the X window `id` asked for a resize step of its own. Qt also
// writes the hints while it makes a window, before the window knows its X window: then each
// window not yet made is a candidate. Qt writes them on its own thread; off it the window list
// is not read, and no window counts as asking.
bool windowAskedForStep(xcb_window_t id)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return false;
    const QWindowList windows = QGuiApplication::allWindows();
    for (const QWindow* window : windows) {
        // winId() makes a window that has none yet: only windows already made are asked.
        if (window->handle() && xcb_window_t(window->winId()) == id)
            return asksForStep(*window);
    }
    for (const QWindow* window : windows) {
        if (!window->handle() && asksForStep(*window))
            return true;
    }
    return false;
}

} // namespace

} // namespace platform

// The function of libxcb-icccm that Qt's xcb plugin calls (its declaration there takes an
// xcb_size_hints_t, the same 18 values), written as that library writes it, with the hints
// the window means.
extern "C" __attribute__((visibility("default"))) xcb_void_cookie_t
xcb_icccm_set_wm_normal_hints(xcb_connection_t* connection, xcb_window_t window, platform::X11SizeHints* hints)
{
    const platform::X11SizeHints meant = platform::SizeHintsAsMeant(*hints, platform::windowAskedForStep(window));
    return xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                               XCB_ATOM_WM_SIZE_HINTS, 32, sizeof(meant) / 4, &meant);
}
