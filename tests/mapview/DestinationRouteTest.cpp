/*
 * Checks how the map canvas keeps a destination marker and the route that leads to it from the own
 * character. In most tests the searches are fakes: UpdateRoute() passes a request to the starter,
 * which only records it, and the test gives the answer through finish() and reads the route back
 * from the canvas. One search runs at a time, so a test has to finish one before it can expect the
 * next. The wait between searches is stepped with the fixture's clock. A second fixture builds a
 * real grid file and lets the route thread do the work.
 */
#include "MapCanvasFixture.h"

#include "../navigation/NavFixtures.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "gamefiles/modFacets.h"
#include "navigation/RouteThread.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cmath>

using namespace core::model;

namespace {

// Searches that never run a thread: the test sees what each was asked and ends it.
struct FakeSearches {
    // The canvas owns the search, but the flag is shared with FakeSearches, so the test can end a
    // search it no longer holds.
    struct Search final : RouteSearch {
        explicit Search(std::shared_ptr<bool> running) : running(std::move(running)) {}
        bool IsRunning() const override { return *running; }
        std::shared_ptr<bool> running;
    };

    DestinationRoute::Starter starter()
    {
        // The function keeps a pointer to this object, so it may be called only while the object
        // lives.
        return [this](const RouteRequest& request) {
            requests << request;
            // Each search gets a flag of its own; running then refers to the newest search, which
            // is the one finish() ends.
            running = std::make_shared<bool>(true);
            return std::make_unique<Search>(running);
        };
    }

    QList<RouteRequest> requests;
    // Starts as a real flag rather than null, so finish() can write through it even when no search
    // was started.
    std::shared_ptr<bool> running = std::make_shared<bool>(false);
};

class DestinationRouteTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        // Set before a test can ask for a route, so no real thread is started in this fixture.
        canvas().setRouteSearchStarter(searches.starter());
        QDir().mkpath(modFacets::MapsFolder());
        gridFile = QDir(modFacets::MapsFolder()).filePath(QStringLiteral("Felucca.nav"));
        QFile file(gridFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The fake searches do not read the file, they are only told its path. It has to be there,
        // though: without it the canvas asks for no search.
        file.write("ZVNV");
    }

    void standAt(qint64 x, qint64 y, FacetID facet = 0)
    {
        canvas().Scene().UserMember = member(QStringLiteral("Me|%1,%2,%3,100,0,0").arg(x).arg(y).arg(facet));
    }

    static std::shared_ptr<MapMarker> marker(qint64 x, qint64 y, MarkerFacet facet, const QString& name)
    {
        return std::make_shared<MapMarker>(x, y, facet, QStringLiteral("town"), name, QStringLiteral("Towns"),
                                           MarkerIconList());
    }

    /// Makes a destination at (x, y) as the double press does with a marker there.
    void destinationAt(qint64 x, qint64 y)
    {
        // Given no marker, SetDestination() takes the one in MarkerOver, and the mouse position
        // when there is none. MarkerOver is therefore emptied again below, or a later call meant
        // for the mouse position would land on this spot.
        canvas().Interaction().MarkerOver = marker(x, y, MarkerFacet(0), QStringLiteral("Spot"));
        canvas().SetDestination(nullptr);
        canvas().Interaction().MarkerOver = nullptr;
    }

    /// Ends the running search with `route` found on `facet`.
    void finish(const QList<QPoint>& route, FacetID facet = 0, std::shared_ptr<NavGrid> grid = nullptr)
    {
        *searches.running = false;
        // The thread is never started; it only carries the facet, the route and the grid to
        // RouteFinished(), as a search that has ended would.
        RouteThread thread;
        thread.Facet = facet;
        thread.Result = route;
        thread.Grid = std::move(grid);
        canvas().RouteFinished(&thread);
    }

    // A reference to the canvas's own list, so each call shows the route as it stands at that
    // moment.
    const QList<QPoint>& route() { return canvas().Route().Points(); }

    FakeSearches searches;
    QString gridFile;
};

