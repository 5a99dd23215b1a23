// The socket's list of the other members, fed with the server's member records.
#include "GroupFixture.h"

#include "core/model/MemberRecord.h"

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
}

TEST_F(MemberListTest, TheServersRecordsLeaveTheRepaintToTheWindowsTimer)
{
    // A group's records come in slices, a turn of the event loop each: a repaint asked for at
    // once would draw the whole group once a slice.
    const struct {
        const char* name;
        qint32 command;
        const char* payload;
    } cases[] = {
        {"a member joining", ServerCommand::Members, "Bob|10,20,1,90,0,0"},
        {"a member moving", ServerCommand::Members, "Bob|11,20,1,90,0,0"},
        {"a member standing still", ServerCommand::Members, "Bob|11,20,1,90,0,0"},
        {"a member leaving", ServerCommand::MemberLeft, "bob"},
        {"a name that is not in the list leaving", ServerCommand::MemberLeft, "Nobody"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = host.posChanges;
        socket.Event_ReceivedMessage(c.command, c.payload);
        EXPECT_GT(host.posChanges, before);
        EXPECT_EQ(host.refreshes, 0);
    }
    EXPECT_TRUE(socket.Clients.isEmpty());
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
    const int posChanges = host.posChanges;
    socket.RemoveMember("Nobody");
    EXPECT_EQ(socket.Clients.size(), 2);
    EXPECT_EQ(host.posChanges, posChanges + 1);
    socket.RemoveAllMembers();
    EXPECT_TRUE(socket.Clients.isEmpty());
    socket.RemoveAllMembers();
    EXPECT_TRUE(socket.Clients.isEmpty());
}

TEST_F(MemberListTest, TheIndexByNameFollowsEveryChangeOfTheList)
{
    receive("Bob|1,1,1,100,0,0");
    receive("Cy|2,2,1,100,0,0");
    receive("Dee|3,3,1,100,0,0");
    const auto bob = socket.Clients.at(0), cy = socket.Clients.at(1), dee = socket.Clients.at(2);
    const auto found = [this](const char* name) { return socket.FindMember(QString::fromUtf8(name)); };

    receive("CY|4,4,1,100,0,0"); // a record in another letter case renames the member in place
    EXPECT_EQ(cy->Username, "CY");
    EXPECT_EQ(found("cy"), cy);
    EXPECT_EQ(found("bOB"), bob);

    socket.RemoveMember("bob");
    EXPECT_EQ(found("Bob"), nullptr);
    EXPECT_EQ(socket.Clients.members(), (QList<MemberList::Member>{cy, dee})); // the others keep their order

    // The map drops the entries without a name; the others are still found.
    socket.Clients << std::make_shared<MapMembers>("|5,5,1,100,0,0", settings) << nullptr;
    socket.Clients.removeIf([](const MemberList::Member& member) { return !member || member->Username.isEmpty(); });
    EXPECT_EQ(socket.Clients.members(), (QList<MemberList::Member>{cy, dee}));
    EXPECT_EQ(found("dee"), dee);

    // Of two members of one name the first stands for it, and once it goes the second.
    const auto second = std::make_shared<MapMembers>("dee|6,6,1,100,0,0", settings);
    socket.Clients << second;
    EXPECT_EQ(found("DEE"), dee);
    socket.RemoveMember("Dee");
    EXPECT_EQ(found("Dee"), second);
    socket.Clients.rename(second, "Eve");
    EXPECT_EQ(found("dee"), nullptr);
    EXPECT_EQ(found("eve"), second);

    // A new link starts from an empty list: the names of the old one are gone.
    socket.RemoveAllMembers();
    for (const char* name : {"Bob", "Cy", "Dee", "Eve"})
        EXPECT_EQ(found(name), nullptr) << name;
    receive("Cy|7,7,1,100,0,0");
    ASSERT_EQ(socket.Clients.size(), 1);
    EXPECT_EQ(found("cy"), socket.Clients.at(0));
    EXPECT_NE(found("cy"), cy);
}

TEST_F(MemberListTest, ALongNameIsKeptCutAndItsLaterRecordsReachTheSameMember)
{
    constexpr qsizetype kMost = core::model::MemberRecord::MostNameCharacters;
    const QString name(1024 * 1024, 'n');
    receive(name + "|1,1,1,100,0,0");
    receive(name.toUpper() + "|2,2,1,100,0,0");
    ASSERT_EQ(socket.Clients.size(), 1);
    const auto member = socket.Clients.at(0);
    EXPECT_EQ(member->Username, QString(kMost - 1, 'N') + QChar(0x2026));
    EXPECT_EQ(member->X, 2);
    EXPECT_EQ(socket.FindMember(name), member);

    // A name at the bound is kept whole; the chat's sender and a leaving name are cut alike.
    receive(QString(kMost, 'm') + "|3,3,1,100,0,0");
    EXPECT_EQ(socket.Clients.at(1)->Username, QString(kMost, 'm'));
    settings->SetValue("EnablePanic", "True");
    socket.Event_ReceivedMessage(ServerCommand::Chat, name.toUtf8() + '\0' + "\x01PANIC!");
    ASSERT_EQ(host.panics.size(), 1);
    EXPECT_EQ(host.panics.at(0), member);
    socket.Event_ReceivedMessage(ServerCommand::MemberLeft, name.toUtf8());
    ASSERT_EQ(socket.Clients.size(), 1);
    EXPECT_EQ(socket.Clients.at(0)->Username, QString(kMost, 'm'));
}

} // namespace
