#include "kit/colorpicker/VexlinGradientSlider.h"

#include "kit/colorpicker/VexlinColorSpectrum.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <QPainter>

#include <algorithm>

using namespace core::settings;

namespace {

// Drags within this many ticks of the press are taken for the hand settling.
constexpr std::int64_t kDragDelayTicks = 10;

std::int64_t ticksNow()
{
    return platform::service<platform::Clock>().ticks();
}

} // namespace

VexlinGradientSlider::VexlinGradientSlider(QWidget* parent) : Vexlinor::BaseCanvas(parent)
{
}

void VexlinGradientSlider::setValue(int value)
{
    mValue = value;
    Invalidate();
}

void VexlinGradientSlider::setColorLeft(Colour colour)
{
    mColorleft = colour;
    Invalidate();
}

void VexlinGradientSlider::setColorRight(Colour colour)
{
    mColorright = colour;
    Invalidate();
}

void VexlinGradientSlider::setSliderColor(Colour colour)
{
    mSlidercolor = colour;
    Invalidate();
}

int VexlinGradientSlider::ValueAt(double x, double width)
{
    if (width <= 0)
        return 0;
    return int((255.5 / width) * x);
}

int VexlinGradientSlider::clampX(int x) const
{
    return std::clamp(x, 0, std::max(width(), 0));
}

bool VexlinGradientSlider::Event_MouseDown(int x, int)
{
    x = clampX(x);
    LastX = x;
    mValue = ValueAt(x, width());
    emit ValueChange(mValue);
    Invalidate();
    MouseDownTicks = ticksNow();
    return true;
}

void VexlinGradientSlider::Event_MouseDrag(int x, int)
{
    x = clampX(x);
    if (ticksNow() - MouseDownTicks < kDragDelayTicks || x == LastX)
        return;
    LastX = x;
    setValue(ValueAt(x, width()));
    emit ValueChange(mValue);
    Invalidate();
}

void VexlinGradientSlider::Event_MouseUp(int, int)
{
    Invalidate();
}

void VexlinGradientSlider::DrawGrid(QPainter& g, int width, int height, int startX, double s)
{
    g.fillRect(QRect(startX, 0, width - startX, height), Qt::white);
    const int cell = int(5 * s);
    if (cell <= 0)
        return;
    const QColor grey(128, 128, 128);
    int column = 0;
    for (int x = startX; x <= width + cell; x += cell, ++column) {
        int row = 0;
        for (int y = 0; y <= height + cell; y += cell, ++row) {
            if ((column + row) % 2 == 1)
                g.fillRect(QRect(x, y, cell, cell), grey);
        }
    }
}

const QImage& VexlinGradientSlider::renderAt(double s)
{
    mScale = s;
    const QSize size = BufferSize(s);
    if (picBuffer.size() != size) {
        picBuffer = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picBuffer.fill(Qt::transparent);
    }
    Repaint_();
    return picBuffer;
}

// Lines of pen width t run to the right of their x, so the thumb is three bands side by side.
void VexlinGradientSlider::Repaint_()
{
    if (picBuffer.isNull())
        return;
    const int w = picBuffer.width(), h = picBuffer.height();
    QPainter g(&picBuffer);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    DrawGrid(g, w, h, 0, mScale);
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    VexlinColorSpectrum::DrawGradient(g, w, h, mColorright, mColorleft, false);

    const int p = int((w / 255.5) * mValue);
    const int t = int(2 * mScale);
    g.fillRect(QRect(p - t, 0, t, h), mSlidercolor.toQColor());
    g.fillRect(QRect(p, 0, t, h), Qt::white);
    g.fillRect(QRect(p + t, 0, t, h), mSlidercolor.toQColor());

    // The two outlines reach past the left and right edges: only their top and bottom show, the
    // white one right inside the black at every scale (half the thumb's band in, it left a row
    // of gradient between them wherever the band is more than two pixels).
    g.fillRect(QRect(0, 0, w, 1), Qt::black);
    g.fillRect(QRect(0, h - 1, w, 1), Qt::black);
    g.fillRect(QRect(0, 1, w, 1), Qt::white);
    g.fillRect(QRect(0, h - 2, w, 1), Qt::white);
}

void VexlinGradientSlider::Event_Paint(QPainter& g)
{
    DrawBuffer(g, renderAt(ScaleFactor()));
}
