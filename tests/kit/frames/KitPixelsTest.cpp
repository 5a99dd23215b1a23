// At scales 1 and 2 the kit's lines are the pixels a one-pixel pen draws, wherever the widget or
// cell they edge stands, so the kit looks there as it did before it took care of fractional
// scales.
#include "kit/KitPixels.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A widget's or a cell's area of 60 by 40 at `offset` on a picture at `scale`, clipped to its
// area as Qt clips them, and what is drawn in it.
QImage drawn(double scale, QPoint offset, const std::function<void(QPainter&)>& draw)
{
    QImage picture(QSize(90, 70) * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.translate(offset);
    p.setClipRect(QRect(0, 0, 60, 40));
    draw(p);
    return picture;
}

TEST(KitPixelsTest, AtWholeScalesTheLinesAreThePensPixels)
{
    const QColor ink(10, 20, 30);
    struct Line {
        const char* name;
        std::function<void(QPainter&)> pen, kit;
    };
    const Line lines[] = {
        {"frame", [&](QPainter& p) { p.setPen(ink); p.drawRect(QRect(0, 0, 59, 39)); },
         [&](QPainter& p) { KitPixels::Frame(p, QRect(0, 0, 60, 40), ink); }},
        {"bottom line", [&](QPainter& p) { p.setPen(ink); p.drawLine(0, 39, 60, 39); },
         [&](QPainter& p) { KitPixels::HorizontalLine(p, 39, 0, 60, ink); }},
        {"right-hand line", [&](QPainter& p) { p.setPen(ink); p.drawLine(59, 0, 59, 40); },
         [&](QPainter& p) { KitPixels::VerticalLine(p, 59, 0, 40, ink); }},
    };
    for (const Line& line : lines)
        for (double scale : {1.0, 2.0})
            for (const QPoint offset : {QPoint(0, 0), QPoint(1, 3), QPoint(6, 5)})
                EXPECT_EQ(drawn(scale, offset, line.kit), drawn(scale, offset, line.pen))
                    << line.name << " at scale " << scale << ", offset " << offset.x() << "," << offset.y();
}

} // namespace
