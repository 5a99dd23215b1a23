// The loopback position bridge with a real client selector, fed by Qt's QWebSocket, raw
// sockets, the npm package ws, headless Chromium and the position feeder. Every bridge listens
// on a port of its own choosing, so test programs run side by side.
#include "PeerProcess.h"
#include "PositionMessageCases.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "mainwindow/BrowserBridge.h"
#include "platform/fake/FakeClock.h"
#include "tracking/BrowserTrackedCharacter.h"
#include "tracking/ClientSelect.h"
#include "tracking/ECPositionLine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

#include <atomic>

using namespace core::app;
using namespace core::model;

namespace {

// One report as the routing callback received it, with the character object itself kept beside the
// values, so that a test can check which connection it came from as well as what it said.
struct Moved {
    std::shared_ptr<BrowserTrackedCharacter> character;
    MapPoint position;
    qint64 facet;
    int health;
    bool inBattle;
    bool dead;
};

Moved moved(const std::shared_ptr<BrowserTrackedCharacter>& character, const PositionReport& r)
{
    return {character, MapPoint{r.x, r.y}, r.facet, int(r.health), r.inBattle, r.dead};
}

// Builds a version 1 message as compact JSON. An empty name is left out altogether, and the bridge
// then lists the character as "API Character". The serial goes through double because that is how
// QJsonValue holds such a number, and a double holds each 32-bit value exactly.
QString sample(quint32 serial, int x, int y, int facet = 0, const QString& name = QString())
{
    QJsonObject character{{"serial", double(serial)}, {"x", x}, {"y", y}, {"facet", facet}};
    if (!name.isEmpty())
        character.insert("name", name);
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"version", 1}, {"character", character}}).toJson(QJsonDocument::Compact));
}

// The clock as the bridge sees a peer that reports at a steady pace: each reading lies one
// interval after the one before, however the reports bunch up on their way through a loaded
// machine.
class PacedClock final : public platform::Clock {
public:
    explicit PacedClock(std::int64_t intervalMicroseconds) : mInterval(intervalMicroseconds) {}
    // Reads the time without moving it, in sixtieths of a second rounded down: the starting value
    // gives 216000, and an interval of 100000 microseconds adds 6.
    std::int64_t ticks() const override { return mNow.load() * 60 / 1000000; }
    // Reading is what moves this clock. fetch_add returns the value before the addition, so the
    // interval is added once more to return the new time: with an interval of 100000 the first
    // reading is 3600100000.
    std::int64_t microseconds() const override { return mNow.fetch_add(mInterval) + mInterval; }
    // The wall time is constant and does not follow mNow.
    std::int64_t wallMicroseconds() const override { return 1767225600LL * 1000000; }

private:
    const std::int64_t mInterval;
    // Mutable because the const microseconds() has to advance it, and atomic so that two readers
    // can't be given the same time.
    mutable std::atomic<std::int64_t> mNow{3600LL * 1000000};
};

