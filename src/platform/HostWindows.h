#pragma once

#include "platform/Desktop.h"

#include <string>
#include <vector>

namespace platform {

/// A top-level window that a Windows program shows on this machine's display (a game client
/// run under Wine), with the Win32 class its program gives it.
struct HostWindow {
    WindowHandle handle = 0;
    std::string windowClass;
    std::string title;
};

/// The game clients' windows on this machine's display, which the desktop lists beside its
/// own. Messages cannot reach them. Safe from any thread.
class HostWindows {
public:
    virtual ~HostWindows() = default;
    /// The game clients' windows now, front to back.
    virtual std::vector<HostWindow> windows() const = 0;
    /// The window the user works in, when it is one of windows(); else 0.
    virtual WindowHandle activeWindow() const = 0;
    /// The front-most top-level window of any program whose whole title is `title` (letter
    /// case ignored); 0 when none.
    virtual WindowHandle findTitled(const std::string& title) const = 0;
    /// Brings the window to the front with the keyboard focus and waits, boundedly, until it
    /// has it; true when it did.
    virtual bool activate(WindowHandle window) = 0;
};

} // namespace platform
