// The routing of the user's own characters' positions through the main window: their member
// records, corpse markers, the own member, the trail and the change of the followed character,
// with characters whose answers the tests set.
#include "FakeTrackedCharacter.h"
#include "MapPointPrinting.h"
#include "TestFacets.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/settings/AppSettings.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "mapview/tools/MapOverlayControls.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOA_API.h"
#include "tracking/UOPosition.h"

#include <QTest>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

// Each test gets a new main window on a temporary profile. It lists fake characters with the
// selector, hands reports to the window as a position source would, and then reads the result from
// the map's scene and the records.
class PositionRoutingTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        store = &profile.loadSettings();
        // Centring is switched off before the window is created, so a view that moves in a test
        // was moved by the step under test. The one test that needs centring turns it on itself.
        store->SetValue("CenterOnPlayer", false);
        // The three facets are the ones the tests report. Their pictures measure only 64 by 64,
        // yet positions such as (1500, 900) are routed unchanged, so the picture size is no limit
        // on them.
        for (qint64 id : {0, 1, 2})
            facets.add(id, QSize(64, 64), Qt::darkGreen, Qt::gray);
        window = wndMain::instance();
        window->cMap->setFacetSource(facets.source());
        window->setIsReady(true);
        map = window->cMap;
        // This shares ownership of the scene's member, so it stays readable even when a test
        // resets the scene's own pointer.
        own = map->Scene().UserMember;
    }
    // The window goes first because it draws from the facet source, which is a member of the
    // fixture and is destroyed later. Deleting null does no harm if no window exists.
    void TearDown() override { delete wndMain::existing(); }

    /// A character listed with the selector (the first one listed is followed).
    std::shared_ptr<FakeTrackedCharacter> list(const QString& name, std::optional<MapPoint> position = std::nullopt,
                                               qint64 facet = 1)
    {
        auto character = makeCharacter(name);
        // Position and facet are set before the character is handed to the selector, because its
        // record is filled from them at that moment.
        character->position = position;
        character->facet = facet;
        window->EnsureClientSelector().AddBrowserCharacter(character);
        return character;
    }

    // Calls the window's routing directly and leaves the fake's own position and facet as they
    // were. The report's seventh field keeps its default here; a report that sets it to false is
    // dropped.
    void report(const std::shared_ptr<FakeTrackedCharacter>& character, qint64 x, qint64 y, qint64 facet = 1,
                qint64 health = 100, bool inBattle = false, bool dead = false)
    {
        window->CharacterMoved(character, PositionReport{x, y, facet, health, inBattle, dead});
    }

    QStringList markerDescriptions() const
    {
        QStringList descriptions;
        for (const auto& marker : *map->Scene().myMarkers)
            descriptions << marker->Description;
        return descriptions;
    }

    // The points come in the scene's order, newest first: moves to (101, 100) and then (102, 103)
    // read as (102, 103), (101, 100).
    QList<MapPoint> trail() const
    {
        QList<MapPoint> points;
        for (const auto& point : map->Scene().MovementTrail)
            points << point->Point;
        return points;
    }

    // The store belongs to the profile, and the window and map pointers below are good only from
    // SetUp until TearDown deletes the window.
    AppSettings* store = nullptr;
    // The path comes from the profile, which the base class has already built when this member is
    // initialised.
    TestFacets facets{profile.temporary() + QStringLiteral("/facets")};
    wndMain* window = nullptr;
    MapCanvas* map = nullptr;
    std::shared_ptr<MapMembers> own;
};

TEST_F(PositionRoutingTest, TheFollowedCharacterMovesTheOwnMemberAndShowsItsFacet)
{
    const auto ann = list("Ann");
    report(ann, 1500, 900, 2, 80, true, false);
    // The own member keeps its user name; the character's name goes to FollowedCharacterName
    // instead.
    EXPECT_EQ(own->Username, "NewUser");
    EXPECT_EQ((MapPoint{own->X, own->Y}), (MapPoint{1500, 900}));
    EXPECT_EQ(own->Facet, 2);
    EXPECT_EQ(own->HP, 80);
    EXPECT_TRUE(own->InBattle);
    EXPECT_EQ(map->Scene().FollowedCharacterName, "Ann");
    EXPECT_TRUE(window->posChanged);
    // Ann's own record follows as well.
    EXPECT_EQ(window->LocalMemberFor(ann.get())->X, 1500);
    // The report changed the facet from the listed 1 to 2, and the map shows the new one only when
    // its pictures have been loaded.
    ASSERT_TRUE(WaitForPictures(*map));
    EXPECT_EQ(map->Facet(), 2);
}

