/*
 * Runs a requested repaint at once or through a single-shot timer, judging by the last paint's
 * times.
 */
#include "mapview/RepaintPacer.h"

#include <cmath>
#include <utility>

RepaintPacer::RepaintPacer(std::function<void()> repaint, std::function<PaintTimes()> lastPaint)
    : mRepaint(std::move(repaint)), mLastPaint(std::move(lastPaint))
{
    mLater.setSingleShot(true);
    mLater.setTimerType(Qt::PreciseTimer);
    QObject::connect(&mLater, &QTimer::timeout, [this] { mRepaint(); });
}

void RepaintPacer::Request()
{
    if (mLater.isActive())
        return; // the waiting repaint draws this change as well
    const PaintTimes last = mLastPaint();
    // A 30 ms paint that ended 10 ms ago leaves 20 ms to wait.
    const qint64 wait = last.SinceEnd < 0 ? 0 : last.Length - last.SinceEnd;
    if (wait <= 0) {
        mRepaint();
        return;
    }
    // Rounded up, so 20.3 ms left becomes 21, not 20.
    mLater.start(int(std::ceil(double(wait) / 1e6)));
}
