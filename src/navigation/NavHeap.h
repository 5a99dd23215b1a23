#pragma once

#include <QtGlobal>

#include <vector>

// The open list of the path searches: a binary min-heap of (key, value) pairs. Entries 0 to
// Count() - 1 form the heap (the parent of entry i is (i - 1) / 2); room beyond them is kept
// for later pushes. Equal keys leave the heap in the order its sift rules give: a pushed key
// equal to its parent's stays below it, and a child replaces the moved entry only when its key
// is smaller.
//
// Keys and values are kept in 32 bits, which every search's costs and node numbers fit in (the
// boxes and the facets are bounded): half the memory to move as entries sift.
class NavHeap {
public:
    /// Adds a pair; the room doubles (at least 256 entries) when it is full.
    void Push(qint64 key, qint64 value);
    /// Removes a pair with the smallest key and returns its value. Never on an empty heap.
    qint64 Pop();
    qint64 Count() const { return mCount; }
    /// Empties the heap; its room stays.
    void Clear() { mCount = 0; }
    /// The number of entries there is room for.
    qint64 Capacity() const { return qint64(mEntries.size()); }

private:
    // Each key beside its value: one read brings both.
    struct Entry {
        qint32 key, value;
    };
    std::vector<Entry> mEntries;
    qint64 mCount = 0;
};
