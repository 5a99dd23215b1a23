// The Find and Markers menus: their trees, the windows they open, the top-most band they leave
// and the clearing of the followed character's corpses.
#include "MenuFixture.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/ui/WindowExtensions.h"
#include "groupserver/records/ServerInfo.h"
#include "markers/wndAddMarker.h"
#include "menus/MenuCommands.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

using core::app::App;
using namespace core::model;

namespace {

// Adds marker and position helpers to the menu fixture. The tests work on the application's own
// marker list, which the fixture's map also draws.
class MarkersMenuTest : public MenuFixture {
protected:
    // Place, facet and icon name are the same for each marker made here, so only description and
    // category can decide what a clearing removes. The marker is not put into the list.
    std::shared_ptr<MapMarker> marker(const QString& description, const QString& category)
    {
        return std::make_shared<MapMarker>(1, 2, MarkerFacet::Felucca, "CORPSE", description, category,
                                           App::instance()->Icons);
    }
    // Gives "description/category" per marker in list order, such as "Corpse/Graveyards", so one
    // comparison covers both what was kept and its order.
    QStringList descriptions() const
    {
        QStringList texts;
        for (const auto& m : App::instance()->Markers)
            texts << m->Description + "/" + m->Identifier;
        return texts;
    }
    /// Places the own member at (x, y) on `facet`.
    void standAt(qint64 x, qint64 y, qint64 facet)
    {
        // The member is parsed from a text record: standAt(1000, 2000, 6) gives
        // "Me|1000,2000,6,100,0,0".
        map->Scene().UserMember = std::make_shared<MapMembers>(
            QString("Me|%1,%2,%3,100,0,0").arg(x).arg(y).arg(facet), store);
    }
};

TEST_F(MarkersMenuTest, TheMenusReadAsTheirTablesHaveThem)
{
    EXPECT_EQ(textsOf(*frame->Menu("Find")), QStringList({"User / Marker", "-", "Coordinates"}));
    const auto markers = frame->Menu("Markers");
    EXPECT_EQ(textsOf(*markers), QStringList({"Select", "-", "Add New", "Add Bulk", "-", "Clear Temporary", "-",
                                              "Import / Export Marker Files", "Import ZID"}));
    for (const auto& entry : markers->Children) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(entry->Tag));
        EXPECT_FALSE(entry->IsSubmenu());
    }
}

// Each command, chosen while the map's window is top-most: whether it leaves the band, and the
// window it shows (by title; none for a window this build does not have yet).
TEST_F(MarkersMenuTest, OnlyTheModalWindowsOverTheMapLeaveTheTopMostBand)
{
    // An empty window means that no title is checked, not that nothing opens: "Settings" stays
    // open without being modal, and "Check for Updates" shows a dialog. "Add Bulk" has a window
    // and still keeps the band.
    const struct {
        QStringList path;
        bool leaves;
        QString window;
    } cases[] = {
        {{"Find", "User / Marker"}, true, "Find..."},
        {{"Find", "Coordinates"}, true, "Go To..."},
        {{"Markers", "Select"}, true, "Select Markers"},
        {{"Markers", "Add New"}, true, "Add/Edit Marker"},
        {{"Markers", "Add Bulk"}, false, "Add Bulk Markers"},
        {{"Markers", "Clear Temporary"}, false, ""},
        {{"Markers", "Import / Export Marker Files"}, true, "Import/Export Markers"},
        {{"Markers", "Import ZID"}, false, ""},
        {{"File", "Network", "Demo"}, false, ""},
        {{"File", "Network", "Admin Options"}, true, "Admin Options"},
        {{"File", "About"}, true, "About Corvandel"},
        {{"File", "Settings"}, false, ""},
        {{"File", "Check for Updates"}, false, ""},
    };
    // The pop-up finds entries by their exact text, so the "Demo" row needs a network of that
    // name; without it the path would lead nowhere and nothing would be chosen.
    App::instance()->Networks << std::make_shared<ServerInfo>("", "Demo", "127.0.0.1", 12000, "demo");
    host.socket.IsAdmin = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.join(" > ").toStdString());
        // Set again for each row, because a command that leaves the band does not put the map back
        // into it.
        core::ui::WindowExtensions::Topmost(*map, true);
        ModalScript script;
        bool wasTopmostWhenShown = true;
        // A step is scripted only where a dialog must come, since a step left over fails the row.
        // "Check for Updates" needs one to be dismissed, though its title is not compared.
        if (!c.window.isEmpty() || c.path.last() == "Check for Updates")
            script.then([&](QWidget* dialog) {
                // The band is read while the dialog is up; after choose() returns it could no
                // longer be told whether the map left it before or after the opening.
                wasTopmostWhenShown = core::ui::WindowExtensions::Topmost(*map);
                static_cast<QDialog*>(dialog)->reject();
            });
        choose(c.path);
        EXPECT_EQ(script.stepsLeft(), 0);
        EXPECT_EQ(script.unexpected, 0);
        if (!c.window.isEmpty()) {
            ASSERT_EQ(script.shown.size(), 1);
            EXPECT_EQ(script.shown.first().title, c.window);
            EXPECT_EQ(wasTopmostWhenShown, !c.leaves) << "left before the window opens";
        }
        EXPECT_EQ(core::ui::WindowExtensions::Topmost(*map), !c.leaves) << "and not put back";
    }

    // A window that is not top-most is left alone.
    core::ui::WindowExtensions::Topmost(*map, false);
    // The flag would read false even after a needless second call, so the number of recorded
    // positions is compared instead.
    const std::size_t calls = mapWindow().positions.size();
    ModalScript script;
    script.then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    choose({"Find", "Coordinates"});
    EXPECT_EQ(mapWindow().positions.size(), calls);
}

