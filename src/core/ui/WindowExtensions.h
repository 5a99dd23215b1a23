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
