#pragma once

#include <cstdint>

namespace platform {

/// The two clocks the program measures time with; both only ever go forward.
class Clock {
public:
    virtual ~Clock() = default;
    /// System ticks of 1/60 s: member ages, double presses, the panic flash.
    virtual std::int64_t ticks() const = 0;
    /// Microseconds: animations and throttles.
    virtual std::int64_t microseconds() const = 0;
};

} // namespace platform
