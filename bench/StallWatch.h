#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest gap between two turns of the UI thread's event loop while it runs: a zero-timer
// notes the time since its previous turn.
class StallWatch {
public:
    StallWatch()
    {
        mTicker.setInterval(0);
        QObject::connect(&mTicker, &QTimer::timeout, [this] {
            mLongest = std::max(mLongest, mSinceTurn.nsecsElapsed());
            mSinceTurn.restart();
        });
        mSinceTurn.start();
        mTicker.start();
    }
    double longestMilliseconds() const { return double(mLongest) / 1e6; }

private:
    QTimer mTicker;
    QElapsedTimer mSinceTurn;
    qint64 mLongest = 0;
};