TEST_F(MarkersMenuTest, AddNewStartsAtTheOwnPlaceOnItsOwnFacetRow)
{
    // The rows are told by their marker facet: facet 6 has none, and the dialog keeps its own.
    const struct {
        qint64 facet;
        QString row;
    } cases[] = {{1, "Trammel Only"}, {0, "Felucca Only"}, {2, "Ilshenar"}, {5, "TerMur"}, {6, "Felucca/Trammel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        standAt(1000, 2000, c.facet);
        ModalScript script;
        // Stays empty if no dialog comes, so the comparison after choose() fails then too.
        QString seen;
        script.then([&](QWidget* widget) {
            auto* dialog = qobject_cast<wndAddMarker*>(widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->parentWidget(), map.get());
            seen = dialog->fldX->text() + "," + dialog->fldY->text() + " " + dialog->pmFacet->currentText();
            dialog->reject();
        });
        choose({"Markers", "Add New"});
        EXPECT_EQ(seen, "1000,2000 " + c.row);
    }
}

TEST_F(MarkersMenuTest, ClearTemporaryRemovesOnlyTheFollowedCharactersCorpses)
{
    // Description and category must both match in full, in any letter case. Entries 0, 1, 3 and 7
    // go; "Corpse (Bob)" has a longer description, "Corpse/Graveyards" another category, and
    // "Destination" is internal but no corpse.
    App::instance()->Markers = {marker("Corpse", InternalCategory),      marker("Corpse", InternalCategory),
                                marker("Camp", "Camps"),                 marker("CORPSE", "$internal$"),
                                marker("Corpse (Bob)", InternalCategory), marker("Corpse", "Graveyards"),
                                marker("Destination", InternalCategory),  marker("corpse", InternalCategory)};
    // The destination shares its marker with the list, so the clearing has to leave that very
    // object in place.
    map->Scene().Destination = App::instance()->Markers[6];
    choose({"Markers", "Clear Temporary"});
    EXPECT_EQ(descriptions(), QStringList({"Camp/Camps", "Corpse (Bob)/$Internal$", "Corpse/Graveyards",
                                           "Destination/$Internal$"}));
    // Three of the four removed entries stood before the destination and one after it, so it moves
    // from index 6 to 3. Pointers are compared: an equal copy would not do.
    EXPECT_EQ(map->Scene().Destination, App::instance()->Markers[3]);
}

TEST_F(MarkersMenuTest, ClearTemporaryOfManyMarkersKeepsTheOthersInTheirOrder)
{
    // 50,000 markers, every 25th a corpse of the followed character (what it costs is measured
    // in bench/MarkerCommandsBench.cpp).
    auto& markers = App::instance()->Markers;
    QStringList kept;
    // Index 0 is a corpse, then 25, 50 and so on up to 49975: 2,000 in all, which leaves 48,000
    // camps. Numbered camp names make any change of order show.
    for (int i = 0; i < 50000; ++i) {
        const QString camp = "Camp " + QString::number(i);
        markers << (i % 25 ? marker(camp, "Camps") : marker("Corpse", InternalCategory));
        if (i % 25)
            kept << camp + "/Camps";
    }
    // Called on the list directly, without the menu or the map.
    MenuCommands::ClearTemporaryMarkers(markers);
    EXPECT_EQ(markers.size(), 48000);
    EXPECT_EQ(descriptions(), kept);
}

} // namespace
