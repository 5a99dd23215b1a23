#pragma once

#include <cstdint>

class QWidget;

namespace platform {

// The user32 values the window operations speak in, with their standard names.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr std::uint32_t WS_BORDER = 0x800000;
constexpr std::uint32_t WS_THICKFRAME = 0x40000;
constexpr std::uint32_t WS_EX_TOPMOST = 0x8;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x80;
constexpr std::uint32_t WS_EX_LAYERED = 0x80000;
constexpr std::uint32_t LWA_COLORKEY = 1;
constexpr std::uint32_t LWA_ALPHA = 2;
constexpr std::intptr_t HWND_TOPMOST = -1;
constexpr std::intptr_t HWND_NOTOPMOST = -2;
constexpr std::uint32_t SWP_NOSIZE = 0x1;
constexpr std::uint32_t SWP_NOMOVE = 0x2;
constexpr std::uint32_t SWP_NOZORDER = 0x4;
constexpr std::uint32_t SWP_NOACTIVATE = 0x10;
constexpr std::uint32_t SWP_FRAMECHANGED = 0x20;

/// Operations on the program's own top-level windows, in the terms of user32: style bits,
/// layered attributes, the top-most band, the maximised state, task-bar flashing and how many
/// windows are open.
class OwnWindows {
public:
    virtual ~OwnWindows() = default;
    /// The style (GWL_STYLE) or extended style (GWL_EXSTYLE) of the window.
    virtual std::uint32_t windowLong(QWidget& window, int index) const = 0;
    virtual void setWindowLong(QWidget& window, int index, std::uint32_t value) = 0;
    /// `insertAfter` is 0 (keep the order), HWND_TOPMOST or HWND_NOTOPMOST; `flags` the SWP_ bits.
    virtual void setWindowPos(QWidget& window, std::intptr_t insertAfter, std::uint32_t flags) = 0;
    /// True when this system offers layered attributes at all. `colourKey` is a COLORREF;
    /// `alpha` 0 (clear) to 255 (opaque); `flags` LWA_COLORKEY or LWA_ALPHA.
    virtual bool offersLayeredAttributes() const = 0;
    virtual void setLayeredWindowAttributes(QWidget& window, std::uint32_t colourKey, int alpha,
                                            std::uint32_t flags) = 0;
    virtual bool isZoomed(QWidget& window) const = 0;
    /// Flashes the caption and the task-bar button `count` times.
    virtual void flashWindow(QWidget& window, std::int64_t count) = 0;
    /// Shows the window without activating it (ShowWindow's SW_SHOWNOACTIVATE): the program
    /// the user works in keeps the keyboard; the window takes it when the user turns to it. A
    /// window already shown stays as it is.
    virtual void showWithoutActivating(QWidget& window) = 0;
    /// Brings the shown window to the front with the keyboard (SetForegroundWindow), one shown
    /// without activating a moment ago too.
    virtual void setForegroundWindow(QWidget& window) = 0;
    /// How many of the program's windows are open now: shown top-level windows and dialogs,
    /// not menus, tool tips or tool windows (WS_EX_TOOLWINDOW).
    virtual int openWindowCount() const = 0;
};

} // namespace platform
