#include "navigation/RouteThread.h"

#include "core/app/RuntimeException.h"

#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

using core::app::IOException;

namespace {

// How long the destructor waits for a cancelled search; it stops within milliseconds unless
// it is still reading its grid file.
constexpr int kStopWaitMs = 2000;

} // namespace

// What the search thread works on: its own copies of the inputs and its results, shared with
// the thread so that both outlive an owner that stops waiting.
struct RouteThread::Job {
    std::shared_ptr<NavGrid> grid;
    QString navFile;
    qint64 fromX = 0, fromY = 0, toX = 0, toY = 0;
    std::function<void(const std::atomic<bool>&)> beforeSearch;
    QList<QPoint> result;
    std::atomic<bool> cancel{false};

    core::app::ResultQueue<int>::Sender done; // tells the owner, unless it has gone

    std::mutex lock;
    std::condition_variable ended;
    bool hasEnded = false;

    void Run()
    {
        try {
            if (!grid && !navFile.isEmpty() && QFileInfo::exists(navFile)) {
                auto loaded = std::make_shared<NavGrid>();
                if (loaded->Load(navFile))
                    grid = loaded;
            }
            if (beforeSearch)
                beforeSearch(cancel);
            if (grid)
                result = grid->FindPath(fromX, fromY, toX, toY, &cancel);
        } catch (...) {
            // Only memory can run out here: that is no route.
            result.clear();
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            hasEnded = true;
        }
        ended.notify_all();
        done.push(1);
    }
};

RouteThread::RouteThread(QObject* parent) : QObject(parent) {}

RouteThread::~RouteThread()
{
    if (!mJob)
        return;
    Cancel();
    if (Wait(kStopWaitMs))
        return;
    mEnded.close();
    mThread.detach(); // it holds the job and touches nothing else
}

void RouteThread::Start()
{
    if (mJob)
        return;
    auto job = std::make_shared<Job>();
    job->grid = Grid;
    job->navFile = NavFile;
    job->fromX = FromX;
    job->fromY = FromY;
    job->toX = ToX;
    job->toY = ToY;
    job->beforeSearch = BeforeSearch;
    job->done = mEnded.sender();
    try {
        mThread = std::thread([job] { job->Run(); });
    } catch (const std::system_error&) {
        throw IOException(QStringLiteral("The route search could not start."));
    }
    mJob = job;
}

bool RouteThread::IsRunning() const
{
    if (!mJob)
        return false;
    std::lock_guard<std::mutex> guard(mJob->lock);
    return !mJob->hasEnded;
}

void RouteThread::Cancel()
{
    if (mJob)
        mJob->cancel = true;
}

bool RouteThread::Wait(int milliseconds)
{
    if (!mJob)
        return true;
    {
        std::unique_lock<std::mutex> guard(mJob->lock);
        if (!mJob->ended.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return mJob->hasEnded; }))
            return false;
    }
    if (mThread.joinable())
        mThread.join();
    return true;
}

void RouteThread::Event_UserInterfaceUpdate()
{
    Wait(kStopWaitMs); // it has ended: this only joins the thread
    Result = mJob->result;
    Grid = mJob->grid;
    emit Finished(this);
}