// Runs a bridge and a client selector in the test's own thread. Nothing arrives while a test
// merely computes: messages are read, and signals of the sockets raised, only while the event loop
// turns, which is why the tests wait with qWaitFor or qWait.
class BrowserBridgeTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        App::instance()->LogAll = true;
        // Only facets 0 and 1 have a map here, which is what makes facet 3 a facet without map
        // further down.
        App::instance()->enabledMaps = {0, 1};
        // Makes one slot per kind of event, all writing to the same list, so that the order
        // between kinds can be checked too. A null character is written as "none", as when nobody
        // is followed any more. The captured pointer stays valid because it points to a string
        // literal.
        const auto record = [this](const char* what) {
            return [this, what](ClientSelect* s, const std::shared_ptr<TrackedCharacter>& c) {
                selectorEvents << QString::fromLatin1(what) + (c ? s->ClientName(c) : QStringLiteral("none"));
            };
        };
        QObject::connect(&selector, &ClientSelect::ClientAdded, record("Added "));
        QObject::connect(&selector, &ClientSelect::ClientRemoved, record("Removed "));
        QObject::connect(&selector, &ClientSelect::FollowedChanged, record("Followed "));
        // Port 0 lets the system choose a free port. The number is known only once the bridge
        // listens, so addresses have to be built after the start.
        bridge.setPort(0);
        bridge.StartBrowserBridge();
        ASSERT_TRUE(bridge.IsRunning());
        ASSERT_NE(bridge.ListeningPort(), 0);
    }

    // Reads the port at each call. After StopBrowserBridge the port is 0, so an address has to be
    // taken while the bridge runs.
    QUrl url(const QString& path = QStringLiteral("/position")) const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(bridge.ListeningPort()).arg(path));
    }

    /// A Qt client, open on the bridge.
    std::unique_ptr<QWebSocket> openClient()
    {
        auto client = std::make_unique<QWebSocket>();
        client->open(url());
        // An ASSERT can't be used in a function that returns a value, so a failed connection is
        // recorded here and the test goes on with the unconnected client.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() == QAbstractSocket::ConnectedState; }, 5000));
        return client;
    }

    // Waits for at least this many reports in total since the list was last cleared. More may have
    // come by the time it returns, so a test that needs the exact number checks it separately.
    bool waitForMoves(qsizetype count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return moves.size() >= count; }, timeoutMs);
    }

    static bool waitForClose(QWebSocket& client, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }

    // The selector's list holds pointers to the base class, and the comparison is by object, so
    // another character with the same name or serial does not count.
    bool listed(const std::shared_ptr<BrowserTrackedCharacter>& character) const
    {
        return selector.Clients().contains(std::static_pointer_cast<TrackedCharacter>(character));
    }

    /// A sample sent and given time to arrive (or to be dropped).
    void send(QWebSocket& client, const QString& message)
    {
        client.sendTextMessage(message);
        client.flush();
        // These 50 ms are real time and turn the event loop so that the bridge can read the
        // message. The fake clock stands still meanwhile, so the wait adds nothing to the spacing
        // or the idle time the bridge measures.
        QTest::qWait(50);
    }

    // Stands still until a test advances it, which lets the limits of 100 ms and 30 s be checked
    // to the exact value.
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    ClientSelect selector;
    QStringList selectorEvents;
    QList<Moved> moves;
    // Declared last and so destroyed first, while the selector and the list its two callbacks use
    // still exist.
    BrowserBridge bridge{[this] { return &selector; },
        [this](const std::shared_ptr<BrowserTrackedCharacter>& character, const PositionReport& r) {
            moves.append(moved(character, r));
        }};
};

// Code 0 marks a row that must be accepted and routed; another code is the one the bridge must
// close with. Each row gets a connection of its own, because a refused message ends the connection
// it came on.
TEST_F(BrowserBridgeTest, EveryRowOfTheMessageTableFromAQtClient)
{
    for (const PositionMessageCase& c : positionMessageCases()) {
        // Qt's client cannot send invalid UTF-8 as text; the rows come from the node peer.
        if (!c.message.isValidUtf8())
            continue;
        SCOPED_TRACE(c.what.toStdString());
        moves.clear();
        std::unique_ptr<QWebSocket> client = openClient();
        client->sendTextMessage(QString::fromUtf8(c.message));
        if (c.code == 0) {
            ASSERT_TRUE(waitForMoves(1));
            const Moved& m = moves[0];
            expectPositionFields(c.expect, m.character->Serial, m.character->Name, m.position.X, m.position.Y, m.facet,
                m.health, m.inBattle, m.dead);
            EXPECT_TRUE(listed(m.character));
            client->close();
            EXPECT_TRUE(waitForClose(*client));
        } else {
            ASSERT_TRUE(waitForClose(*client));
            EXPECT_EQ(int(client->closeCode()), c.code);
            EXPECT_EQ(client->closeReason(), c.reason);
            EXPECT_TRUE(moves.isEmpty());
        }
    }
    // A client sees itself closed before the bridge has necessarily dropped its side, so the empty
    // lists are waited for rather than checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bridge.Connections().isEmpty() && selector.Clients().isEmpty(); }, 5000));
}

