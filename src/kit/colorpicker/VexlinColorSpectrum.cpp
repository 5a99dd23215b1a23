/*
 * Paints a band of colours with a white and a black fade, and turns pointer positions into colours
 * read back from that picture. A paint runs through renderAt, which records the scale factor and
 * prepares the buffer, and Repaint_, which reuses the stored spectrum or redraws it. Presses and
 * drags go to pickAt, which reads the stored spectrum rather than the screen. It therefore needs
 * an earlier paint, and uses that paint's scale factor.
 */
#include "kit/colorpicker/VexlinColorSpectrum.h"

#include "kit/colors/VexlinColors.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

using namespace core::settings;

namespace {

QImage transparentPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // A QImage of a given size starts with undefined pixels, so it has to be cleared before
    // anything is blended into it.
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

VexlinColorSpectrum::VexlinColorSpectrum(QWidget* parent) : Vexlinor::BaseCanvas(parent)
{
}

QList<Colour> VexlinColorSpectrum::SpectrumStops()
{
    return {Colour(255, 0, 0), Colour(255, 255, 0), Colour(50, 205, 50),
            Colour(0, 255, 255), Colour(0, 0, 255), Colour(255, 0, 0)};
}

void VexlinColorSpectrum::DrawGradient(QPainter& g, int width, int height, Colour first, Colour second,
                                       bool vertical)
{
    const int extent = vertical ? height : width;
    if (extent <= 0)
        return;
    // Here t is the share of `first` and s that of `second`. With an extent of 4, n = 1 gives t =
    // 0.25 and s = 0.75, so a channel going from 255 to 0 becomes int(191.25) = 191. An extent of
    // 0 would divide by zero, hence the return above.
    for (int n = extent; n >= 0; --n) {
        const double t = double(n) / extent, s = double(extent - n) / extent;
        auto mix = [&](int secondChannel, int firstChannel) { return int(s * secondChannel + t * firstChannel); };
        const Colour colour(mix(second.red(), first.red()), mix(second.green(), first.green()),
                            mix(second.blue(), first.blue()), mix(second.alpha(), first.alpha()));
        const QRect line = vertical ? QRect(0, n, width + 1, 1) : QRect(n, 0, 1, height + 1);
        g.fillRect(line, colour.toQColor());
    }
}

QImage VexlinColorSpectrum::DrawSpectrum(const QList<Colour>& colours, int width, int height)
{
    if (width < 1 || height < 1)
        return QImage();
    QImage picture = transparentPicture(width, height);
    if (colours.isEmpty()) {
        picture.fill(Colour(0, 0, 0).toQColor());
        return picture;
    }
    if (colours.size() == 1) {
        picture.fill(colours.first().toQColor());
        return picture;
    }
    // The columns the truncated strips leave at the right keep the last stop.
    picture.fill(colours.last().toQColor());
    QPainter g(&picture);
    const int segments = int(colours.size()) - 1;
    // Integer division: 203 pixels and 5 segments give strips of 40, leaving 3 columns in the last
    // stop's colour. Below one pixel per segment no strip is drawn and that fill shows alone.
    const int stripWidth = width / segments;
    if (stripWidth > 0) {
        for (int i = 0; i < segments; ++i) {
            QImage strip = transparentPicture(stripWidth, height);
            QPainter sg(&strip);
            // The right-hand stop goes first because DrawGradient puts `first` at the far edge.
            DrawGradient(sg, stripWidth, height, colours[i + 1], colours[i], false);
            sg.end();
            g.drawImage(i * stripWidth, 0, strip);
        }
    }
    // An odd height leaves the middle row free of both fades: at 101 rows, half is 50, white
    // covers rows 0 to 49 and black starts at row 51.
    const int half = int(height * 0.5);
    if (half > 0) {
        QImage white = transparentPicture(width, half);
        QPainter wg(&white);
        DrawGradient(wg, width, half, Colour(0, 0, 0, 255), Colour(255, 255, 255), true);
        wg.end();
        g.drawImage(0, 0, white);

        QImage black = transparentPicture(width, half);
        QPainter bg(&black);
        DrawGradient(bg, width, half, Colour(0, 0, 0), Colour(0, 0, 0, 255), true);
        bg.end();
        g.drawImage(0, height - half, black);
    }
    return picture;
}

QImage VexlinColorSpectrum::drawSampler(Colour colour)
{
    QImage sampler = transparentPicture(8, 8);
    QPainter g(&sampler);
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(Qt::NoPen);
    g.setBrush(colour.toQColor());
    g.drawEllipse(QRect(0, 0, 8, 8));
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(VexlinColors::ComplementReadable(colour).toQColor(), 1));
    g.drawEllipse(QRect(0, 0, 7, 7));
    return sampler;
}

