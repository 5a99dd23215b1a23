#pragma once

#include <cstdint>

namespace platform {

/// The two clocks the program measures time with, which only ever go forward, and the wall
/// clock that says what date and time it is.
class Clock {
public:
    virtual ~Clock() = default;
    /// System ticks of 1/60 s: member ages, double presses, the panic flash.
    virtual std::int64_t ticks() const = 0;
    /// Microseconds: animations and throttles.
    virtual std::int64_t microseconds() const = 0;
    /// The wall clock: microseconds since 1970-01-01 00:00 UTC. It may jump (the user sets the
    /// system's time), so nothing measures a span with it.
    virtual std::int64_t wallMicroseconds() const = 0;
};

} // namespace platform