TEST_F(DestinationRouteTest, SettingADestinationTwiceLeavesOneDestinationMarkerAtTheEnd)
{
    MapScene::MarkerList& markers = *canvas().Scene().myMarkers;
    const auto town = marker(300, 40, MarkerFacet(0), QStringLiteral("Brightwater"));
    markers << town;
    canvas().SetDestination(town);
    const auto first = canvas().Scene().Destination;
    canvas().Interaction().MousePosition = MapPoint{12, 34};
    canvas().SetDestination(nullptr);

    const auto destination = canvas().Scene().Destination;
    ASSERT_TRUE(destination);
    EXPECT_NE(destination, first);
    // The town and the new destination. Had the first destination stayed in the list there would
    // be three.
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers.first(), town);
    EXPECT_EQ(markers.last(), destination);
    EXPECT_EQ((MapPoint{destination->X, destination->Y}), (MapPoint{12, 34}));
    EXPECT_TRUE(profile.logMessages().contains("Setting new destination marker: Brightwater"));
    EXPECT_TRUE(profile.logMessages().contains("Setting new destination coordinates: (12, 34)"));
}

TEST_F(DestinationRouteTest, ADestinationFromAMarkerTakesItsPlaceOnlyAndLiesOnTheFacetShown)
{
    facets.add(1, QSize(400, 400), Qt::green, Qt::yellow);
    canvas().setFacet(1);
    // The new facet is shown only once its pictures are read, and the destination takes the facet
    // shown at the time it is set, so the wait must come first.
    ASSERT_TRUE(WaitForPictures(canvas()));
    const auto both = marker(77, 88, MarkerFacet::FeluccaTrammel, QStringLiteral("Bank"));
    canvas().SetDestination(both);
    both->X = 5; // the destination is a copy: the marker it came from may change or go
    canvas().Scene().myMarkers->removeAll(both);

    const auto destination = canvas().Scene().Destination;
    ASSERT_TRUE(destination);
    EXPECT_EQ((MapPoint{destination->X, destination->Y}), (MapPoint{77, 88}));
    // Comes from the facet shown, 1, and not from the FeluccaTrammel of the marker it was made
    // from.
    EXPECT_EQ(destination->Facet, MarkerFacet(2));
    EXPECT_EQ(destination->Description, "Destination");
    EXPECT_EQ(destination->Identifier, InternalCategory);
    EXPECT_EQ(destination->strIcon(), "OTHER");
    EXPECT_FALSE(destination->UserFile);
    EXPECT_EQ(stored("DestIcon"), "OTHER");
    EXPECT_EQ(canvas().Scene().myMarkers->size(), 1);
}

TEST_F(DestinationRouteTest, ClearingRemovesOnlyTheDestinationAndAlwaysRepaints)
{
    MapScene::MarkerList& markers = *canvas().Scene().myMarkers;
    // There is nothing to clear yet, and the canvas repaints all the same.
    EXPECT_GT(paintsDuring([&] { canvas().ClearDestination(); }), 0);
    EXPECT_TRUE(markers.isEmpty());

    destinationAt(10, 10);
    const auto other = marker(1, 1, MarkerFacet(0), QStringLiteral("Kept"));
    markers << other;
    EXPECT_GT(paintsDuring([&] { canvas().ClearDestination(); }), 0);
    EXPECT_FALSE(canvas().Scene().Destination);
    EXPECT_EQ(markers, MapScene::MarkerList() << other);
}

TEST_F(DestinationRouteTest, ANewDestinationStartsOneSearchFromTheOwnCharacter)
{
    standAt(20, 30);
    destinationAt(200, 300);
    canvas().grab(); // the picture asks whether a search is due

    ASSERT_EQ(searches.requests.size(), 1);
    const RouteRequest& asked = searches.requests.first();
    EXPECT_EQ(asked.NavFile, gridFile);
    EXPECT_EQ(asked.Facet, 0);
    // No search has ended yet, so there is no grid to hand on and the search has to rely on the
    // file.
    EXPECT_FALSE(asked.Grid);
    EXPECT_EQ(QPoint(asked.FromX, asked.FromY), QPoint(20, 30));
    EXPECT_EQ(QPoint(asked.ToX, asked.ToY), QPoint(200, 300));

    // One search at a time: a new destination waits for the running one.
    destinationAt(100, 100);
    canvas().UpdateRoute();
    EXPECT_EQ(searches.requests.size(), 1);
    // This answer leads to (200, 300), which is no longer the destination. After the next update
    // the route is empty and the search for (100, 100) is under way.
    finish({QPoint(20, 30), QPoint(200, 300)});
    canvas().UpdateRoute();
    ASSERT_EQ(searches.requests.size(), 2);
    EXPECT_TRUE(route().isEmpty()) << "the route to the old destination goes at once";
}

