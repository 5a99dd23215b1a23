#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// A window handle as user32 gives it; 0 is no window.
using WindowHandle = std::int64_t;

/// The top-level windows of other programs on the desktop (the game clients among them).
/// Texts are UTF-8. Window classes are compared without regard to letter case, as Windows does.
class Desktop {
public:
    virtual ~Desktop() = default;
    /// The next top-level window of `windowClass` after `after` in z-order (front to back);
    /// with `after` 0 the front-most one. 0 when there is none.
    virtual WindowHandle findWindow(const std::string& windowClass, WindowHandle after = 0) const = 0;
    /// The window's title; empty for a window that does not exist.
    virtual std::string windowTitle(WindowHandle window) const = 0;
};

} // namespace platform
