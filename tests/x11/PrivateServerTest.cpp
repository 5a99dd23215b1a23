// Runs under the private X server that the tests of tests/x11 get (tests/CMakeLists.txt). Their
// cases connect anew, each as the one before lets its last connection go: the server must be
// there for them. An X server resets when its last client leaves unless it runs with -noreset,
// and while it resets it drops the connections that arrive, so that a case's windows or typing
// would silently find no display.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr char MarkName[] = "CORVANDEL_TEST_MARK";

xcb_window_t rootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t markAtom(xcb_connection_t* connection)
{
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(MarkName)), MarkName), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::string markOnRoot(xcb_connection_t* connection)
{
    auto* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, rootOf(connection), markAtom(connection), XCB_ATOM_STRING, 0, 64),
        nullptr);
    std::string mark;
    if (reply)
        mark.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return mark;
}

TEST(PrivateServerTest, OutlivesItsLastClient)
{
    ASSERT_TRUE(std::getenv("DISPLAY")) << "run under an X server (xvfb-run)";
    const std::string mark = "left by the last client";
    {
        xcb_connection_t* first = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(first));
        xcb_change_property(first, XCB_PROP_MODE_REPLACE, rootOf(first), markAtom(first), XCB_ATOM_STRING, 8,
                            std::uint32_t(mark.size()), mark.data());
        std::free(xcb_get_input_focus_reply(first, xcb_get_input_focus(first), nullptr));
        xcb_disconnect(first);
    }
    // The server has no client now; a server that resets does so as soon as it sees that.
    std::this_thread::sleep_for(200ms);

    xcb_connection_t* next = xcb_connect(nullptr, nullptr);
    EXPECT_FALSE(xcb_connection_has_error(next)) << "the server dropped the connection while it reset";
    if (!xcb_connection_has_error(next))
        EXPECT_EQ(markOnRoot(next), mark) << "the server reset: the root's properties are gone";
    xcb_disconnect(next);
}

} // namespace
