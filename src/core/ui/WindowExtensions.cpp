/*
 * Changes the native style and state of a widget's window by way of the OwnWindows service. The
 * style switches come down to changeStyle, which rewrites one style word, while opacity and colour
 * key first make the window layered and then set its layered attributes.
 */
#include "core/ui/WindowExtensions.h"

#include "platform/OwnWindows.h"
#include "platform/Services.h"

using namespace core::settings;

namespace core::ui {

namespace WindowExtensions {
namespace {

using namespace platform;

// Redraw the frame without moving, sizing or reordering the window.
constexpr std::uint32_t kFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED;

OwnWindows& windows()
{
    return service<OwnWindows>();
}

// Reads the whole style word, changes only `bits` and writes it back, so the other styles survive:
// 0x00CF0000 with 0x00040000 off becomes 0x00CB0000.
void changeStyle(QWidget& window, int index, qint64 bits, bool on)
{
    std::uint32_t style = windows().windowLong(window, index);
    if (on)
        style |= std::uint32_t(bits);
    else
        style &= ~std::uint32_t(bits);
    windows().setWindowLong(window, index, style);
    // Windows caches frame data, so a new frame style takes effect only after a SetWindowPos with
    // SWP_FRAMECHANGED.
    windows().setWindowPos(window, 0, kFrameChanged);
}

// Layered attributes can be set only on a window that has WS_EX_LAYERED; testing first spares a
// needless frame change.
void makeLayered(QWidget& window)
{
    if (!TestWindowStyleEx(window, WS_EX_LAYERED))
        ChangeWindowStyleEx(window, WS_EX_LAYERED, true);
}

} // namespace

void ChangeWindowStyle(QWidget& window, qint64 bits, bool on)
{
    changeStyle(window, GWL_STYLE, bits, on);
}

void ChangeWindowStyleEx(QWidget& window, qint64 bits, bool on)
{
    changeStyle(window, GWL_EXSTYLE, bits, on);
}

bool TestWindowStyleEx(QWidget& window, qint64 bits)
{
    const std::uint32_t wanted = std::uint32_t(bits);
    return (windows().windowLong(window, GWL_EXSTYLE) & wanted) == wanted;
}

void HasBorder(QWidget& window, bool on)
{
    ChangeWindowStyle(window, WS_BORDER, on);
}

void Resizable(QWidget& window, bool on)
{
    ChangeWindowStyle(window, WS_THICKFRAME, on);
}

void Alpha(QWidget& window, float percent)
{
    makeLayered(window);
    if (!windows().offersLayeredAttributes())
        return;
    // Truncated, not rounded: 50 gives 127.
    const int alpha = int(double(percent) / 100.0 * 255.0);
    windows().setLayeredWindowAttributes(window, 0, alpha, LWA_ALPHA);
}

void Mask(QWidget& window, Colour colour)
{
    makeLayered(window);
    if (!windows().offersLayeredAttributes())
        return;
    // Only LWA_COLORKEY is passed, so the alpha of 0 is ignored and does not hide the window.
    windows().setLayeredWindowAttributes(window, std::uint32_t(ColorToInt(colour)), 0, LWA_COLORKEY);
}

void Topmost(QWidget& window, bool on)
{
    ChangeWindowStyleEx(window, WS_EX_TOPMOST, on);
    // The style bit alone does not move the window between the bands; this call does, so
    // SWP_NOZORDER must stay out of its flags.
    windows().setWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, SWP_NOSIZE | SWP_NOMOVE);
}

bool Topmost(QWidget& window)
{
    return TestWindowStyleEx(window, WS_EX_TOPMOST);
}

bool IsMaximized(QWidget& window)
{
    return windows().isZoomed(window);
}

void ToolWindow(QWidget& window, bool on)
{
    ChangeWindowStyleEx(window, WS_EX_TOOLWINDOW, on);
}

void ShowWithoutActivating(QWidget& window)
{
    windows().showWithoutActivating(window);
}

void SetForegroundWindow(QWidget& window)
{
    windows().setForegroundWindow(window);
}

void FlashWindowEx(QWidget& window, qint64 count)
{
    windows().flashWindow(window, count);
}

qint64 ColorToInt(Colour colour)
{
    // Red 255, green 128 and blue 0 give 255 + 32768 + 0 = 33023.
    return qint64(colour.red()) + qint64(colour.green()) * 256 + qint64(colour.blue()) * 65536;
}

} // namespace WindowExtensions

} // namespace core::ui
