#pragma once

#include "platform/HostTyping.h"
#include "platform/Keyboard.h"

#include <memory>

namespace platform {

/// The keys held on the X server, whichever window has the focus: the server's keymap (the
/// bits of the keys down now) read against its keyboard mapping, followed when it changes, so
/// a key counts by the symbol it carries on the layout in force, not by its position.
class X11Keyboard {
public:
    /// The keyboard of the display `displayName` (null: the DISPLAY of the environment); null
    /// when there is no display or it cannot be reached.
    static std::unique_ptr<Keyboard> open(const char* displayName = nullptr);

    /// Typing on the display `displayName` (null: the DISPLAY of the environment) through the
    /// XTEST extension, with key codes from the group of its keyboard map in force (or the
    /// group a phrase needs), the map followed when it changes. Null when there is no display,
    /// it cannot be reached or it lacks XTEST or XKEYBOARD.
    static std::unique_ptr<HostTyping> openTyping(const char* displayName = nullptr);
};

} // namespace platform