TEST_F(DestinationRouteTest, TheFoundRouteIsDrawnAndItsGridGoesToTheNextSearch)
{
    standAt(50, 75);
    destinationAt(150, 75);
    canvas().UpdateRoute();
    const auto grid = std::make_shared<NavGrid>();
    finish({QPoint(50, 75), QPoint(150, 75)}, 0, grid);
    EXPECT_EQ(route(), (QList<QPoint>{QPoint(50, 75), QPoint(150, 75)}));
    EXPECT_EQ(canvas().Route().Grids().value(0), grid);

    store->SetValue("routecolor_red", 0);
    store->SetValue("routecolor_green", 255);
    store->SetValue("routecolor_blue", 0);
    store->SetValue("routesize", 5);
    canvas().LoadSettings();
    canvas().grab(); // the first picture centres on the own character: map (50, 75) at (100, 75)
    const QImage& shown = canvas().BackBuffer();
    // The map lies 50 pixels to the left of the canvas here, so the route from x 50 to 150 is
    // drawn from 100 to 200. At 5 pixels wide it covers y 73 to 77: 77 is still green, 79 is the
    // red of the map, and x 90 lies before the start.
    EXPECT_EQ(shown.pixelColor(150, 75), QColor(0, 255, 0));
    EXPECT_EQ(shown.pixelColor(150, 77), QColor(0, 255, 0)) << "5 px wide";
    EXPECT_EQ(shown.pixelColor(150, 79), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(90, 75), QColor(255, 0, 0)) << "the route begins at the character";

    destinationAt(160, 75);
    canvas().UpdateRoute();
    ASSERT_EQ(searches.requests.size(), 2);
    // The same grid object that came with the first answer, not another one for the same facet.
    EXPECT_EQ(searches.requests.last().Grid, grid);
}

// The own character stands off the route (0, 0) to (0, -100), whose nearest point is its start.
struct Stray {
    qint64 x, y;
    bool searches;
};

TEST_F(DestinationRouteTest, StrayingMoreThanTwelveTilesSearchesAgainAtMostEveryTwoSeconds)
{
    // The distances are 12, 12, about 12.04 (the root of 145) and about 12.53 (the root of 157).
    // Exactly 12 does not count as strayed.
    for (const Stray& stray : {Stray{12, 0, false}, Stray{0, 12, false}, Stray{12, 1, true}, Stray{11, 6, true}}) {
        SCOPED_TRACE(testing::Message() << stray.x << ", " << stray.y);
        searches.requests.clear();
        standAt(0, 0);
        destinationAt(0, -100 - searches.requests.size());
        canvas().ClearDestination();
        canvas().UpdateRoute(); // no destination: the route goes
        destinationAt(0, -100);
        // A new destination does not wait for the two seconds: in the last case the clock has not
        // moved since the search before, and this one must still start.
        canvas().UpdateRoute();
        finish({QPoint(0, 0), QPoint(0, -100)});
        ASSERT_EQ(searches.requests.size(), 1);

        standAt(stray.x, stray.y);
        EXPECT_NEAR(canvas().DistanceToRoute(stray.x, stray.y), std::hypot(double(stray.x), double(stray.y)), 1e-9);
        // One microsecond short of the limit no search may start; the single microsecond added
        // below reaches the limit exactly, and that is enough.
        clock->advanceMicroseconds(DestinationRoute::ThrottleMicroseconds - 1);
        canvas().UpdateRoute();
        EXPECT_EQ(searches.requests.size(), 1) << "not within 2 s of the last search";
        clock->advanceMicroseconds(1);
        canvas().UpdateRoute();
        EXPECT_EQ(searches.requests.size(), stray.searches ? 2 : 1);
        if (stray.searches) {
            EXPECT_EQ(QPoint(searches.requests.last().FromX, searches.requests.last().FromY), QPoint(stray.x, stray.y));
            EXPECT_EQ(route().size(), 2) << "the old route stays until the new one comes";
            // Ends the second search, as one left running would keep the next case from starting
            // its own.
            finish({QPoint(stray.x, stray.y), QPoint(0, -100)});
        }
    }
}

