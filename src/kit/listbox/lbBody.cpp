/*
 * Shows rows and columns of cells in a scroll area and handles their selection, folders, in-place
 * editing, sorting and drag and drop, with hooks in notify that can watch or replace many of the
 * steps. Rows live in mRows, columns in mColumns, and the scroll position is a row index plus a
 * horizontal pixel offset. Changes to rows, columns or fonts post one layout event, which brings
 * the scroll bars into line later, and repaint the viewport. Code that shifts rows takes a
 * selection mark first and compares it afterwards, so the host hears of a changed or moved
 * selection once. Stored row indexes, such as the editor's, must be settled before rows shift.
 */
#include "kit/listbox/lbBody.h"

#include "core/app/RuntimeException.h"
#include "kit/KitKeys.h"
#include "kit/KitPixels.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace core::app;
using namespace core::settings;

namespace {

constexpr int kIndent = 16;      // points per folder depth
constexpr int kWidgetSize = 16;  // the disclosure widget's square
constexpr int kTextInset = 4;    // between a cell's edge and its text
constexpr int kCheckSize = 14;

} // namespace

lbBody::lbBody(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("lbBody"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Both bars start hidden; updateScrollBars decides from the contents and the settings whether
    // each one is shown, so Qt's own as-needed policy is not used.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    mColumns.push_back(std::make_unique<ListColumn>(*this, 0));
    verticalScrollBar()->setSingleStep(1);
}

lbBody::~lbBody() = default;

// ---- rows -------------------------------------------------------------------------------

qint64 lbBody::addRow(ListRow row)
{
    // mExpanding holds an entry while a RowExpanded handler runs. Without one, a new row goes to
    // the end of the list at the depth it came with.
    if (mExpanding.empty()) {
        // At the end: no selected row moves.
        mLastAdded = mRows.insert(mRows.count(), std::move(row));
        rowsChanged();
        return mLastAdded;
    }
    const SelectionMark before = selectionMark();
    // Inside a RowExpanded handler the row becomes a child of the folder being opened. With a
    // folder at row 4 and depth 1, the entry starts as (5, 2): the first added row lands at 5, the
    // second at 6, both at depth 2.
    auto& [next, depth] = mExpanding.back();
    row.depth = depth;
    mLastAdded = mRows.insert(next, std::move(row));
    // Advanced before the selection is reported, because that handler may itself add rows and must
    // find the next free place.
    ++next;
    rowsChanged();
    reportSelectionSince(before);
    return mLastAdded;
}

void lbBody::AddRow(const QStringList& texts)
{
    ListRow row;
    // The row gets one cell per text, but at least one, so an empty list of texts still makes a
    // row. Texts beyond kMaxColumns are dropped. The number of columns now shown plays no part.
    row.cells.resize(size_t(std::max<qsizetype>(1, std::min<qsizetype>(texts.size(), ListRows::kMaxColumns))));
    for (qsizetype i = 0; i < texts.size() && i < ListRows::kMaxColumns; ++i)
        row.cells[size_t(i)].text = texts[i];
    addRow(std::move(row));
}

void lbBody::AddExpandableRow(const QString& text)
{
    ListRow row;
    row.cells.resize(1);
    row.cells[0].text = text;
    row.folder = true;
    addRow(std::move(row));
}

void lbBody::AddRowAt(qint64 index, const QString& text, qint64 indent)
{
    ListRow row;
    row.cells.resize(1);
    row.cells[0].text = text;
    // A negative indent counts as 0. Unlike addRow, the given index and indent are used even while
    // a folder is being expanded.
    row.depth = int(std::max<qint64>(0, indent));
    const SelectionMark before = selectionMark();
    mLastAdded = mRows.insert(index, std::move(row));
    rowsChanged();
    reportSelectionSince(before);
}

void lbBody::AddExpandableRowAt(qint64 index, const QString& text, qint64 indent)
{
    ListRow row;
    row.cells.resize(1);
    row.cells[0].text = text;
    row.folder = true;
    row.depth = int(std::max<qint64>(0, indent));
    const SelectionMark before = selectionMark();
    mLastAdded = mRows.insert(index, std::move(row));
    rowsChanged();
    reportSelectionSince(before);
}

void lbBody::RemoveRowAt(qint64 index)
{
    const SelectionMark before = selectionMark();
    // Removing a row shifts those after it, so an edit at or below index would end up pointing at
    // another row. It is abandoned without storing its text; an edit above index carries on.
    if (mEditor && mEditRow >= index)
        commitEditor(false);
    mRows.remove(index);
    rowsChanged();
    reportSelectionSince(before);
}

void lbBody::RemoveAllRows()
{
    // Read before the rows go, since afterwards there is no selection left to tell from.
    const bool hadSelection = mRows.selectedCount() > 0;
    if (mEditor)
        commitEditor(false);
    mRows.clear();
    mLastAdded = -1;
    mScrollRow = 0;
    rowsChanged();
    if (hadSelection)
        selectionChanged();
}

void lbBody::rowsChanged()
{
    // The scroll bars are adjusted later through the posted event, so adding many rows in a loop
    // costs one adjustment and not one per row.
    requestLayout();
    viewport()->update();
}

// ---- cells ------------------------------------------------------------------------------

CellExtras& lbBody::extras(qint64 row, qint64 column)
{
    ListCell& cell = mRows.cell(row, column);
    // Extras are created on the first write. Readers use findExtras, which gives null for a plain
    // cell, so that merely reading or painting a cell allocates nothing.
    if (!cell.extras)
        cell.extras = std::make_unique<CellExtras>();
    return *cell.extras;
}

const CellExtras* lbBody::findExtras(qint64 row, qint64 column) const
{
    const ListCell* cell = mRows.findCell(row, column);
    return cell ? cell->extras.get() : nullptr;
}

void lbBody::setCellTextAt(qint64 row, qint64 column, const QString& text)
{
    mRows.cell(row, column).text = text;
    RefreshCell(row, column);
}

QString lbBody::CellTooltipAt(qint64 row, qint64 column) const
{
    const CellExtras* e = findExtras(row, column);
    return e ? e->helpTag : QString();
}

void lbBody::setCellTooltipAt(qint64 row, qint64 column, const QString& text)
{
    // No repaint is needed: the text is looked up when a tooltip event arrives.
    extras(row, column).helpTag = text;
}

int lbBody::CellTypeAt(qint64 row, qint64 column) const
{
    const CellExtras* e = findExtras(row, column);
    return e ? e->type : CellDefault;
}

void lbBody::setCellTypeAt(qint64 row, qint64 column, int type)
{
    extras(row, column).type = type;
    RefreshCell(row, column);
}

bool lbBody::CellCheckAt(qint64 row, qint64 column) const
{
    const CellExtras* e = findExtras(row, column);
    // Indeterminate reads as false here, so a click on such a check box, which stores the opposite
    // of this value, makes it Checked.
    return e && e->state == Checked;
}

void lbBody::setCellCheckAt(qint64 row, qint64 column, bool checked)
{
    extras(row, column).state = checked ? Checked : Unchecked;
    RefreshCell(row, column);
}

int lbBody::CellCheckStateAt(qint64 row, qint64 column) const
{
    const CellExtras* e = findExtras(row, column);
    return e ? e->state : Unchecked;
}

void lbBody::setCellCheckStateAt(qint64 row, qint64 column, int state)
{
    extras(row, column).state = state;
    RefreshCell(row, column);
}

// Each use makes a getter and a setter for one member of CellExtras. The getter answers with the
// fallback for a cell without extras; the setter creates them and repaints the cell.
#define LBBODY_CELL_VALUE(Getter, Setter, Type, member, fallback)                 \
    Type lbBody::Getter(qint64 row, qint64 column) const                          \
    {                                                                             \
        const CellExtras* e = findExtras(row, column);                            \
        return e ? e->member : fallback;                                          \
    }                                                                             \
    void lbBody::Setter(qint64 row, qint64 column, Type value)                    \
    {                                                                             \
        extras(row, column).member = value;                                       \
        RefreshCell(row, column);                                                 \
    }

LBBODY_CELL_VALUE(CellAlignmentAt, setCellAlignmentAt, int, alignment, AlignDefault)
LBBODY_CELL_VALUE(CellAlignmentOffsetAt, setCellAlignmentOffsetAt, int, alignmentOffset, 0)
LBBODY_CELL_VALUE(CellBoldAt, setCellBoldAt, bool, bold, false)
LBBODY_CELL_VALUE(CellItalicAt, setCellItalicAt, bool, italic, false)
LBBODY_CELL_VALUE(CellUnderlineAt, setCellUnderlineAt, bool, underline, false)
#undef LBBODY_CELL_VALUE

CellStyle* lbBody::StyleSlot(qint64 row, qint64 column) const
{
    // Null means that the cell has no style of its own yet. MakeStyleSlot creates one on demand,
    // and neither of the two repaints the cell.
    const ListCell* cell = mRows.findCell(row, column);
    return cell ? cell->style.get() : nullptr;
}

CellStyle& lbBody::MakeStyleSlot(qint64 row, qint64 column)
{
    ListCell& cell = mRows.cell(row, column);
    if (!cell.style)
        cell.style = std::make_unique<CellStyle>();
    return *cell.style;
}

// ---- per row ----------------------------------------------------------------------------

void lbBody::setRowImageAt(qint64 row, const QImage& picture)
{
    mRows.row(row).picture = picture;
    viewport()->update();
}

void lbBody::setRowExpandedAt(qint64 row, bool expanded)
{
    ListRow& r = mRows.row(row);
    // Plain rows and folders already in the wanted state are left alone, so no handler runs for a
    // change that is none.
    if (!r.folder || r.expanded == expanded)
        return;
    r.expanded = expanded;
    if (expanded) {
        // While this entry is on the stack, addRow puts rows directly under the folder, which is
        // how the RowExpanded handler fills it. After the handler has run, r is not used again,
        // since added rows may have moved the storage.
        mExpanding.emplace_back(row + 1, r.depth + 1);
        try {
            if (notify.RowExpanded)
                notify.RowExpanded(row);
        } catch (...) {
            // The entry must go even when the handler throws; otherwise later AddRow calls would
            // still insert under this folder.
            mExpanding.pop_back();
            throw;
        }
        mExpanding.pop_back();
    } else {
        const SelectionMark before = selectionMark();
        // The rows after the folder are about to shift or vanish, so an edit on any of them is
        // dropped. One on the folder's own row can stay, as its index does not change.
        if (mEditor && mEditRow > row)
            commitEditor(false);
        // Collapsing deletes the children instead of hiding them. They are already gone when
        // RowCollapsed runs, and the next expansion has to add them again.
        mRows.removeChildren(row);
        if (notify.RowCollapsed)
            notify.RowCollapsed(row);
        reportSelectionSince(before);
    }
    rowsChanged();
}

void lbBody::setRowSelectedAt(qint64 row, bool selected)
{
    if (selected && mSelectionType == SelectSingle) {
        // Selecting the row that is already the sole selection changes nothing, so no event is
        // sent.
        if (mRows.selectedCount() == 1 && mRows.row(row).selected)
            return;
        mRows.row(row); // checks the index before the selection goes
        mRows.clearSelection();
    } else if (mRows.row(row).selected == selected) {
        return;
    }
    mRows.setSelected(row, selected);
    if (selected)
        mAnchorRow = row;
    viewport()->update();
    selectionChanged();
}

void lbBody::setSelectedRowIndex(qint64 row)
{
    // A negative index clears the selection, and reports it just when there was one.
    if (row < 0) {
        if (mRows.selectedCount() == 0)
            return;
        mRows.clearSelection();
        viewport()->update();
        selectionChanged();
        return;
    }
    // Looks the row up first, so that a bad index fails while the old selection is still whole.
    mRows.row(row);
    if (mRows.selectedCount() == 1 && mRows.row(row).selected)
        return;
    mRows.clearSelection();
    mRows.setSelected(row, true);
    mAnchorRow = row;
    ensureRowVisible(row);
    viewport()->update();
    selectionChanged();
}

void lbBody::selectionChanged()
{
    if (notify.SelectionChanged)
        notify.SelectionChanged();
}

void lbBody::reportSelectionSince(SelectionMark before)
{
    // A different number of selected rows counts as a change, and the same number with another
    // first row as a mere move. If row 5 is selected and a row goes in at 2, the mark goes from 5
    // to 6 with the count still 1, so SelectionMoved runs. Removing row 5 itself brings the count
    // to 0, so SelectionChanged runs.
    const SelectionMark now = selectionMark();
    if (now.count != before.count)
        selectionChanged();
    else if (now.first != before.first && notify.SelectionMoved)
        notify.SelectionMoved();
}

QString lbBody::SelectedRowText() const
{
    const qint64 row = SelectedRowIndex();
    return row < 0 ? QString() : mRows.text(row, 0);
}

void lbBody::setSelectedRowText(const QString& text)
{
    const qint64 row = SelectedRowIndex();
    if (row >= 0)
        setCellTextAt(row, 0, text);
}

void lbBody::setAllowExpandableRows(bool on)
{
    mHierarchical = on;
    viewport()->update();
}

void lbBody::setAllowTabStop(bool on)
{
    mTabStop = on;
    applyFocusPolicy();
}

void lbBody::setAllowFocus(bool on)
{
    mAllowFocus = on;
    applyFocusPolicy();
}

void lbBody::applyFocusPolicy()
{
    // StrongFocus takes focus by Tab and by click, ClickFocus by click alone. Turning focus off
    // outranks the tab stop setting, which is kept for when focus is allowed again.
    setFocusPolicy(!mAllowFocus ? Qt::NoFocus : mTabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void lbBody::setInitialValue(const QString& text)
{
    mInitialValue = text;
    applyInitialValue();
}

// The rows of the text before give way to those of the new one; rows the host added stay.
void lbBody::applyInitialValue()
{
    // Runs from the last row up, so that a removal does not shift the rows still to be checked.
    for (qint64 r = mRows.lastIndex(); r >= 0; --r)
        if (mRows.row(r).fromInitialValue)
            RemoveRowAt(r);
    if (mInitialValue.isEmpty())
        return;
    QString text = mInitialValue;
    // Line ends are brought to one form before splitting. The text "a\tb\r\nc" gives a row with
    // the cells a and b and a row with c. A line end at the very end of the text adds an empty
    // row, since split keeps empty parts.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        AddRow(line.split(QLatin1Char('\t')));
        // Marks the row just added, so that the next initial value can tell it from rows the host
        // added.
        mRows.row(mLastAdded).fromInitialValue = true;
    }
}

// ---- columns ----------------------------------------------------------------------------

ListColumn& lbBody::columnRef(qint64 column) const
{
    // The strict lookup: a bad index throws here, whereas ColumnAt answers null and
    // ColumnWidthActual answers 0 for the same index.
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsException(
            QStringLiteral("Column %1 is outside the list's %2 columns").arg(column).arg(ColumnCount()));
    return *mColumns[size_t(column)];
}

void lbBody::setColumnCount(qint64 count)
{
    // The count is held between 0 and kMaxColumns. Shrinking destroys columns from the right, so
    // pointers to them from ColumnAt become invalid. The remaining columns keep their addresses,
    // as the vector holds them by unique_ptr.
    const size_t n = size_t(std::clamp<qint64>(count, 0, ListRows::kMaxColumns));
    while (mColumns.size() > n)
        mColumns.pop_back();
    while (mColumns.size() < n)
        mColumns.push_back(std::make_unique<ListColumn>(*this, int(mColumns.size())));
    columnsChanged();
}

QString lbBody::ColumnWidths() const
{
    QStringList parts;
    for (const auto& c : mColumns)
        parts << c->mWidthExpression;
    // Trailing empty entries are trimmed, but those in the middle stay to hold their place: "50",
    // "" and "" give "50", while "", "50" and "" give ",50".
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts.join(QLatin1Char(','));
}

void lbBody::setColumnWidths(const QString& text)
{
    const std::vector<QString> entries = ColumnWidths::split(text);
    // Columns without an entry go back to an empty expression, and entries past the last column
    // are ignored.
    for (size_t i = 0; i < mColumns.size(); ++i)
        mColumns[i]->mWidthExpression = i < entries.size() ? entries[i] : QString();
    columnsChanged();
}

ListColumn* lbBody::ColumnAt(qint64 column) const
{
    if (column < 0 || column >= ColumnCount())
        return nullptr;
    return mColumns[size_t(column)].get();
}

std::vector<int> lbBody::ColumnWidthsActual() const
{
    const int available = RowAreaWidth();
    // The cached widths hold for one available width. When the vertical bar comes or goes,
    // RowAreaWidth changes and the comparison fails, so they are computed again without anyone
    // having to reset them. Changes to the columns themselves clear mWidthsValid in
    // columnsChanged.
    if (mWidthsValid && mWidthsFor == available)
        return mWidths;
    std::vector<QString> expressions;
    std::vector<double> minimum, maximum;
    expressions.reserve(mColumns.size());
    for (const auto& c : mColumns) {
        expressions.push_back(c->mWidthExpression);
        minimum.push_back(c->mMinimumWidth);
        maximum.push_back(c->mMaximumWidth);
    }
    mWidths = ColumnWidths::compute(expressions, available, minimum, maximum);
    mWidthsFor = available;
    mWidthsValid = true;
    return mWidths;
}

double lbBody::ColumnWidthActual(qint64 column) const
{
    if (column < 0 || column >= ColumnCount())
        return 0;
    return ColumnWidthsActual()[size_t(column)];
}

void lbBody::columnsChanged()
{
    mWidthsValid = false;
    requestLayout();
    viewport()->update();
}

void lbBody::setColumnAlignmentAt(qint64 column, int alignment)
{
    columnRef(column).Alignment = alignment;
    viewport()->update();
}

void lbBody::setColumnAlignmentOffsetAt(qint64 column, int offset)
{
    columnRef(column).AlignmentOffset = offset;
    viewport()->update();
}

void lbBody::setColumnTypeAt(qint64 column, int type)
{
    columnRef(column).Type = type;
    viewport()->update();
}

// ---- sorting ----------------------------------------------------------------------------

void lbBody::Sort()
{
    const qint64 column = mSortColumn;
    // mSortColumn is not adjusted when columns are removed, so it is checked against the present
    // count.
    if (column < 0 || column >= ColumnCount())
        return;
    const int direction = mColumns[size_t(column)]->SortDirection;
    if (direction == 0)
        return;
    // The edited text is stored before sorting, both so that it counts in the order and because
    // the editor's row index would not follow its row.
    if (mEditor)
        commitEditor(true);
    const SelectionMark before = selectionMark();
    auto compare = [&](qint64 a, qint64 b) -> qint64 {
        qint64 result = 0;
        // A RowComparison that returns true has put its answer in result: negative, zero or
        // positive. Otherwise the cell texts are compared without regard to case.
        if (notify.RowComparison && notify.RowComparison(a, b, column, result))
            return result;
        return mRows.text(a, column).compare(mRows.text(b, column), Qt::CaseInsensitive);
    };
    // Descending order swaps the arguments rather than negating the test. A negated "less than"
    // would be true for two equal rows both ways round, which is not a valid ordering for a sort.
    if (direction > 0)
        mRows.sort([&](qint64 a, qint64 b) { return compare(a, b) < 0; });
    else
        mRows.sort([&](qint64 a, qint64 b) { return compare(b, a) < 0; });
    viewport()->update();
    reportSelectionSince(before);
}

void lbBody::PressHeader(qint64 column)
{
    // A true result from HeaderPressed ends the matter before the sort column changes. A true
    // result from ColumnSorted comes after it is recorded, and leaves the rows in the order the
    // handler gave them.
    if (notify.HeaderPressed && notify.HeaderPressed(column))
        return;
    mSortColumn = column;
    if (notify.ColumnSorted && notify.ColumnSorted(column))
        return;
    Sort();
}

// ---- looks ------------------------------------------------------------------------------

QFont lbBody::ListFont() const
{
    return KitFont::make(mFontName, mFontSize, mFontUnit, mBold, mItalic, mUnderline);
}

// All these settings can affect the row height, the room for columns or the scroll bars, so each
// setter drops both cached measures and asks for a new layout. A row height of -1 makes RowHeight
// measure the font again.
#define LBBODY_FONT_SETTER(Setter, Type, member) \
    void lbBody::Setter(Type value)              \
    {                                            \
        member = value;                          \
        mRowHeight = -1;                         \
        mWidthsValid = false;                    \
        requestLayout();                         \
        viewport()->update();                    \
    }
LBBODY_FONT_SETTER(setFontName, const QString&, mFontName)
LBBODY_FONT_SETTER(setFontSize, double, mFontSize)
LBBODY_FONT_SETTER(setFontUnit, int, mFontUnit)
LBBODY_FONT_SETTER(setBold, bool, mBold)
LBBODY_FONT_SETTER(setItalic, bool, mItalic)
LBBODY_FONT_SETTER(setUnderline, bool, mUnderline)
LBBODY_FONT_SETTER(setDefaultRowHeight, int, mDefaultRowHeight)
LBBODY_FONT_SETTER(setGridLineStyle, int, mGridLines)
LBBODY_FONT_SETTER(setHasVerticalScrollbar, bool, mVScroll)
LBBODY_FONT_SETTER(setHasHorizontalScrollbar, bool, mHScroll)
LBBODY_FONT_SETTER(setScrollbarsAutoHide, bool, mAutoHide)
#undef LBBODY_FONT_SETTER

int lbBody::RowHeight() const
{
    // A positive default height wins over the font. Otherwise a font 15.2 high is rounded up to 16
    // and gets 6 more, giving 22. The lower limit is kWidgetSize + 2, or 18, so the disclosure
    // widget fits; the result is therefore positive and can be divided by.
    if (mDefaultRowHeight > 0)
        return mDefaultRowHeight;
    if (mRowHeight < 0) {
        const QFontMetricsF metrics(ListFont());
        mRowHeight = std::max(kWidgetSize + 2, int(std::ceil(metrics.height())) + 6);
    }
    return mRowHeight;
}

// ---- scrolling --------------------------------------------------------------------------

int lbBody::scrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

bool lbBody::VerticalScrollbarShown() const
{
    if (!mVScroll)
        return false;
    if (!mAutoHide)
        return true;
    // Compares with the full height and does not ask whether the horizontal bar is shown. That
    // question needs the column widths, which need RowAreaWidth, which calls this method, so
    // asking it would recurse without end.
    return qint64(RowCount()) * RowHeight() > height();
}

bool lbBody::HorizontalScrollbarShown() const
{
    if (!mHScroll)
        return false;
    if (!mAutoHide)
        return true;
    int total = 0;
    for (int w : ColumnWidthsActual())
        total += w;
    return total > RowAreaWidth();
}

int lbBody::RowAreaWidth() const
{
    return std::max(0, width() - (VerticalScrollbarShown() ? scrollBarExtent() : 0));
}

int lbBody::visibleRowCount() const
{
    const int h = height() - (HorizontalScrollbarShown() ? scrollBarExtent() : 0);
    // Counts whole rows and gives at least 1, so that paging moves even in a very low list.
    return std::max(1, h / RowHeight());
}

void lbBody::setScrollPosition(qint64 row)
{
    // The last position puts the final row at the bottom: 100 rows with 20 visible scroll no
    // further than row 80. When everything fits, the result is 0.
    const qint64 top = std::max<qint64>(0, RowCount() - visibleRowCount());
    mScrollRow = std::clamp<qint64>(row, 0, top);
    updateScrollBars();
    viewport()->update();
}

void lbBody::setScrollPositionX(int x)
{
    mScrollX = std::max(0, x);
    updateScrollBars();
    viewport()->update();
}

void lbBody::requestLayout()
{
    // One event at a time is enough, since updateScrollBars reads the state as it is when the
    // event arrives.
    if (mLayoutPending)
        return;
    mLayoutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool lbBody::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // Cleared before the work, so that a change made meanwhile can post a new event.
        mLayoutPending = false;
        updateScrollBars();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void lbBody::updateScrollBars()
{
    // Changing policies, ranges and values below can call back into resizeEvent and
    // scrollContentsBy. The flag stops the first from starting this over and the second from
    // taking half-set bar values as the scroll position or ending an edit.
    if (mSyncingScrollBars)
        return;
    mSyncingScrollBars = true;
    const bool v = VerticalScrollbarShown();
    const bool h = HorizontalScrollbarShown();
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const qint64 top = std::max<qint64>(0, RowCount() - visibleRowCount());
    // Rows may have been removed since the last layout, so the stored position is pulled back into
    // range before it goes to the bar.
    mScrollRow = std::clamp<qint64>(mScrollRow, 0, top);
    verticalScrollBar()->setRange(0, int(std::min<qint64>(top, INT_MAX)));
    verticalScrollBar()->setPageStep(visibleRowCount());
    verticalScrollBar()->setValue(int(mScrollRow));
    int total = 0;
    for (int w : ColumnWidthsActual())
        total += w;
    const int right = std::max(0, total - RowAreaWidth());
    mScrollX = std::clamp(mScrollX, 0, right);
    horizontalScrollBar()->setRange(0, right);
    horizontalScrollBar()->setPageStep(std::max(1, RowAreaWidth()));
    horizontalScrollBar()->setValue(mScrollX);
    mSyncingScrollBars = false;
}

void lbBody::scrollContentsBy(int, int)
{
    // Past this check the bar was moved from outside updateScrollBars, so its values are the new
    // position. An open edit is stored first, because the editor sits at fixed viewport
    // coordinates and would not move with its cell.
    if (mSyncingScrollBars)
        return;
    mScrollRow = verticalScrollBar()->value();
    mScrollX = horizontalScrollBar()->value();
    if (mEditor)
        commitEditor(true);
    viewport()->update();
}

void lbBody::ensureRowVisible(qint64 row)
{
    // Scrolls as little as possible: a row above the view becomes the top one, a row below it the
    // last whole one. With 20 visible rows, row 30 gives a top row of 11.
    if (row < mScrollRow)
        setScrollPosition(row);
    else if (row >= mScrollRow + visibleRowCount())
        setScrollPosition(row - visibleRowCount() + 1);
}

void lbBody::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// ---- hit tests --------------------------------------------------------------------------

qint64 lbBody::RowFromXY(int x, int y) const
{
    if (x < 0 || y < 0 || x >= RowAreaWidth())
        return -1;
    // With the top row 10 and rows 22 high, y = 50 gives 10 + 2 = 12. Points past the last row or
    // over the vertical bar give -1.
    const qint64 row = mScrollRow + y / RowHeight();
    return row <= LastRowIndex() ? row : -1;
}

qint64 lbBody::ColumnFromXY(int x, int y) const
{
    if (x < 0 || y < 0 || x >= RowAreaWidth() || y >= height())
        return -1;
    int left = -mScrollX;
    const std::vector<int> widths = ColumnWidthsActual();
    for (size_t c = 0; c < widths.size(); ++c) {
        // The right edge belongs to the next column, so a point matches one column at most, and a
        // column of width 0 is not hit at all.
        if (x >= left && x < left + widths[c])
            return qint64(c);
        left += widths[c];
    }
    return -1;
}

QRect lbBody::cellRect(qint64 row, qint64 column) const
{
    const std::vector<int> widths = ColumnWidthsActual();
    int left = -mScrollX;
    for (qint64 c = 0; c < column && c < qint64(widths.size()); ++c)
        left += widths[size_t(c)];
    const int width = column < qint64(widths.size()) ? widths[size_t(column)] : 0;
    const int h = RowHeight();
    // In viewport coordinates, so the top is negative for rows scrolled off above. A column past
    // the last gets width 0.
    return QRect(left, int((row - mScrollRow) * h), width, h);
}

QRect lbBody::DisclosureRect(qint64 row) const
{
    const int h = RowHeight();
    const int depth = row <= LastRowIndex() ? mRows.row(row).depth : 0;
    const int size = std::min(kWidgetSize, h);
    // Relative to the cell's top left corner, not to the viewport. At depth 2 the widget starts at
    // 2 * 16 + 2 = 34, and it shrinks when the row is lower than 16.
    return QRect(depth * kIndent + 2, (h - size) / 2, size, size);
}

int lbBody::contentLeft(qint64 row, qint64 column) const
{
    if (column != 0 || !mHierarchical)
        return 0;
    // The content starts after the widget: at depth 2 it begins at 32 + 16 + 4 = 52, two pixels
    // past the widget's right edge at 50. Plain rows get the same inset, so their text lines up
    // with that of folders.
    return mRows.row(row).depth * kIndent + kWidgetSize + 4;
}

// ---- painting ---------------------------------------------------------------------------

void lbBody::RefreshCell(qint64 row, qint64 column)
{
    // Uses > and not >= for the lower limit, because one more row may be partly visible below the
    // whole ones.
    if (row < mScrollRow || row > mScrollRow + visibleRowCount() || !updatesEnabled())
        return;
    viewport()->update(cellRect(row, column));
}

void lbBody::paintEvent(QPaintEvent*)
{
    ++mPaintSerial;
    QPainter p(viewport());
    const int h = RowHeight();
    const std::vector<int> widths = ColumnWidthsActual();
    const int areaWidth = RowAreaWidth();
    const int areaHeight = viewport()->height();
    // The extra row covers a partly visible one: 100 pixels with rows 22 high give 4 + 1 = 5.
    // Indexes past the last row are painted too, so that the background goes on below the data.
    const qint64 rowsShown = areaHeight / h + 1;
    for (qint64 i = 0; i < rowsShown; ++i) {
        const qint64 row = mScrollRow + i;
        const int y = int(i * h);
        int x = -mScrollX;
        for (size_t c = 0; c < widths.size(); ++c) {
            const int w = widths[c];
            if (x >= areaWidth)
                break;
            if (x + w > 0 && w > 0)
                paintCell(p, row, qint64(c), QRect(x, y, w, h));
            x += w;
        }
    }
    if (mDropLine >= 0) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawLine(0, mDropLine, areaWidth, mDropLine);
    }
    if (mFocusRing && hasFocus())
        KitPixels::Frame(p, QRect(0, 0, areaWidth, areaHeight), palette().color(QPalette::Highlight));
}

void lbBody::paintCell(QPainter& p, qint64 row, qint64 column, const QRect& rect)
{
    p.save();
    // From here on the cell's corner is the origin and drawing is clipped to the cell. The
    // matching restore keeps pen, font or clip changes made by a hook out of the next cell.
    p.translate(rect.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), rect.size()));
    KitGraphics g(p, rect.width(), rect.height());
    const bool isRow = row <= LastRowIndex();
    // The background hook is also called for the empty rows below the data, so a handler must be
    // ready for a row index past the last.
    const bool painted = notify.PaintCellBackground && notify.PaintCellBackground(g, row, column);
    if (!painted) {
        const bool selected = isRow && mRows.row(row).selected;
        p.fillRect(QRect(QPoint(0, 0), rect.size()),
                   palette().color(selected ? QPalette::Highlight : QPalette::Base));
    }
    if (isRow)
        paintCellContent(g, row, column, rect);
    // Grid lines come after the content, so that neither the background nor long text covers them.
    if (mGridLines == GridHorizontal || mGridLines == GridBoth)
        KitPixels::HorizontalLine(p, rect.height() - 1, 0, rect.width(), palette().color(QPalette::Midlight));
    if (mGridLines == GridVertical || mGridLines == GridBoth)
        KitPixels::VerticalLine(p, rect.width() - 1, 0, rect.height(), palette().color(QPalette::Midlight));
    p.restore();
}

