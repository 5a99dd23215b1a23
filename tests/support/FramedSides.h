#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <string>

// Reads a control's frame off a picture of its window taken at the screen's scale, as the user
// sees it: what lies under the control there depends on where the control falls on the device
// pixels, so the control is looked at where its window puts it, never grabbed alone.

/// The device pixels of `picture` (of `widget`'s window) that `widget` covers: its area in
/// logical pixels scaled, each edge rounded as Qt rounds a widget's area.
inline QRect deviceArea(const QWidget& widget, const QImage& picture)
{
    const double s = picture.devicePixelRatio();
    const QRect r(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
    const int left = qRound(r.left() * s), top = qRound(r.top() * s);
    return QRect(left, top, qRound((r.left() + r.width()) * s) - left, qRound((r.top() + r.height()) * s) - top);
}

/// The sides of `area` along which a line of pixels within one logical pixel of the edge is
/// `colour` from end to end, the corners left out: "top bottom left right", each side named
/// only when it holds.
inline std::string framedSides(const QImage& picture, const QRect& area, const QColor& colour)
{
    const int depth = int(std::ceil(picture.devicePixelRatio()));
    const int corner = 2 * depth;
    auto row = [&](int y) {
        for (int x = area.left() + corner; x <= area.right() - corner; ++x)
            if (picture.pixel(x, y) != colour.rgb())
                return false;
        return true;
    };
    auto column = [&](int x) {
        for (int y = area.top() + corner; y <= area.bottom() - corner; ++y)
            if (picture.pixel(x, y) != colour.rgb())
                return false;
        return true;
    };
    auto any = [&](auto line, int edge, int inward) {
        for (int i = 0; i < depth; ++i)
            if (line(edge + i * inward))
                return true;
        return false;
    };
    QStringList sides;
    if (any(row, area.top(), 1))
        sides << QStringLiteral("top");
    if (any(row, area.bottom(), -1))
        sides << QStringLiteral("bottom");
    if (any(column, area.left(), 1))
        sides << QStringLiteral("left");
    if (any(column, area.right(), -1))
        sides << QStringLiteral("right");
    return sides.join(QLatin1Char(' ')).toStdString();
}

/// The screen scale the test program was started at (QT_SCALE_FACTOR, 1 when unset).
inline double startedScale()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}