TEST_F(BrowserBridgeTest, EveryCaseFromTheNpmPackageWs)
{
    PeerProcess node;
    ASSERT_TRUE(node.startNode(QStringLiteral("bridge_cases.js"), {QString::number(bridge.ListeningPort()), positionMessageCasesFile()}));
    EXPECT_EQ(node.waitForExit(90000), 0) << node.output().toStdString();
    // Guards against a script that ends early with exit code 0 and has checked next to nothing.
    EXPECT_GT(node.lines().size(), 40);
}

TEST_F(BrowserBridgeTest, FirstSampleListsAndFollowsAndClosingUnlists)
{
    std::unique_ptr<QWebSocket> client = openClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.Connections().size() == 1; }, 5000));
    // The character object exists from the moment of connection, with a default name and position
    // 0, 0, but the selector hears of it only with the first valid sample. The same object is then
    // listed and updated, as the comparison with Followed() shows.
    const std::shared_ptr<BrowserTrackedCharacter> connection = bridge.Connections()[0];
    EXPECT_TRUE(selector.Clients().isEmpty()) << "not listed before a valid sample";
    EXPECT_EQ(connection->CharacterName(), "API Character");
    EXPECT_EQ(connection->CharacterPosition(), (MapPoint{0, 0}));

    send(*client, sample(5, 1200, 1300));
    EXPECT_EQ(selectorEvents, (QStringList{"Added API Character", "Followed API Character"}));
    EXPECT_EQ(selector.Followed(), std::static_pointer_cast<TrackedCharacter>(connection));
    EXPECT_EQ(connection->CharacterPosition(), (MapPoint{1200, 1300}));
    EXPECT_EQ(connection->CharacterFacet(), 0);

    client->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selector.Clients().isEmpty(); }, 5000));
    // Skips the two events of the first sample. The character leaves the list before the following
    // ends.
    EXPECT_EQ(selectorEvents.mid(2), (QStringList{"Removed API Character", "Followed none"}));
}

// The spacing counts from the last sample taken, not from the last one received. Samples come at
// 0, 50 and 100 ms: the second is dropped, and the third is taken although it follows the dropped
// one by only 50 ms. Exactly 100 ms is enough.
TEST_F(BrowserBridgeTest, SamplesCloserThanAHundredMillisecondsAreDropped)
{
    std::unique_ptr<QWebSocket> client = openClient();
    send(*client, sample(5, 100, 100));
    clock->advanceMilliseconds(50);
    send(*client, sample(5, 101, 100));
    EXPECT_EQ(moves.size(), 1);
    clock->advanceMilliseconds(50);
    send(*client, sample(5, 102, 100));
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[1].position, (MapPoint{102, 100}));
    EXPECT_EQ(client->state(), QAbstractSocket::ConnectedState) << "a dropped sample gets no reply";
}

TEST_F(BrowserBridgeTest, FacetWithoutMapUnlistsButKeepsTheConnection)
{
    std::unique_ptr<QWebSocket> client = openClient();
    send(*client, sample(5, 100, 100, 0, QStringLiteral("Ann")));
    clock->advanceMilliseconds(100);
    // The sample is well formed and far enough from the one before, so only its facet keeps it
    // from being listed. It isn't routed either: three samples are sent and two moves recorded.
    send(*client, sample(5, 100, 100, 3, QStringLiteral("Ann")));
    EXPECT_TRUE(selector.Clients().isEmpty());
    EXPECT_EQ(client->state(), QAbstractSocket::ConnectedState);
    clock->advanceMilliseconds(100);
    send(*client, sample(5, 101, 100, 1, QStringLiteral("Ann")));
    EXPECT_EQ(selectorEvents, (QStringList{"Added Ann", "Followed Ann", "Removed Ann", "Followed none", "Added Ann", "Followed Ann"}));
    EXPECT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[1].facet, 1);
}

