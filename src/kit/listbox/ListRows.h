#pragma once

#include "kit/listbox/CellStyle.h"

#include <QImage>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <vector>

// The per-cell values that most cells never set, kept apart so that a plain cell stays small.
struct CellExtras {
    QString helpTag;
    int type = 0;
    bool check = false;
    int state = 0;
    int alignment = 0;
    int alignmentOffset = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct ListCell {
    QString text;
    std::unique_ptr<CellExtras> extras;
    std::unique_ptr<CellStyle> style;
};

struct ListRow {
    std::vector<ListCell> cells;
    QVariant tag;
    QImage picture;
    int depth = 0;
    bool folder = false;
    bool expanded = false;
    bool selected = false;
    /// Made from the list's initial text, and replaced when that text changes.
    bool fromInitialValue = false;
};

// The rows of the kit's inner list, flat, in the order shown: a folder's rows follow it with a
// greater depth. Keeps the selection count as rows change. Every index is checked: one outside
// the rows raises OutOfBoundsException.
class ListRows {
public:
    /// Largest number of columns a row keeps cells for.
    static constexpr int kMaxColumns = 256;

    ListRows() = default;
    ListRows(const ListRows&) = delete;
    ListRows& operator=(const ListRows&) = delete;
    ~ListRows() { clear(); }

    qint64 count() const { return qint64(mRows.size()); }
    qint64 lastIndex() const { return count() - 1; }

    ListRow& row(qint64 index);
    const ListRow& row(qint64 index) const;
    /// The cell, made (with the cells before it) when the row has none there yet.
    ListCell& cell(qint64 rowIndex, qint64 column);
    /// The cell, or null when the row keeps none there.
    const ListCell* findCell(qint64 rowIndex, qint64 column) const;
    QString text(qint64 rowIndex, qint64 column) const;

    /// Puts `row` at `index` (0 to count()) and returns its index.
    qint64 insert(qint64 index, ListRow row);
    /// Removes the row and, for a folder, the rows under it.
    void remove(qint64 index);
    void clear();
    /// Removes the rows under the folder at `index`; returns how many went.
    qint64 removeChildren(qint64 index);
    /// The index one past the last row under the row at `index`.
    qint64 subtreeEnd(qint64 index) const;
    /// The folder that holds the row at `index`, -1 for a top-level row.
    qint64 parentOf(qint64 index) const;

    qint64 selectedCount() const { return mSelected; }
    /// The first selected row, -1 for none.
    qint64 firstSelected() const;
    void setSelected(qint64 index, bool selected);
    void clearSelection();

    /// Sorts each folder's rows (and the top-level rows) among themselves, keeping the rows
    /// under a folder with it; `less` compares two rows by their indexes before the sort.
    /// Stable: rows that compare equal keep their order.
    template <class Less>
    void sort(const Less& less);

private:
    void check(qint64 index) const;
    /// Deletes the rows from `begin` up to (not including) `end` and takes them out.
    void erase(qint64 begin, qint64 end);
    template <class Less>
    void sortRange(qint64 begin, qint64 end, int depth, const Less& less, std::vector<qint64>& order) const;
    bool flat() const;
    /// Puts the rows in `order` (old indexes, each once).
    void reorder(const std::vector<qint64>& order);

    // Owned by plain pointer: a row put in the middle moves pointers, copied as bytes, not
    // rows, so a list that opens its folders from the bottom up (thousands of rows below each
    // folder) stays quick. Each row is deleted where it leaves (erase, and the destructor).
    std::vector<ListRow*> mRows;
    qint64 mSelected = 0;
};

template <class Less>
void ListRows::sortRange(qint64 begin, qint64 end, int depth, const Less& less, std::vector<qint64>& order) const
{
    // The rows of this level, each with where its own rows end.
    std::vector<std::pair<qint64, qint64>> blocks;
    for (qint64 i = begin; i < end;) {
        qint64 j = i + 1;
        while (j < end && mRows[size_t(j)]->depth > depth)
            ++j;
        blocks.emplace_back(i, j);
        i = j;
    }
    std::stable_sort(blocks.begin(), blocks.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    for (const auto& [first, last] : blocks) {
        order.push_back(first);
        if (last > first + 1)
            sortRange(first + 1, last, mRows[size_t(first)]->depth + 1, less, order);
    }
}

template <class Less>
void ListRows::sort(const Less& less)
{
    if (mRows.size() < 2)
        return;
    std::vector<qint64> order;
    order.reserve(mRows.size());
    if (flat()) {
        for (size_t i = 0; i < mRows.size(); ++i)
            order.push_back(qint64(i));
        std::stable_sort(order.begin(), order.end(), less);
    } else {
        sortRange(0, count(), mRows.front()->depth, less, order);
    }
    reorder(order);
}
