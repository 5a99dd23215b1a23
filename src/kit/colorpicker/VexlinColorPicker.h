#pragma once

#include "core/settings/Colour.h"
#include "kit/BaseCanvas.h"

#include <QImage>
#include <QString>

#include <functional>

class QPainter;

// The kit's colour swatch: one colour over a grey-and-white checkerboard (so that
// transparency shows), with an optional glare over its upper half and one-pixel inner and
// outer borders. A click opens the shared colour selector for it unless the host's Click
// handler claims the click; every real change of its colour raises ColorChange.
class VexlinColorPicker : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    explicit VexlinColorPicker(QWidget* parent = nullptr);

    core::settings::Colour ColorValue() const { return mColorvalue; }
    /// Stores a colour that differs from the swatch's, with its hex text, redraws and raises
    /// ColorChange; the same colour again does nothing.
    void setColorValue(core::settings::Colour colour);
    QString HexValue() const { return mHexvalue; }
    /// Stores a text that is not empty and differs from the stored one (letter case ignored)
    /// as written, takes its colour, redraws and raises ColorChange.
    void setHexValue(const QString& text);
    int Brightness() const { return mBrightness; }
    /// The grey level of the glare's mask: 255 invisible, 0 solid white.
    void setBrightness(int level);
    bool ShowGlare() const { return mShowglare; }
    void setShowGlare(bool on);
    bool ShowInnerBorder() const { return mShowinnerborder; }
    void setShowInnerBorder(bool on);
    core::settings::Colour InnerBorderColor() const { return mInnerbordercolor; }
    void setInnerBorderColor(core::settings::Colour colour);
    bool ShowOuterBorder() const { return mShowouterborder; }
    void setShowOuterBorder(bool on);
    core::settings::Colour OuterBorderColor() const { return mOuterbordercolor; }
    void setOuterBorderColor(core::settings::Colour colour);
    /// Live mode: the selector hands every colour the user picks over at once.
    bool RealTime() const { return mRealTime; }
    void setRealTime(bool on) { mRealTime = on; }

    /// The host's answer to a click; true means it dealt with it and no selector opens.
    std::function<bool()> Click;

    /// Opens the shared colour selector for this swatch and returns at once.
    virtual void ShowColorPicker();

    /// Makes the buffer for the control's size at scale factor `s` and draws into it.
    const QImage& renderAt(double s);
    /// Draws the whole swatch into the buffer.
    void Repaint_();

signals:
    void ColorChange();

protected:
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_Paint(QPainter& g) override;
    void Event_ScaleFactorChanged() override;

private:
    void DrawGlare(QPainter& g, int width, int height) const;

    core::settings::Colour mColorvalue{0, 0, 0};
    QString mHexvalue;
    int mBrightness = 255;
    bool mShowglare = false;
    bool mShowinnerborder = false;
    core::settings::Colour mInnerbordercolor{0, 0, 0};
    bool mShowouterborder = false;
    core::settings::Colour mOuterbordercolor{0, 0, 0};
    bool mRealTime = true;
    QImage picBuffer;
    double mScale = 1;
};
