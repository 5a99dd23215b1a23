/*
 * Keeps a tree of rows as one flat vector in which depth alone tells what belongs to a folder.
 * Lookups go through check, and subtreeEnd finds the run of deeper rows that remove and
 * removeChildren take out with erase. The vector owns its rows by plain pointer, and mSelected
 * must match the rows' selected flags, so whoever removes rows adjusts the counter before erase
 * deletes them.
 */
#include "kit/listbox/ListRows.h"

#include "core/app/RuntimeException.h"

#include <algorithm>

using namespace core::app;

void ListRows::check(qint64 index) const
{
    if (index < 0 || index >= count())
        throw OutOfBoundsException(QStringLiteral("Row %1 is outside the list of %2 rows").arg(index).arg(count()));
}

ListRow& ListRows::row(qint64 index)
{
    check(index);
    return *mRows[size_t(index)];
}

const ListRow& ListRows::row(qint64 index) const
{
    check(index);
    return *mRows[size_t(index)];
}

static void checkColumn(qint64 column)
{
    if (column < 0 || column >= ListRows::kMaxColumns)
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list's columns").arg(column));
}

ListCell& ListRows::cell(qint64 rowIndex, qint64 column)
{
    ListRow& r = row(rowIndex);
    checkColumn(column);
    // Growing the vector can move its cells, so a reference to another cell of this row may dangle
    // after this call.
    if (qint64(r.cells.size()) <= column)
        r.cells.resize(size_t(column) + 1);
    return r.cells[size_t(column)];
}

// Unlike cell, this doesn't grow the row: reading a far column of a short row gives null and
// leaves the row small.
const ListCell* ListRows::findCell(qint64 rowIndex, qint64 column) const
{
    const ListRow& r = row(rowIndex);
    checkColumn(column);
    if (qint64(r.cells.size()) <= column)
        return nullptr;
    return &r.cells[size_t(column)];
}

QString ListRows::text(qint64 rowIndex, qint64 column) const
{
    const ListCell* c = findCell(rowIndex, column);
    return c ? c->text : QString();
}

qint64 ListRows::insert(qint64 index, ListRow newRow)
{
    if (index < 0 || index > count())
        throw OutOfBoundsException(QStringLiteral("Row %1 is outside the list of %2 rows").arg(index).arg(count()));
    if (newRow.selected)
        ++mSelected;
    // The unique_ptr holds the row until the vector has its pointer, so it is freed if the
    // insertion throws.
    auto owned = std::make_unique<ListRow>(std::move(newRow));
    mRows.insert(mRows.begin() + index, owned.get());
    owned.release();
    return index;
}

// With depths 0, 1, 2, 1, 0 the subtree of row 0 ends at 4 and that of row 1 at 3. A row without
// deeper rows after it gives index + 1.
qint64 ListRows::subtreeEnd(qint64 index) const
{
    const int depth = row(index).depth;
    qint64 end = index + 1;
    while (end < count() && mRows[size_t(end)]->depth > depth)
        ++end;
    return end;
}

qint64 ListRows::parentOf(qint64 index) const
{
    const int depth = row(index).depth;
    // The nearest row above with a smaller depth is the parent; siblings and their subtrees are
    // passed over because they are at least as deep.
    for (qint64 i = index - 1; i >= 0; --i)
        if (mRows[size_t(i)]->depth < depth)
            return i;
    return -1;
}

void ListRows::remove(qint64 index)
{
    const qint64 end = subtreeEnd(index);
    for (qint64 i = index; i < end; ++i)
        if (mRows[size_t(i)]->selected)
            --mSelected;
    erase(index, end);
}

qint64 ListRows::removeChildren(qint64 index)
{
    const qint64 end = subtreeEnd(index);
    for (qint64 i = index + 1; i < end; ++i)
        if (mRows[size_t(i)]->selected)
            --mSelected;
    erase(index + 1, end);
    // The folder itself stays: for a folder at 2 whose subtree ends at 6, three rows go.
    return end - index - 1;
}

void ListRows::erase(qint64 begin, qint64 end)
{
    for (qint64 i = begin; i < end; ++i)
        delete mRows[size_t(i)];
    mRows.erase(mRows.begin() + begin, mRows.begin() + end);
}

void ListRows::clear()
{
    erase(0, count());
    mSelected = 0;
}

qint64 ListRows::firstSelected() const
{
    if (mSelected == 0)
        return -1;
    for (size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i]->selected)
            return qint64(i);
    return -1;
}

void ListRows::setSelected(qint64 index, bool selected)
{
    ListRow& r = row(index);
    // Setting the state a row already has must not touch the counter, or it would drift from the
    // flags.
    if (r.selected == selected)
        return;
    r.selected = selected;
    mSelected += selected ? 1 : -1;
}

void ListRows::clearSelection()
{
    if (mSelected == 0)
        return;
    for (ListRow* r : mRows)
        r->selected = false;
    mSelected = 0;
}

bool ListRows::flat() const
{
    return std::all_of(mRows.begin(), mRows.end(), [](const ListRow* r) { return r->depth == 0; });
}

// `order` isn't checked here. An index left out would leak its row, and one given twice would be
// deleted twice later. Only pointers move, so references to rows stay valid.
void ListRows::reorder(const std::vector<qint64>& order)
{
    std::vector<ListRow*> sorted;
    sorted.reserve(mRows.size());
    for (qint64 i : order)
        sorted.push_back(mRows[size_t(i)]);
    mRows = std::move(sorted);
}
