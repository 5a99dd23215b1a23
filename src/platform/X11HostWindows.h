#pragma once

#include "platform/HostWindows.h"

#include <memory>

namespace platform {

/// The game clients' windows of the X server, which Wine shows them on: the top-level windows
/// of the window manager's client list (else the root window's children) whose WM_CLASS and
/// title WineWindowClass recognises. Their handles are the X window ids above 2^32, so they
/// never meet a handle of the simulated desktop. Any program's window can be found by title and
/// activated: through the window manager when it offers _NET_ACTIVE_WINDOW, else raised and
/// focused as a window manager focuses it (given the focus, or asked to take it with
/// WM_TAKE_FOCUS, as Wine's windows want), waiting at most 500 ms for the focus to arrive.
class X11HostWindows {
public:
    /// The windows of the display `displayName` (null: the DISPLAY of the environment); null
    /// when there is no display or it cannot be reached.
    static std::unique_ptr<HostWindows> open(const char* displayName = nullptr);

    static constexpr WindowHandle HandleBase = WindowHandle(1) << 32;
};

} // namespace platform