void lbBody::paintCellContent(KitGraphics& g, qint64 row, qint64 column, const QRect& rect)
{
    const ListRow& r = mRows.row(row);
    int left = contentLeft(row, column);
    if (column == 0 && mHierarchical && r.folder) {
        QRect widget = DisclosureRect(row);
        int x = widget.x(), y = widget.y(), w = widget.width(), h = widget.height();
        const bool drawn = notify.PaintDisclosureWidget && notify.PaintDisclosureWidget(g, row, x, y, w, h);
        if (!drawn) {
            QStyleOption option;
            option.rect = QRect(x, y, w, h);
            option.palette = palette();
            option.state = QStyle::State_Children | (r.expanded ? QStyle::State_Open : QStyle::State_None);
            style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &g.painter(), this);
        }
    }
    if (column == 0 && !r.picture.isNull()) {
        // The picture's size is taken in device independent units, so a high resolution image does
        // not push the text too far right.
        const QSize size = r.picture.deviceIndependentSize().toSize();
        g.painter().drawImage(QPoint(left + 2, (rect.height() - size.height()) / 2), r.picture);
        left += size.width() + 4;
    }
    const CellExtras* e = findExtras(row, column);
    // A type set on the cell outranks the column's, and CellDefault means that the column decides.
    // mousePressEvent picks the type in the same way, so what is drawn matches what a click does.
    const int type = e && e->type != CellDefault ? e->type : mColumns[size_t(column)]->Type;
    if (type == CellCheckBox) {
        QStyleOptionButton option;
        option.rect = QRect(left + 2, (rect.height() - kCheckSize) / 2, kCheckSize, kCheckSize);
        option.palette = palette();
        const int state = e ? e->state : Unchecked;
        option.state = QStyle::State_Enabled
                       | (state == Checked ? QStyle::State_On
                          : state == Indeterminate ? QStyle::State_NoChange
                                                   : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &g.painter(), this);
        left += kCheckSize + 4;
    }
    // The open editor shows the text itself; painting it here as well would show the old text
    // around it.
    if (mEditor && mEditRow == row && mEditColumn == column)
        return;
    const ListCell* cell = mRows.findCell(row, column);
    const QString text = cell ? cell->text : QString();
    QFont font = ListFont();
    if (e) {
        // Cell flags can add bold, italic or underline to the list's font but cannot take them
        // away.
        font.setBold(font.bold() || e->bold);
        font.setItalic(font.italic() || e->italic);
        font.setUnderline(font.underline() || e->underline);
    }
    g.setFont(font);
    g.setDrawingColor(Colour::fromQColor(palette().color(r.selected ? QPalette::HighlightedText : QPalette::Text)));
    const int alignment = e && e->alignment != AlignDefault ? e->alignment : mColumns[size_t(column)]->Alignment;
    const int offset = (e ? e->alignmentOffset : 0) + mColumns[size_t(column)]->AlignmentOffset;
    // The text gets what is left after the content offset and an inset on both sides. In a cell
    // 100 wide with left 0 that is 92, so text 30 wide starts at 4 by default, at 35 centred and
    // at 66 right aligned. Text wider than 92 is measured as 92, so right alignment starts it at 4
    // and not outside the cell.
    const double available = rect.width() - left - 2 * kTextInset;
    const double tw = text.isEmpty() ? 0 : g.TextWidth(text);
    double x = left + kTextInset + offset;
    if (alignment == AlignCenter)
        x = left + (rect.width() - left) / 2.0 - std::min(tw, available) / 2 + offset;
    else if (alignment == AlignRight || alignment == AlignDecimal)
        x = rect.width() - kTextInset - std::min(tw, available) - offset;
    const QFontMetricsF metrics(font);
    // DrawText is given a baseline, so the ascent is added to the top of the centred line.
    const double y = (rect.height() - metrics.height()) / 2 + metrics.ascent();
    const bool drawn = notify.PaintCellText && notify.PaintCellText(g, row, column, int(x), int(y));
    if (!drawn && !text.isEmpty())
        g.DrawText(text, int(x), int(y), available, true);
}

