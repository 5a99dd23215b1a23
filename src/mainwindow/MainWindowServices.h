#pragma once

#include <QtGlobal>

#include <functional>

class ClientSocket;

// What the main window's start reaches beyond the program: the port of the loopback position
// bridge and the opening of the group-server connection. Reached through platform::service:
// the program keeps the defaults; the test profile installs its own, in which the bridge takes
// any free port and connections are recorded instead of made, so that no test binds the fixed
// port or reaches a network.
struct MainWindowServices {
    /// The program's port of the bridge (BrowserBridge::BrowserBridgePort).
    static constexpr quint16 ProgramBridgePort = 12001;
    /// The port the loopback bridge listens on; 0 takes any free one.
    quint16 BridgePort = ProgramBridgePort;
    /// Opens the socket's connection to its Address and Port; empty: the socket's own Connect.
    std::function<void(ClientSocket& socket)> OpenConnection;
};