// A changed serial removes the old character before the new one is added, so the selector holds
// one entry for the connection throughout and the following passes from Ann to none to Bob.
TEST_F(BrowserBridgeTest, NewSerialIsANewCharacterOnTheSameConnection)
{
    std::unique_ptr<QWebSocket> client = openClient();
    send(*client, sample(5, 100, 100, 0, QStringLiteral("Ann")));
    clock->advanceMilliseconds(100);
    send(*client, sample(6, 100, 100, 0, QStringLiteral("Bob")));
    EXPECT_EQ(selectorEvents, (QStringList{"Added Ann", "Followed Ann", "Removed Ann", "Followed none", "Added Bob", "Followed Bob"}));
    EXPECT_EQ(selector.Clients().size(), 1);
}

TEST_F(BrowserBridgeTest, IdleConnectionsCloseAfterThirtySeconds)
{
    std::unique_ptr<QWebSocket> silent = openClient();
    std::unique_ptr<QWebSocket> active = openClient();
    // Both connections must be known to the bridge before the clock moves; one accepted later
    // would start its idle time at a later reading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.Connections().size() == 2; }, 5000));
    clock->advanceMilliseconds(20000);
    send(*active, sample(5, 100, 100));
    clock->advanceMilliseconds(10000);
    // Called directly, so that the check falls on a known reading. At 30 s the silent client has
    // been idle for exactly 30 s and the active one, which reported at 20 s, for 10 s. One
    // microsecond more closes the silent one, and 20 s after that the active one has passed the
    // limit as well.
    bridge.ExpireBrowserConnections();
    QTest::qWait(50);
    EXPECT_EQ(silent->state(), QAbstractSocket::ConnectedState) << "30 s exactly is not yet idle";
    clock->advanceMicroseconds(1);
    bridge.ExpireBrowserConnections();
    ASSERT_TRUE(waitForClose(*silent));
    EXPECT_EQ(silent->closeCode(), QWebSocketProtocol::CloseCodeNormal);
    EXPECT_EQ(active->state(), QAbstractSocket::ConnectedState);
    clock->advanceMilliseconds(20000);
    bridge.ExpireBrowserConnections();
    ASSERT_TRUE(waitForClose(*active));
    EXPECT_TRUE(QTest::qWaitFor([&] { return selector.Clients().isEmpty(); }, 5000));
}

TEST_F(BrowserBridgeTest, PeersOfOtherAddressesAreRefusedBeforeTheHandshake)
{
    QTcpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    stranger.connectToHost(QHostAddress(QHostAddress::LocalHost), bridge.ListeningPort());
    ASSERT_TRUE(stranger.waitForConnected(5000));
    // A complete upgrade request, so that a malformed one can't be the reason for the refusal. No
    // byte may come back, not even an HTTP error.
    stranger.write("GET /position HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(stranger.readAll().isEmpty());
    EXPECT_TRUE(bridge.Connections().isEmpty());
}

TEST_F(BrowserBridgeTest, EachConnectionsOriginIsLogged)
{
    // The constructor's argument is sent as the Origin header of the handshake, which is where the
    // bridge gets the text it logs.
    QWebSocket client(QStringLiteral("https://maps.example.test"));
    client.open(url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000));
    EXPECT_TRUE(profile.logMessages().contains("Corvandel API connection from origin https://maps.example.test"));
}

TEST_F(BrowserBridgeTest, StopClosesEveryConnectionAndIgnoresLaterMessages)
{
    std::unique_ptr<QWebSocket> client = openClient();
    send(*client, sample(5, 100, 100));
    // The bridge counts as stopped at once, with port 0, while the closing handshake with the
    // client still needs the event loop.
    bridge.StopBrowserBridge();
    EXPECT_FALSE(bridge.IsRunning());
    EXPECT_EQ(bridge.ListeningPort(), 0);
    // A message in the closing handshake is no longer taken.
    clock->advanceMilliseconds(100);
    // The clock has moved by 100 ms, so the spacing rule would let this sample through; that it
    // adds no move is due to the stop alone.
    client->sendTextMessage(sample(5, 101, 100));
    ASSERT_TRUE(waitForClose(*client));
    EXPECT_EQ(client->closeCode(), QWebSocketProtocol::CloseCodeNormal);
    EXPECT_EQ(moves.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return selector.Clients().isEmpty(); }, 5000));
}

