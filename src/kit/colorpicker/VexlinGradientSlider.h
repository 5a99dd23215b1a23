#pragma once

#include "core/settings/Colour.h"
#include "kit/BaseCanvas.h"

#include <QImage>

#include <cstdint>

class QPainter;

// A horizontal channel slider from 0 to 255 over a two-colour gradient on a checkerboard,
// with a thumb at its value. The user's press reports at once, a drag after a sixth of a
// second; the host's Value setter reports nothing, so a host can follow its own state.
class VexlinGradientSlider : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    explicit VexlinGradientSlider(QWidget* parent = nullptr);

    int Value() const { return mValue; }
    void setValue(int value);
    core::settings::Colour ColorLeft() const { return mColorleft; }
    void setColorLeft(core::settings::Colour colour);
    core::settings::Colour ColorRight() const { return mColorright; }
    void setColorRight(core::settings::Colour colour);
    core::settings::Colour SliderColor() const { return mSlidercolor; }
    void setSliderColor(core::settings::Colour colour);

    /// The value a pointer at x (points) stands for on a slider `width` points wide; 0 on a
    /// slider of no width.
    static int ValueAt(double x, double width);
    /// The checkerboard: white, and grey cells of trunc(5 s) pixels where column plus row is
    /// odd, from `startX` to the right edge of the width by height area.
    static void DrawGrid(QPainter& g, int width, int height, int startX, double s);

    /// Makes the buffer for the control's size at scale factor `s` and draws into it.
    const QImage& renderAt(double s);
    /// Draws the whole slider into the buffer.
    void Repaint_();

signals:
    void ValueChange(int value);

protected:
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_Paint(QPainter& g) override;

private:
    int clampX(int x) const;

    int mValue = 0;
    core::settings::Colour mColorleft{0, 0, 0};
    core::settings::Colour mColorright{0, 0, 0};
    core::settings::Colour mSlidercolor{0, 0, 0};
    int LastX = 0;
    std::int64_t MouseDownTicks = 0;
    QImage picBuffer;
    double mScale = 1;
};
