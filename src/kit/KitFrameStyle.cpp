#include "kit/KitFrameStyle.h"

#include "kit/KitPixels.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <cmath>

void KitFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const double scale = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    if (element != PE_Frame || scale == std::round(scale) || option->rect.width() < 3 || option->rect.height() < 3) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The colours are read off the style's own frame drawn at scale 1, where it is whole: the
    // middle of each side. A small frame shows them as a large one does, and is quick to draw.
    const QSize size = option->rect.size().boundedTo(QSize(16, 16));
    QImage atOne(size, QImage::Format_ARGB32_Premultiplied);
    atOne.fill(Qt::transparent);
    {
        QPainter p(&atOne);
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            QStyleOptionFrame moved = *frame;
            moved.rect = QRect(QPoint(0, 0), size);
            baseStyle()->drawPrimitive(element, &moved, &p, widget);
        } else {
            QStyleOption moved = *option;
            moved.rect = QRect(QPoint(0, 0), size);
            baseStyle()->drawPrimitive(element, &moved, &p, widget);
        }
    }
    const int w = size.width(), h = size.height();
    KitPixels::Frame(*painter, option->rect,
                     KitPixels::FrameColours{atOne.pixelColor(w / 2, 0), atOne.pixelColor(w / 2, h - 1),
                                             atOne.pixelColor(0, h / 2), atOne.pixelColor(w - 1, h / 2)});
}
