// The map's one destination as the main window's callers make it: the marker of a start-up
// marker link, then a destination chosen on the map.
#include "TestProfile.h"

#include "core/links/StartupLinks.h"
#include "core/model/MapMarker.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"

using namespace core::model;

namespace {

class MapDestinationTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        profile.loadSettings();
    }
    void TearDown() override { delete wndMain::existing(); }
};

TEST_F(MapDestinationTest, TheStartUpMarkerAndADestinationChosenLaterLeaveOneDestination)
{
    profile.commandLine().args = {"zvmarker://name=Gate%20Key&x=1496&y=1720&facet=1"};
    core::links::StartupLinks::ReadCommandLine();
    wndMain* window = wndMain::instance();
    window->setIsReady(true);
    MapCanvas& map = *window->cMap;
    const auto linked = map.Scene().Destination;
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->Description, "Gate Key");
    EXPECT_TRUE(map.Scene().myMarkers->contains(linked));

    // A double press on a marker makes it the destination as the marker under the pointer.
    const auto town = std::make_shared<MapMarker>(300, 400, MarkerFacet(0), "town", "Brightwater", "Towns",
                                                  MarkerIconList());
    map.Scene().myMarkers->append(town);
    map.Interaction().MarkerOver = town;
    map.SetDestination(nullptr);
    map.SetDestination(nullptr);

    int destinations = 0;
    for (const auto& marker : *map.Scene().myMarkers)
        destinations += marker->Description == "Destination" || marker == linked;
    EXPECT_EQ(destinations, 1);
    EXPECT_EQ(map.Scene().myMarkers->last(), map.Scene().Destination);
    EXPECT_EQ(map.Scene().Destination->X, 300);
    EXPECT_TRUE(map.Scene().myMarkers->contains(town));
}

} // namespace