// ---- opening, focus and keys ------------------------------------------------------------

void lbBody::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Opening runs on the first show alone; hiding and showing the list again does not repeat it.
    // The bars are set right afterwards, so rows added by the handler count at once.
    if (mOpened)
        return;
    mOpened = true;
    if (notify.Opening)
        notify.Opening();
    updateScrollBars();
}

void lbBody::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    if (notify.FocusReceived)
        notify.FocusReceived();
}

void lbBody::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    if (notify.FocusLost)
        notify.FocusLost();
}

void lbBody::moveSelection(int step)
{
    if (RowCount() == 0)
        return;
    const qint64 current = SelectedRowIndex();
    // Without a selection, any step goes to row 0. Otherwise the target is held within the list,
    // which is why Home and End can simply step by the whole row count.
    const qint64 next = std::clamp<qint64>(current < 0 ? 0 : current + step, 0, LastRowIndex());
    setSelectedRowIndex(next);
    // Needed as well as the call in setSelectedRowIndex, which returns early if the row is already
    // selected and may be scrolled out of view.
    ensureRowVisible(next);
}

void lbBody::keyPressEvent(QKeyEvent* event)
{
    const QString key = KitKeys::KeyText(event);
    // A handler that returns true consumes the key, and the list's own navigation is skipped.
    if (!key.isEmpty() && notify.KeyDown && notify.KeyDown(key)) {
        event->accept();
        return;
    }
    const qint64 current = SelectedRowIndex();
    switch (event->key()) {
    case Qt::Key_Up: moveSelection(-1); break;
    case Qt::Key_Down: moveSelection(1); break;
    case Qt::Key_PageUp: moveSelection(-visibleRowCount()); break;
    case Qt::Key_PageDown: moveSelection(visibleRowCount()); break;
    case Qt::Key_Home: moveSelection(-int(RowCount())); break;
    case Qt::Key_End: moveSelection(int(RowCount())); break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (current >= 0 && mHierarchical && mRows.row(current).folder)
            setRowExpandedAt(current, event->key() == Qt::Key_Right);
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void lbBody::keyReleaseEvent(QKeyEvent* event)
{
    const QString key = KitKeys::KeyText(event);
    if (!key.isEmpty() && notify.KeyUp)
        notify.KeyUp(key);
    QAbstractScrollArea::keyReleaseEvent(event);
}

void lbBody::MenuBarSelected()
{
    if (notify.MenuBarSelected)
        notify.MenuBarSelected();
}

// ---- mouse ------------------------------------------------------------------------------

bool lbBody::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (notify.MouseEnter)
            notify.MouseEnter();
        break;
    case QEvent::Leave:
        if (notify.MouseExit)
            notify.MouseExit();
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const qint64 row = RowFromXY(help->pos().x(), help->pos().y());
        const qint64 column = ColumnFromXY(help->pos().x(), help->pos().y());
        if (row >= 0 && column >= 0) {
            const QString tip = CellTooltipAt(row, column);
            if (!tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, viewport());
                return true;
            }
        }
        break;
    }
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void lbBody::selectByClick(qint64 row, Qt::KeyboardModifiers modifiers)
{
    if (row < 0) {
        // A click below the rows clears the selection unless the list must keep one.
        if (!mRequiresSelection)
            setSelectedRowIndex(-1);
        return;
    }
    if (mSelectionType != SelectMultiple) {
        setSelectedRowIndex(row);
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        // Ctrl toggles a row, except when that would take away the last selected row of a list
        // that requires one.
        if (mRows.row(row).selected && mRequiresSelection && mRows.selectedCount() == 1)
            return;
        mRows.setSelected(row, !mRows.row(row).selected);
        mAnchorRow = row;
    } else if ((modifiers & Qt::ShiftModifier) && mAnchorRow >= 0 && mAnchorRow <= LastRowIndex()) {
        // Shift selects from the anchor to the clicked row and leaves the anchor where it is: with
        // the anchor at 3, a click on 7 selects 3 to 7, and a further one on 1 selects 1 to 3. The
        // anchor is checked against the row count because rows may have gone since.
        mRows.clearSelection();
        for (qint64 i = std::min(row, mAnchorRow); i <= std::max(row, mAnchorRow); ++i)
            mRows.setSelected(i, true);
    } else {
        if (mRows.selectedCount() == 1 && mRows.row(row).selected)
            return;
        mRows.clearSelection();
        mRows.setSelected(row, true);
        mAnchorRow = row;
    }
    viewport()->update();
    selectionChanged();
}

