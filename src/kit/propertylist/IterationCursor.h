#pragma once

#include "core/app/RuntimeException.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// The one position that every iteration over a record's elements shares (a header over its
// children, the list over its headers): it starts before the first element and returns there
// once MoveNext runs past the last.
template <class T>
class IterationCursor {
public:
    /// Steps on; false (and back before the first) past the last element.
    bool MoveNext(const std::vector<std::shared_ptr<T>>& elements)
    {
        ++mIndex;
        if (mIndex > qint64(elements.size()) - 1) {
            mIndex = -1;
            return false;
        }
        return true;
    }
    /// The element at the position; none once the elements shrank below it. Before the first
    /// MoveNext there is no element: OutOfBoundsException.
    std::shared_ptr<T> Value(const std::vector<std::shared_ptr<T>>& elements) const
    {
        if (mIndex < 0)
            throw core::app::OutOfBoundsException(QStringLiteral("The iteration has not begun"));
        return mIndex < qint64(elements.size()) ? elements[size_t(mIndex)] : nullptr;
    }
    qint64 Index() const { return mIndex; }

private:
    qint64 mIndex = -1;
};
