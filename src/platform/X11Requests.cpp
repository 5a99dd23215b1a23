/*
 * Wraps the few raw xcb calls that requests to the window manager need: finding Qt's connection,
 * turning names into atoms and sending client messages.
 */
#include "platform/X11Requests.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {

xcb_connection_t* applicationConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // Waits for the server's answer, so each call costs a round trip. The 0 asks the server to
    // create an atom that does not exist yet.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void sendClientMessage(xcb_connection_t* connection, xcb_window_t to, std::uint32_t eventMask, xcb_window_t about,
                       xcb_atom_t type, std::initializer_list<std::uint32_t> fields)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = about;
    message.type = type;
    // The message holds five 32-bit fields; a sixth or later one is dropped, and fields not given
    // stay 0 from the initialisation.
    std::copy_n(fields.begin(), std::min<std::size_t>(fields.size(), 5), message.data.data32);
    xcb_send_event(connection, 0, to, eventMask, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace platform::x11