void lbBody::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Stored before anything else, so that handlers called for this click see the finished text.
    if (mEditor)
        commitEditor(true);
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    mPressed = true;
    mPressPoint = at;
    mPressRow = -1;
    // When MouseDown takes the press, the list does nothing more with it and the drags and the
    // release go to the host. An untaken press stays with the list and is not followed by
    // MouseDrag or MouseUp.
    mPressTaken = notify.MouseDown && notify.MouseDown(at.x(), at.y());
    if (mPressTaken || event->button() != Qt::LeftButton)
        return;
    const qint64 row = RowFromXY(at.x(), at.y());
    const qint64 column = ColumnFromXY(at.x(), at.y());
    if (row >= 0 && column >= 0) {
        const QRect cell = cellRect(row, column);
        // The hook gets the point relative to the cell, and can stop the click before it toggles a
        // folder or changes the selection.
        if (notify.CellPressed && notify.CellPressed(row, column, at.x() - cell.x(), at.y() - cell.y()))
            return;
        if (column == 0 && mHierarchical && mRows.row(row).folder
            && DisclosureRect(row).contains(at - cell.topLeft())) {
            setRowExpandedAt(row, !mRows.row(row).expanded);
            return;
        }
    }
    selectByClick(row, event->modifiers());
    // Arms a row drag for mouseMoveEvent. A click that toggled a folder or was taken by a hook
    // returned earlier, so it cannot start one.
    mPressRow = row;
    if (row >= 0 && column >= 0) {
        const CellExtras* e = findExtras(row, column);
        const int type = e && e->type != CellDefault ? e->type : mColumns[size_t(column)]->Type;
        if (type == CellCheckBox) {
            setCellCheckAt(row, column, !CellCheckAt(row, column));
            if (notify.CellAction)
                notify.CellAction(row, column);
        } else if (type == CellTextField || type == CellTextArea) {
            EditCellAt(row, column);
        }
    }
}

