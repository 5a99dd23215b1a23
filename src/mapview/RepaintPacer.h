#pragma once

#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <functional>

// Keeps the repaints of a map whose paint is heavy (a full group drawn at every paint) from
// taking the whole UI thread: a repaint asked for comes at once when the last paint ended at
// least its own length ago, and otherwise once it has, so that paints take at most about half
// the thread and the rest (the group's records among them) gets the other half. A light paint
// is never held back. UI thread only.
class RepaintPacer {
public:
    /// How long the last paint took and how long ago it ended, in nanoseconds; a SinceEnd
    /// below 0 before the first paint.
    struct PaintTimes {
        qint64 Length = 0;
        qint64 SinceEnd = -1;
    };

    RepaintPacer(std::function<void()> repaint, std::function<PaintTimes()> lastPaint);

    /// Asks for a repaint, at once or when it is due; several asked for before then give one.
    void Request();
    /// True while a repaint asked for waits for its time.
    bool Waiting() const { return mLater.isActive(); }
    /// How long the waiting repaint has left, in milliseconds; -1 when none waits.
    int WaitLeft() const { return mLater.remainingTime(); }

private:
    std::function<void()> mRepaint;
    std::function<PaintTimes()> mLastPaint;
    QTimer mLater;
};
