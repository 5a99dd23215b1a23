/*
 * Paints a translucent black rounded panel into an image and works out the colour such a panel
 * shows over a plain window. Both functions take their shade from one transparency constant, so
 * the computed ground stays matched to what is painted. Transparency runs opposite to alpha: 0 is
 * solid, 255 invisible.
 */
#include "finder/DarkPanel.h"

#include "core/settings/Colour.h"

#include <QPainter>

#include <cmath>

namespace finder {

namespace {

constexpr double kCorner = 2.5; // arcs 5 pixels wide and high
constexpr int kPanelTransparency = 200;
constexpr int kFirstOutlineTransparency = 155;
constexpr int kOutlineStep = 25;
constexpr int kMostTransparent = 255;

QColor black(int transparency) { return core::settings::Colour(0, 0, 0, transparency).toQColor(); }

} // namespace

QImage DarkPanel(QSize size)
{
    // A null image cannot be painted on, so an empty size still gets an image of at least one
    // pixel.
    QImage panel(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    panel.fill(Qt::transparent);
    const int w = size.width();
    const int h = size.height();
    QPainter g(&panel);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(black(kPanelTransparency));
    g.drawRoundedRect(QRectF(5, 5, w - 10, h - 10), kCorner, kCorner);
    g.setBrush(Qt::NoBrush);
    for (int k = 5; k <= 10; ++k) {
        const int transparency = kFirstOutlineTransparency + kOutlineStep * (k - 5);
        if (transparency > kMostTransparent)
            break;
        g.setPen(QPen(black(transparency), 1));
        // The pen's middle on the pixels' middles, so the outline covers exactly one pixel.
        g.drawRoundedRect(QRectF(k + 0.5, k + 0.5, w - k - 5 - 1, h - k - 5 - 1), kCorner, kCorner);
    }
    return panel;
}

QColor DarkPanelGround(const QColor& window)
{
    const QColor shade = black(kPanelTransparency);
    const double share = shade.alphaF();
    // Black adds no light of its own, so just the window's part remains: white under transparency
    // 200 has a share of 55/255 and becomes 200 in each channel.
    const auto through = [share](int channel) { return int(std::lround(channel * (1.0 - share))); };
    return QColor(through(window.red()), through(window.green()), through(window.blue()));
}

} // namespace finder
