#pragma once

#include "core/settings/Colour.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// The few drawing steps the picker's painters share: fonts by the kit's rules, texts placed by
// their baseline with a wrap width, rounded boxes given by their corner ellipse.
namespace PickerDrawing {

/// `name` ("System" or empty: the application's font) at `pixels` logical pixels (0 or less:
/// the font's own size), with the three styles.
QFont Font(const QString& name, double pixels, bool bold, bool italic, bool underline);
/// The height of `text` wrapped at `wrapWidth`.
double WrappedHeight(const QFontMetricsF& metrics, const QString& text, double wrapWidth);
/// Draws `text` with the baseline of its first line at (x, baseline), wrapped at `wrapWidth`
/// (0: one line), in the painter's pen.
void DrawText(QPainter& p, const QFontMetricsF& metrics, const QString& text, double x, double baseline,
              double wrapWidth);
/// Fills a rounded rectangle whose corners are quarters of an ellipse `arcWidth` by
/// `arcHeight` (the diameters).
void FillRound(QPainter& p, const QRectF& rect, double arcWidth, double arcHeight, core::settings::Colour colour);
/// A new, fully transparent picture of max(1, w) by max(1, h) pixels.
QImage NewPicture(qint64 w, qint64 h);
/// trunc: toward zero, as the picker forms every integer from a floating value.
inline qint64 Trunc(double value) { return qint64(value); }

} // namespace PickerDrawing