TEST_F(DestinationRouteTest, AnEmptyResultIsNotRetriedUntilTheDestinationOrFacetChanges)
{
    facets.add(1, QSize(400, 400), Qt::green, Qt::yellow);
    // Facet 1 needs a grid file too, or the last part of the test would see no search for want of
    // a file.
    QFile::copy(gridFile, QDir(modFacets::MapsFolder()).filePath(QStringLiteral("Trammel.nav")));
    standAt(10, 10);
    destinationAt(90, 90);
    canvas().UpdateRoute();
    finish({});
    // Each place is far more than twelve tiles from the last and each wait is longer than two
    // seconds, so neither limit is what holds the search back; the empty answer is.
    for (const qint64 far : {50, 200, 390}) {
        standAt(far, 10);
        clock->advanceMilliseconds(5000);
        canvas().UpdateRoute();
    }
    EXPECT_EQ(searches.requests.size(), 1);

    // One tile of difference makes it a new destination, and the search is tried again.
    destinationAt(91, 90);
    canvas().UpdateRoute();
    EXPECT_EQ(searches.requests.size(), 2);
    finish({});

    // The facet shown changes with the character: a search on the new facet.
    standAt(10, 10, 1);
    canvas().setFacet(1);
    ASSERT_TRUE(WaitForPictures(canvas()));
    // Set anew at the same coordinates, because a destination belongs to the facet shown when it
    // was set. The facet is thus all that differs from the search before.
    destinationAt(91, 90);
    canvas().UpdateRoute();
    ASSERT_EQ(searches.requests.size(), 3);
    EXPECT_EQ(searches.requests.last().Facet, 1);
}

TEST_F(DestinationRouteTest, AResultForAnotherFacetIsDroppedButItsGridKept)
{
    standAt(10, 10);
    destinationAt(90, 90);
    canvas().UpdateRoute();
    const auto grid = std::make_shared<NavGrid>();
    // The search was asked for facet 0 and the answer says 1. The route is of no use there, but
    // the grid is filed under the facet it came with.
    finish({QPoint(10, 10), QPoint(90, 90)}, 1, grid);
    EXPECT_TRUE(route().isEmpty());
    EXPECT_EQ(canvas().Route().Grids().value(1), grid);
}

TEST_F(DestinationRouteTest, AGivenUpRouteDropsTheResultOnItsWay)
{
    standAt(10, 10);
    destinationAt(90, 90);
    canvas().UpdateRoute();
    canvas().ClearDestination();
    canvas().UpdateRoute();
    EXPECT_EQ(canvas().Route().RouteFacet(), -1);
    // The facet is the right one, but the update above gave the route up while the search was
    // still running, so the late answer finds no route waiting for it.
    finish({QPoint(10, 10), QPoint(90, 90)});
    EXPECT_TRUE(route().isEmpty());
}

TEST_F(DestinationRouteTest, NothingIsSearchedWithoutAGridFileOrOffTheFacetShown)
{
    destinationAt(90, 90);
    standAt(10, 10, 2); // on another facet than the one shown
    canvas().UpdateRoute();
    // The character is back on the facet shown, so the missing file is now the one thing that
    // prevents a search.
    standAt(10, 10);
    QFile::remove(gridFile);
    canvas().UpdateRoute();
    EXPECT_TRUE(searches.requests.isEmpty());
    EXPECT_EQ(canvas().Route().RouteFacet(), -1);
}

