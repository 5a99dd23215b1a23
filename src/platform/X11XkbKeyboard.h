#pragma once

#include "platform/X11LayoutKeys.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

/// The XKEYBOARD extension on one connection: the symbols of every group of the keyboard map,
/// the group and the locks in force, and a way to set them. A connection that uses the
/// extension gets its notices of a new map instead of the core MappingNotify.
class X11XkbKeyboard {
public:
    /// The locks a user sets with the keyboard: the locked group and the locked modifiers
    /// (core modifier bits), with the group in force that results.
    struct State {
        int group = 0;
        int lockedGroup = 0;
        std::uint8_t lockedModifiers = 0;
    };

    /// Takes the extension into use on `connection`, which it does not own, and asks for its
    /// notices of map changes.
    explicit X11XkbKeyboard(xcb_connection_t* connection);

    /// False when the server lacks the extension; nothing else then works.
    bool available() const { return mFirstEvent != 0; }
    /// The symbols of the first two levels of every key, a list for each group of the map.
    std::vector<std::vector<X11KeySymbols>> groups() const;
    std::optional<State> state() const;
    /// Locks the group and sets the lock of the modifiers of `modifiers` to `lockedModifiers`,
    /// leaving the other locks alone.
    void lock(int group, std::uint8_t modifiers, std::uint8_t lockedModifiers) const;
    /// Whether an event of the connection says the keyboard map changed.
    bool isMapChange(const xcb_generic_event_t* event) const;

private:
    xcb_connection_t* mConnection;
    std::uint8_t mFirstEvent = 0;
};

} // namespace platform
