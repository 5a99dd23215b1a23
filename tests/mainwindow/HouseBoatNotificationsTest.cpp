// The main window's handlers of a UOAssist link's house and boat reports: they keep the map's
// buildings and house pieces and ask for a repaint. The link never raises these reports itself,
// so the tests call the handlers, and raise the link's events to see that a listed link is heard.
#include "TestProfile.h"

#include "core/model/MapMembers.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOA_API.h"

using namespace core::model;

namespace {

// Calls the window's handlers with a link that is on facet 1 unless a test moves it.
class HouseBoatNotificationsTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        profile.loadSettings();
        window = wndMain::instance();
        // A report carries a place and a type but no facet; the handlers take the facet from the
        // link that sent it.
        link->setCurrentFacet(1);
    }
    void TearDown() override { delete wndMain::existing(); }

    // Refers into the window's own scene, so it can be used only while the window exists.
    HouseStore& houses() { return window->cMap->Scene().Houses; }

    /// Runs `report` and says whether it asked for a repaint.
    template <class Report>
    bool repaints(Report report)
    {
        // Cleared first, because a repaint asked for by an earlier report would otherwise be
        // counted for this one.
        window->posChanged = false;
        report();
        return window->posChanged;
    }

    wndMain* window = nullptr;
    std::shared_ptr<UOA_API> link = std::make_shared<UOA_API>();
};

// Tries both sides of the limit: 16383 becomes a building with its own facet field, 16384 a piece
// id stored under its facet and place.
TEST_F(HouseBoatNotificationsTest, TypesBelow16384AreBuildingsAndFromThereOnPieces)
{
    EXPECT_TRUE(repaints([&] { window->UOA_AddHouseBoat(*link, MapPoint{100, 200}, 16383); }));
    EXPECT_TRUE(repaints([&] { window->UOA_AddHouseBoat(*link, MapPoint{101, 200}, 16384); }));
    ASSERT_EQ(houses().Buildings.size(), 1);
    const UOBuilding& building = houses().Buildings.first();
    EXPECT_EQ((MapPoint{building.X, building.Y}), (MapPoint{100, 200}));
    EXPECT_EQ(building.Type, 16383);
    EXPECT_EQ(building.Facet, 1);
    ASSERT_TRUE(houses().PiecesOn(1));
    EXPECT_EQ(houses().PiecesOn(1)->value(HouseStore::HousePieceKey(101, 200)), (HouseStore::PieceIds{16384}));
}

// Only the place decides what counts as a duplicate. Neither another type (5) nor another facet
// (3) gets a second building in, and the first keeps its type, 122.
TEST_F(HouseBoatNotificationsTest, ABuildingAtAListedPlaceIsNotAddedOnAnyFacet)
{
    window->UOA_AddHouseBoat(*link, MapPoint{100, 200}, 122);
    EXPECT_FALSE(repaints([&] { window->UOA_AddHouseBoat(*link, MapPoint{100, 200}, 5); }));
    link->setCurrentFacet(3);
    EXPECT_FALSE(repaints([&] { window->UOA_AddHouseBoat(*link, MapPoint{100, 200}, 122); }));
    ASSERT_EQ(houses().Buildings.size(), 1);
    EXPECT_EQ(houses().Buildings.first().Type, 122);
}

TEST_F(HouseBoatNotificationsTest, RemovingABuildingTakesTheFirstAtThePlaceAndAPieceAlwaysRepaints)
{
    // Removing a building that is not listed changes nothing and asks for no repaint. Type 20000
    // is above the limit for buildings, so the next call takes the path for pieces.
    EXPECT_FALSE(repaints([&] { window->UOA_DeleteHouseBoat(*link, MapPoint{100, 200}, 122); }));
    EXPECT_TRUE(repaints([&] { window->UOA_DeleteHouseBoat(*link, MapPoint{100, 200}, 20000); }))
        << "a piece never recorded";

    houses().Buildings << UOBuilding(MapPoint{100, 200}, 122, 0) << UOBuilding(MapPoint{7, 7}, 3, 1);
    link->setCurrentFacet(4); // the facet of a building is not compared
    // The report says type 1 while the building listed there has type 122, so the type is not
    // compared either; the place alone picks it, and the building at 7,7 stays.
    EXPECT_TRUE(repaints([&] { window->UOA_DeleteHouseBoat(*link, MapPoint{100, 200}, 1); }));
    ASSERT_EQ(houses().Buildings.size(), 1);
    EXPECT_EQ(houses().Buildings.first().X, 7);

    // Pieces at one place share a key. Taking 16400 away leaves 16401 under it, and the key goes
    // only with the last piece.
    window->UOA_AddHouseBoat(*link, MapPoint{5, 5}, 16400);
    window->UOA_AddHouseBoat(*link, MapPoint{5, 5}, 16401);
    window->UOA_DeleteHouseBoat(*link, MapPoint{5, 5}, 16400);
    EXPECT_TRUE(houses().PiecesOn(4)->contains(HouseStore::HousePieceKey(5, 5)));
    window->UOA_DeleteHouseBoat(*link, MapPoint{5, 5}, 16401);
    EXPECT_FALSE(houses().PiecesOn(4)->contains(HouseStore::HousePieceKey(5, 5)));
}

// Uses the links' signals instead of calling the handlers, since adding a client to the window is
// what connects them and removing it must disconnect them.
TEST_F(HouseBoatNotificationsTest, EachLinkReportsOnItsOwnFacetWhileItIsListed)
{
    const auto other = std::make_shared<UOA_API>();
    other->setCurrentFacet(2);
    ClientSelect& selector = window->EnsureClientSelector();
    window->Clients_ClientAdded(&selector, link);
    window->Clients_ClientAdded(&selector, other);
    // Both links report a piece at the same place, yet each facet ends up with one, because pieces
    // are kept apart by facet.
    emit link->AddHouseBoat(MapPoint{10, 10}, 16384);
    emit other->AddHouseBoat(MapPoint{10, 10}, 16384);
    emit other->AddHouseBoat(MapPoint{30, 30}, 124);
    EXPECT_EQ(houses().PiecesOn(1)->size(), 1);
    EXPECT_EQ(houses().PiecesOn(2)->size(), 1);
    ASSERT_EQ(houses().Buildings.size(), 1);
    EXPECT_EQ(houses().Buildings.first().Facet, 2);

    emit other->DeleteHouseBoat(MapPoint{30, 30}, 124);
    EXPECT_TRUE(houses().Buildings.isEmpty());
    window->Clients_ClientRemoved(&selector, other);
    // The list is empty and the place is new, so the report could not be dropped as a duplicate;
    // if it were still heard, a building would appear.
    emit other->AddHouseBoat(MapPoint{40, 40}, 124); // no longer heard
    EXPECT_TRUE(houses().Buildings.isEmpty());
}

} // namespace