TEST_F(BrowserBridgeTest, AFailureOfTheRoutingClosesWithInvalidPosition)
{
    // A second bridge beside the fixture's, on its own port but with the same selector. The
    // exception thrown by its routing must not leave the bridge: it ends this one connection with
    // code 1008.
    BrowserBridge failing([this] { return &selector; }, [](const std::shared_ptr<BrowserTrackedCharacter>&, const PositionReport&) {
        throw IOException(QStringLiteral("The routing failed."));
    });
    failing.setPort(0);
    failing.StartBrowserBridge();
    QWebSocket client;
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/position").arg(failing.ListeningPort())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000));
    client.sendTextMessage(sample(5, 100, 100));
    ASSERT_TRUE(waitForClose(client));
    EXPECT_EQ(int(client.closeCode()), 1008);
    EXPECT_EQ(client.closeReason(), "Invalid position");
    EXPECT_TRUE(QTest::qWaitFor([&] { return selector.Clients().isEmpty(); }, 5000)) << "unlisted once closed";
}

TEST_F(BrowserBridgeTest, APortInUseLeavesTheBridgeStoppedWithALogLine)
{
    // Holds the port until the end of the test. The second bridge can't bind to it, so its
    // callbacks are never needed and may be null or empty.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    BrowserBridge second([] { return nullptr; }, {});
    second.setPort(occupant.serverPort());
    second.StartBrowserBridge();
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(profile.logMessages().contains("Corvandel API could not bind to IPv4 loopback."));
}

TEST_F(BrowserBridgeTest, ChromiumPageIsListedAndFollowed)
{
    PeerProcess chromium;
    // The page is opened from a file and learns the port from its query. Browsers send the origin
    // "null" for such a page, which is the text looked for in the log below.
    const QString page = QUrl::fromLocalFile(QStringLiteral(CORVANDEL_SOURCE_DIR "/tests/data/position_page.html")).toString()
        + QStringLiteral("?port=%1").arg(bridge.ListeningPort());
    ASSERT_TRUE(chromium.startChromium(page));
    // The page reports every 150 ms; the real clock of the page meets the fake one of the
    // bridge, which is moved on so that no sample is dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { clock->advanceMilliseconds(100); return moves.size() >= 3; }, 60000)) << chromium.output().toStdString();
    const std::shared_ptr<TrackedCharacter> followed = selector.Followed();
    ASSERT_TRUE(followed);
    // The page names itself after the extensions agreed: Chromium offers permessage-deflate,
    // and the answer takes none.
    EXPECT_EQ(followed->CharacterName(), "Chromium walker");
    EXPECT_GT(moves.last().position.X, moves.first().position.X);
    EXPECT_EQ(moves.last().position.Y, 1200);
    EXPECT_EQ(moves.last().health, 75);
    EXPECT_EQ(followed, std::static_pointer_cast<TrackedCharacter>(moves.last().character));
    EXPECT_TRUE(profile.logMessages().contains("Corvandel API connection from origin null"));
}

TEST_F(BrowserBridgeTest, FeederWalksItsCharacterAlongTheRoads)
{
    // Replaces the fixture's standing clock for this test. Each reading lies 100 ms after the
    // last, just the least spacing the bridge accepts, so that no step is dropped even when
    // several arrive together.
    const platform::ScopedService<platform::Clock, PacedClock> paced(100000); // the feeder's interval
    QProcess feeder;
    feeder.start(QStringLiteral(CORVANDEL_BINARY_DIR "/tools/corvandel_position_feeder"),
        {"--port", QString::number(bridge.ListeningPort()), "--name", "Feeder", "--interval", "100", "--steps", "5"});
    ASSERT_TRUE(feeder.waitForStarted(5000));
    ASSERT_TRUE(waitForMoves(3, 30000));
    // Listed and followed; by now the feeder may have ended its walk and gone again.
    EXPECT_EQ(selectorEvents.mid(0, 2), (QStringList{"Added Feeder", "Followed Feeder"}));
    // The sum of both distances is 1 only for a step of one tile along one axis. A dropped sample
    // would show here as well, since two steps straight on give 2.
    for (qsizetype i = 1; i < moves.size(); ++i)
        EXPECT_EQ(std::abs(moves[i].position.X - moves[i - 1].position.X) + std::abs(moves[i].position.Y - moves[i - 1].position.Y), 1)
            << "one tile per step, step " << i;
    EXPECT_EQ(moves[0].health, 90);
    EXPECT_TRUE(feeder.waitForFinished(10000));
    EXPECT_EQ(feeder.exitCode(), 0);
}

