// The socket's list of the other members, fed with the server's member records.
#include "GroupFixture.h"

namespace {

class MemberListTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        socket.Host = &host;
    }
    // A record as the server sends one for a member joining or moving.
    void receive(const QString& record) { socket.Event_ReceivedMessage(ServerCommand::Members, record.toUtf8()); }

    ClientSocket socket;
};

TEST_F(MemberListTest, ANewNameJoinsAtTheEndAndAKnownNameIsUpdatedInPlace)
{
    receive("Bob|10,20,1,90,0,0");
    clock->advanceTicks(30);
    receive("Cy|5,5,2,100,0,0");
    receive("BOB|11,21,1,80,1,0");
    ASSERT_EQ(socket.Clients.size(), 2);
    const auto bob = socket.Clients.at(0);
    EXPECT_EQ(bob->Username, "BOB"); // takes the record's letter case
    EXPECT_EQ(bob->X, 11);
    EXPECT_EQ(bob->Y, 21);
    EXPECT_EQ(bob->HP, 80);
    EXPECT_TRUE(bob->InBattle);
    EXPECT_EQ(bob->LastUpdate, clock->ticks());
    EXPECT_EQ(socket.Clients.at(1)->Username, "Cy");
    EXPECT_EQ(socket.FindMember("cy"), socket.Clients.at(1));
    EXPECT_EQ(socket.FindMember("Dee"), nullptr);
    EXPECT_EQ(host.refreshes, 3);
}

TEST_F(MemberListTest, FieldsAreReadLeniently)
{
    const struct {
        const char* record;
        qint64 x, y, facet, hp;
        bool inBattle, isDead;
    } cases[] = {
        {"Bob|10.9,-3.7,2,55,0,0", 10, -3, 2, 55, false, false}, // fractions cut toward zero
        {"Bob|x,y,z,w,0,0", 0, 0, 0, 0, false, false},
        {"Bob|1,2,3,-40,0,0", 1, 2, 3, 0, false, false},          // never a negative health
        {"Bob|1,2,3,4,7,0.5", 1, 2, 3, 4, true, true},
        {"Bob|1,2,3,4,-1,0", 1, 2, 3, 4, false, false},
        {"Bob|1,2,3,4", 1, 2, 3, 4, false, false},
        {"Bob|1,2,3,4,1,1|9,9,9,9,0,0", 1, 2, 3, 4, true, true}, // after a second "|" nothing counts
        {"Bob", 0, 0, 0, 0, false, false},
    };
    receive("Bob|100,100,1,100,0,0");
    for (const auto& c : cases) {
        ASSERT_TRUE(socket.UpdateMember(QString::fromUtf8(c.record))) << c.record;
        const auto& bob = *socket.Clients.at(0);
        EXPECT_EQ(bob.X, c.x) << c.record;
        EXPECT_EQ(bob.Y, c.y) << c.record;
        EXPECT_EQ(bob.Facet, c.facet) << c.record;
        EXPECT_EQ(bob.HP, c.hp) << c.record;
        EXPECT_EQ(bob.InBattle, c.inBattle) << c.record;
        EXPECT_EQ(bob.IsDead, c.isDead) << c.record;
    }
    EXPECT_FALSE(socket.UpdateMember("Nobody|1,1,1,1,0,0"));
}

TEST_F(MemberListTest, OnlyAMoveOrAFollowedMemberAsksForTheRepaintByItself)
{
    receive("Bob|10,20,1,90,0,0");
    const int before = host.posChanges;
    socket.UpdateMember("Bob|10,20,3,90,1,1"); // facet and flags only
    EXPECT_EQ(host.posChanges, before);
    socket.UpdateMember("Bob|11,20,3,90,1,1");
    EXPECT_EQ(host.posChanges, before + 1);
    host.followed = socket.Clients.at(0);
    socket.UpdateMember("Bob|11,20,3,90,1,1");
    EXPECT_EQ(host.posChanges, before + 2);
}

TEST_F(MemberListTest, TheUsersOwnRecordNeverMakesAnotherMember)
{
    receive("ann|1,1,1,100,0,0");   // the map's own member, in any letter case
    receive("Bob|2,2,1,100,0,0");
    receive("ANN|3,3,1,100,0,0");
    ASSERT_EQ(socket.Clients.size(), 1);
    EXPECT_EQ(socket.Clients.at(0)->Username, "Bob");

    // Before the map has its own member, the records of others still land once each.
    host.own.reset();
    receive("Bob|7,7,1,100,0,0");
    receive("Cy|1,1,1,100,0,0");
    ASSERT_EQ(socket.Clients.size(), 2);
    EXPECT_EQ(socket.Clients.at(0)->X, 7);
}

TEST_F(MemberListTest, RemovingTakesTheFirstOfANameAndAlwaysRedraws)
{
    socket.Clients = {std::make_shared<MapMembers>("Bob|1,1,1,100,0,0", settings), std::make_shared<MapMembers>("Cy|1,1,1,100,0,0", settings),
                      std::make_shared<MapMembers>("bob|2,2,1,100,0,0", settings)};
    const auto second = socket.Clients.at(2);
    socket.Event_ReceivedMessage(ServerCommand::MemberLeft, "BOB");
    ASSERT_EQ(socket.Clients.size(), 2);
    EXPECT_EQ(socket.Clients.at(0)->Username, "Cy");
    EXPECT_EQ(socket.Clients.at(1), second);
    const int refreshes = host.refreshes;
    socket.RemoveMember("Nobody");
    EXPECT_EQ(socket.Clients.size(), 2);
    EXPECT_EQ(host.refreshes, refreshes + 1);
    socket.RemoveAllMembers();
    EXPECT_TRUE(socket.Clients.isEmpty());
    socket.RemoveAllMembers();
    EXPECT_TRUE(socket.Clients.isEmpty());
}

} // namespace