void lbBody::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (mPressed && (event->buttons() & Qt::LeftButton)) {
        if (mPressTaken) {
            if (notify.MouseDrag)
                notify.MouseDrag(at.x(), at.y());
        } else if (mPressRow >= 0 && (mAllowDrag || mAllowReorder)
                   && (at - mPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            const qint64 row = mPressRow;
            // Disarmed before the drag starts, as its exec runs an event loop of its own and a
            // later move must not start a second drag.
            mPressRow = -1;
            startRowDrag(row);
        }
        return;
    }
    if (notify.MouseMove)
        notify.MouseMove(at.x(), at.y());
}

void lbBody::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const bool report = mPressed && mPressTaken;
    mPressed = false;
    mPressTaken = false;
    mPressRow = -1;
    if (report && notify.MouseUp)
        notify.MouseUp(at.x(), at.y());
}

void lbBody::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press, so it is handled as a press first.
    // Otherwise a fast second click on a check box or a folder would be lost.
    mousePressEvent(event);
    if (notify.DoublePressed)
        notify.DoublePressed();
}

void lbBody::wheelEvent(QWheelEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Qt reports 120 units for a usual wheel notch, positive when turned away from the user. The
    // sign is flipped so that positive means down: one notch towards the user gives dy = 1 and
    // moves three rows on.
    const int dx = -event->angleDelta().x() / 120;
    const int dy = -event->angleDelta().y() / 120;
    if (notify.MouseWheel && notify.MouseWheel(at.x(), at.y(), dx, dy)) {
        event->accept();
        return;
    }
    if (dy != 0)
        setScrollPosition(mScrollRow + qint64(dy) * 3);
    else if (dx != 0)
        setScrollPositionX(mScrollX + dx * 30);
    event->accept();
}

