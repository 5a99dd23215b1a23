#pragma once

#include "core/settings/Colour.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <optional>

class QPainter;

// The few drawing steps the picker's painters share: fonts by the kit's rules, texts placed by
// their baseline with a wrap width, rounded boxes given by their corner ellipse.
namespace PickerDrawing {

/// `name` ("System" or empty: the application's font) at `pixels` logical pixels (0 or less:
/// the font's own size), with the three styles.
QFont Font(const QString& name, double pixels, bool bold, bool italic, bool underline);
/// Fills a rounded rectangle whose corners are quarters of an ellipse `arcWidth` by
/// `arcHeight` (the diameters).
void FillRound(QPainter& p, const QRectF& rect, double arcWidth, double arcHeight, core::settings::Colour colour);
/// A new, fully transparent picture of max(1, w) by max(1, h) pixels.
QImage NewPicture(qint64 w, qint64 h);
/// The texts of one font, measured and laid out once and kept while the font stays: every
/// pointer move repaints the whole picker, and its few short texts are the same each time.
class ShapedTexts {
public:
    /// Makes `font` the font of the texts; a different font forgets the texts kept.
    void use(const QFont& font);
    const QFontMetricsF& metrics() const { return *mMetrics; }
    double width(const QString& text);
    /// The height of `text` wrapped at `wrapWidth`.
    double height(const QString& text, double wrapWidth);
    /// Draws `text` with the baseline of its first line at (x, baseline), wrapped at
    /// `wrapWidth` (0: one line), with the painter's pen; the painter holds the font.
    void draw(QPainter& p, const QString& text, double x, double baseline, double wrapWidth);

private:
    struct Entry {
        double width = 0;
        std::optional<QStaticText> laidOut;
    };
    Entry& entry(const QString& text);
    bool oneLine(const QString& text, double wrapWidth);

    QFont mFont;
    std::optional<QFontMetricsF> mMetrics;
    QHash<QString, Entry> mTexts;
};

/// trunc: toward zero, as the picker forms every integer from a floating value.
inline qint64 Trunc(double value) { return qint64(value); }

} // namespace PickerDrawing
