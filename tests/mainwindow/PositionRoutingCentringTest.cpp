// What the map centres on while the own character walks. Every report comes through the main
// window's routing and is sent to the program's group server (the peer), which is when the map
// hears that the own character moved. A view the user put on a member or a place stays there
// until they centre on the character again; a drag or a facet chosen from the View menu lasts
// only until the character's next move.
#include "ConnectedWindowFixture.h"
#include "MapPointPrinting.h"
#include "TestFacets.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerFacet.h"
#include "finder/wndFind.h"
#include "finder/wndGoTo.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "kit/listbox/VexlinListbox.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapMenuEntry.h"
#include "menus/MapMainMenu.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

#include <functional>

using namespace core::model;

namespace {

constexpr FacetID kTrammel = 1;
constexpr FacetID kMalas = 3;
const MapPoint kSetOut{1323, 1624};      // where the own character starts, on Trammel
const MapPoint kBrenna{1340, 1600};      // a member of the group, standing on Trammel
const MapPoint kWell{1200, 700};         // a marker on Malas
const MapPoint kTypedPlace{1234, 800};   // typed into the go-to window, on Malas

class PositionRoutingCentringTest : public ConnectedWindowFixture {
protected:
    void SetUp() override
    {
        start(true);
        for (const FacetID id : {0, 1, 2, 3, 4, 5})
            facets.add(id, QSize(64, 64), Qt::darkGreen, Qt::gray);
        modFacets::Facets() << std::make_shared<MapFacet>(kTrammel, "flat.jpg", "rotated.jpg")
                            << std::make_shared<MapFacet>(kMalas, "flat.jpg", "rotated.jpg");
        map = window->cMap;
        map->setFacetSource(facets.source());
        map->setFacet(kTrammel);
        // An even size, so that the centre of the map is a whole point.
        window->resize(600, 400);
        QCoreApplication::processEvents();
        map->Scene().myMarkers->append(std::make_shared<MapMarker>(
            kWell.X, kWell.Y, MapFacetToMarkerFacet(kMalas), "OTHER", "Harrowmere well", "Towns", MarkerIconList{}));
        server.command("member " + GroupServerPeer::arg("Brenna|1340,1600,1,100,0,0"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return brenna() != nullptr; }, 5000));
    }

    std::shared_ptr<MapMembers> brenna() const
    {
        for (const auto& member : window->cSocket->Clients) {
            if (member->Username == "Brenna")
                return member;
        }
        return nullptr;
    }

    /// The own character walks `reports` tiles east, one report a tick, each one sent; the map
    /// is painted after each.
    void walk(int reports)
    {
        for (int i = 0; i < reports; ++i) {
            clock->advanceTicks(1);
            ++mSteps;
            window->CharacterMoved(ann, PositionReport{kSetOut.X + mSteps, kSetOut.Y, kTrammel, 100, false, false});
            paint();
        }
    }

    void paint()
    {
        QImage picture(map->size(), QImage::Format_RGB32);
        QPainter g(&picture);
        map->Repaint_(g);
    }

    MapPoint centre() const { return map->CoordsFromXY(QPoint(map->width() / 2, map->height() / 2)); }
    MapPoint own() const { return MapPoint{window->UserMember()->X, window->UserMember()->Y}; }
    QPoint offsets() const { return QPoint(map->View().OffsetX, map->View().OffsetY); }

    /// The map's context menu as it is built with nothing under the pointer.
    std::unique_ptr<MapMenuEntry> contextMenu()
    {
        map->Event_MouseExit();
        return map->Menu_Build();
    }

public:
    // The ways of putting the view elsewhere, and back: the table of the test names them.
    void findMember()
    {
        wndFind find(*map);
        find.show();
        for (qint64 row = 0; row < find.lstClients->ListCount(); ++row) {
            if (find.lstClients->Cell(row, 0) == "Brenna")
                find.lstClients->setListIndex(row);
        }
        find.lstClients_DoublePressed();
    }
    void findMarker()
    {
        wndFind find(*map);
        find.show();
        find.segType_Action(1);
        find.VexlinSearchCanvas1_DoSearch("Harrowmere");
        find.lstMarkers->setListIndex(0);
        find.lstMarkers_DoublePressed();
    }
    void goTo()
    {
        wndGoTo go(*map);
        go.show();
        go.fldX->setText(QString::number(kTypedPlace.X));
        go.fldY->setText(QString::number(kTypedPlace.Y));
        go.pmFacet->setCurrentIndex(int(kMalas));
        go.btnOK_Pressed();
    }
    void followPlayer()
    {
        const QPoint at = map->XYFromCoords(kBrenna);
        map->Event_MouseMove(at.x(), at.y());
        const auto root = map->Menu_Build();
        map->Menu_Eval(root->Child("Follow Player"));
    }
    void usersMenu()
    {
        const auto root = contextMenu();
        map->Menu_Eval(root->Child("Users")->Child("Brenna"));
    }

