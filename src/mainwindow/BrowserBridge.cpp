#include "mainwindow/BrowserBridge.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "mainwindow/BrowserPositionMessage.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "tracking/BrowserTrackedCharacter.h"
#include "tracking/ClientSelect.h"
#include "tracking/WebSocketServer.h"

#include <QTimer>

using namespace core::app;

namespace {

double now()
{
    return double(platform::service<platform::Clock>().microseconds());
}

/// A header value from a page, fit for one log line.
QString forLog(const QString& value)
{
    QString text = value.left(200);
    for (QChar& c : text)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return text.isEmpty() ? QStringLiteral("(none)") : text;
}

} // namespace

BrowserBridge::BrowserBridge(std::function<ClientSelect*()> selector, CharacterMovedHandler characterMoved, QObject* parent)
    : QObject(parent), mSelector(std::move(selector)), mCharacterMoved(std::move(characterMoved))
{
}

BrowserBridge::~BrowserBridge()
{
    // The connections go with the bridge (their listeners are its children): none may stay
    // listed.
    StopBrowserBridge();
    if (ClientSelect* selector = this->selector())
        for (const auto& character : QList(selector->Clients()))
            if (auto connection = std::dynamic_pointer_cast<BrowserTrackedCharacter>(character))
                selector->RemoveBrowserCharacter(connection);
}

quint16 BrowserBridge::ListeningPort() const
{
    return mBrowserServer ? mBrowserServer->serverPort() : 0;
}

QList<std::shared_ptr<BrowserTrackedCharacter>> BrowserBridge::Connections() const
{
    QList<std::shared_ptr<BrowserTrackedCharacter>> connections;
    if (mBrowserServer)
        for (const std::shared_ptr<WebSocket>& socket : mBrowserServer->ActiveConnections())
            connections.append(std::static_pointer_cast<BrowserTrackedCharacter>(socket));
    return connections;
}

void BrowserBridge::StartBrowserBridge()
{
    if (mBrowserServer)
        return;
    try {
        auto* server = new WebSocketServer(this);
        mBrowserServer = server;
        server->setMaximumConnections(MaximumConnections);
        server->AddSocket = [this] { return BrowserAddSocket(); };
        server->Error = [this](int code, const QString&) { BrowserServerError(code); };
        // Only this machine may connect: the IPv4 loopback interface alone is bound.
        server->listen(QHostAddress(QHostAddress::LocalHost), mPort);
        if (!server->isListening() || server->serverAddress().toString() != QStringLiteral("127.0.0.1")) {
            StopBrowserBridge();
            core::log::LogMessage(QStringLiteral("Corvandel API could not bind to IPv4 loopback."));
        }
    } catch (const std::exception&) {
        StopBrowserBridge();
        core::log::LogMessage(QStringLiteral("Could not start Corvandel API on loopback port %1.").arg(mPort));
    }
}

void BrowserBridge::StopBrowserBridge()
{
    if (!mBrowserServer)
        return;
    WebSocketServer* server = mBrowserServer;
    mBrowserServer = nullptr;
    const QList<std::shared_ptr<WebSocket>> connections = server->ActiveConnections();
    server->close();
    for (const std::shared_ptr<WebSocket>& connection : connections)
        std::static_pointer_cast<BrowserTrackedCharacter>(connection)->StopTracking();
    // The closing handshakes end within a second; the listener and its connections go after.
    QTimer::singleShot(1500, server, &QObject::deleteLater);
}

std::shared_ptr<BrowserTrackedCharacter> BrowserBridge::BrowserAddSocket()
{
    auto connection = makeConnection<BrowserTrackedCharacter>();
    // The handlers hold the connection weakly (it holds them) and the bridge by a guard: a
    // connection may end after the bridge has gone.
    const std::weak_ptr<BrowserTrackedCharacter> weak = connection;
    const QPointer<BrowserBridge> self(this);
    connection->CancelConnection = [self, weak] {
        const auto connection = weak.lock();
        return self && connection && self->BrowserCancelConnection(*connection);
    };
    connection->CancelHandshake = [](const QString&, const QMap<QString, QString>& headers) {
        // Any page may report positions; which one did is logged.
        core::log::LogMessage(QStringLiteral("Corvandel API connection from origin ") + forLog(headers.value(QStringLiteral("origin"))));
        return false;
    };
    connection->MessageReceived = [self, weak](const QByteArray& message) {
        if (const auto connection = weak.lock(); self && connection)
            self->BrowserPosition(connection, message);
    };
    connection->Closed = [self, weak](const RuntimeException* error, bool clean) {
        if (const auto connection = weak.lock(); self && connection)
            self->BrowserDisconnected(connection, error, clean);
    };
    return connection;
}

void BrowserBridge::BrowserServerError(int code)
{
    core::log::LogMessage(QStringLiteral("Corvandel API socket error ") + QString::number(code));
}

bool BrowserBridge::BrowserCancelConnection(BrowserTrackedCharacter& connection)
{
    connection.LastSampleAt = now();
    return connection.RemoteAddress().toString() != QStringLiteral("127.0.0.1");
}

void BrowserBridge::BrowserDisconnected(const std::shared_ptr<BrowserTrackedCharacter>& connection, const RuntimeException*, bool)
{
    if (ClientSelect* selector = this->selector())
        selector->RemoveBrowserCharacter(connection);
}

void BrowserBridge::ExpireBrowserConnections()
{
    if (!mBrowserServer)
        return;
    const double clock = now();
    for (const auto& connection : Connections())
        if (clock - connection->LastSampleAt > double(IdleMicroseconds))
            connection->StopTracking();
}

void BrowserBridge::BrowserPosition(const std::shared_ptr<BrowserTrackedCharacter>& connection, const QByteArray& message)
{
    // Once the bridge has started closing a connection (a bad message, idleness, the stop),
    // what the peer sent after it is not taken: a refused page must not list a character with
    // the messages it sent in the same breath.
    if (!mBrowserServer || connection->HasSentClose())
        return;
    const BrowserPositionMessage::Reading reading = BrowserPositionMessage::Read(message);
    if (!reading.valid) {
        connection->Disconnect(reading.closeCode, reading.closeReason);
        return;
    }
    try {
        acceptSample(connection, reading.message);
    } catch (const std::exception&) {
        connection->Disconnect(1008, QStringLiteral("Invalid position"));
    }
}

void BrowserBridge::acceptSample(const std::shared_ptr<BrowserTrackedCharacter>& connection, const BrowserPositionMessage& sample)
{
    const double clock = now();
    if (connection->Serial != 0 && clock - connection->LastSampleAt < double(SampleIntervalMicroseconds))
        return;
    connection->LastSampleAt = clock;

    ClientSelect* selector = this->selector();
    if (!App::instance()->enabledMaps.contains(qint64(sample.facet))) {
        // The connection stays: a later sample on a facet with a map lists it again.
        if (selector)
            selector->RemoveBrowserCharacter(connection);
        return;
    }
    if (connection->Serial != sample.serial && selector)
        selector->RemoveBrowserCharacter(connection);
    connection->Serial = sample.serial;
    connection->Name = sample.name;
    connection->Report = sample;
    if (selector)
        selector->AddBrowserCharacter(connection);
    if (mCharacterMoved)
        mCharacterMoved(connection, connection->Report);
}
