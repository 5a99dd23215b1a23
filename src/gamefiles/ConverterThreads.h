#pragma once

#include <functional>
#include <thread>

// How the map converter gets the thread of its run: a std::thread on this machine; tests hold
// the run at its start or have no thread to give. Reached through platform::service.
class ConverterThreads {
public:
    virtual ~ConverterThreads() = default;
    /// Starts `body` on a thread of its own; throws std::system_error, as std::thread does,
    /// when the system has no thread to give.
    virtual std::thread Start(std::function<void()> body) = 0;
};
