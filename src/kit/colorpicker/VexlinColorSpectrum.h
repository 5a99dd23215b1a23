#pragma once

#include "core/settings/Colour.h"
#include "kit/BaseCanvas.h"

#include <QImage>
#include <QList>

class QCursor;
class QPainter;

// The spectrum page of the colour selector: the hues from left to right, fading to white
// towards the top and to black towards the bottom. A press or a drag picks the colour under
// the pointer, shows it as the pointer's disc and reports it through Changed.
class VexlinColorSpectrum : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    explicit VexlinColorSpectrum(QWidget* parent = nullptr);

    /// The six stops from left to right: red, yellow, lime green, cyan, blue, red.
    static QList<core::settings::Colour> SpectrumStops();
    /// A spectrum of width by height pixels from the stops: equal strips between neighbouring
    /// stops, then the white fade over the top half and the black fade over the bottom half.
    /// A null picture when either side is below 1.
    static QImage DrawSpectrum(const QList<core::settings::Colour>& colours, int width, int height);
    /// Fills the width by height area of `g` with lines from `second` at the top (vertical) or
    /// left edge to `first` at the bottom or right edge, all four channels blended; one line
    /// per pixel and one more at the far edge. An area of no extent gets nothing.
    static void DrawGradient(QPainter& g, int width, int height, core::settings::Colour first, core::settings::Colour second, bool vertical);
    /// The 8 by 8 pixel disc of a colour with a rim in its readable complement.
    static QImage drawSampler(core::settings::Colour colour);
    /// The pointer a pick shows: the sampler hanging below its tip.
    static QCursor samplerCursor(core::settings::Colour colour);
    /// The colour of a picture's pixel under a point in points at scale factor `s`, the point
    /// held to the picture's edges.
    static core::settings::Colour pixelUnder(const QImage& picture, int x, int y, double s);

    /// Picks the colour of the spectrum at a point given in points.
    void pickAt(int x, int y);
    core::settings::Colour currentColor() const { return mCurrentColor; }
    const QImage& spectrumImage() const { return mSpectrumImage; }

    /// Makes the buffer for the control's size at scale factor `s` and draws into it; the
    /// paint does this at the control's own scale factor.
    const QImage& renderAt(double s);
    /// Draws the (cached) spectrum into the buffer.
    void Repaint_();

signals:
    void Changed(core::settings::Colour colour);

protected:
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseExit() override;
    void Event_Paint(QPainter& g) override;
    void Event_ScaleFactorChanged() override;

private:
    QImage picBuffer;
    QImage mSpectrumImage;
    core::settings::Colour mCurrentColor{0, 0, 0};
    double mScale = 1;
};
