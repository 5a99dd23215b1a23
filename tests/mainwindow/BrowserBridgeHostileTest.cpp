// The loopback position bridge against peers that mean harm: any local process, and any page in
// the user's browser, can open its port. Each test names the bound it holds; the peers are raw
// sockets that write what no WebSocket library would.
#include "../tracking/WebSocketFixture.h"

#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "mainwindow/BrowserBridge.h"
#include "mainwindow/wndMain.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeOwnWindows.h"
#include "platform/fake/FakeScreens.h"
#include "tracking/BrowserTrackedCharacter.h"
#include "tracking/ClientSelect.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

using namespace core::app;
using namespace core::model;

namespace {

QByteArray sample(quint32 serial, const QString& name)
{
    const QJsonObject character{{"serial", double(serial)}, {"x", 1500}, {"y", 1600}, {"facet", 1}, {"name", name}};
    return QJsonDocument(QJsonObject{{"version", 1}, {"character", character}}).toJson(QJsonDocument::Compact);
}

/// The descriptors this process holds.
qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size();
}

class HostileBridgeTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        App::instance()->enabledMaps = {0, 1};
        QObject::connect(&selector, &ClientSelect::ClientAdded,
            [this](ClientSelect* s, const std::shared_ptr<TrackedCharacter>& c) { listed << s->ClientName(c); });
        bridge.setPort(0);
        bridge.StartBrowserBridge();
        ASSERT_TRUE(bridge.IsRunning());
    }

    quint16 port() const { return bridge.ListeningPort(); }

    /// A real page's connection, through Qt's client; true once it was listed.
    bool pageIsServed()
    {
        QWebSocket page;
        page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/position").arg(port())));
        if (!QTest::qWaitFor([&] { return page.state() == QAbstractSocket::ConnectedState; }, 5000)) {
            ADD_FAILURE() << "the page did not connect: " << page.errorString().toStdString();
            return false;
        }
        clock->advanceMilliseconds(100);
        page.sendTextMessage(QString::fromUtf8(sample(77, QStringLiteral("Page"))));
        return QTest::qWaitFor([&] { return listed.contains(QStringLiteral("Page")); }, 5000);
    }

    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    ClientSelect selector;
    QStringList listed;
    int moves = 0;
    BrowserBridge bridge{[this] { return &selector; },
        [this](const std::shared_ptr<BrowserTrackedCharacter>&, const PositionReport&) { ++moves; }};
};

TEST_F(HostileBridgeTest, PeersOverTheLimitOfEightAreRefusedAtOnceSoDescriptorsStayBounded)
{
    const qsizetype before = openDescriptors();
    // Eight silent peers fill the places; none of them sends a byte.
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < BrowserBridge::MaximumConnections; ++i)
        silent.push_back(std::make_unique<RawPeer>(port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.Connections().size() == BrowserBridge::MaximumConnections; }, 5000));

    // Two hundred more, silent as well, twenty at a time: each is answered 503 and closed
    // without waiting for a request.
    for (int batch = 0; batch < 10; ++batch) {
        std::vector<std::unique_ptr<QTcpSocket>> refused;
        QList<QByteArray> answers(20);
        for (int i = 0; i < 20; ++i) {
            refused.push_back(std::make_unique<QTcpSocket>());
            refused.back()->connectToHost(QHostAddress::LocalHost, port());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] {
            bool allClosed = true;
            for (int i = 0; i < 20; ++i) {
                answers[i] += refused[size_t(i)]->readAll();
                allClosed = allClosed && refused[size_t(i)]->state() == QAbstractSocket::UnconnectedState;
            }
            return allClosed;
        }, 10000));
        for (const QByteArray& answer : answers)
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 503 Service Unavailable\r\n")) << answer.toStdString();
        EXPECT_LE(bridge.Connections().size(), BrowserBridge::MaximumConnections);
    }
    // Ours: the eight served ones, their eight peers in this process, and a few of Qt's own.
    EXPECT_LE(openDescriptors(), before + 2 * BrowserBridge::MaximumConnections + 4);

    // The silent eight lose their places at the request deadline, and a page gets in.
    for (auto& peer : silent)
        EXPECT_TRUE(peer->waitForClose(3 * WebSocket::RequestDeadlineMs));
    EXPECT_TRUE(pageIsServed());
}

TEST_F(HostileBridgeTest, SendersOfOneByteASecondLockAPageOutForTheRequestDeadlineOnly)
{
    std::vector<std::unique_ptr<RawPeer>> slow;
    for (int i = 0; i < BrowserBridge::MaximumConnections; ++i)
        slow.push_back(std::make_unique<RawPeer>(port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.Connections().size() == BrowserBridge::MaximumConnections; }, 5000));
    const QByteArray request = RawPeer::request();
    qsizetype sent = 0;
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, [&] {
        for (auto& peer : slow)
            if (peer->socket().state() == QAbstractSocket::ConnectedState)
                peer->send(request.mid(sent, 1));
        ++sent;
    });
    drip.start(1000);
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.Connections().isEmpty(); }, 3 * WebSocket::RequestDeadlineMs));
    EXPECT_LT(since.elapsed(), 2 * WebSocket::RequestDeadlineMs) << "not the 30 s of the idle sweep";
    drip.stop();
    EXPECT_TRUE(pageIsServed());
}

