#pragma once

#include "platform/Clock.h"

#include <atomic>

namespace platform {

/// A clock that stands still until a test moves it. It starts an hour after the system's
/// start; the ticks follow from the microseconds. Its wall clock is a value of its own that a
/// test sets (`wall`, microseconds since 1970 UTC), at first 2026-01-01 00:00 UTC.
class FakeClock final : public Clock {
public:
    std::int64_t ticks() const override { return now * 60 / 1000000; }
    std::int64_t microseconds() const override { return now; }
    std::int64_t wallMicroseconds() const override { return wall; }

    void advanceMicroseconds(std::int64_t amount) { now += amount; }
    void advanceMilliseconds(std::int64_t amount) { now += amount * 1000; }
    // Rounded up, so that the tick count moves by exactly `amount`.
    void advanceTicks(std::int64_t amount) { now += (amount * 1000000 + 59) / 60; }

    std::atomic<std::int64_t> now{3600LL * 1000000};
    std::atomic<std::int64_t> wall{1767225600LL * 1000000};
};

} // namespace platform
