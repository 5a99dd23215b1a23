/*
 * Both operations move a gap through the heap instead of swapping: entries on the path shift by
 * one place and the travelling entry is written once, where the gap ends. Push moves the gap up
 * from the first free slot, Pop down from the root.
 */
#include "navigation/NavHeap.h"

#include <algorithm>

void NavHeap::Push(qint64 key, qint64 value)
{
    if (mCount >= qint64(mEntries.size()))
        mEntries.resize(std::max<size_t>(256, 2 * mEntries.size()));
    // Taken after the resize, which may have moved the storage.
    Entry* entries = mEntries.data();
    qint64 i = mCount++;
    while (i > 0) {
        const qint64 parent = (i - 1) / 2;
        if (entries[parent].key <= key)
            break;
        entries[i] = entries[parent];
        i = parent;
    }
    entries[i] = {qint32(key), qint32(value)};
}

qint64 NavHeap::Pop()
{
    Entry* entries = mEntries.data();
    const qint64 result = entries[0].value;
    if (--mCount == 0)
        return result;
    // The last entry leaves its slot and looks for a new place from the root down.
    const Entry moved = entries[mCount];
    qint64 i = 0;
    for (;;) {
        qint64 child = 2 * i + 1;
        if (child + 1 < mCount) {
            if (entries[child + 1].key < entries[child].key)
                ++child; // the right child only when strictly smaller
        } else if (child >= mCount) {
            break;
        }
        if (entries[child].key >= moved.key)
            break;
        entries[i] = entries[child];
        i = child;
    }
    entries[i] = moved;
    return result;
}