TEST_F(HostileBridgeTest, NothingSentAfterARefusedMessageIsActedOn)
{
    struct Case {
        const char* what;
        QByteArray first;
        int code;
        QString reason;
    };
    const Case cases[] = {
        {"another version", R"({"version":2})", 1008, "Unsupported position version"},
        {"not UTF-8", "{\"version\":1,\xff}", 1007, "Position message must be UTF-8"},
        {"too large", QByteArray(5000, ' '), 1009, "Position message is too large"},
    };
    quint32 serial = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(port());
        ASSERT_TRUE(peer.open());
        // The refused message and a valid sample in one write: the sample is read while the
        // bridge's close is on its way.
        peer.send(clientFrame(c.first, 1) + clientFrame(sample(serial++, QStringLiteral("Ghost")), 1));
        const auto closing = peer.readFrame();
        ASSERT_TRUE(closing.has_value());
        EXPECT_EQ(closing->closeCode(), c.code);
        EXPECT_EQ(closing->closeReason(), c.reason.toUtf8());
        peer.send(clientFrame(closing->payload, 8));
        EXPECT_TRUE(peer.waitForClose());
    }
    EXPECT_TRUE(listed.isEmpty()) << listed.join(", ").toStdString();
    EXPECT_EQ(moves, 0);
}

TEST_F(HostileBridgeTest, PingsThatAreNeverReadCostOnePongAtMost)
{
    RawPeer peer(port());
    ASSERT_TRUE(peer.open());
    // The peer takes nothing in, so the pongs pile up behind the full transport.
    peer.socket().setReadBufferSize(4096);
    // 24 MiB of pings, well beyond what the kernel's buffers hold on either side.
    const qsizetype pings = 24 * 1048576 / 131;
    QByteArray flood;
    flood.reserve(pings * 131 + 256);
    for (qsizetype i = 0; i < pings; ++i)
        flood += clientFrame(QByteArray::number(i).leftJustified(WebSocket::MaxControlPayload, '.'), 9);
    flood += clientFrame("last", 9) + clientFrame(sample(5, QStringLiteral("Pinger")), 1);
    peer.send(flood);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves == 1; }, 60000)) << "the sample after the pings";
    const std::shared_ptr<BrowserTrackedCharacter> connection = bridge.Connections().value(0);
    ASSERT_TRUE(connection);
    // What waits on our side: one pong in the transport's buffer, and the latest one held.
    EXPECT_LE(connection->UnsentBytes(), 1024);
    EXPECT_TRUE(connection->IsOpen());

    // Read at last, the pongs end with the answer to the latest ping.
    peer.socket().setReadBufferSize(0);
    QByteArray received;
    const QByteArray lastPong = WebSocket::frame("last", 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { received += peer.socket().readAll(); return received.endsWith(lastPong); }, 60000))
        << received.size() << " " << received.right(20).toHex().toStdString() << " unsent " << connection->UnsentBytes();
    qsizetype pongs = 0;
    for (qsizetype at = 0; at + 2 <= received.size(); at += 2 + (uchar(received[at + 1]) & 0x7f)) {
        ASSERT_EQ(uchar(received[at]), 0x8a);
        ++pongs;
    }
    EXPECT_LT(pongs, pings) << "older pings still waiting were answered by the newest";
}

// The whole program: characters named by a peer reach the map's member records.
class HostileBridgeProgramTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        store = &profile.loadSettings();
        App::instance()->enabledMaps = {0, 1};
    }
    void TearDown() override { delete wndMain::existing(); }

    core::settings::AppSettings* store = nullptr;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    platform::ScopedService<platform::OwnWindows, platform::FakeOwnWindows> windows;
    platform::ScopedService<platform::Screens, platform::FakeScreens> screens;
};

TEST_F(HostileBridgeProgramTest, NewNamesFromAPeerAddNoKeysToTheSettingsFile)
{
    wndMain* window = wndMain::instance();
    window->setIsReady(true);
    ASSERT_TRUE(window->Bridge().IsRunning());
    RawPeer peer(window->Bridge().ListeningPort());
    ASSERT_TRUE(peer.open());
    for (quint32 serial = 1; serial <= 200; ++serial) {
        clock->advanceMilliseconds(100);
        peer.send(clientFrame(sample(serial, QStringLiteral("Ghost %1").arg(serial)), 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->ClientSelector()->Clients().size() == 1
                && window->ClientSelector()->Clients()[0]->CharacterName() == QStringLiteral("Ghost %1").arg(serial); }, 5000));
    }
    store->Save();
    QStringList ghostKeys;
    for (const auto& [key, value] : store->Values())
        if (key.startsWith(QStringLiteral("Ghost")))
            ghostKeys << key;
    EXPECT_TRUE(ghostKeys.isEmpty()) << ghostKeys.size() << " keys, the first " << ghostKeys.value(0).toStdString();
    EXPECT_FALSE(readFile(profile.settingsFile()).contains("Ghost"));
}

} // namespace