// Until a source reports, the own character stands nowhere: no coordinates, no centring, no
// trail. The first report places it, also on the very tile of the record's stand-in, and is
// no move.
TEST_F(PositionRoutingTest, TheOwnCharacterHasNoPlaceUntilTheFirstReport)
{
    store->SetValue("TrailEnabled", true);
    const auto& controls = static_cast<const MapOverlayControls&>(map->Overlay_());
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->PositionKnown);
    // An em dash in the first label stands for unknown coordinates.
    EXPECT_EQ(controls.CoordinateLabels().first(), QString(QChar(0x2014)));
    map->setCenterOnPlayer(true);
    const QPoint before(map->View().OffsetX, map->View().OffsetY);
    // The repaint is run to its end, so that any centring done while painting would show up in the
    // offsets.
    map->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(QPoint(map->View().OffsetX, map->View().OffsetY), before) << "nothing to centre on";

    const auto ann = list("Ann");
    window->posChanged = false;
    // The coordinates equal those the member already holds, so posChanged can only come from the
    // place becoming known, not from a difference in X or Y.
    report(ann, 1323, 1624, 1);
    EXPECT_TRUE(own->PositionKnown);
    EXPECT_TRUE(window->posChanged);
    EXPECT_TRUE(trail().isEmpty());
    EXPECT_NE(controls.CoordinateLabels().first(), QString(QChar(0x2014)));
    report(ann, 1324, 1624, 1);
    // The trail holds the tile moved to, not the tile of the first report.
    EXPECT_EQ(trail(), (QList<MapPoint>{{1324, 1624}}));
}

TEST_F(PositionRoutingTest, AReportThatChangesNothingLeavesTheMapAlone)
{
    const auto ann = list("Ann");
    report(ann, 1500, 900);
    // The first report raised the flag, so it is lowered by hand to show whether the next one
    // raises it again.
    window->posChanged = false;
    report(ann, 1500, 900);
    EXPECT_FALSE(window->posChanged);
    // A name that differs only in letter case is the same name.
    ann->name = "ANN";
    report(ann, 1500, 900);
    EXPECT_FALSE(window->posChanged);
    EXPECT_EQ(map->Scene().FollowedCharacterName, "Ann");
}

TEST_F(PositionRoutingTest, ACharacterThatIsNotFollowedOnlyMovesItsRecord)
{
    const auto ann = list("Ann", MapPoint{1323, 1624});
    const auto bob = list("Bob", MapPoint{10, 20}, 0);
    report(bob, 10, 20, 0, 100, true); // the in-battle flag alone asks for no repaint
    // Bob's record is now in battle at (10, 20). The next report differs in that flag alone: the
    // record takes it over, but posChanged stays down until he moves to 11.
    window->posChanged = false;
    report(bob, 10, 20, 0, 100, false);
    EXPECT_FALSE(window->posChanged);
    EXPECT_FALSE(window->LocalMemberFor(bob.get())->InBattle);
    report(bob, 11, 20, 0);
    EXPECT_TRUE(window->posChanged);
    EXPECT_EQ(window->LocalMemberFor(bob.get())->X, 11);
    EXPECT_EQ((MapPoint{own->X, own->Y}), (MapPoint{1323, 1624}));
}

// A corpse marks the change from alive to dead. The death at (300, 400) leaves one and the dead
// report at 301 none; the report with 50 health makes Bob alive again, so the death at 302 leaves
// a second.
TEST_F(PositionRoutingTest, ACharacterThatIsNotFollowedLeavesOneCorpsePerDeath)
{
    list("Ann");
    const auto bob = list("Bob");
    report(bob, 300, 400, 1, 0, false, true);
    report(bob, 301, 400, 1, 0, false, true); // still dead: no second corpse
    EXPECT_EQ(markerDescriptions(), QStringList{"Corpse (Bob)"});
    const auto& corpse = *map->Scene().myMarkers->first();
    EXPECT_EQ((MapPoint{corpse.X, corpse.Y}), (MapPoint{300, 400}));
    // Markers number their facets through a conversion of the map's facet, so the expected value
    // has to pass through it too.
    EXPECT_EQ(corpse.Facet, MapFacetToMarkerFacet(1));
    EXPECT_EQ(corpse.Identifier, InternalCategory);
    EXPECT_EQ(corpse.strIcon(), "CORPSE");
    report(bob, 301, 400, 1, 50, false, false);
    report(bob, 302, 400, 0, 0, false, true);
    // Equal descriptions are not merged: both deaths keep their own marker, the newer one last.
    EXPECT_EQ(markerDescriptions(), (QStringList{"Corpse (Bob)", "Corpse (Bob)"}));
    EXPECT_EQ(map->Scene().myMarkers->last()->Facet, MapFacetToMarkerFacet(0));
}

