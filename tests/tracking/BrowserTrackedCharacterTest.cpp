// The loopback character's answers as a tracked character, and its fixed path.
#include "WebSocketFixture.h"

#include "tracking/BrowserTrackedCharacter.h"

#include <QElapsedTimer>

using namespace core::model;

namespace {

TEST(BrowserTrackedCharacter, AnswersFromItsFields)
{
    BrowserTrackedCharacter character;
    EXPECT_EQ(character.ExpectedPath(), "/position");
    EXPECT_EQ(character.Role(), WebSocket::Roles::Server);
    EXPECT_EQ(character.CharacterName(), "API Character");
    EXPECT_EQ(character.CharacterPosition(), (MapPoint{0, 0})) << "a point, never none";
    EXPECT_FALSE(character.IsEnhancedClient());
    EXPECT_EQ(character.WindowHandle(), 0);
    character.Name = QStringLiteral("Mira");
    character.Report.x = 1400;
    character.Report.y = 1650;
    character.Report.facet = 2;
    EXPECT_EQ(character.CharacterName(), "Mira");
    EXPECT_EQ(character.CharacterPosition(), (MapPoint{1400, 1650}));
    EXPECT_EQ(character.CharacterFacet(), 2);
}

// A listening server that makes one loopback character for each connection. The characters are
// kept in order of arrival, so a test reaches the server's end of its first connection as
// characters[0].
class BrowserConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.AddSocket = [this] {
            auto character = makeConnection<BrowserTrackedCharacter>();
            events.watch(*character);
            characters.append(character);
            return character;
        };
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    }

    WebSocketServer server;
    SocketEvents events;
    QList<std::shared_ptr<BrowserTrackedCharacter>> characters;
};

TEST_F(BrowserConnectionTest, OnlyThePositionPathIsServed)
{
    RawPeer accepted(server.serverPort());
    // The query is not part of the path that is compared: "/position?id=1" counts as "/position".
    EXPECT_TRUE(accepted.open("/position?id=1"));
    RawPeer refused(server.serverPort());
    refused.send(RawPeer::request("/pos"));
    // The refusal comes before any WebSocket exists, so it is read as a plain HTTP answer and not
    // as a frame.
    const QByteArray answer = refused.readHttpAnswer();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_TRUE(answer.contains("X-Murovane-WebSocket-Error: The client requested WebSocket path '/pos' instead of '/position'.\r\n"));
    EXPECT_TRUE(refused.waitForClose());
}

TEST_F(BrowserConnectionTest, StopTrackingEndsASilentPageAfterASecond)
{
    RawPeer page(server.serverPort());
    ASSERT_TRUE(page.open());
    ASSERT_EQ(characters.size(), 1);
    QElapsedTimer sinceStop;
    sinceStop.start();
    characters[0]->StopTracking();
    const auto closing = page.readFrame();
    ASSERT_TRUE(closing.has_value());
    // The payload is the close status in network byte order: 0x03e8 is 1000, a normal closure.
    EXPECT_EQ(closing->payload, QByteArray("\x03\xe8", 2));
    // The test sends no close frame back, so the server has to end the connection by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed; }, 3000));
    // The clock was started before StopTracking(), so it cannot show less than the real wait; 990
    // leaves 10 ms for a timer that fires slightly early.
    EXPECT_GE(sinceStop.elapsed(), 990);
    EXPECT_TRUE(events.clean);
}

} // namespace
