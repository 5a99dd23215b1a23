#pragma once

#include <QWidget>

class QImage;
class QPainter;

namespace Vexlinor {

// The base of the kit's self-drawn controls: a widget that paints itself on a paint
// notification and reports the pointer as the kit's canvas notifications, in points. A press
// reaches the control as Event_MouseDown; only a press it takes (returns true for) is followed
// by Event_MouseDrag and Event_MouseUp. A palette change asks for a redraw, so a control that
// takes its colours from the theme at each paint follows it.
class BaseCanvas : public QWidget {
    Q_OBJECT
public:
    explicit BaseCanvas(QWidget* parent = nullptr);

    /// Device pixels per point, as the control is shown now.
    double ScaleFactor() const { return devicePixelRatioF(); }
    /// Asks for a redraw of the whole control at the next opportunity.
    void Invalidate() { update(); }
    /// Redraws the whole control now (during a paint, the paint under way serves).
    void Refresh();

protected:
    /// Before the control is first shown.
    virtual void Event_Opening() {}
    /// The whole control is to be drawn into `g`, in points.
    virtual void Event_Paint(QPainter& g) {}
    /// A press of the main button; true takes it, so that the drags and the release follow.
    virtual bool Event_MouseDown(int x, int y) { return false; }
    virtual void Event_MouseDrag(int x, int y) {}
    virtual void Event_MouseUp(int x, int y) {}
    /// The pointer moved with no button held.
    virtual void Event_MouseMove(int x, int y) {}
    virtual void Event_MouseEnter() {}
    virtual void Event_MouseExit() {}
    /// After the release of the second press of a double press.
    virtual void Event_DoublePressed(int x, int y) {}
    /// The control is shown at another scale factor than at its last paint; called before
    /// that paint.
    virtual void Event_ScaleFactorChanged() {}
    virtual void Event_FocusReceived() {}
    virtual void Event_FocusLost() {}

    /// The size of a picture made in device pixels for the whole control at scale `s`: the
    /// device pixels the control covers on its window (see KitPixels::PictureSize).
    QSize BufferSize(double s) const;
    /// Draws the whole of a picture made in device pixels for the control onto the control's
    /// device pixels, one to one (see KitPixels::DrawDevicePicture).
    void DrawBuffer(QPainter& g, const QImage& buffer) const;

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void press(QMouseEvent* event);

    bool mOpened = false;
    bool mPressTaken = false;
    bool mDoublePending = false;
    bool mPainting = false;
    double mPaintedScale = 0;
};

} // namespace Vexlinor
