#pragma once

#include "core/settings/Colour.h"

#include <QtGlobal>

class QWidget;

namespace core::ui {

// Operations on the program's own windows that Qt's widgets do not offer as such: opacity,
// a colour key, border and sizing frame, the top-most band, the maximised state, task-bar
// flashing, and the style-bit primitives under them. Each reads the window's state at the
// moment of the call; nothing is kept here.
namespace WindowExtensions {

/// Opacity in percent, 100 fully opaque; replaces a colour key.
void Alpha(QWidget& window, float percent);
/// Pixels of exactly this colour become see-through; replaces an opacity.
void Mask(QWidget& window, core::settings::Colour colour);
void HasBorder(QWidget& window, bool on);
void Resizable(QWidget& window, bool on);
/// Puts the window into the band above all normal windows, or back.
void Topmost(QWidget& window, bool on);
bool Topmost(QWidget& window);
bool IsMaximized(QWidget& window);
/// A floating palette (WS_EX_TOOLWINDOW): the window keeps out of the task bar, and stays a
/// window that is shown while another program is active.
void ToolWindow(QWidget& window, bool on);
/// Shows the window without taking the keyboard from the program the user works in
/// (ShowWindow's SW_SHOWNOACTIVATE): for a window the program opens by itself, not at the
/// user's asking. A window already shown stays as it is.
void ShowWithoutActivating(QWidget& window);
/// Brings the window to the front with the keyboard, as the user asked for it; one shown
/// without activating too.
void SetForegroundWindow(QWidget& window);
/// Flashes the caption and the task-bar button `count` times.
void FlashWindowEx(QWidget& window, qint64 count);
void ChangeWindowStyle(QWidget& window, qint64 bits, bool on);
void ChangeWindowStyleEx(QWidget& window, qint64 bits, bool on);
/// True when every one of `bits` is set in the extended style.
bool TestWindowStyleEx(QWidget& window, qint64 bits);
/// The Windows colour value: red in the lowest byte, then green, then blue; alpha dropped.
qint64 ColorToInt(core::settings::Colour colour);

} // namespace WindowExtensions

} // namespace core::ui
