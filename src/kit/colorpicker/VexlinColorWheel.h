#pragma once

#include "core/settings/Colour.h"
#include "kit/BaseCanvas.h"

#include <QImage>
#include <QPointF>

#include <optional>

class QPainter;

// The wheel page of the colour selector: a colour wheel, white at its centre and red, green,
// cyan and blue around its rim, centred on a panel in the control background colour. A press
// or drag on the disc picks the colour under the pointer; after the release a cross marks it.
class VexlinColorWheel : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    explicit VexlinColorWheel(QWidget* parent = nullptr);

    /// The wheel for a control of `width` by `height` points at scale factor `s`: a square of
    /// the smaller side in pixels, transparent outside the disc.
    static QImage drawWheel(double width, double height, double s);
    /// The wheel for this control's size at the scale factor of its last paint.
    QImage drawWheel() const;

    /// One channel of a wheel point, 0 to 65535 (up to twice that on the disc, and outside it
    /// any value); red uses r, x and y, green and blue r, the angle and the distance.
    static float get_redValue(int r, double angle, float distance, double x, double y);
    static float get_greenValue(int r, double angle, float distance, double x, double y);
    static float get_blueValue(int r, double angle, float distance, double x, double y);
    /// The colour of the wheel point (x, y) (y grows upwards) of a wheel of radius r: each
    /// channel brought to 0 to 255.
    static core::settings::Colour colourAt(int r, int x, int y);

    /// Whether the pixel (x, y) of the buffer lies on the disc (by the hit mask).
    bool inWheel(int x, int y) const;
    /// Picks the colour of the panel at a point given in points.
    void pickAt(int x, int y);

    core::settings::Colour currentColor() const { return mCurrentColor; }
    std::optional<QPointF> wheelPosition() const { return mWheelPosition; }
    const QImage& wheelImage() const { return mWheelImage; }

    /// Makes the buffer (and the wheel) for the control's size at scale factor `s` and draws
    /// into it; the paint does this at the control's own scale factor.
    const QImage& renderAt(double s);
    /// Draws the panel and the marker into the buffer.
    void Repaint_();

signals:
    void Changed(core::settings::Colour colour);

protected:
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_Paint(QPainter& g) override;
    void Event_ScaleFactorChanged() override;

private:
    void compose();
    QPointF wheelOrigin() const;

    core::settings::Colour mCurrentColor{0, 0, 0};
    bool isMouseDown = false;
    QImage picBuffer;
    QImage pWheel;
    QImage mWheelImage;
    QImage wheelMap;
    std::optional<QPointF> mWheelPosition;
    double mScale = 1;
};
