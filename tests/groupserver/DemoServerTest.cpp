// The group server's demo: two members of its own walking the sample world's Trammel.
#include "GroupFixture.h"

#include <QElapsedTimer>
#include <QMap>

#include <algorithm>

namespace {

class DemoServerTest : public GroupTest {
protected:
    GroupServerPeer server{{"--demo"}};
    ClientSocket socket;
};

TEST_F(DemoServerTest, TwoMembersWalkOnTrammel)
{
    // The server listens at once but answers only once it has built the sample world its
    // members walk, which takes seconds on a loaded machine: a command carried out (a message
    // to nobody yet) says it serves.
    server.command("message " + GroupServerPeer::arg("hello"), 60000);
    selectNetwork("Demo", "demo", server.port());
    // Each member's places as the updates bring them, one update a step.
    QMap<QString, QList<QPoint>> walks;
    QObject::connect(&socket, &MessageSocket::ReceivedMessage, [&](qint32 command, const QByteArray&) {
        if (command != ServerCommand::Members)
            return;
        for (const auto& member : socket.Clients) {
            QList<QPoint>& walk = walks[member->Username];
            const QPoint at(int(member->X), int(member->Y));
            if (walk.isEmpty() || walk.last() != at)
                walk.append(at);
        }
    });
    // Nothing the connection is sent can be older than the connection.
    QElapsedTimer connected;
    connected.start();
    ASSERT_TRUE(logIn(socket));
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.Clients.size() == 2; }, 5000));
    EXPECT_NE(socket.FindMember("Aldric"), nullptr);
    EXPECT_NE(socket.FindMember("Brenna"), nullptr);
    for (const auto& member : socket.Clients) {
        EXPECT_EQ(member->Facet, 1) << member->Username.toStdString();
        EXPECT_EQ(member->HP, 100);
    }
    constexpr int kSteps = 10;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return walks.size() == 2
            && std::all_of(walks.cbegin(), walks.cend(), [](const QList<QPoint>& walk) { return walk.size() > kSteps; });
    }, 30000)) << "each member takes some steps";
    const qint64 elapsed = connected.elapsed();
    for (auto walk = walks.cbegin(); walk != walks.cend(); ++walk) {
        SCOPED_TRACE(walk.key().toStdString());
        // A walk: one tile a step ...
        for (qsizetype i = 1; i < walk->size(); ++i)
            EXPECT_EQ((walk->at(i) - walk->at(i - 1)).manhattanLength(), 1) << "step " << i;
        // ... and a step every quarter of a second at most, however late the updates came: no
        // more steps arrived than the server can have taken since the connection was opened
        // (one more for a step due just after, one for a timer firing a little early).
        EXPECT_LE(walk->size() - 1, elapsed / 250 + 2);
    }
}

} // namespace
