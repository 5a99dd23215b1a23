/*
 * Supplies the picker's painters with fonts, rounded boxes, blank pictures and cached text.
 * ShapedTexts holds one font's metrics and, for each text, its width and a layout added at the
 * first one-line drawing. Its use method must run before any measuring or drawing, because the
 * metrics exist only from then on. Both height and draw ask oneLine whether a text wraps, so the
 * measured and the drawn form agree.
 */
#include "kit/datetimepicker/PickerDrawing.h"

#include "kit/KitFont.h"

#include <QPainter>

#include <algorithm>

namespace PickerDrawing {

QFont Font(const QString& name, double pixels, bool bold, bool italic, bool underline)
{
    return KitFont::make(name, pixels, 0, bold, italic, underline);
}

void ShapedTexts::use(const QFont& font)
{
    // The first call passes this test even with a default font, since the metrics are still empty.
    if (mMetrics && font == mFont)
        return;
    mFont = font;
    mMetrics.emplace(font);
    mTexts.clear();
}

// The returned reference holds only until the next insertion or clearing of the table, so use it
// before asking for another text.
ShapedTexts::Entry& ShapedTexts::entry(const QString& text)
{
    auto found = mTexts.find(text);
    if (found != mTexts.end())
        return found.value();
    // A host that keeps changing its names leaves no more than a page's texts behind.
    if (mTexts.size() >= 256)
        mTexts.clear();
    Entry made;
    made.width = mMetrics->horizontalAdvance(text);
    return mTexts.insert(text, made).value();
}

double ShapedTexts::width(const QString& text)
{
    return entry(text).width;
}

bool ShapedTexts::oneLine(const QString& text, double wrapWidth)
{
    // Without a wrap width the text counts as one line even if it contains a line break.
    return wrapWidth <= 0 || (!text.contains(QLatin1Char('\n')) && width(text) <= wrapWidth);
}

double ShapedTexts::height(const QString& text, double wrapWidth)
{
    if (oneLine(text, wrapWidth))
        return mMetrics->height();
    return mMetrics->boundingRect(QRectF(0, 0, wrapWidth, 1e6), Qt::TextWordWrap, text).height();
}

void ShapedTexts::draw(QPainter& p, const QString& text, double x, double baseline, double wrapWidth)
{
    // Both drawing calls below place text by its top edge, so the ascent is taken off: baseline 20
    // with ascent 12 gives top 8.
    const double top = baseline - mMetrics->ascent();
    if (!oneLine(text, wrapWidth)) {
        p.drawText(QRectF(x, top, wrapWidth, 1e6), Qt::TextWordWrap, text);
        return;
    }
    Entry& e = entry(text);
    // Laid out at the first drawing, so a text that is only measured costs no layout.
    if (!e.laidOut) {
        e.laidOut.emplace(text);
        e.laidOut->setTextFormat(Qt::PlainText);
        e.laidOut->setPerformanceHint(QStaticText::AggressiveCaching);
    }
    p.drawStaticText(QPointF(x, top), *e.laidOut);
}

void FillRound(QPainter& p, const QRectF& rect, double arcWidth, double arcHeight, core::settings::Colour colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour.toQColor());
    // Qt takes radii here, so the diameters are halved: an arc width of 10 becomes a radius of 5.
    p.drawRoundedRect(rect, arcWidth / 2, arcHeight / 2, Qt::AbsoluteSize);
    p.restore();
}

QImage NewPicture(qint64 w, qint64 h)
{
    QImage picture(int(std::max<qint64>(1, w)), int(std::max<qint64>(1, h)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without the fill, whatever was in memory would show
    // through.
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace PickerDrawing
