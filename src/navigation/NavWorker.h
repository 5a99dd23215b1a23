#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

// One worker thread of a route-grid build stage: runs its job once and ends, telling its owner
// through `ended`. An error the job meets ends it and is kept for the owner; none leaves the
// thread.
class NavWorker {
public:
    NavWorker(std::function<void()> job, std::function<void()> ended);
    /// Waits for the thread when it still runs.
    ~NavWorker();
    NavWorker(const NavWorker&) = delete;
    NavWorker& operator=(const NavWorker&) = delete;

    /// Starts the thread. Throws std::system_error when the system gives no thread.
    void Start();
    bool IsRunning() const { return mRunning.load(); }
    /// Waits for the thread to end.
    void Join();
    /// The error that ended the job, or none; read once IsRunning() is false.
    std::exception_ptr Error() const { return mError; }

private:
    void Run();

    std::function<void()> mJob;
    std::function<void()> mEnded;
    std::atomic<bool> mRunning{false};
    std::exception_ptr mError;
    std::thread mThread;
};
