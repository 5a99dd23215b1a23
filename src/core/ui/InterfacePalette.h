#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace core::ui {

// The colours of the program's windows: the toolkit's own, but with disabled captions that can
// still be read. The toolkit greys a disabled caption almost into its ground (light grey on the
// light window), and the find and go-to windows lay a dark panel under theirs; a disabled
// caption here keeps a contrast of at least LeastContrast to the ground it stands on, and
// still reads lighter (on a dark theme darker) than an enabled one.
namespace InterfacePalette {

/// The least contrast ratio of a disabled caption to its ground (that of the Windows grey
/// text on its window).
inline constexpr double LeastContrast = 4.5;

/// The contrast ratio of two colours, from 1 (the same lightness) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b);

/// `disabled`, or where it stands too close to `ground`, the colour nearest to it on the way
/// to `text` that keeps `least` to the ground; `text` itself when even that does not.
QColor ReadableOn(const QColor& disabled, const QColor& text, const QColor& ground, double least = LeastContrast);

/// `palette` with its disabled window text, text and button text readable on the grounds they
/// are drawn on: the window, a field's base and a button.
QPalette Readable(QPalette palette);

/// Makes the application's palette the readable one, for every window made from then on.
void Use();

/// For a window that paints a ground of its own behind its captions: its disabled window text
/// made readable on `ground` (captions with a colour of their own keep it).
void HoldDisabledTextOn(QWidget& window, const QColor& ground);

} // namespace InterfacePalette

} // namespace core::ui