    void keyC()
    {
        QTest::keyClick(map, Qt::Key_C);
        clock->advanceMilliseconds(300); // the glide reaches the character
        EXPECT_TRUE(QTest::qWaitFor([&] { return !map->Gliding(); }, 2000));
    }
    void viewMenuCentre()
    {
        const auto view = window->MainMenu().Menu("View");
        const MapMenuEntry* entry = view->Child("Center On Character");
        EXPECT_FALSE(entry->Checked) << "the menu shows centring off";
        window->MainMenu().Handle(entry);
    }

protected:
    TestFacets facets{profile.temporary() + QStringLiteral("/facets")};
    MapCanvas* map = nullptr;

private:
    int mSteps = 0;
};

// Following a member, a found marker, a typed place: the view, its facet and the followed
// member stay through ten moves of the own character, and the Users submenu never shows
// centring on the character beside the followed member. The key c or the View menu's entry
// brings the own character back.
TEST_F(PositionRoutingCentringTest, AViewPutElsewhereStaysWhileTheCharacterWalks)
{
    using Self = PositionRoutingCentringTest;
    const struct {
        const char* name;
        void (Self::*choose)();
        bool followsBrenna;
        MapPoint centre;
        FacetID facet;
    } choices[] = {
        {"Find: a member double-clicked", &Self::findMember, true, kBrenna, kTrammel},
        {"Find: a marker double-clicked", &Self::findMarker, false, kWell, kMalas},
        {"Go To", &Self::goTo, false, kTypedPlace, kMalas},
        {"the member's Follow Player", &Self::followPlayer, true, kBrenna, kTrammel},
        {"Users > the member", &Self::usersMenu, true, kBrenna, kTrammel},
    };
    const struct {
        const char* name;
        void (Self::*centre)();
    } returns[] = {
        {"the key c", &Self::keyC},
        {"View > Center On Character", &Self::viewMenuCentre},
    };
    for (const auto& choice : choices) {
        for (const auto& back : returns) {
            SCOPED_TRACE(std::string(choice.name) + ", back by " + back.name);
            map->CenterOnCharacter(true);
            walk(1);
            ASSERT_EQ(centre(), own());

            (this->*choice.choose)();
            ASSERT_TRUE(WaitForPictures(*map));
            paint();
            EXPECT_EQ(centre(), choice.centre);
            EXPECT_EQ(map->Facet(), choice.facet);
            const QPoint placed = offsets();
            const auto followed = map->FollowPlayer();
            EXPECT_EQ(followed, choice.followsBrenna ? brenna() : nullptr);

            walk(10);
            EXPECT_EQ(offsets(), placed);
            EXPECT_EQ(map->Facet(), choice.facet);
            EXPECT_EQ(map->FollowPlayer(), followed);
            EXPECT_FALSE(map->CenterOnPlayer());
            const auto root = contextMenu();
            const MapMenuEntry& users = *root->Child("Users");
            EXPECT_EQ(users.Child("Brenna")->Checked, choice.followsBrenna);
            EXPECT_FALSE(users.Child("Center On Character")->Checked);

            (this->*back.centre)();
            walk(1);
            ASSERT_TRUE(WaitForPictures(*map));
            paint();
            EXPECT_TRUE(map->CenterOnPlayer());
            EXPECT_EQ(map->FollowPlayer(), nullptr);
            EXPECT_EQ(map->Facet(), kTrammel);
            EXPECT_EQ(centre(), own());
        }
    }
}

// A drag of the map and a facet chosen from the View menu suspend centring only: the own
// character's next move brings it back.
TEST_F(PositionRoutingCentringTest, ADragOrAChosenFacetLastsUntilTheNextMove)
{
    const struct {
        const char* name;
        std::function<void()> suspend;
        FacetID shown;
    } cases[] = {
        {"a drag",
         [this] {
             map->Event_MouseDown(300, 200);
             map->Event_MouseDrag(350, 230);
             map->Event_MouseUp(350, 230);
         },
         kTrammel},
        {"View > Current Facet",
         [this] {
             const auto view = window->MainMenu().Menu("View");
             for (const auto& facet : view->Child("Current Facet")->Children) {
                 if (*facet->TagAs<std::shared_ptr<MapFacet>>() == modFacets::Facets().last())
                     window->MainMenu().Handle(facet.get());
             }
         },
         kMalas},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map->CenterOnCharacter(true);
        walk(1);
        ASSERT_EQ(centre(), own());

        c.suspend();
        ASSERT_TRUE(WaitForPictures(*map));
        paint();
        EXPECT_FALSE(map->CenterOnPlayer());
        EXPECT_EQ(map->Facet(), c.shown);
        if (c.shown == kTrammel)
            EXPECT_NE(centre(), own());

        walk(1);
        ASSERT_TRUE(WaitForPictures(*map));
        paint();
        EXPECT_TRUE(map->CenterOnPlayer());
        EXPECT_EQ(map->Facet(), kTrammel);
        EXPECT_EQ(centre(), own());
    }
}

} // namespace
