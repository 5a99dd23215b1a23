#include "markers/SlicedWork.h"

SlicedWork::SlicedWork(std::function<bool()> slice, QObject* parent) : CooperativeThread(parent), mSlice(std::move(slice))
{
}

void SlicedWork::Begin()
{
    if (IsRunning())
        return;
    mSlices = 0;
    Start();
}

std::optional<int> SlicedWork::Step()
{
    ++mSlices;
    if (mSlice())
        return 0; // the next slice at the next turn, after the events waiting
    return std::nullopt;
}
