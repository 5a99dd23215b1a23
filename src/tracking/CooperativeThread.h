#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

// A thread of the program's design that shares the UI thread: it runs in steps between the
// event loop's events, each step ending where the thread would sleep or yield. Its timer wakes
// it; whether a sleep is over is decided on the platform clock (platform::Clock), so a test
// moves a FakeClock and calls Resume.
//
// While it runs, a thread may keep its own owner alive (KeepAliveWhileRunning), as a running
// thread is kept by the framework: the application object holds that reference, never the
// thread itself, so a thread still running at the end of the run is let go with the
// application rather than holding itself for ever. It is let go after the thread has ended.
class CooperativeThread : public QObject {
    Q_OBJECT
public:
    explicit CooperativeThread(QObject* parent = nullptr);
    ~CooperativeThread() override;

    /// Lets the thread run its first step at the next turn of the event loop. A running thread
    /// is left as it is.
    void Start();
    /// True from Start until the thread has ended.
    bool IsRunning() const { return mRunning; }
    /// Runs the next step when its sleep is over; true when a step ran. The thread's timer calls
    /// it; so may a test. A step does not run inside another.
    bool Resume();

protected:
    /// One step of the thread: the milliseconds to sleep before the next one, or none when the
    /// thread has ended.
    virtual std::optional<int> Step() = 0;
    /// Ends the thread at once: no further step runs.
    void Kill();
    /// Has the application hold `owner` until the thread ends (set it in Start's caller,
    /// before or after Start). Without an application object nothing holds it.
    void KeepAliveWhileRunning(std::shared_ptr<void> owner);

private:
    void sleepFor(int milliseconds);
    void ended();

    QTimer mTimer;
    bool mRunning = false;
    bool mInStep = false;
    std::int64_t mWakeAt = 0; // microseconds on the platform clock
    QPointer<QObject> mKeepAlive; // the application's child that holds the owner
};
