#pragma once

namespace platform {

/// The state of the modifier keys at this very moment (not as the last event saw them),
/// as the start-up reads it to decide on logging and map preloading.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool altDown() const = 0;
    virtual bool controlDown() const = 0;
    virtual bool shiftDown() const = 0;
};

} // namespace platform