TEST_F(PositionRoutingTest, TheFollowedCharacterLeavesACorpseWithoutAName)
{
    const auto ann = list("Ann");
    report(ann, 500, 600, 0, 0, false, true);
    // Still dead and one tile further on: a move while dead adds no second marker.
    report(ann, 500, 601, 0, 0, false, true);
    EXPECT_EQ(markerDescriptions(), QStringList{"Corpse"});
    EXPECT_EQ(map->Scene().myMarkers->first()->Facet, MapFacetToMarkerFacet(0));
    // The shared list is the application's.
    EXPECT_EQ(App::instance()->Markers.size(), 1);
}

TEST_F(PositionRoutingTest, TrailPointsComeOnlyFromMovesWhileTheTrailIsOn)
{
    const auto ann = list("Ann");
    report(ann, 100, 100);
    EXPECT_TRUE(trail().isEmpty()); // "TrailEnabled" missing reads as off
    // The window already exists, so this also shows that the setting is read when a report comes
    // and not just at the start.
    store->SetValue("TrailEnabled", true);
    report(ann, 101, 100);
    report(ann, 101, 100, 1, 50); // health alone
    report(ann, 101, 100, 2);     // facet alone
    report(ann, 102, 103, 2);
    EXPECT_EQ(trail(), (QList<MapPoint>{{102, 103}, {101, 100}}));
    EXPECT_EQ(map->Scene().MovementTrail.first()->Facet, 2);
}

TEST_F(PositionRoutingTest, TheTrailKeepsItsLengthAsPointsComeAlsoWhileMinimised)
{
    store->SetValue("TrailEnabled", true);
    // Of the six reports, the first (101) only places Ann and the other five are moves. With room
    // for three points, 102 and 103 drop off the old end and 106, 105 and 104 remain.
    map->Options().MaxTrailDistance = 3;
    const auto ann = list("Ann");
    window->showMinimized();
    // Without a window that is really minimised the test would prove nothing about that state, so
    // it stops here.
    ASSERT_TRUE(window->isMinimized());
    for (qint64 x = 1; x <= 6; ++x)
        report(ann, 100 + x, 100);
    EXPECT_EQ(trail(), (QList<MapPoint>{{106, 100}, {105, 100}, {104, 100}}));
}

TEST_F(PositionRoutingTest, TheOtherLocalCharactersAreTheListedOnesButTheFollowed)
{
    const auto ann = list("Ann");
    const auto bob = list("Bob");
    const auto cid = list("Cid");
    // Ann was followed as the first one listed. Now Bob leaves the others and Ann joins them, in
    // the order of listing.
    window->FollowClient(bob);
    QStringList names;
    for (const auto& member : map->Scene().LocalCharacters)
        names << member->Username;
    EXPECT_EQ(names, (QStringList{"Ann", "Cid"}));
    // The pointers are compared: the scene holds the very record the window updates, so a report
    // for Ann reaches both.
    EXPECT_EQ(map->Scene().LocalCharacters.first(), window->LocalMemberFor(ann.get()));
}

TEST_F(PositionRoutingTest, AListedCharacterGetsARecordAtItsPosition)
{
    const auto ann = list("Ann", MapPoint{700, 800}, 2);
    // Without a name the record gets a made-up one, "Client 2" for the second character listed,
    // and without a position it stands at (0, 0).
    const auto unnamed = list("");
    const auto annRecord = window->LocalMemberFor(ann.get());
    EXPECT_EQ(annRecord->Username, "Ann");
    EXPECT_EQ((MapPoint{annRecord->X, annRecord->Y}), (MapPoint{700, 800}));
    EXPECT_EQ(annRecord->Facet, 2);
    EXPECT_EQ(annRecord->HP, 100);
    const auto unnamedRecord = window->LocalMemberFor(unnamed.get());
    EXPECT_EQ(unnamedRecord->Username, "Client 2");
    EXPECT_EQ((MapPoint{unnamedRecord->X, unnamedRecord->Y}), (MapPoint{0, 0}));
    window->EnsureClientSelector().RemoveBrowserCharacter(unnamed);
    EXPECT_EQ(window->LocalMemberFor(unnamed.get()), nullptr);
}