// The demo's Enhanced Client: the feeder's walk, also written as the client's position log.
TEST_F(BrowserBridgeTest, FeederWritesTheEnhancedClientLogOfItsWalk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folders in this path don't exist in the new temporary directory, so the feeder has to
    // create them.
    const QString log = dir.filePath("Enhanced Client/logs/corvandelpos.log");
    const platform::ScopedService<platform::Clock, PacedClock> paced(100000); // the feeder's interval
    QProcess feeder;
    feeder.start(QStringLiteral(CORVANDEL_BINARY_DIR "/tools/corvandel_position_feeder"),
        {"--port", QString::number(bridge.ListeningPort()), "--name", "Ec Walker", "--facet", "1", "--interval", "100",
         "--steps", "4", "--ec-log", log});
    ASSERT_TRUE(feeder.waitForStarted(5000));
    // Waits with the event loop running, unlike QProcess::waitForFinished, so that the bridge goes
    // on reading while the feeder walks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return feeder.state() == QProcess::NotRunning; }, 30000));
    // The process can be gone before its last reports are read, so the four moves of its four
    // steps are waited for separately.
    ASSERT_TRUE(waitForMoves(4, 10000));
    EXPECT_EQ(moves.size(), 4);
    const QStringList lines = QString::fromUtf8(readFile(log)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << "the whole file is the last step";
    const auto line = ECPositionLine::Parse(lines[0]);
    ASSERT_TRUE(line.has_value()) << lines[0].toStdString();
    EXPECT_EQ(line->name.value_or(""), "Ec Walker");
    EXPECT_EQ(line->facet, 1);
    EXPECT_EQ(line->x, moves.last().position.X);
    EXPECT_EQ(line->y, moves.last().position.Y);
    EXPECT_EQ(line->health, 90);
}

TEST_F(BrowserBridgeTest, FeederRetriesUntilTheBridgeListens)
{
    // A port that was free a moment ago; the feeder starts before anything listens on it.
    quint16 port;
    {
        // The probe closes at the end of this block, which frees the port it was given for the
        // bridge started later.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    QProcess feeder;
    feeder.start(QStringLiteral(CORVANDEL_BINARY_DIR "/tools/corvandel_position_feeder"),
        {"--port", QString::number(port), "--interval", "100", "--steps", "3"});
    ASSERT_TRUE(feeder.waitForStarted(5000));
    // Leaves the feeder long enough with nobody listening that it has to try again.
    QTest::qWait(1500);
    BrowserBridge late([this] { return &selector; },
        [this](const std::shared_ptr<BrowserTrackedCharacter>& character, const PositionReport& r) {
            moves.append(moved(character, r));
        });
    late.setPort(port);
    late.StartBrowserBridge();
    ASSERT_TRUE(late.IsRunning());
    // Each poll moves the clock by 100 ms, so the spacing rule can't hold the samples back. The
    // name expected next is the one the feeder uses when given none.
    ASSERT_TRUE(QTest::qWaitFor([&] { clock->advanceMilliseconds(100); return !moves.isEmpty(); }, 30000));
    EXPECT_EQ(moves[0].character->CharacterName(), "Demo Walker");
    EXPECT_TRUE(feeder.waitForFinished(10000));
}

} // namespace
