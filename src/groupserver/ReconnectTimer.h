#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

// The 60 s reconnect timer: once started it runs its action every 60 s until stopped. The
// periods are measured on the program's clock (platform::Clock), so tests move time on; a
// one-second check on the event loop looks at that clock.
class ReconnectTimer : public QObject {
public:
    static constexpr std::int64_t PeriodMicroseconds = 60'000'000;

    explicit ReconnectTimer(std::function<void()> action, QObject* parent = nullptr);

    /// Runs the action every 60 s from now on; a running timer starts its period again.
    void Start();
    void Stop();
    bool IsRunning() const { return mRunning; }
    /// Runs the action when a period has passed since the start or the last run.
    void Poll();

private:
    std::function<void()> mAction;
    QTimer mCheck;
    bool mRunning = false;
    std::int64_t mDue = 0; // microseconds on the clock
};
