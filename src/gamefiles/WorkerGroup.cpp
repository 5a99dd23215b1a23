/*
 * Runs one job on the calling thread and up to `helpers` extra threads, calls `stop` when a share
 * of it throws, and rethrows the first error after the threads have joined.
 */
#include "gamefiles/WorkerGroup.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void WorkerGroup::Run(int helpers, const std::function<void(bool caller)>& work, const std::function<void()>& stop)
{
    std::mutex lock;
    std::exception_ptr firstError;
    const auto guarded = [&](bool caller) {
        try {
            work(caller);
        } catch (...) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (!firstError)
                    firstError = std::current_exception();
            }
            stop();
        }
    };

    std::vector<std::thread> threads;
    try {
        threads.reserve(size_t(std::max(helpers, 0)));
        for (int i = 0; i < helpers; ++i)
            threads.emplace_back(guarded, false);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one share the work.
    }
    guarded(true);
    // Joining must come before the rethrow: the threads use `lock`, `firstError` and `work` by
    // reference, and destroying a joinable thread ends the program.
    for (std::thread& thread : threads)
        thread.join();
    if (firstError)
        std::rethrow_exception(firstError);
}