void lbBody::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const QPoint at = viewport()->mapFrom(this, event->pos());
    // The menu appears if the hook returns true and has added something to it.
    if (!notify.ConstructContextualMenu || !notify.ConstructContextualMenu(menu, at.x(), at.y())
        || menu.isEmpty())
        return;
    // The menu lives on the stack, so actions it owns are gone after this method; a handler must
    // not keep the pointer.
    QAction* picked = menu.exec(event->globalPos());
    if (picked && notify.ContextualMenuItemSelected)
        notify.ContextualMenuItemSelected(picked);
}

// ---- editing ----------------------------------------------------------------------------

void lbBody::EditCellAt(qint64 row, qint64 column)
{
    // These two lookups reject a bad row or column before an edit in progress is ended.
    mRows.row(row);
    columnRef(column);
    // The cell already being edited keeps its editor: a click that a handler answered by
    // opening it must not end that edit and start another.
    if (mEditor && mEditRow == row && mEditColumn == column) {
        mEditor->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (mEditor)
        commitEditor(true);
    // Scrolling must come before cellRect is read, since the editor's place depends on the scroll
    // position.
    ensureRowVisible(row);
    mEditRow = row;
    mEditColumn = column;
    mEditor = new QLineEdit(viewport());
    mEditor->setFrame(false);
    mEditor->setFont(ListFont());
    mEditor->setText(mRows.text(row, column));
    mEditor->selectAll();
    QRect rect = cellRect(row, column);
    // Leaves the indent and the disclosure widget uncovered in the first column of a hierarchical
    // list.
    rect.setLeft(rect.left() + contentLeft(row, column));
    mEditor->setGeometry(rect.adjusted(1, 1, -1, -1));
    mEditor->installEventFilter(this);
    connect(mEditor, &QLineEdit::textEdited, this, [this] {
        if (notify.CellTextChanged)
            notify.CellTextChanged(mEditRow, mEditColumn);
    });
    mEditor->show();
    mEditor->setFocus(Qt::OtherFocusReason);
    if (notify.CellFocusReceived)
        notify.CellFocusReceived(row, column);
    viewport()->update();
}

void lbBody::commitEditor(bool keep)
{
    if (!mEditor)
        return;
    // The edit's state moves into locals and the members are cleared before any handler runs. A
    // handler that ends in commitEditor again then returns at once, and one that opens a new
    // editor is not undone by the lines below.
    QLineEdit* editor = mEditor;
    const qint64 row = mEditRow, column = mEditColumn;
    mEditor = nullptr;
    mEditRow = mEditColumn = -1;
    // The filter goes before hide, because hiding a focused editor makes it lose focus and would
    // bring a FocusOut back here.
    editor->removeEventFilter(this);
    const QString text = editor->text();
    editor->hide();
    // Deleted later and not now, since this can be called from the editor's own key event, which
    // is still running.
    editor->deleteLater();
    // With keep false the text is dropped and CellAction is not called, but CellFocusLost still
    // is. The row is checked because it may no longer exist.
    const bool cellStillThere = row <= LastRowIndex();
    if (keep && cellStillThere)
        mRows.cell(row, column).text = text;
    if (notify.CellFocusLost)
        notify.CellFocusLost(row, column);
    if (keep && cellStillThere && notify.CellAction)
        notify.CellAction(row, column);
    viewport()->update();
}

bool lbBody::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mEditor)
        return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QString key = KitKeys::KeyText(keyEvent);
        // The host sees the key first; a true result keeps it from both the editor and the
        // handling below.
        if (!key.isEmpty() && notify.CellKeyDown && notify.CellKeyDown(mEditRow, mEditColumn, key))
            return true;
        switch (keyEvent->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: commitEditor(true); setFocus(); return true;
        case Qt::Key_Escape: commitEditor(false); setFocus(); return true;
        default: break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Deferred: the editor may be half-way through its own focus change.
        QTimer::singleShot(0, this, [this, editor = QPointer<QLineEdit>(mEditor)] {
            // By now the edit may have ended, another editor may have taken its place or the focus
            // may have come back, and in those cases nothing is stored.
            if (editor && editor == mEditor && !editor->hasFocus())
                commitEditor(true);
        });
    }
    return false;
}

