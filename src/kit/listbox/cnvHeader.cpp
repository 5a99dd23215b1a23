/*
 * Turns the widget's Qt paint, mouse and drag events into calls on the hooks in notify, skipping
 * hooks that are not set. A press, its drags and its release are tied together by mPressTaken, and
 * a file drag by mDragData, which lasts from enter until leave or drop.
 */
#include "kit/listbox/cnvHeader.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

cnvHeader::cnvHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cnvHeader"));
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void cnvHeader::AcceptFileDrop()
{
    mAcceptFiles = true;
    setAcceptDrops(true);
}

void cnvHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (notify.Paint)
        notify.Paint(p);
}

void cnvHeader::enterEvent(QEnterEvent*)
{
    if (notify.MouseEnter)
        notify.MouseEnter();
}

void cnvHeader::leaveEvent(QEvent*)
{
    if (notify.MouseExit)
        notify.MouseExit();
}

void cnvHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const bool contextual = event->button() == Qt::RightButton
                            || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
    // With no MouseDown hook, or one that returns false, the later drags and the release of this
    // press are not reported.
    mPressTaken = notify.MouseDown && notify.MouseDown(at.x(), at.y(), contextual);
}

void cnvHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() != Qt::NoButton) {
        if (mPressTaken && notify.MouseDrag)
            notify.MouseDrag(at.x(), at.y());
        return;
    }
    if (notify.MouseMove)
        notify.MouseMove(at.x(), at.y());
}

void cnvHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!mPressTaken)
        return;
    // Cleared before the hook runs, so one taken press gives at most one MouseUp.
    mPressTaken = false;
    if (notify.MouseUp)
        notify.MouseUp(at.x(), at.y());
}

void cnvHeader::dragEnterEvent(QDragEnterEvent* event)
{
    if (!mAcceptFiles || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // Kept because QDragLeaveEvent carries no data of its own, yet DragExit reports which item
    // left. A true result from DragEnter refuses the drag.
    mDragData = event->mimeData();
    if (notify.DragEnter && notify.DragEnter(*event->mimeData(), event->proposedAction())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void cnvHeader::dragLeaveEvent(QDragLeaveEvent*)
{
    const QMimeData* data = mDragData;
    mDragData = nullptr;
    if (notify.DragExit)
        notify.DragExit(data, Qt::IgnoreAction);
}

void cnvHeader::dropEvent(QDropEvent* event)
{
    mDragData = nullptr;
    event->acceptProposedAction();
    if (notify.DropObject)
        notify.DropObject(*event->mimeData(), event->proposedAction());
}
