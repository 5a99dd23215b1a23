#include "kit/datetimepicker/PickerDrawing.h"

#include "kit/KitFont.h"

#include <QPainter>

#include <algorithm>

namespace PickerDrawing {

QFont Font(const QString& name, double pixels, bool bold, bool italic, bool underline)
{
    return KitFont::make(name, pixels, 0, bold, italic, underline);
}

namespace {
bool oneLine(const QFontMetricsF& metrics, const QString& text, double wrapWidth)
{
    return wrapWidth <= 0 || (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= wrapWidth);
}
} // namespace

double WrappedHeight(const QFontMetricsF& metrics, const QString& text, double wrapWidth)
{
    if (oneLine(metrics, text, wrapWidth))
        return metrics.height();
    return metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e6), Qt::TextWordWrap, text).height();
}

void DrawText(QPainter& p, const QFontMetricsF& metrics, const QString& text, double x, double baseline,
              double wrapWidth)
{
    if (oneLine(metrics, text, wrapWidth))
        p.drawText(QPointF(x, baseline), text);
    else
        p.drawText(QRectF(x, baseline - metrics.ascent(), wrapWidth, 1e6), Qt::TextWordWrap, text);
}

void FillRound(QPainter& p, const QRectF& rect, double arcWidth, double arcHeight, core::settings::Colour colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour.toQColor());
    p.drawRoundedRect(rect, arcWidth / 2, arcHeight / 2, Qt::AbsoluteSize);
    p.restore();
}

QImage NewPicture(qint64 w, qint64 h)
{
    QImage picture(int(std::max<qint64>(1, w)), int(std::max<qint64>(1, h)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace PickerDrawing
