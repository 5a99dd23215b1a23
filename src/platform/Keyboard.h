#pragma once

namespace platform {

/// The keyboard as it is at this very moment (not as the last event saw it), whichever program
/// has the focus: the start-up reads the modifiers to decide on logging and map preloading, the
/// main window polls its global hot keys.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool altDown() const = 0;
    virtual bool controlDown() const = 0;
    virtual bool shiftDown() const = 0;
    /// True while the key of a letter ('A' to 'Z', either case) or a digit is held.
    virtual bool keyDown(char key) const = 0;
    /// True while Return or the keypad's Enter is held.
    virtual bool enterDown() const = 0;
};

} // namespace platform