TEST_F(PositionRoutingTest, FollowingAnotherCharacterMovesTheOwnMemberEmptiesTheTrailAndCentres)
{
    store->SetValue("TrailEnabled", true);
    const auto ann = list("Ann");
    const auto bob = list("Bob", MapPoint{2000, 1000}, 0);
    report(ann, 100, 100);
    report(ann, 101, 100);
    // Bob is not followed yet, so this goes to his record alone. The health of 40 and the battle
    // flag are expected on the own member once he is followed.
    report(bob, 2000, 1000, 0, 40, true, false);
    // Ann's step from 100 to 101 left a point; without it the empty trail after the change would
    // prove nothing.
    ASSERT_FALSE(trail().isEmpty());

    window->FollowClient(bob);
    EXPECT_TRUE(trail().isEmpty());
    EXPECT_EQ(map->Scene().FollowedCharacterName, "Bob");
    EXPECT_EQ((MapPoint{own->X, own->Y}), (MapPoint{2000, 1000}));
    EXPECT_EQ(own->HP, 40);
    EXPECT_TRUE(own->InBattle);
    ASSERT_TRUE(WaitForPictures(*map));
    EXPECT_EQ(map->Facet(), 0);
    // The tile under the middle of the map is Bob's, although "CenterOnPlayer" is off: the change
    // of character centres by itself.
    EXPECT_EQ(map->CoordsFromXY(QPoint(map->width() / 2, map->height() / 2)), (MapPoint{2000, 1000}));
}

TEST_F(PositionRoutingTest, FollowingACharacterWithoutAPositionDoesNotCentre)
{
    const auto ann = list("Ann", MapPoint{2000, 1000}, 0);
    const auto nowhere = makeCharacter("Nowhere");
    nowhere->facet = 2;
    // Listed before it has a position, so its record stands at (0, 0) too.
    window->EnsureClientSelector().AddBrowserCharacter(nowhere);
    map->CenterOnPoint(MapPoint{500, 500}, 0);
    const auto offsets = std::pair(map->View().OffsetX, map->View().OffsetY);
    // The own member is put on the same (0, 0) as the record, so that following changes the facet
    // but not the coordinates.
    own->X = 0;
    own->Y = 0;
    window->FollowClient(nowhere);
    EXPECT_EQ(own->Facet, 2);
    EXPECT_EQ((MapPoint{own->X, own->Y}), (MapPoint{0, 0}));
    EXPECT_EQ(std::pair(map->View().OffsetX, map->View().OffsetY), offsets);
    // The facet change is requested at once, even though the view stays where it was.
    EXPECT_TRUE(map->PicturesPending());
    ASSERT_TRUE(WaitForPictures(*map));
    EXPECT_EQ(map->Facet(), 2);
}

TEST_F(PositionRoutingTest, AViewRestoredAtTheStartIsKeptThroughTheFirstChangeOfCharacter)
{
    const auto ann = list("Ann", MapPoint{2000, 1000}, 0);
    const auto bob = list("Bob", MapPoint{1000, 2000}, 0);
    store->SetValue("viewsaved", true);
    store->SetValue("viewx", 300);
    store->SetValue("viewy", 300);
    store->SetValue("viewfacet", 0);
    ASSERT_TRUE(map->RestoreView());
    const QPoint middle(map->width() / 2, map->height() / 2);
    // The restored view outlasts one change only: after Bob the middle is still (300, 300), and
    // the next change centres on Ann at (2000, 1000).
    window->FollowClient(bob);
    EXPECT_EQ(map->CoordsFromXY(middle), (MapPoint{300, 300}));
    window->FollowClient(ann);
    EXPECT_EQ(map->CoordsFromXY(middle), (MapPoint{2000, 1000}));
}

TEST_F(PositionRoutingTest, FollowingNoneOnlyForgetsTheName)
{
    const auto ann = list("Ann");
    report(ann, 100, 200);
    window->FollowClient(nullptr);
    EXPECT_EQ(map->Scene().FollowedCharacterName, "");
    EXPECT_EQ((MapPoint{own->X, own->Y}), (MapPoint{100, 200}));
    // With nobody followed, Ann counts among the other local characters again.
    EXPECT_EQ(map->Scene().LocalCharacters.size(), 1);
}

