/*
 * Compares a due time with the program's clock on each tick of a one-second QTimer and runs the
 * action once it is reached.
 */
#include "groupserver/ReconnectTimer.h"

#include "platform/Clock.h"
#include "platform/Services.h"

namespace {

std::int64_t now()
{
    return platform::service<platform::Clock>().microseconds();
}

} // namespace

ReconnectTimer::ReconnectTimer(std::function<void()> action, QObject* parent)
    : QObject(parent), mAction(std::move(action))
{
    mCheck.setInterval(1000);
    connect(&mCheck, &QTimer::timeout, this, &ReconnectTimer::Poll);
}

void ReconnectTimer::Start()
{
    mRunning = true;
    mDue = now() + PeriodMicroseconds;
    mCheck.start();
}

void ReconnectTimer::Stop()
{
    mRunning = false;
    mCheck.stop();
}

void ReconnectTimer::Poll()
{
    if (!mRunning || now() < mDue)
        return;
    // Counted from now, so missed periods are not made up, and set before the action so that a
    // nested check finds nothing due.
    mDue = now() + PeriodMicroseconds;
    if (mAction)
        mAction();
}
