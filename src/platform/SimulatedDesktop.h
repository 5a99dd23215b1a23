#pragma once

#include "platform/Desktop.h"

#include <mutex>
#include <vector>

namespace platform {

/// One window of the simulated desktop. Later needs (a window procedure, queued messages,
/// the owning process) become fields here.
struct SimulatedWindow {
    WindowHandle handle = 0;
    std::string windowClass;
    std::string title;
};

/// The desktop on this machine, where no game client runs: windows exist because the tests
/// or the demo register them. A new window comes to the front of the z-order, as a newly
/// opened window does on Windows. Safe from any thread.
class SimulatedDesktop : public Desktop {
public:
    WindowHandle findWindow(const std::string& windowClass, WindowHandle after = 0) const override;
    std::string windowTitle(WindowHandle window) const override;

    /// Opens a window at the front; returns its handle (positive, never reused).
    WindowHandle addWindow(const std::string& windowClass, const std::string& title);
    /// Closes the window; false when there is none with that handle.
    bool removeWindow(WindowHandle window);
    bool setWindowTitle(WindowHandle window, const std::string& title);
    bool exists(WindowHandle window) const;

private:
    const SimulatedWindow* find(WindowHandle window) const;

    mutable std::mutex mLock;
    std::vector<SimulatedWindow> mWindows; // front to back
    WindowHandle mNextHandle = 0x10010;
};

} // namespace platform
