#include "mapview/ThinFill.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A picture whose pixels run through every value of each channel, so that every rounding case
// of a blend is met.
QImage ramp()
{
    QImage picture(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            picture.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 255));
    return picture;
}

// Rectangles of every width from one pixel up, so that each way of blending a run is used.
QList<QRect> columnsOfEveryWidth()
{
    QList<QRect> rects;
    int left = 0;
    for (int width = 1; left + width <= 256; ++width) {
        rects << QRect(left, 0, width, 256);
        left += width + 1;
    }
    return rects;
}

TEST(ThinFillTest, WritesThePixelsThePainterWould)
{
    const QList<QRect> rects = columnsOfEveryWidth();
    const QImage background = ramp();
    for (int alpha = 0; alpha <= 255; ++alpha) {
        SCOPED_TRACE(alpha);
        const QColor colour(40, 180, 250, alpha);
        QImage direct = background.copy();
        {
            QPainter g(&direct);
            ThinFill::FillRects(g, rects, colour);
        }
        QImage painted = background.copy();
        {
            QPainter g(&painted);
            for (const QRect& r : rects)
                g.fillRect(r, colour);
        }
        ASSERT_EQ(direct, painted);
    }
}

} // namespace
