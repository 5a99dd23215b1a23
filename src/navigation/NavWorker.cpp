#include "navigation/NavWorker.h"

NavWorker::NavWorker(std::function<void()> job, std::function<void()> ended)
    : mJob(std::move(job)), mEnded(std::move(ended))
{
}

NavWorker::~NavWorker()
{
    Join();
}

void NavWorker::Start()
{
    mRunning = true;
    try {
        mThread = std::thread(&NavWorker::Run, this);
    } catch (...) {
        mRunning = false;
        throw;
    }
}

void NavWorker::Join()
{
    if (mThread.joinable())
        mThread.join();
}

void NavWorker::Run()
{
    try {
        mJob();
    } catch (...) {
        mError = std::current_exception();
    }
    mRunning = false;
    try {
        mEnded();
    } catch (...) {
        // Telling the owner cannot fail in practice; the owner's poll sees the end in any case.
    }
}
