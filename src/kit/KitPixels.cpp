#include "kit/KitPixels.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace KitPixels {

namespace {

// Device pixels are reached through the painter's own transform: the area in the painter's
// coordinates whose image is exactly those pixels. Filled without antialiasing, its edges lie
// on pixel boundaries, half a pixel from every pixel's centre, so rounding in the inverse
// cannot move them onto another pixel.
QRectF painterArea(const QPainter& painter, const QRectF& pixels)
{
    return painter.deviceTransform().inverted().mapRect(pixels);
}

// A painter that rotates, shears or mirrors has no rows of device pixels to snap to; there the
// pen draws as it always did.
bool snaps(const QPainter& painter)
{
    const QTransform& t = painter.deviceTransform();
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0;
}

// Along one axis (device = scale × logical + offset): the device pixels [first, end) that a
// one-pixel pen covers around logical coordinate c, the logical pixel from c - ½ to c + ½,
// together with the first device pixel of logical pixel c.
struct Span {
    int first;
    int end;
};
Span penSpan(double scale, double offset, double c)
{
    const int own = qRound(scale * c + offset);
    return {std::min(qRound(scale * (c - 0.5) + offset), own), std::max(qRound(scale * (c + 0.5) + offset), own + 1)};
}

struct Axes {
    double sx, dx, sy, dy;
    Span x(double c) const { return penSpan(sx, dx, c); }
    Span y(double c) const { return penSpan(sy, dy, c); }
};
Axes axesOf(const QPainter& painter)
{
    const QTransform& t = painter.deviceTransform();
    return {t.m11(), t.dx(), t.m22(), t.dy()};
}

QRect spanRect(Span columns, Span rows)
{
    return QRect(QPoint(columns.first, rows.first), QPoint(columns.end - 1, rows.end - 1));
}

void penLine(QPainter& painter, QPointF from, QPointF to, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, 1));
    painter.drawLine(from, to);
    painter.restore();
}

// The device pixels `area` covers, each edge rounded to the nearest pixel boundary as Qt
// rounds a widget's area.
QRect DeviceArea(const QPainter& painter, const QRectF& area)
{
    const QRectF mapped = painter.deviceTransform().mapRect(area);
    const int left = qRound(mapped.left());
    const int top = qRound(mapped.top());
    return QRect(left, top, qRound(mapped.right()) - left, qRound(mapped.bottom()) - top);
}

void FillDevicePixels(QPainter& painter, const QRect& pixels, const QColor& colour)
{
    if (pixels.isEmpty() || colour.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(painterArea(painter, QRectF(pixels)), colour);
    painter.restore();
}

} // namespace

void HorizontalLine(QPainter& painter, int y, int from, int to, const QColor& colour)
{
    if (!snaps(painter))
        return penLine(painter, QPointF(from, y), QPointF(to, y), colour);
    const Axes axes = axesOf(painter);
    FillDevicePixels(painter, spanRect({axes.x(from).first, axes.x(to).end}, axes.y(y)), colour);
}

void VerticalLine(QPainter& painter, int x, int from, int to, const QColor& colour)
{
    if (!snaps(painter))
        return penLine(painter, QPointF(x, from), QPointF(x, to), colour);
    const Axes axes = axesOf(painter);
    FillDevicePixels(painter, spanRect(axes.x(x), {axes.y(from).first, axes.y(to).end}), colour);
}

void Frame(QPainter& painter, const QRect& area, const QColor& colour)
{
    Frame(painter, area, FrameColours{colour, colour, colour, colour});
}

void Frame(QPainter& painter, const QRect& area, const FrameColours& colours)
{
    if (area.isEmpty())
        return;
    const int left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    if (!snaps(painter)) {
        penLine(painter, QPointF(left, top), QPointF(right, top), colours.top);
        penLine(painter, QPointF(left, bottom), QPointF(right, bottom), colours.bottom);
        penLine(painter, QPointF(left, top + 1), QPointF(left, bottom - 1), colours.left);
        penLine(painter, QPointF(right, top + 1), QPointF(right, bottom - 1), colours.right);
        return;
    }
    const Axes axes = axesOf(painter);
    const Span l = axes.x(left), r = axes.x(right), t = axes.y(top), b = axes.y(bottom);
    const Span across{l.first, r.end}, between{t.end, b.first};
    FillDevicePixels(painter, spanRect(across, t), colours.top);
    FillDevicePixels(painter, spanRect(across, b), colours.bottom);
    FillDevicePixels(painter, spanRect(l, between), colours.left);
    FillDevicePixels(painter, spanRect(r, between), colours.right);
}

void FrameAroundChildren(QPainter& painter, const QRect& area, const QColor& colour)
{
    Frame(painter, area, colour);
    if (area.isEmpty() || !snaps(painter))
        return;
    const Axes axes = axesOf(painter);
    const Span l = axes.x(area.left()), r = axes.x(area.right()), t = axes.y(area.top()), b = axes.y(area.bottom());
    const int insideLeft = qRound(axes.sx * (area.left() + 1) + axes.dx);
    const int insideTop = qRound(axes.sy * (area.top() + 1) + axes.dy);
    FillDevicePixels(painter, QRect(QPoint(l.end, t.first), QPoint(insideLeft - 1, b.end - 1)), colour);
    FillDevicePixels(painter, QRect(QPoint(l.first, t.end), QPoint(r.end - 1, insideTop - 1)), colour);
}

void DrawDevicePicture(QPainter& painter, const QImage& picture, const QRectF& into)
{
    if (picture.isNull())
        return;
    const QRect area = DeviceArea(painter, into);
    // A picture made at another scale than the device's (a test's stand-in scale) is scaled.
    const QSize unmatched = area.size() - picture.size();
    if (!snaps(painter) || std::abs(unmatched.width()) > 1 || std::abs(unmatched.height()) > 1) {
        painter.drawImage(into, picture, QRectF(picture.rect()));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(painterArea(painter, QRectF(area.topLeft(), QSizeF(picture.size()))), picture,
                      QRectF(picture.rect()));
    painter.restore();
}

QSize PictureSize(const QWidget& widget, const QRectF& area, double scale)
{
    if (scale != widget.devicePixelRatioF())
        return QSize(std::max(int(scale * area.width()), 0), std::max(int(scale * area.height()), 0));
    const QPointF at = QPointF(widget.mapTo(widget.window(), QPoint(0, 0))) + area.topLeft();
    auto span = [scale](double from, double length) {
        return std::max(qRound(scale * (from + length)) - qRound(scale * from), 0);
    };
    return QSize(span(at.x(), area.width()), span(at.y(), area.height()));
}

} // namespace KitPixels
