#pragma once

#include <QAbstractScrollArea>
#include <QList>

#include <functional>

// The list of a map pop-up (the search box's results, the category filter's rows): rows of a
// fixed height whose every cell the owner draws, one selected row, a vertical scroll bar when
// the rows do not fit. The list tells its owner about presses, the row under the pointer and
// selection changes; the arrow keys move the selection.
class MapPopupList final : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int RowHeight = 22;

    explicit MapPopupList(QWidget* parent = nullptr);

    /// The widths of the columns; a width of 0 (or a missing last width) takes the rest.
    void setColumnWidths(QList<int> widths);
    int RowCount() const { return mRows; }
    void setRowCount(int rows);
    /// The selected row, -1 for none.
    int SelectedRow() const { return mSelected; }
    void setSelectedRow(int row);
    /// The index of the top row in view.
    int ScrollPosition() const;
    void setScrollPosition(int row);
    /// The row at viewport point y, -1 below the last.
    int RowAt(int y) const;
    /// The cell (row, column) in viewport coordinates.
    QRect CellRect(int row, int column) const;

    /// Draws one cell, also cells below the last row (row ≥ RowCount) that fill the view.
    std::function<void(QPainter& g, int row, int column, QRect cell)> PaintCell;
    /// A press on a cell of a row.
    std::function<void(int row, int column)> Pressed;
    /// The pointer moved to row (or -1 when it is over no row, or left the list).
    std::function<void(int row)> Hovered;
    std::function<void()> SelectionChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollRange();
    QList<int> columnEdges() const;

    QList<int> mWidths;
    int mRows = 0;
    int mSelected = -1;
};