TEST_F(PositionRoutingTest, TheEnhancedClientReaderIsRoutedOnlyWhileListed)
{
    // The reader is not listed yet, so its report is ignored and the own member keeps its starting
    // place. Once listed, as the first one, it is followed and moves that member.
    emit window->CharPosition->PositionChanged(PositionReport{900, 900, 0, 100, false, false});
    EXPECT_EQ((MapPoint{own->X, own->Y}), (MapPoint{1323, 1624}));
    window->EnsureClientSelector().AddBrowserCharacter(window->CharPosition);
    emit window->CharPosition->PositionChanged(PositionReport{900, 901, 0, 100, false, false});
    EXPECT_EQ((MapPoint{own->X, own->Y}), (MapPoint{900, 901}));
}

TEST_F(PositionRoutingTest, AUOAssistLinkReportsWhileItIsListed)
{
    const auto link = std::make_shared<UOA_API>();
    ClientSelect& selector = window->EnsureClientSelector();
    window->Clients_ClientAdded(&selector, link);
    // The test holds the record itself, so it can still be read after the window has let go of it.
    // The 640 at the end shows that the late report did not reach it.
    const auto record = window->LocalMemberFor(link.get());
    ASSERT_NE(record, nullptr);
    emit link->CorvandelPosChange(PositionReport{640, 480, 2, 70, false, false});
    EXPECT_EQ((MapPoint{record->X, record->Y}), (MapPoint{640, 480}));
    EXPECT_EQ(record->HP, 70);
    window->Clients_ClientRemoved(&selector, link);
    EXPECT_EQ(window->LocalMemberFor(link.get()), nullptr);
    emit link->CorvandelPosChange(PositionReport{1, 1, 2, 70, false, false}); // no longer heard
    EXPECT_EQ(record->X, 640);
}

TEST_F(PositionRoutingTest, WithoutAFollowedCharacterTheQueriesAnswerNone)
{
    EXPECT_FALSE(window->FollowedIsEnhancedClient());
    EXPECT_EQ(window->FollowedWindowHandle(), 0);
    window->EnsureClientSelector().AddBrowserCharacter(window->CharPosition);
    EXPECT_TRUE(window->FollowedIsEnhancedClient());
}

TEST_F(PositionRoutingTest, AReportWithoutAPositionIsDropped)
{
    const auto ann = list("Ann", MapPoint{100, 200});
    window->posChanged = false;
    // The last false says that the report carries no position. Taken as a real one, its (0, 0) on
    // facet 0 would move Ann away from (100, 200) and raise posChanged.
    window->CharacterMoved(ann, PositionReport{0, 0, 0, 100, false, false, false});
    EXPECT_FALSE(window->posChanged);
    EXPECT_EQ((MapPoint{own->X, own->Y}), (MapPoint{100, 200}));
}

TEST_F(PositionRoutingTest, TheRoadOfAChangeIsLoggedInOrder)
{
    App::instance()->LogAll = true;
    const auto ann = list("Ann");
    const auto bob = list("Bob");
    report(bob, 5, 5); // not followed: no line
    report(ann, 10, 10, 1, 0, false, true);
    report(ann, 10, 10, 1, 0, false, true); // no change
    // The first dead report runs through all seven steps, and the repeated one stops after the
    // check. "Adding Trail" is logged although the trail is not switched on.
    const QStringList expected{"Position update for followed character", "Checking position data",
                               "Position/Facet/HP Changed...", "Character is dead.", "Adding Trail",
                               "Updating UserMember", "Refreshing Display", "Position update for followed character",
                               "Checking position data"};
    QStringList routing;
    for (const QString& line : profile.logMessages())
        if (expected.contains(line) || line.startsWith("Preparing") || line.startsWith("Sending"))
            routing << line;
    EXPECT_EQ(routing, expected);
}

TEST_F(PositionRoutingTest, WithoutAnOwnMemberOnlyTheRecordMoves)
{
    App::instance()->LogAll = true;
    const auto ann = list("Ann");
    // Only the scene lets go of the member here. The report must still reach Ann's record, and the
    // missing member is logged.
    map->Scene().UserMember.reset();
    report(ann, 42, 43);
    EXPECT_EQ(window->LocalMemberFor(ann.get())->X, 42);
    EXPECT_TRUE(profile.logMessages().contains("cMap.UserMember is Null"));
}

} // namespace
