/*
 * Draws and scrolls rows of equal height and reports what the user does through callbacks that the
 * owner sets. The scroll bar counts rows, not pixels, and painting, hit testing and cell geometry
 * all start from its value. A new row count or size recomputes the scroll range, and a new
 * selection scrolls just far enough to be in view. Callbacks may be left unset, as each is tested
 * before it is called.
 */
#include "mapview/tools/MapPopupList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

MapPopupList::MapPopupList(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void MapPopupList::setColumnWidths(QList<int> widths)
{
    mWidths = std::move(widths);
    viewport()->update();
}

void MapPopupList::setRowCount(int rows)
{
    mRows = std::max(0, rows);
    // A selection beyond the new end is dropped: with row 5 selected, a count of 5 clears it and
    // SelectionChanged is called.
    if (mSelected >= mRows)
        setSelectedRow(-1);
    updateScrollRange();
    viewport()->update();
}

void MapPopupList::setSelectedRow(int row)
{
    // A row out of range means no selection. Setting the row that is already selected returns
    // early, without scrolling or notifying the owner.
    const int wanted = row >= 0 && row < mRows ? row : -1;
    if (wanted == mSelected)
        return;
    mSelected = wanted;
    // The selected row stays in view.
    if (mSelected >= 0) {
        // Counts whole rows. A viewport 110 high shows 5, so selecting row 7 with row 0 on top
        // scrolls to 7 - 5 + 1 = 3.
        const int visible = std::max(1, viewport()->height() / RowHeight);
        if (mSelected < ScrollPosition())
            setScrollPosition(mSelected);
        else if (mSelected >= ScrollPosition() + visible)
            setScrollPosition(mSelected - visible + 1);
    }
    viewport()->update();
    if (SelectionChanged)
        SelectionChanged();
}

int MapPopupList::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void MapPopupList::setScrollPosition(int row)
{
    verticalScrollBar()->setValue(row);
}

int MapPopupList::RowAt(int y) const
{
    if (y < 0)
        return -1;
    const int row = ScrollPosition() + y / RowHeight;
    return row < mRows ? row : -1;
}

QList<int> MapPopupList::columnEdges() const
{
    // Without widths there is one column over the full width. Widths of 40, 0 and 30 in a viewport
    // of 200 leave a rest of 130 and give the edges 0, 40, 170 and 200.
    const QList<int> widths = mWidths.isEmpty() ? QList<int>{0} : mWidths;
    int fixed = 0;
    for (int width : widths)
        fixed += std::max(0, width);
    const int rest = std::max(0, viewport()->width() - fixed);
    QList<int> edges{0};
    for (int width : widths)
        edges << edges.last() + (width > 0 ? width : rest);
    return edges;
}

QRect MapPopupList::CellRect(int row, int column) const
{
    const QList<int> edges = columnEdges();
    // columnEdges returns at least two edges, so the upper bound is never negative and column + 1
    // stays a valid index.
    column = std::clamp(column, 0, int(edges.size()) - 2);
    const int top = (row - ScrollPosition()) * RowHeight;
    return QRect(edges.at(column), top, edges.at(column + 1) - edges.at(column), RowHeight);
}

void MapPopupList::paintEvent(QPaintEvent*)
{
    QPainter g(viewport());
    const QList<int> edges = columnEdges();
    const int first = ScrollPosition();
    // Goes one past the whole rows to cover a row cut off at the bottom.
    const int last = first + viewport()->height() / RowHeight + 1;
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column + 1 < edges.size(); ++column) {
            const QRect cell = CellRect(row, column);
            g.save();
            g.setClipRect(cell);
            if (PaintCell)
                PaintCell(g, row, column, cell);
            g.restore();
        }
    }
}

void MapPopupList::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int row = RowAt(at.y());
    if (row < 0)
        return;
    const QList<int> edges = columnEdges();
    int column = 0;
    // Stops at the last column, so a press to the right of the last edge still counts as that
    // column.
    while (column + 2 < edges.size() && at.x() >= edges.at(column + 1))
        ++column;
    if (Pressed)
        Pressed(row, column);
}

void MapPopupList::mouseMoveEvent(QMouseEvent* event)
{
    if (Hovered)
        Hovered(RowAt(int(event->position().y())));
}

void MapPopupList::leaveEvent(QEvent*)
{
    if (Hovered)
        Hovered(-1);
}

void MapPopupList::keyPressEvent(QKeyEvent* event)
{
    // The test for no rows also protects the clamp below, whose upper bound would be -1.
    if (mRows == 0 || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int step = event->key() == Qt::Key_Up ? -1 : 1;
    // With nothing selected, both arrows lead to row 0: Down gives -1 + 1, and Up gives -2, which
    // is clamped.
    setSelectedRow(std::clamp(mSelected + step, 0, mRows - 1));
}

void MapPopupList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void MapPopupList::updateScrollRange()
{
    // A partly visible row does not count, so the last row can be scrolled fully into view: 10
    // rows in a height of 115 give 5 visible and a range of 0 to 5.
    const int visible = viewport()->height() / RowHeight;
    verticalScrollBar()->setRange(0, std::max(0, mRows - visible));
    verticalScrollBar()->setPageStep(std::max(1, visible));
}
