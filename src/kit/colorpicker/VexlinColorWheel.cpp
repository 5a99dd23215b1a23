/*
 * Computes a colour wheel pixel by pixel, shows it centred on a framed panel and picks colours
 * from it with the mouse. A paint goes through renderAt, which rebuilds the wheel when size or
 * scale factor changes, and Repaint_, which composes the panel if needed and adds the marker.
 * Composing also makes the hit mask that the mouse handlers consult before they pick. The scale
 * factor of the last paint links pointer positions to pixels, so picking works only after a paint.
 */
#include "kit/colorpicker/VexlinColorWheel.h"

#include "kit/KitPictures.h"
#include "kit/colorpicker/VexlinColorSpectrum.h"
#include "kit/colors/VexlinColors.h"
#include "kit/colors/VexlinColorsImmersive.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/colors/VexlinColorsWindows.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace core::settings;

namespace {

constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;
constexpr double K = 1.7320508081158195; // the square root of 3
// A third of a full turn; the blue offset is two thirds, which spaces the three channels evenly
// around the wheel.
constexpr double kGreenOffset = 2.0943951026666667;
constexpr double kBlueOffset = 4.1887902053333335;

// The angle of a wheel point, counter-clockwise from the positive x axis.
double angleOf(double x, double y, double d)
{
    // The arcsine gives only 0 to a quarter turn, and the signs of x and y then choose the
    // quadrant. For (-1, 1) it gives about 0.785, which becomes 2.356. A point straight up, such
    // as (0, 5), matches no branch and rightly keeps its quarter turn. The caller keeps d at 1 or
    // more, so the centre does not divide by zero.
    double a = std::asin(std::fabs(y) / d);
    if (x < 0 && y > 0)
        a = kPi - a;
    else if (x >= 1 && y >= 1)
        ;
    else if (x < 0 && y <= 0)
        a = kPi + a;
    else if (x >= 0 && y < 0)
        a = kTwoPi - a;
    return a;
}

// Turns the point back by the channel's offset and then applies the red formula, so green and blue
// are the red pattern rotated. The distance must belong to the same point as the angle.
float turnedChannel(int r, double angle, float distance, double offset)
{
    double b = angle - offset;
    if (b < 0)
        b += kTwoPi;
    // The size and the sign of the turned x are found separately: it is negative between a quarter
    // and three quarters of a turn. The turned y needs no sign, as the formula is the same above
    // and below the axis.
    double xr = std::fabs(std::cos(b) * distance);
    const double yr = std::fabs(std::sin(b) * distance);
    if (b > 1.570796327 && b < 4.712388981)
        xr = -xr;
    const double s = std::sqrt(double(r) * r - yr * yr);
    return float((s + xr) * 65535 / ((s + xr) + (yr / K - xr)));
}

// trunc(trunc(value) * 255 / 65535), held to 0..255: on the disc the formulas reach twice the
// range, off it they go negative or have no value at all (NaN fails the first test).
int channel(float value)
{
    if (!(value > 0))
        return 0;
    // This return also keeps infinite and oversized values away from the int conversion below. In
    // between, 32768 becomes 32768 * 255 / 65535 = 127.
    if (value >= 65535)
        return 255;
    return int(value) * 255 / 65535;
}

QImage transparentPicture(int width, int height)
{
    QImage picture(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

VexlinColorWheel::VexlinColorWheel(QWidget* parent) : Vexlinor::BaseCanvas(parent)
{
}

float VexlinColorWheel::get_redValue(int r, double, float, double x, double y)
{
    // s is half the chord through the point at height y. With r = 100, the centre gives 100 *
    // 65535 / 100 = 65535, full red; (-100, 0) gives 0, and (100, 0) gives 131070, which channel()
    // cuts to 255.
    const double s = std::sqrt(double(r) * r - y * y);
    return float((s + x) * 65535 / ((s + x) + (std::fabs(y) / K - x)));
}

float VexlinColorWheel::get_greenValue(int r, double angle, float distance, double, double)
{
    return turnedChannel(r, angle, distance, kGreenOffset);
}

float VexlinColorWheel::get_blueValue(int r, double angle, float distance, double, double)
{
    return turnedChannel(r, angle, distance, kBlueOffset);
}

Colour VexlinColorWheel::colourAt(int r, int x, int y)
{
    const float d = float(std::max(1.0, std::sqrt(double(x) * x + double(y) * y)));
    const double a = angleOf(x, y, d);
    return Colour(channel(get_redValue(r, a, d, x, y)), channel(get_greenValue(r, a, d, x, y)),
                  channel(get_blueValue(r, a, d, x, y)));
}

// The wheel is computed every scale-factor step of columns and painted in squares of that
// side; points off the disc (but for the ring the mask's soft edge reaches) are not computed.
QImage VexlinColorWheel::drawWheel(double width, double height, double s)
{
    // A control of 200 by 180 points at scale 1.5 gives n = 270 and R = 135. With an odd n the
    // last row and column fall outside the disc.
    const int n = int(std::min(width, height) * s);
    QImage wheel = transparentPicture(n, n);
    if (n <= 0 || s <= 0)
        return wheel;
    const int R = int(std::min(wheel.width(), wheel.height()) * 0.5);
    // Rounded up so that the squares close the gaps between computed columns. At 1.5 the step
    // int(x + s) moves two columns left of the centre and one to the right of it, and squares of 2
    // cover both; later points overwrite the surplus.
    const int side = std::max(1, int(std::ceil(s)));
    const double reach = double(R + 1) * (R + 1);
    uchar* pixels = wheel.bits();
    const qsizetype stride = wheel.bytesPerLine();
    for (int x = -R; x <= R; x = int(x + s)) {
        for (int y = R; y >= -R; --y) {
            if (double(x) * x + double(y) * y > reach)
                continue;
            const Colour c = colourAt(R, x, y);
            // Fully opaque, so the value can be written straight into the premultiplied format.
            const QRgb colour = qRgb(c.red(), c.green(), c.blue());
            for (int dy = 0; dy < side; ++dy) {
                // Flips y, which grows upwards in the wheel but downwards in the picture. For y =
                // -R the row is 2R, which is past the end when n is even, hence the range test.
                const int py = R - y + dy;
                if (py < 0 || py >= n)
                    continue;
                auto* line = reinterpret_cast<QRgb*>(pixels + py * stride);
                for (int dx = 0; dx < side; ++dx) {
                    const int px = R + x + dx;
                    if (px >= 0 && px < n)
                        line[px] = colour;
                }
            }
        }
        if (int(x + s) == x) // a scale factor below 1 would never move on
            break;
    }
    QImage mask = KitPictures::gsNewPicture(n, n);
    {
        // The inner block ends the painter before the mask is applied to the wheel.
        QPainter g(&mask);
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::black);
        g.drawEllipse(QRectF(0, 0, 2 * R, 2 * R));
    }
    KitPictures::ApplyMask(wheel, mask);
    return wheel;
}

QImage VexlinColorWheel::drawWheel() const
{
    return drawWheel(width(), height(), mScale);
}

bool VexlinColorWheel::inWheel(int x, int y) const
{
    // Takes buffer pixels, not points, so callers multiply by mScale first. Before the first paint
    // there is no mask and nothing is hit.
    if (wheelMap.isNull() || x < 1 || y < 1 || x >= wheelMap.width() || y >= wheelMap.height())
        return false;
    // Only full black counts, so partly covered pixels on the soft rim cannot be picked.
    return wheelMap.pixel(x, y) == qRgba(0, 0, 0, 255);
}

QPointF VexlinColorWheel::wheelOrigin() const
{
    return QPointF(mWheelImage.width() * 0.5 - pWheel.width() * 0.5,
                   mWheelImage.height() * 0.5 - pWheel.height() * 0.5);
}

void VexlinColorWheel::compose()
{
    mWheelImage = transparentPicture(picBuffer.width(), picBuffer.height());
    mWheelImage.fill(VexlinColors::Windows::BackgroundControl().toQColor());
    QPainter g(&mWheelImage);
    namespace Im = VexlinColors::Windows::Immersive;
    const Colour frame = VexlinColors::SystemAware::IsDarkMode(false) ? Im::ControlDarkButtonBorderRest()
                                                                       : Im::ControlLightButtonBorderRest();
    g.setPen(QPen(frame.toQColor(), 1));
    // One less than the size, because a one-pixel outline covers an extra pixel to the right and
    // below.
    g.drawRect(QRect(0, 0, mWheelImage.width() - 1, mWheelImage.height() - 1));
    g.drawImage(wheelOrigin(), pWheel);
    g.end();

    wheelMap = KitPictures::gsNewPicture(picBuffer.width(), picBuffer.height());
    QPainter m(&wheelMap);
    // Drawn at the same origin as the wheel above; if the two differed, hits would no longer match
    // the visible disc.
    m.drawImage(wheelOrigin(), KitPictures::MaskOf(pWheel));
}

const QImage& VexlinColorWheel::renderAt(double s)
{
    const QSize size(std::max(int(width() * s), 0), std::max(int(height() * s), 0));
    // The scale factor is compared too, since sizes are truncated and two factors can give the
    // same pixel size while the wheel's steps differ.
    if (picBuffer.isNull() || picBuffer.size() != size || s != mScale) {
        // Must come before drawWheel(), which reads mScale.
        mScale = s;
        picBuffer = transparentPicture(size.width(), size.height());
        pWheel = drawWheel();
        mWheelImage = QImage();
    }
    if (pWheel.isNull()) {
        pWheel = drawWheel();
        mWheelImage = QImage();
    }
    picBuffer.fill(Qt::transparent);
    Repaint_();
    return picBuffer;
}

void VexlinColorWheel::Repaint_()
{
    if (picBuffer.isNull())
        return;
    if (mWheelImage.isNull() || mWheelImage.size() != picBuffer.size())
        compose();
    QPainter g(&picBuffer);
    g.drawImage(0, 0, mWheelImage);
    // While the button is down the sampler pointer shows the pick, so the cross waits for the
    // release.
    if (!mWheelPosition || isMouseDown)
        return;
    // Eight points across with bars of two: at scale 1.5, 12 and 3 pixels.
    QImage marker = transparentPicture(int(8 * mScale), int(8 * mScale));
    const double pen = 2 * mScale;
    {
        QPainter mg(&marker);
        const QColor colour = VexlinColors::ComplementReadable(mCurrentColor).toQColor();
        const double w = marker.width(), h = marker.height();
        mg.fillRect(QRectF(w * 0.5 - pen * 0.5, 0, pen, h), colour);
        mg.fillRect(QRectF(0, h * 0.5 - pen * 0.5, w, pen), colour);
    }
    // The cross goes into the buffer and never into mWheelImage, so a later pick cannot read the
    // cross's colour. A position of (100, 60) at scale 1.5 has its centre at (150, 90), and the
    // 12-pixel marker starts at (144, 84).
    g.drawImage(QPointF(mWheelPosition->x() * mScale - marker.width() * 0.5,
                        mWheelPosition->y() * mScale - marker.height() * 0.5),
                marker);
}

// Does not test the disc itself: a direct call outside it picks the panel's colour, and the mouse
// handlers call inWheel beforehand.
void VexlinColorWheel::pickAt(int x, int y)
{
    if (mWheelImage.isNull())
        return;
    mCurrentColor = VexlinColorSpectrum::pixelUnder(mWheelImage, x, y, mScale);
    setCursor(VexlinColorSpectrum::samplerCursor(mCurrentColor));
    emit Changed(mCurrentColor);
    // Set after the signal, so a slot run directly by Changed still sees the previous
    // wheelPosition().
    mWheelPosition = QPointF(x, y);
    Invalidate();
}

bool VexlinColorWheel::Event_MouseDown(int x, int y)
{
    // A press beside the disc changes nothing and is answered with false.
    if (!inWheel(int(x * mScale), int(y * mScale)))
        return false;
    isMouseDown = true;
    pickAt(x, y);
    return true;
}

void VexlinColorWheel::Event_MouseDrag(int x, int y)
{
    if (inWheel(int(x * mScale), int(y * mScale)))
        pickAt(x, y);
    else
        setCursor(Qt::ArrowCursor);
}

void VexlinColorWheel::Event_MouseUp(int, int)
{
    setCursor(Qt::ArrowCursor);
    // Cleared before the repaint is requested, as Repaint_ leaves the cross out while it is set.
    isMouseDown = false;
    Invalidate();
}

void VexlinColorWheel::Event_Paint(QPainter& g)
{
    DrawBuffer(g, renderAt(ScaleFactor()));
}

void VexlinColorWheel::Event_ScaleFactorChanged()
{
    // Dropping both pictures makes renderAt rebuild them even if the buffer size stays the same.
    pWheel = QImage();
    mWheelImage = QImage();
    Refresh();
}