TEST_F(DestinationRouteTest, SwitchingRoutesOffEmptiesTheRouteAtTheNextPicture)
{
    standAt(10, 10);
    destinationAt(90, 90);
    canvas().UpdateRoute();
    finish({QPoint(10, 10), QPoint(90, 90)});
    store->SetValue("routeenabled", false);
    // The stored switch takes effect through LoadSettings(); the update after it is what empties
    // the route.
    canvas().LoadSettings();
    canvas().UpdateRoute();
    EXPECT_TRUE(route().isEmpty());
    EXPECT_EQ(canvas().Route().RouteFacet(), -1);
}

struct LengthCase {
    QList<QPoint> route;
    qint64 expected;
};

TEST_F(DestinationRouteTest, RouteLengthCountsADiagonalStepAsOneAndFallsBackToTheDirectDistance)
{
    standAt(100, 100);
    destinationAt(130, 90);
    // No route has been found yet: from (100, 100) to (130, 90) it is 30 across and 10 up, and the
    // larger of the two counts.
    EXPECT_EQ(canvas().RouteLength(), 30);
    canvas().UpdateRoute();
    // The first leg is 3 by 4 and counts 4, the second is 0 by 6 and counts 6, which makes 10. The
    // length comes from these points alone, wherever the character stands.
    finish({QPoint(10, 10), QPoint(13, 14), QPoint(13, 20)});
    EXPECT_EQ(canvas().RouteLength(), 10);
    canvas().ClearDestination();
    canvas().UpdateRoute();
    EXPECT_EQ(canvas().RouteLength(), 0);
}

TEST_F(DestinationRouteTest, ARouteOfOnePointIsNotDrawnAndCountsAsStrayed)
{
    standAt(10, 10);
    destinationAt(90, 90);
    canvas().UpdateRoute();
    finish({QPoint(10, 10)});
    // One point makes no line to measure from, so there is no distance even for a character
    // standing on that very point.
    EXPECT_EQ(canvas().DistanceToRoute(10, 10), DestinationRoute::NoDistance);
    // Just the two seconds between searches. Unlike an empty answer, a single point does not stop
    // the retries, though the character has not moved.
    clock->advanceMilliseconds(2000);
    canvas().UpdateRoute();
    EXPECT_EQ(searches.requests.size(), 2);
}

// The route thread itself, on a small grid of open grass built by the route-grid builder.
class DestinationRouteThreadTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        QDir().mkpath(modFacets::MapsFolder());
        NavFixtures::Facet grass;
        grass.width = 64;
        grass.height = 64;
        QByteArray index, statics;
        grass.staticsFiles(index, statics);
        NavFixtures::Quiet quiet;
        // Writes a real grid of 64 by 64 tiles under the name that facet 0 uses. The character at
        // (5, 5) and the destination at (40, 50) both lie inside it.
        ASSERT_TRUE(NavBuilder().Build(grass.map(), index, statics, NavFixtures::TileData(), grass.width, grass.height,
                                       QDir(modFacets::MapsFolder()).filePath("Felucca.nav"), quiet, 0));
        canvas().Scene().UserMember = member(QStringLiteral("Me|5,5,0,100,0,0"));
        canvas().Interaction().MousePosition = MapPoint{40, 50};
        canvas().SetDestination(nullptr);
    }
};

TEST_F(DestinationRouteThreadTest, TheSearchRunsOnItsThreadAndItsRouteComesBackOnTheUIThread)
{
    canvas().UpdateRoute();
    ASSERT_TRUE(canvas().Route().Searching());
    // Waiting this way keeps the events running, which the answer needs to get from the search
    // thread to the canvas.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas().Route().Searching(); }, 5000));
    const QList<QPoint>& found = canvas().Route().Points();
    // Only the two ends are fixed; the points between them are left to the search.
    ASSERT_GE(found.size(), 2);
    EXPECT_EQ(found.first(), QPoint(5, 5));
    EXPECT_EQ(found.last(), QPoint(40, 50));
    EXPECT_TRUE(canvas().Route().Grids().value(0));
}

TEST_F(DestinationRouteThreadTest, TheCanvasGoesWhileItsSearchRuns)
{
    // The canvas asks the search it started to stop and waits for it (bounded); nothing
    // reaches the canvas afterwards.
    canvas().UpdateRoute();
    EXPECT_TRUE(canvas().Route().Searching());
    destroyCanvas();
    settle();
}

} // namespace