// ---- drag and drop ----------------------------------------------------------------------

void lbBody::AcceptFileDrop(const QString&)
{
    mAcceptedTypes.insert(QStringLiteral("text/uri-list"));
}

void lbBody::AcceptPictureDrop()
{
    mAcceptedTypes.insert(QStringLiteral("application/x-qt-image"));
}

void lbBody::AcceptRawDataDrop(const QString& type)
{
    mAcceptedTypes.insert(type);
}

void lbBody::AcceptTextDrop()
{
    mAcceptedTypes.insert(QStringLiteral("text/plain"));
}

bool lbBody::Accepts(const QMimeData& data) const
{
    // Rows dragged from a list are accepted while reordering is allowed, whatever types the host
    // has registered.
    if (data.hasFormat(QStringLiteral("application/x-corvandel-listrow")) && mAllowReorder)
        return true;
    for (const QString& type : mAcceptedTypes)
        if (data.hasFormat(type) || (type.startsWith(QLatin1String("application/x-qt-image")) && data.hasImage()))
            return true;
    return false;
}

void lbBody::startRowDrag(qint64 row)
{
    auto* data = new QMimeData;
    // The row travels as a decimal number, which dropEvent reads back to find what to move.
    data->setData(QStringLiteral("application/x-corvandel-listrow"), QByteArray::number(row));
    data->setText(mRows.text(row, 0));
    // A false result from DragRow cancels the drag, unless reordering is allowed: the row can then
    // still be moved within the list. The data is deleted by hand here because no QDrag owns it
    // yet.
    if (mAllowDrag && notify.DragRow && !notify.DragRow(*data, row) && !mAllowReorder) {
        delete data;
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void lbBody::dropPlace(int y, qint64& row, qint64& parentRow, int& location) const
{
    const int h = RowHeight();
    row = RowFromXY(0, y);
    // Below the last row the place is "after all rows" with no parent, and row is the last index,
    // which is -1 for an empty list.
    if (row < 0) {
        row = LastRowIndex();
        parentRow = -1;
        location = DropAfterAllRows;
        return;
    }
    parentRow = mRows.parentOf(row);
    const int within = y % h;
    // The top and bottom quarters of a row mean before and after, the middle means on it. For a
    // height of 22 a quarter is 5, so offsets 0 to 4 are before, 5 to 16 on and 17 to 21 after.
    location = within < h / 4 ? DropBeforeRow : within >= h - h / 4 ? DropAfterRow : DropOnRow;
}

void lbBody::dragEnterEvent(QDragEnterEvent* event)
{
    if (!Accepts(*event->mimeData())) {
        event->ignore();
        return;
    }
    // Remembered for dragLeaveEvent, whose event has no data. As in the other drag hooks, a true
    // result refuses the drag.
    mDragData = event->mimeData();
    if (notify.DragEnter && notify.DragEnter(*event->mimeData(), event->proposedAction())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void lbBody::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QMimeData& data = *event->mimeData();
    mDragData = &data;
    if (notify.DragOver && notify.DragOver(at.x(), at.y(), data, event->proposedAction())) {
        event->ignore();
        return;
    }
    qint64 row, parent;
    int location;
    dropPlace(at.y(), row, parent, location);
    if (row >= 0 && notify.DragOverRow
        && notify.DragOverRow(at.x(), at.y(), data, event->proposedAction(), row, parent, location)) {
        event->ignore();
        return;
    }
    // The line runs along the row's top for a drop before it and along its bottom otherwise. With
    // the top row 10 and a height of 22, row 12 gives 44 or 66. -1 means no line, and a repaint is
    // asked for just when the value changes.
    const int newLine = mDropIndicator && row >= 0
                            ? int((row - mScrollRow + (location == DropBeforeRow ? 0 : 1)) * RowHeight())
                            : -1;
    if (newLine != mDropLine) {
        mDropLine = newLine;
        viewport()->update();
    }
    event->acceptProposedAction();
}

void lbBody::dragLeaveEvent(QDragLeaveEvent*)
{
    mDropLine = -1;
    viewport()->update();
    const QMimeData* data = mDragData;
    mDragData = nullptr;
    if (notify.DragExit)
        notify.DragExit(data, Qt::IgnoreAction);
}

void lbBody::dropEvent(QDropEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QMimeData& data = *event->mimeData();
    mDropLine = -1;
    mDragData = nullptr;
    viewport()->update();
    event->acceptProposedAction();
    qint64 row, parent;
    int location;
    dropPlace(at.y(), row, parent, location);
    const QString rowType = QStringLiteral("application/x-corvandel-listrow");
    // The row number in the data has meaning in the list that wrote it, so the source must be this
    // one.
    if (mAllowReorder && event->source() == this && data.hasFormat(rowType)) {
        const qint64 from = data.data(rowType).toLongLong();
        // The target is the index to insert before, counted while the dragged rows are still in
        // place. A drop on a row goes right after it, like a drop below it.
        qint64 to = location == DropAfterAllRows ? RowCount()
                    : location == DropBeforeRow  ? row
                                                 : row + 1;
        if (notify.DragReorderRows && notify.DragReorderRows(to, parent))
            return;
        // Refuses a row number outside the list and a target within the moved block or right at
        // its end. If the block is rows 2 to 4, the targets 3, 4 and 5 would put it inside itself
        // or leave it where it is.
        if (from < 0 || from > LastRowIndex() || (to > from && to <= mRows.subtreeEnd(from)))
            return;
        // Move the row with its rows, as one block.
        const qint64 end = mRows.subtreeEnd(from);
        std::vector<ListRow> block;
        for (qint64 i = from; i < end; ++i)
            block.push_back(std::move(mRows.row(i)));
        const SelectionMark before = selectionMark();
        mRows.remove(from);
        // The target was counted with the block still in the list. Moving rows 2 to 4 to target 8
        // takes out three rows before it, so insertion starts at 5.
        if (to > from)
            to -= end - from;
        for (auto& r : block) {
            const bool selected = r.selected;
            // The flag is cleared before insertion and set again through setSelected, so that
            // mRows itself does the marking. The mark taken earlier then shows an unchanged count,
            // and at most a move is reported.
            r.selected = false;
            const qint64 at = mRows.insert(to++, std::move(r));
            if (selected)
                mRows.setSelected(at, true);
        }
        reportSelectionSince(before);
        rowsChanged();
        return;
    }
    // DropObjectOnRow gets drops that hit a row. Those below the rows go to DropObject, as do all
    // others when that hook is not set.
    if (location != DropAfterAllRows && notify.DropObjectOnRow)
        notify.DropObjectOnRow(at.x(), at.y(), data, event->proposedAction(), row, parent, location);
    else if (notify.DropObject)
        notify.DropObject(data, event->proposedAction());
}
