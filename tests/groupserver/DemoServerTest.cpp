// The group server's demo: two members of its own walking the sample world's Trammel.
#include "GroupFixture.h"

#include <QElapsedTimer>

namespace {

class DemoServerTest : public GroupTest {
protected:
    GroupServerPeer server{{"--demo"}};
    ClientSocket socket;
};

TEST_F(DemoServerTest, TwoMembersWalkOnTrammel)
{
    selectNetwork("Demo", "demo", server.port());
    ASSERT_TRUE(logIn(socket));
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.Clients.size() == 2; }, 5000));
    EXPECT_NE(socket.FindMember("Aldric"), nullptr);
    EXPECT_NE(socket.FindMember("Brenna"), nullptr);
    QList<QPoint> before;
    for (const auto& member : socket.Clients) {
        EXPECT_EQ(member->Facet, 1) << member->Username.toStdString();
        EXPECT_EQ(member->HP, 100);
        before.append(QPoint(int(member->X), int(member->Y)));
    }
    QElapsedTimer waited;
    waited.start();
    QTest::qWait(1200); // some steps of a quarter of a second each
    for (qsizetype i = 0; i < socket.Clients.size(); ++i) {
        const auto& member = *socket.Clients.at(i);
        const int moved = (QPoint(int(member.X), int(member.Y)) - before.at(i)).manhattanLength();
        EXPECT_GE(moved, 1) << member.Username.toStdString();
        // A walk: one tile a step, a step every quarter of a second.
        EXPECT_LE(moved, waited.elapsed() / 250 + 2) << member.Username.toStdString();
    }
}

} // namespace
