/*
 * Turns Qt's widget events into the Event_ hooks that a control overrides. Both kinds of press go
 * through press(), which stores the control's answer; moves and the release consult that answer to
 * decide whether a drag or an end of press is reported. Each paint first compares the scale with
 * the last one painted, and holds a flag that keeps a hook from starting a second paint inside the
 * first.
 */
#include "kit/BaseCanvas.h"

#include "kit/KitPixels.h"

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace Vexlinor {

BaseCanvas::BaseCanvas(QWidget* parent) : QWidget(parent)
{
    // The pointer's moves are reported with no button held, too.
    setMouseTracking(true);
}

void BaseCanvas::showEvent(QShowEvent* event)
{
    if (!mOpened) {
        // Set before the hook, so hiding and showing the control again does not open it twice.
        mOpened = true;
        Event_Opening();
    }
    QWidget::showEvent(event);
}

void BaseCanvas::Refresh()
{
    // repaint() paints at once, so a call from Event_Paint would re-enter paintEvent.
    if (!mPainting)
        repaint();
}

// Qt tells a widget of a new scale factor only through its window, so the paint compares.
void BaseCanvas::paintEvent(QPaintEvent*)
{
    mPainting = true;
    // The destructor clears the flag on every way out, an exception included; left set, it would
    // silence Refresh for good.
    struct EndOfPaint {
        bool& painting;
        ~EndOfPaint() { painting = false; }
    } endOfPaint{mPainting};
    const double scale = ScaleFactor();
    // Zero means nothing was painted yet, so the first paint reports no change.
    if (mPaintedScale != 0 && scale != mPaintedScale) {
        mPaintedScale = scale;
        Event_ScaleFactorChanged();
    }
    mPaintedScale = scale;
    QPainter g(this);
    Event_Paint(g);
}

QSize BaseCanvas::BufferSize(double s) const
{
    return KitPixels::PictureSize(*this, QRectF(rect()), s);
}

void BaseCanvas::DrawBuffer(QPainter& g, const QImage& buffer) const
{
    KitPixels::DrawDevicePicture(g, buffer, QRectF(0, 0, width(), height()));
}

void BaseCanvas::press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    mPressTaken = Event_MouseDown(at.x(), at.y());
    event->setAccepted(mPressTaken);
}

void BaseCanvas::mousePressEvent(QMouseEvent* event)
{
    mDoublePending = false;
    press(event);
}

void BaseCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    press(event);
    // Qt delivers press, release, double click, release, so the hook waits for the second release.
    // It follows even when the control did not take the press.
    mDoublePending = event->button() == Qt::LeftButton;
}

void BaseCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() == Qt::NoButton)
        Event_MouseMove(at.x(), at.y());
    else if (mPressTaken)
        Event_MouseDrag(at.x(), at.y());
}

void BaseCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // Copied and cleared first, so a hook that runs its own event loop leaves no drag under way.
    const bool taken = mPressTaken;
    mPressTaken = false;
    if (taken)
        Event_MouseUp(at.x(), at.y());
    if (mDoublePending) {
        mDoublePending = false;
        Event_DoublePressed(at.x(), at.y());
    }
}

void BaseCanvas::enterEvent(QEnterEvent*)
{
    Event_MouseEnter();
}

void BaseCanvas::leaveEvent(QEvent*)
{
    Event_MouseExit();
}

void BaseCanvas::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    Event_FocusReceived();
}

void BaseCanvas::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    Event_FocusLost();
}

void BaseCanvas::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace Vexlinor
