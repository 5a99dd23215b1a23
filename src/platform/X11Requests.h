#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>

namespace platform::x11 {

/// The event mask that a request to the window manager goes with (EWMH): its client messages
/// to the root window.
constexpr std::uint32_t ToWindowManager = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

/// The X connection of the application's own windows (Qt's xcb platform); null on another.
xcb_connection_t* applicationConnection();

/// The atom of `name`; None when the server gives none.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

/// A client message of 32-bit fields about the window `about`, of `type`, with `fields` first
/// (the others 0), sent to `to` for `eventMask`, and flushed.
void sendClientMessage(xcb_connection_t* connection, xcb_window_t to, std::uint32_t eventMask, xcb_window_t about,
                       xcb_atom_t type, std::initializer_list<std::uint32_t> fields);

} // namespace platform::x11
