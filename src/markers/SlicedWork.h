#pragma once

#include "tracking/CooperativeThread.h"

#include <functional>

// Work a window does in slices on its own thread, one slice per turn of the event loop, so that
// the window's events are handled between them: a cooperative thread whose every step is one
// call of `slice`, which answers whether work is left.
class SlicedWork : public CooperativeThread {
    Q_OBJECT
public:
    explicit SlicedWork(std::function<bool()> slice, QObject* parent = nullptr);

    /// The slices run since the last Start.
    qint64 Slices() const { return mSlices; }
    /// Starts the work anew (a running one goes on as it is).
    void Begin();
    /// Ends the work at once: no further slice runs.
    void Stop() { Kill(); }

protected:
    std::optional<int> Step() override;

private:
    std::function<bool()> mSlice;
    qint64 mSlices = 0;
};