QCursor VexlinColorSpectrum::samplerCursor(Colour colour)
{
    const QImage sampler = drawSampler(colour);
    return QCursor(QPixmap::fromImage(sampler), int(sampler.width() * 0.5), 0);
}

// The picture must not be null, or the upper bound of clamp would fall below the lower one; both
// pickAt methods check this first. At scale 1.5, x = 10 reads column 15, and x = 200 in a picture
// 300 wide is held to column 299.
Colour VexlinColorSpectrum::pixelUnder(const QImage& picture, int x, int y, double s)
{
    const int column = int(std::clamp(x * s, 0.0, double(picture.width() - 1)));
    const int row = int(std::clamp(y * s, 0.0, double(picture.height() - 1)));
    return Colour::fromQColor(picture.pixelColor(column, row));
}

void VexlinColorSpectrum::pickAt(int x, int y)
{
    if (mSpectrumImage.isNull())
        return;
    // The colour is stored before the signal, so a receiver that asks currentColor() gets the new
    // one.
    mCurrentColor = pixelUnder(mSpectrumImage, x, y, mScale);
    setCursor(samplerCursor(mCurrentColor));
    emit Changed(mCurrentColor);
}

const QImage& VexlinColorSpectrum::renderAt(double s)
{
    mScale = s;
    const QSize size = BufferSize(s);
    if (picBuffer.size() != size)
        picBuffer = transparentPicture(std::max(size.width(), 0), std::max(size.height(), 0));
    picBuffer.fill(Qt::transparent);
    Repaint_();
    return picBuffer;
}

void VexlinColorSpectrum::Repaint_()
{
    if (picBuffer.isNull())
        return;
    // The stops are fixed, so the size alone decides whether the stored picture still fits.
    if (mSpectrumImage.isNull() || mSpectrumImage.size() != picBuffer.size())
        mSpectrumImage = DrawSpectrum(SpectrumStops(), picBuffer.width(), picBuffer.height());
    QPainter g(&picBuffer);
    g.drawImage(0, 0, mSpectrumImage);
}

bool VexlinColorSpectrum::Event_MouseDown(int x, int y)
{
    pickAt(x, y);
    return true;
}

void VexlinColorSpectrum::Event_MouseDrag(int x, int y)
{
    // The far edges count as inside, and pixelUnder pulls them back to the last pixel. Beyond them
    // the last picked colour stays.
    if (x >= 0 && x <= width() && y >= 0 && y <= height())
        pickAt(x, y);
}

void VexlinColorSpectrum::Event_MouseUp(int, int)
{
    setCursor(Qt::ArrowCursor);
}

void VexlinColorSpectrum::Event_MouseExit()
{
    setCursor(Qt::ArrowCursor);
}

void VexlinColorSpectrum::Event_Paint(QPainter& g)
{
    DrawBuffer(g, renderAt(ScaleFactor()));
}

void VexlinColorSpectrum::Event_ScaleFactorChanged()
{
    // No picture is dropped here, because the next paint compares sizes and rebuilds what no
    // longer fits.
    Refresh();
}
