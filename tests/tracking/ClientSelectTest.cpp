/*
 * Drives a selector with fake characters and compares the events it raises, in order, with an
 * expected list. The recorder stays attached to the selector for the whole test, and take() hands
 * over what came since the last call, so a test empties it first when the events of its set-up
 * don't matter. Effects that raise no event are checked in the debug log, the list or the followed
 * character.
 */
#include "FakeTrackedCharacter.h"
#include "SelectorEvents.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "tracking/ClientSelect.h"

using namespace core::app;

namespace {

class ClientSelectTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        // The flag sits on the App singleton, not in the fixture, so TearDown must clear it for
        // the tests that follow.
        App::instance()->LogAll = true;
    }
    void TearDown() override { App::instance()->LogAll = false; }

    ClientSelect selector;
    // Built from selector, so it must stay declared after it: members are constructed in
    // declaration order.
    SelectorEvents events{selector};
};

TEST_F(ClientSelectTest, ALoopbackCharacterIsFollowedRightAfterItIsListed)
{
    const auto ann = makeCharacter("Ann");
    const auto bob = makeCharacter("Bob");
    selector.AddBrowserCharacter(ann);
    selector.AddBrowserCharacter(bob);
    selector.AddBrowserCharacter(ann); // already listed
    // Only the first character is followed on its own. Bob arrives while Ann is followed, and the
    // second Ann raises nothing.
    EXPECT_EQ(events.take(), QStringList({"Added Ann", "Followed Ann", "Added Bob"}));
    EXPECT_EQ(selector.Clients().size(), 2);
    EXPECT_EQ(selector.Followed(), ann);
    EXPECT_TRUE(profile.logMessages().contains("Following Ann"));
}

TEST_F(ClientSelectTest, RemovingTheFollowedCharacterPassesTheFollowingOn)
{
    const auto ann = makeCharacter("Ann");
    const auto bob = makeCharacter("Bob");
    selector.AddBrowserCharacter(ann);
    selector.AddBrowserCharacter(bob);
    events.take();

    selector.RemoveBrowserCharacter(makeCharacter("Stranger"));
    selector.RemoveBrowserCharacter(ann);
    // The stranger left no event, and the removal is reported before the new following.
    EXPECT_EQ(events.take(), QStringList({"Removed Ann", "Followed Bob"}));
    selector.RemoveBrowserCharacter(bob);
    EXPECT_EQ(events.take(), QStringList({"Removed Bob", "Followed none"}));
    EXPECT_EQ(selector.Followed(), nullptr);
    EXPECT_TRUE(profile.logMessages().contains("Following "));
}

TEST_F(ClientSelectTest, FollowIgnoresCharactersThatAreNotListedAndTheFollowedOne)
{
    const auto ann = makeCharacter("Ann");
    selector.AddBrowserCharacter(ann);
    events.take();
    const QStringList logBefore = profile.logMessages();
    selector.Follow(makeCharacter("Stranger"));
    selector.Follow(ann);
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(profile.logMessages(), logBefore);
    // Null is not ignored like an unlisted character: it ends the following.
    selector.Follow(nullptr);
    EXPECT_EQ(events.take(), QStringList({"Followed none"}));
}

TEST_F(ClientSelectTest, SelectNextGoesRoundTheList)
{
    const auto ann = makeCharacter("Ann");
    const auto bob = makeCharacter("Bob");
    selector.AddBrowserCharacter(ann);
    selector.SelectNext(); // one character, already followed
    selector.AddBrowserCharacter(bob);
    events.take();
    selector.SelectNext();
    selector.SelectNext();
    // From Ann the first step goes to Bob, the second wraps past the end to Ann.
    EXPECT_EQ(events.take(), QStringList({"Followed Bob", "Followed Ann"}));
    selector.Follow(nullptr);
    // With nobody followed, the step starts at the top of the list.
    selector.SelectNext();
    EXPECT_EQ(events.take(), QStringList({"Followed none", "Followed Ann"}));
}

TEST_F(ClientSelectTest, SelectNextOnAnEmptyListScans)
{
    selector.SelectNext();
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_TRUE(profile.logMessages().contains("Searching for UOA windows..."));
}

TEST_F(ClientSelectTest, ClientNamesFallBackToTheKindAndThePlace)
{
    const auto named = makeCharacter("Ann");
    const auto unnamed = makeCharacter();
    const auto enhanced = std::make_shared<FakeTrackedCharacter>(QString(), true);
    selector.AddBrowserCharacter(named);
    selector.AddBrowserCharacter(unnamed);
    selector.AddBrowserCharacter(enhanced);
    EXPECT_EQ(selector.ClientName(nullptr), "");
    EXPECT_EQ(selector.ClientName(named), "Ann");
    // The number is the place in the list counted from 1; unnamed was added second.
    EXPECT_EQ(selector.ClientName(unnamed), "Client 2");
    EXPECT_EQ(selector.ClientName(enhanced), "Enhanced Client");
    enhanced->name = "Eve";
    EXPECT_EQ(selector.ClientName(enhanced), "Eve");
}

TEST_F(ClientSelectTest, StopAllStopsEverySourceAndKeepsTheList)
{
    const auto ann = makeCharacter("Ann");
    const auto bob = makeCharacter("Bob");
    selector.AddBrowserCharacter(ann);
    selector.AddBrowserCharacter(bob);
    events.take();
    selector.StopAll();
    EXPECT_EQ(ann->stops, 1);
    EXPECT_EQ(bob->stops, 1);
    EXPECT_EQ(selector.Clients().size(), 2);
    EXPECT_EQ(selector.Followed(), ann);
    EXPECT_TRUE(events.take().isEmpty());
}

} // namespace
