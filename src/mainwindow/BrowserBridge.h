#pragma once

#include "core/model/MapPoint.h"
#include "tracking/WebSocketServer.h"
#include "tracking/records/PositionReport.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class BrowserTrackedCharacter;
class ClientSelect;
namespace core::app {
class RuntimeException;
}

// The loopback position bridge: a WebSocket listener on the IPv4 loopback interface, path
// "/position", through which any page or tool on this machine reports where a character is.
// Each connection is a BrowserTrackedCharacter; its first valid position message lists it with
// the client selector, every valid one goes on to the position routing, and a bad message or
// 30 s without a valid one closes the connection; nothing received after that is taken. At
// most 8 connections are served; more are refused at once (WebSocketServer).
//
// The main window owns one bridge for the run: it makes it with its selector and its routing
// operation, calls StartBrowserBridge in its start sequence, ExpireBrowserConnections from its
// 5 s client timer and StopBrowserBridge when it closes. Tests move the port (0 takes any free
// one; ListeningPort tells which).
class BrowserBridge : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 BrowserBridgePort = 12001;
    static constexpr int MaximumConnections = 8;
    static constexpr qint64 SampleIntervalMicroseconds = 100000;
    static constexpr qint64 IdleMicroseconds = 30000000;

    /// The routing of one accepted sample: the character and its report.
    using CharacterMovedHandler =
        std::function<void(const std::shared_ptr<BrowserTrackedCharacter>& character, const PositionReport& report)>;

    /// `selector` gives the main window's client selector, or null while it has none.
    BrowserBridge(std::function<ClientSelect*()> selector, CharacterMovedHandler characterMoved, QObject* parent = nullptr);
    ~BrowserBridge() override;

    quint16 Port() const { return mPort; }
    void setPort(quint16 port) { mPort = port; }
    /// The port listened on while running, else 0.
    quint16 ListeningPort() const;
    bool IsRunning() const { return mBrowserServer != nullptr; }

    /// Opens the listener; a failure is logged and leaves the bridge stopped.
    void StartBrowserBridge();
    /// Closes the listener and asks every connection to close (code 1000).
    void StopBrowserBridge();
    /// Closes every connection whose last accepted sample (or whose start) lies more than
    /// 30 s back.
    void ExpireBrowserConnections();

    /// The connections that have not ended.
    QList<std::shared_ptr<BrowserTrackedCharacter>> Connections() const;

private:
    std::shared_ptr<BrowserTrackedCharacter> BrowserAddSocket();
    void BrowserServerError(int code);
    bool BrowserCancelConnection(BrowserTrackedCharacter& connection);
    void BrowserPosition(const std::shared_ptr<BrowserTrackedCharacter>& connection, const QByteArray& message);
    void BrowserDisconnected(const std::shared_ptr<BrowserTrackedCharacter>& connection, const core::app::RuntimeException* error, bool clean);
    void acceptSample(const std::shared_ptr<BrowserTrackedCharacter>& connection, const struct BrowserPositionMessage& sample);
    ClientSelect* selector() const { return mSelector ? mSelector() : nullptr; }

    std::function<ClientSelect*()> mSelector;
    CharacterMovedHandler mCharacterMoved;
    quint16 mPort = BrowserBridgePort;
    QPointer<WebSocketServer> mBrowserServer;
};
