#include "platform/Clock.h"
#include "platform/Services.h"

#include <chrono>

namespace platform {
namespace {

// The steady clock counts from the system's start, as the tick count the program was designed
// around does, so a first double press is never taken for a quick repeat.
class SteadyClock final : public Clock {
public:
    std::int64_t ticks() const override { return microseconds() * 60 / 1000000; }
    std::int64_t microseconds() const override
    {
        using namespace std::chrono;
        return duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::int64_t wallMicroseconds() const override
    {
        using namespace std::chrono;
        return duration_cast<std::chrono::microseconds>(system_clock::now().time_since_epoch()).count();
    }
};

} // namespace

template <>
std::unique_ptr<Clock> makeDefaultService<Clock>()
{
    return std::make_unique<SteadyClock>();
}

} // namespace platform
