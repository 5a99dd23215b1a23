#pragma once

#include "platform/Keyboard.h"

#include <memory>

namespace platform {

/// The keys held on the X server, whichever window has the focus: the server's keymap (the
/// bits of the keys down now) read against its keyboard mapping, so a key counts by the symbol
/// it carries, not by its position.
class X11Keyboard {
public:
    /// The keyboard of the display `displayName` (null: the DISPLAY of the environment); null
    /// when there is no display or it cannot be reached.
    static std::unique_ptr<Keyboard> open(const char* displayName = nullptr);
};

} // namespace platform
