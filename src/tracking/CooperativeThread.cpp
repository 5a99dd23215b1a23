#include "tracking/CooperativeThread.h"

#include "platform/Clock.h"
#include "platform/Services.h"

#include <QCoreApplication>

namespace {

std::int64_t now()
{
    return platform::service<platform::Clock>().microseconds();
}

// The application's hold on the owner of a running thread.
class RunningThreadHold : public QObject {
public:
    RunningThreadHold(std::shared_ptr<void> owner, QObject* application) : QObject(application), mOwner(std::move(owner))
    {
        setObjectName(QStringLiteral("running thread hold"));
    }

private:
    std::shared_ptr<void> mOwner;
};

} // namespace

CooperativeThread::CooperativeThread(QObject* parent) : QObject(parent)
{
    mTimer.setSingleShot(true);
    mTimer.setTimerType(Qt::PreciseTimer);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        if (!Resume() && mRunning && !mInStep)
            sleepFor(static_cast<int>((mWakeAt - now() + 999) / 1000));
    });
}

CooperativeThread::~CooperativeThread() = default;

void CooperativeThread::Start()
{
    if (mRunning)
        return;
    mRunning = true;
    sleepFor(0);
}

bool CooperativeThread::Resume()
{
    if (!mRunning || mInStep || now() < mWakeAt)
        return false;
    mInStep = true;
    std::optional<int> sleep;
    try {
        sleep = Step();
    } catch (...) {
        // The error goes on to the application's handler; the thread is over.
        mInStep = false;
        ended();
        throw;
    }
    mInStep = false;
    if (!mRunning || !sleep)
        ended();
    else
        sleepFor(*sleep);
    return true;
}

void CooperativeThread::Kill()
{
    if (mInStep)
        mRunning = false; // Resume ends the thread when the step returns
    else
        ended();
}

void CooperativeThread::sleepFor(int milliseconds)
{
    mWakeAt = now() + static_cast<std::int64_t>(std::max(0, milliseconds)) * 1000;
    mTimer.start(std::max(0, milliseconds));
}

void CooperativeThread::KeepAliveWhileRunning(std::shared_ptr<void> owner)
{
    if (mKeepAlive)
        mKeepAlive->deleteLater();
    QCoreApplication* app = QCoreApplication::instance();
    mKeepAlive = app && owner ? new RunningThreadHold(std::move(owner), app) : nullptr;
}

// The hold may be the owner's last reference: it is let go from the event loop, after the step
// that ended the thread has returned.
void CooperativeThread::ended()
{
    mRunning = false;
    mTimer.stop();
    if (mKeepAlive)
        mKeepAlive->deleteLater();
    mKeepAlive = nullptr;
}
