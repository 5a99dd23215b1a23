#pragma once

#include "core/settings/Colour.h"
#include "kit/BaseCanvas.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

// The strip of five icon tabs across the top of the colour selector: recent colours, named
// colours, system colours, the wheel and the spectrum, numbered 0 to 4. The selected tab
// stands on a rounded background; a click on another tab selects it and reports it through
// Changed. The icons are tinted in the theme's button text colour.
class VexlinColorPickerTabBar : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    explicit VexlinColorPickerTabBar(QWidget* parent = nullptr);

    int selectedIndex() const { return mSelectedIndex; }

    /// A PNG icon (Base64) in the tint: its dark parts opaque, its light and clear parts clear.
    static QImage Icon_Draw(const QByteArray& base64Png, core::settings::Colour tint);
    /// The tab at x (buffer pixels) as the last drawing placed the tabs; -1 beside them all.
    int getItemFromX(double x) const;
    /// The hit areas of the tabs, in buffer pixels.
    const QList<QRectF>& tabBounds() const { return Bounds; }
    const QList<QImage>& icons() const { return Items; }

    /// Makes the icons (when the scale factor is new) and the buffer for the control's size at
    /// scale factor `s`, and draws into it; the paint does this at the control's own factor.
    const QImage& renderAt(double s);
    /// Draws the bar into the buffer and records where the tabs lie.
    void Repaint_();

signals:
    void Changed(int index);

protected:
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_Opening() override;
    void Event_Paint(QPainter& g) override;
    void Event_ScaleFactorChanged() override;
    void changeEvent(QEvent* event) override;

private:
    void BuildIcons();

    QList<QImage> Items;
    QList<QRectF> Bounds;
    int mSelectedIndex = 0;
    QImage picBuffer;
    double mScale = 0;
};
