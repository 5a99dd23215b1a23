#pragma once

#include "kit/listbox/KitGraphics.h"
#include "kit/listbox/ListColumn.h"
#include "kit/listbox/ListRows.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QAction;
class QMimeData;

// The kit's inner list: rows of cells under columns, drawn row by row down to the bottom of the
// list (rows past the last one are painted too, empty), with folders whose rows follow them,
// selection, sorting through a comparison hook, an in-place text editor, scrolling by rows and
// drag and drop. It has no heading of its own: the list box above it draws one.
//
// Every notification goes to one hook of `notify`; an unset hook counts as answering False.
// Coordinates are the list's own, from its top-left corner. A row index outside the rows raises
// OutOfBoundsException.
class lbBody : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum CellTypes { CellDefault = 0, CellNormal = 1, CellCheckBox = 2, CellTextField = 3, CellTextArea = 4 };
    enum Alignments { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3, AlignDecimal = 4 };
    enum CheckStates { Unchecked = 0, Checked = 1, Indeterminate = 2 };
    enum SelectionTypes { SelectSingle = 0, SelectMultiple = 1 };
    enum GridLineStyles { GridDefault = 0, GridNone = 1, GridHorizontal = 2, GridVertical = 3, GridBoth = 4 };
    enum DropLocations { DropOnRow = 0, DropAfterRow = 1, DropBeforeRow = 2, DropAfterAllRows = 3 };

    struct Notifications {
        std::function<bool(KitGraphics&, qint64 row, qint64 column)> PaintCellBackground;
        std::function<void()> Opening;
        std::function<bool(KitGraphics&, qint64 row, int& x, int& y, int& width, int& height)> PaintDisclosureWidget;
        std::function<bool(qint64 row1, qint64 row2, qint64 column, qint64& result)> RowComparison;
        std::function<bool(KitGraphics&, qint64 row, qint64 column, int x, int y)> PaintCellText;
        std::function<bool(qint64 row, qint64 column, int x, int y)> CellPressed;
        std::function<void(qint64 row, qint64 column)> CellAction;
        std::function<void(qint64 row, qint64 column)> CellFocusReceived;
        std::function<bool(qint64 row, qint64 column, const QString& key)> CellKeyDown;
        std::function<void(qint64 row, qint64 column)> CellFocusLost;
        std::function<void(qint64 row, qint64 column)> CellTextChanged;
        std::function<void()> SelectionChanged;
        /// The same rows stay selected, but rows sorted, added or removed before them moved
        /// the first one to another index.
        std::function<void()> SelectionMoved;
        std::function<void(qint64 row)> RowCollapsed;
        std::function<bool(QMenu& base, int x, int y)> ConstructContextualMenu;
        std::function<bool(QAction* item)> ContextualMenuItemSelected;
        std::function<void()> DoublePressed;
        std::function<bool(const QMimeData& item, Qt::DropAction action)> DragEnter;
        std::function<void(const QMimeData* item, Qt::DropAction action)> DragExit;
        std::function<bool(int x, int y, const QMimeData& item, Qt::DropAction action)> DragOver;
        std::function<bool(int x, int y, const QMimeData& item, Qt::DropAction action, qint64& row,
                           qint64& parentRow, int& location)> DragOverRow;
        std::function<bool(qint64 newPosition, qint64 parentRow)> DragReorderRows;
        std::function<bool(QMimeData& item, qint64 row)> DragRow;
        std::function<void(const QMimeData& item, Qt::DropAction action)> DropObject;
        std::function<void(int x, int y, const QMimeData& item, Qt::DropAction action, qint64 row,
                           qint64 parentRow, int location)> DropObjectOnRow;
        std::function<void()> MenuBarSelected;
        std::function<void(qint64 row)> RowExpanded;
        std::function<void()> FocusReceived;
        std::function<bool(qint64 column)> HeaderPressed;
        std::function<bool(const QString& key)> KeyDown;
        std::function<void(const QString& key)> KeyUp;
        std::function<void()> FocusLost;
        std::function<bool(int x, int y)> MouseDown;
        std::function<void(int x, int y)> MouseDrag;
        std::function<void()> MouseEnter;
        std::function<void()> MouseExit;
        std::function<void(int x, int y)> MouseMove;
        std::function<void(int x, int y)> MouseUp;
        std::function<bool(int x, int y, int deltaX, int deltaY)> MouseWheel;
        std::function<bool(qint64 column)> ColumnSorted;
    };
    Notifications notify;

    explicit lbBody(QWidget* parent = nullptr);
    ~lbBody() override;

    // Rows.
    /// Adds one row at the end (under the folder being opened, while one is): cell 0 gets the
    /// first text, each further text the next cell. No texts: one row without text.
    void AddRow(const QStringList& texts);
    void AddExpandableRow(const QString& text);
    /// Inserts a row at `row` (0 to RowCount) with `indent` as its depth.
    void AddRowAt(qint64 row, const QString& text, qint64 indent);
    void AddExpandableRowAt(qint64 row, const QString& text, qint64 indent);
    void RemoveRowAt(qint64 row);
    void RemoveAllRows();
    qint64 RowCount() const { return mRows.count(); }
    qint64 LastRowIndex() const { return mRows.lastIndex(); }
    qint64 LastAddedRowIndex() const { return mLastAdded; }

    // Cells.
    QString CellTextAt(qint64 row, qint64 column) const { return mRows.text(row, column); }
    void setCellTextAt(qint64 row, qint64 column, const QString& text);
    QString CellTooltipAt(qint64 row, qint64 column) const;
    void setCellTooltipAt(qint64 row, qint64 column, const QString& text);
    int CellTypeAt(qint64 row, qint64 column) const;
    void setCellTypeAt(qint64 row, qint64 column, int type);
    bool CellCheckAt(qint64 row, qint64 column) const;
    void setCellCheckAt(qint64 row, qint64 column, bool checked);
    int CellCheckStateAt(qint64 row, qint64 column) const;
    void setCellCheckStateAt(qint64 row, qint64 column, int state);
    int CellAlignmentAt(qint64 row, qint64 column) const;
    void setCellAlignmentAt(qint64 row, qint64 column, int alignment);
    int CellAlignmentOffsetAt(qint64 row, qint64 column) const;
    void setCellAlignmentOffsetAt(qint64 row, qint64 column, int offset);
    bool CellBoldAt(qint64 row, qint64 column) const;
    void setCellBoldAt(qint64 row, qint64 column, bool on);
    bool CellItalicAt(qint64 row, qint64 column) const;
    void setCellItalicAt(qint64 row, qint64 column, bool on);
    bool CellUnderlineAt(qint64 row, qint64 column) const;
    void setCellUnderlineAt(qint64 row, qint64 column, bool on);

    // Per row.
    QVariant RowTagAt(qint64 row) const { return mRows.row(row).tag; }
    void setRowTagAt(qint64 row, const QVariant& tag) { mRows.row(row).tag = tag; }
    QImage RowImageAt(qint64 row) const { return mRows.row(row).picture; }
    void setRowImageAt(qint64 row, const QImage& picture);
    qint64 RowDepthAt(qint64 row) const { return mRows.row(row).depth; }
    bool RowExpandableAt(qint64 row) const { return mRows.row(row).folder; }
    bool RowExpandedAt(qint64 row) const { return mRows.row(row).expanded; }
    /// Opens a folder (its rows are added by the RowExpanded hook) or closes it (its rows go).
    void setRowExpandedAt(qint64 row, bool expanded);
    bool RowSelectedAt(qint64 row) const { return mRows.row(row).selected; }
    void setRowSelectedAt(qint64 row, bool selected);

    // The list.
    qint64 SelectedRowIndex() const { return mRows.firstSelected(); }
    /// Selects that one row; -1 clears the selection.
    void setSelectedRowIndex(qint64 row);
    qint64 SelectedRowCount() const { return mRows.selectedCount(); }
    int SelectionType() const { return mSelectionType; }
    void setSelectionType(int type) { mSelectionType = type; }
    bool RequiresSelection() const { return mRequiresSelection; }
    void setRequiresSelection(bool on) { mRequiresSelection = on; }
    bool AllowExpandableRows() const { return mHierarchical; }
    void setAllowExpandableRows(bool on);
    QString InitialValue() const { return mInitialValue; }
    /// One row per line, cells separated by tabs, made at once in place of the rows of the text
    /// set before; rows added otherwise stay.
    void setInitialValue(const QString& text);
    /// The first cell of the selected row; writing sets it (nothing without a selection).
    QString SelectedRowText() const;
    void setSelectedRowText(const QString& text);
    bool AllowTabStop() const { return mTabStop; }
    /// Whether Tab reaches the list; a click still gives it the focus while it takes any.
    void setAllowTabStop(bool on);
    bool AllowFocus() const { return mAllowFocus; }
    /// Off: the list takes the focus neither by a click nor by Tab.
    void setAllowFocus(bool on);
    bool AllowFocusRing() const { return mFocusRing; }
    void setAllowFocusRing(bool on) { mFocusRing = on; viewport()->update(); }
    bool HasHeader() const { return false; }

    // Columns.
    int ColumnCount() const { return int(mColumns.size()); }
    /// Negative counts count as 0; cells of removed columns stay in their rows.
    void setColumnCount(qint64 count);
    /// The columns' width expressions, joined by commas.
    QString ColumnWidths() const;
    void setColumnWidths(const QString& text);
    /// The column object, or null outside the columns.
    ListColumn* ColumnAt(qint64 column) const;
    double ColumnWidthActual(qint64 column) const;
    /// The widths of all columns, in points.
    std::vector<int> ColumnWidthsActual() const;
    int ColumnAlignmentAt(qint64 column) const { return columnRef(column).Alignment; }
    void setColumnAlignmentAt(qint64 column, int alignment);
    int ColumnAlignmentOffsetAt(qint64 column) const { return columnRef(column).AlignmentOffset; }
    void setColumnAlignmentOffsetAt(qint64 column, int offset);
    QVariant ColumnTagAt(qint64 column) const { return columnRef(column).Tag; }
    void setColumnTagAt(qint64 column, const QVariant& tag) { columnRef(column).Tag = tag; }
    int ColumnTypeAt(qint64 column) const { return columnRef(column).Type; }
    void setColumnTypeAt(qint64 column, int type);
    int ColumnSortDirectionAt(qint64 column) const { return columnRef(column).SortDirection; }
    void setColumnSortDirectionAt(qint64 column, int direction) { columnRef(column).SortDirection = direction; }
    int ColumnSortTypeAt(qint64 column) const { return columnRef(column).SortType; }
    void setColumnSortTypeAt(qint64 column, int type) { columnRef(column).SortType = type; }
    bool AllowResizableColumns() const { return mColumnsResizable; }
    void setAllowResizableColumns(bool on) { mColumnsResizable = on; }

    // Sorting.
    qint64 SortingColumn() const { return mSortColumn; }
    void setSortingColumn(qint64 column) { mSortColumn = column; }
    qint64 HeadingIndex() const { return mSortColumn; }
    void setHeadingIndex(qint64 column) { mSortColumn = column; }
    /// Sorts the rows by the sorting column in its direction (nothing without one), asking
    /// the RowComparison hook first and comparing the cells' texts without regard to case
    /// where it does not answer.
    void Sort();
    /// As a click on the column's heading: HeaderPressed, then the column becomes the sorting
    /// column and, unless ColumnSorted answers True, the rows are sorted.
    void PressHeader(qint64 column);

    // Looks and scrolling.
    QString FontName() const { return mFontName; }
    void setFontName(const QString& name);
    double FontSize() const { return mFontSize; }
    void setFontSize(double size);
    int FontUnit() const { return mFontUnit; }
    void setFontUnit(int unit);
    bool Bold() const { return mBold; }
    void setBold(bool on);
    bool Italic() const { return mItalic; }
    void setItalic(bool on);
    bool Underline() const { return mUnderline; }
    void setUnderline(bool on);
    /// The font of plain cells.
    QFont ListFont() const;
    int DefaultRowHeight() const { return mDefaultRowHeight; }
    void setDefaultRowHeight(int height);
    /// The height of every row: the default row height, or one worked out from the font.
    int RowHeight() const;
    int GridLineStyle() const { return mGridLines; }
    void setGridLineStyle(int style);
    bool HasVerticalScrollbar() const { return mVScroll; }
    void setHasVerticalScrollbar(bool on);
    bool HasHorizontalScrollbar() const { return mHScroll; }
    void setHasHorizontalScrollbar(bool on);
    bool ScrollbarsAutoHide() const { return mAutoHide; }
    void setScrollbarsAutoHide(bool on);
    qint64 ScrollPosition() const { return mScrollRow; }
    void setScrollPosition(qint64 row);
    int ScrollPositionX() const { return mScrollX; }
    void setScrollPositionX(int x);
    /// Whether the vertical and horizontal scroll bars show now (worked out from the rows and
    /// columns, so they are right before the bars themselves are placed).
    bool VerticalScrollbarShown() const;
    bool HorizontalScrollbarShown() const;
    /// The width the rows are drawn in: the list's width less a vertical scroll bar.
    int RowAreaWidth() const;

    // Hit tests.
    /// The row at (x, y), -1 where there is none.
    qint64 RowFromXY(int x, int y) const;
    /// The column at (x, y), -1 where there is none (also over the vertical scroll bar).
    qint64 ColumnFromXY(int x, int y) const;
    /// The square of a folder row's disclosure widget within its first cell.
    QRect DisclosureRect(qint64 row) const;

    // Editing.
    void EditCellAt(qint64 row, qint64 column);
    /// The editor of the cell being edited, or null.
    QLineEdit* ActiveCell() const { return mEditor; }

    // Repaints.
    void RefreshCell(qint64 row, qint64 column);

    // Drag and drop.
    void AcceptFileDrop(const QString& fileType);
    void AcceptPictureDrop();
    void AcceptRawDataDrop(const QString& type);
    void AcceptTextDrop();
    bool AllowRowDragging() const { return mAllowDrag; }
    void setAllowRowDragging(bool on) { mAllowDrag = on; }
    bool AllowRowReordering() const { return mAllowReorder; }
    void setAllowRowReordering(bool on) { mAllowReorder = on; }
    bool DropIndicatorVisible() const { return mDropIndicator; }
    void setDropIndicatorVisible(bool on) { mDropIndicator = on; }
    /// Whether `data` holds something the list accepts.
    bool Accepts(const QMimeData& data) const;

    /// For the window: its menus are about to open while the list has the focus.
    void MenuBarSelected();

    /// Whether the list has opened (it opens when first shown).
    bool IsOpen() const { return mOpened; }
    /// The cell style slot, for the list box that keeps its records there.
    CellStyle* StyleSlot(qint64 row, qint64 column) const;
    CellStyle& MakeStyleSlot(qint64 row, qint64 column);
    /// Counts the list's paints: what a paint looks up once can be kept for its cells.
    quint64 PaintSerial() const { return mPaintSerial; }
    /// Called by the columns when a width changes.
    void columnsChanged();

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListColumn& columnRef(qint64 column) const;
    CellExtras& extras(qint64 row, qint64 column);
    const CellExtras* findExtras(qint64 row, qint64 column) const;
    qint64 addRow(ListRow row);
    void rowsChanged();
    void requestLayout();
    void updateScrollBars();
    int scrollBarExtent() const;
    int visibleRowCount() const;
    void paintCell(QPainter& p, qint64 row, qint64 column, const QRect& rect);
    void paintCellContent(KitGraphics& g, qint64 row, qint64 column, const QRect& rect);
    int contentLeft(qint64 row, qint64 column) const;
    QRect cellRect(qint64 row, qint64 column) const;
    void selectByClick(qint64 row, Qt::KeyboardModifiers modifiers);
    void selectionChanged();
    /// The selection as it was before rows moved: the first selected row and the count.
    struct SelectionMark {
        qint64 first;
        qint64 count;
    };
    SelectionMark selectionMark() const { return {mRows.firstSelected(), mRows.selectedCount()}; }
    /// Tells what became of the selection since `before`: changed when rows left it, moved
    /// when only its index did.
    void reportSelectionSince(SelectionMark before);
    void moveSelection(int step);
    void ensureRowVisible(qint64 row);
    void commitEditor(bool keep);
    void startRowDrag(qint64 row);
    void dropPlace(int y, qint64& row, qint64& parentRow, int& location) const;
    void applyInitialValue();
    void applyFocusPolicy();

    ListRows mRows;
    std::vector<std::unique_ptr<ListColumn>> mColumns;
    qint64 mLastAdded = -1;
    // Where rows go while folders open, innermost last: the next index and the depth.
    std::vector<std::pair<qint64, int>> mExpanding;
    int mSelectionType = SelectSingle;
    bool mRequiresSelection = false;
    bool mHierarchical = false;
    bool mColumnsResizable = false;
    QString mInitialValue;
    qint64 mSortColumn = -1;
    QString mFontName = QStringLiteral("System");
    double mFontSize = 0;
    int mFontUnit = 0;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    int mDefaultRowHeight = -1;
    int mGridLines = GridDefault;
    bool mVScroll = true;
    bool mHScroll = false;
    bool mAutoHide = true;
    qint64 mScrollRow = 0;
    int mScrollX = 0;
    bool mLayoutPending = false;
    bool mSyncingScrollBars = false;
    bool mFocusRing = true;
    bool mTabStop = true;
    bool mAllowFocus = true;
    bool mOpened = false;
    // The press that may start a row drag and the MouseDown answer that decides whether drags
    // and releases are reported.
    QPoint mPressPoint;
    qint64 mPressRow = -1;
    bool mPressTaken = false;
    bool mPressed = false;
    QLineEdit* mEditor = nullptr;
    qint64 mEditRow = -1;
    qint64 mEditColumn = -1;
    QSet<QString> mAcceptedTypes;
    bool mAllowDrag = false;
    bool mAllowReorder = false;
    bool mDropIndicator = false;
    const QMimeData* mDragData = nullptr;
    int mDropLine = -1;
    qint64 mAnchorRow = -1;
    // Worked out on demand and kept until what they depend on changes.
    quint64 mPaintSerial = 0;
    mutable int mRowHeight = -1;
    mutable std::vector<int> mWidths;
    mutable int mWidthsFor = -1;
    mutable bool mWidthsValid = false;
};
