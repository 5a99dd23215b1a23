/*
 * Checks the context menu of the map canvas: which entries it offers, what each command changes,
 * and how the pop-up shows them. A test sets what lies under the pointer through hands(), then
 * Menu_Build makes a tree of entries from that state and Menu_Eval runs one of them. Several tests
 * change the hover between those two calls, to show that an entry acts on what its menu was built
 * for. Commands that need a window or another collaborator end in FakeMenuServices, whose counters
 * show what was asked and, just as important, what was not. The last two tests go through the
 * mouse press and the Qt menu instead.
 */
#include "MapCanvasFixture.h"
#include "PaintRecorder.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "core/ui/DialogHelpers.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapContextMenu.h"
#include "mapview/MapMenuEntry.h"
#include "mapview/MapMenuServices.h"
#include "mapview/MapPopupMenu.h"
#include "platform/fake/FakeResourcePictures.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>

using namespace core::model;

namespace {

// The canvas's collaborators beyond itself, recording what the commands ask of them.
class FakeMenuServices : public MapMenuServices {
public:
    /// The entry PopUp picks in the menu it is shown, by its texts from the top; empty: dismissed.
    QStringList pick;
    // Kept out of calls(), so a menu that was shown and dismissed still counts as no command.
    int popUps = 0;
    std::optional<QColor> colourAnswer;
    QColor colourStart;
    QString colourPrompt;
    int colourQuestions = 0;
    std::function<void(MapCanvas&)> onAddMarker;
    int addMarkerWindows = 0;
    int linkWindows = 0;
    QList<std::pair<QString, std::shared_ptr<MapMarker>>> removed;
    int nextCharacters = 0;

    // Sums the requests of all commands, so one comparison with 0 shows that nothing reached the
    // services.
    int calls() const { return colourQuestions + addMarkerWindows + linkWindows + int(removed.size()) + nextCharacters; }

    // Answers at once from `pick` instead of waiting for a user, and returns a pointer into the
    // caller's tree, as a real pick would.
    const MapMenuEntry* PopUp(const MapMenuEntry& root, QPoint, QWidget*) override
    {
        ++popUps;
        const MapMenuEntry* entry = pick.isEmpty() ? nullptr : &root;
        // Once a text is not found the entry stays null to the end, so a wrong path looks the same
        // as a dismissed menu.
        for (const QString& text : pick)
            entry = entry ? entry->Child(text) : nullptr;
        return entry;
    }
    // An empty colourAnswer stands for a cancelled dialog; the question is counted and its
    // arguments are kept in either case.
    std::optional<QColor> ChooseColor(const QColor& start, const QString& prompt, QWidget*) override
    {
        ++colourQuestions;
        colourStart = start;
        colourPrompt = prompt;
        return colourAnswer;
    }
    // The hook runs inside the call, which lets a test read canvas state that holds only while the
    // window is open.
    void OpenAddMarker(MapCanvas& map) override
    {
        ++addMarkerWindows;
        if (onAddMarker)
            onAddMarker(map);
    }
    void OpenMarkerLink(MapCanvas&) override { ++linkWindows; }
    /// What the pack writer does beyond the call, as taking the marker off the map.
    std::function<void(const std::shared_ptr<MapMarker>&)> onRemove;
    // The request is recorded before the hook runs. Without a hook the marker stays in the
    // canvas's list.
    void RemoveMarkerFromFile(const QString& category, const std::shared_ptr<MapMarker>& marker) override
    {
        removed.append({category, marker});
        if (onRemove)
            onRemove(marker);
    }
    void SelectNextCharacter() override { ++nextCharacters; }
};

// One line per entry: its text, "(off)" when disabled, "[x]" when checked, "*" with an icon,
// and for a submenu ">" and the number of its entries.
QStringList outline(const MapMenuEntry& menu)
{
    QStringList lines;
    for (const auto& entry : menu.Children) {
        QString line = entry->Text;
        if (!entry->Enabled)
            line += " (off)";
        if (entry->Checked)
            line += " [x]";
        if (!entry->Icon.isNull())
            line += " *";
        // Counts the direct children, separators included: a placeholder, "-", and two commands
        // give "Users >4". This mark comes last, after those for state and icon.
        if (entry->IsSubmenu())
            line += QString(" >%1").arg(entry->Children.size());
        lines << line;
    }
    return lines;
}

// Gives the bare texts without the marks of outline(), so that they compare directly with a plain
// list such as the font names.
QStringList texts(const MapMenuEntry& menu)
{
    QStringList lines;
    for (const auto& entry : menu.Children)
        lines << entry->Text;
    return lines;
}

// GoogleTest makes a new fixture object for each test, so the counters, the socket's clients and
// the hover do not carry over from one test to the next.
class MapContextMenuTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        QImage arrow(8, 8, QImage::Format_ARGB32);
        // A new QImage has undefined pixels until it is filled.
        arrow.fill(Qt::red);
        pictures->pictures["Arrow-East.png"] = arrow;
        services = std::make_shared<FakeMenuServices>();
        // The fixture keeps its own pointer to the same object, through which the tests set
        // answers and read the records.
        canvas().setMenuServices(services);
        // The scene gets the address of the fixture's own socket, so filling socket.Clients in a
        // test changes what the next Menu_Build sees.
        canvas().Scene().mySocket = &socket;
    }

    // Puts a marker without icon pictures on the map. It does not place it under the pointer; a
    // test does that through MarkerOver.
    std::shared_ptr<MapMarker> marker(qint64 x, qint64 y, const QString& description, const QString& category)
    {
        auto made = std::make_shared<MapMarker>(x, y, MarkerFacet::FeluccaTrammel, "OTHER", description, category,
                                                MarkerIconList{});
        canvas().Scene().myMarkers->append(made);
        return made;
    }
    MapInteraction& hands() { return canvas().Interaction(); }

    /// Builds the menu and runs the entry reached by `path`, as a pick in the pop-up would.
    void pick(const QStringList& path)
    {
        // The tree is built anew on each call, so the path has to exist in the menu for the
        // present hover. `root` must live until Menu_Eval returns, because `entry` points into it.
        const auto root = canvas().Menu_Build();
        const MapMenuEntry* entry = root.get();
        for (const QString& text : path) {
            entry = entry->Child(text);
            // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
            // function that returns void.
            ASSERT_NE(entry, nullptr) << text.toStdString();
        }
        canvas().Menu_Eval(entry);
    }

    platform::ScopedService<platform::ResourcePictures, platform::FakeResourcePictures> pictures;
    std::shared_ptr<FakeMenuServices> services;
    ClientSocket socket;
};

// The end of the Users submenu while centring is off. The row with centring on writes its own
// list, because there the entry carries "[x]".
const QStringList kUsersTail = {"-", "Center On Character", "Next Character"};

// Runs one table of situations against the outline of the built menu. A member under the pointer
// wins over a marker, and a marker wins over the bare map.
TEST_F(MapContextMenuTest, TheMenuFollowsWhatLiesUnderThePointer)
{
    const auto alice = member("Alice|100,100,0,100,0,0");
    const auto bob = member("Bob|120,100,0,100,0,0");
    const auto shop = marker(10, 20, "Fish & Chips", "Shops");
    // An internal category, for which the menu is expected to switch "Edit Marker" off. "Delete
    // Marker" stays on unless the marker is also the destination.
    const auto corpse = marker(30, 40, "Corpse", "$internal$");
    // The arrange functions capture the locals by reference and run later in the loop, after the
    // reset, so each one states only how it differs from the empty map.
    struct Situation {
        const char* name;
        std::function<void()> arrange;
        QStringList menu;
        QStringList users; // for the map menu
    };
    // The counts follow from the ranges: font sizes 6 to 72 in steps of two give (72 - 6) / 2 + 1
    // = 34 entries, and bar sizes 0 to 50 give 26. For Users, two members plus the three entries
    // of the tail give 5.
    const Situation situations[] = {
        {"member and marker", [&] { hands().PlayerOver = alice; hands().MarkerOver = shop; },
         {"Follow Player", "-", QString("Font Face >%1").arg(core::ui::GetFontArray().size()), "Font Size >34",
          "Health Bar Size >26", "Color..."}},
        {"marker", [&] { hands().MarkerOver = shop; },
         {"Set Destination", "-", "Edit Marker", "Delete Marker", "-", "Copy Coordinates", "Create HTML Link"}},
        {"marker, another destination",
         [&] { hands().MarkerOver = shop; canvas().Scene().Destination = corpse; },
         {"Set Destination", "Clear Destination", "-", "Edit Marker", "Delete Marker", "-", "Copy Coordinates",
          "Create HTML Link"}},
        {"the destination itself",
         [&] { hands().MarkerOver = corpse; canvas().Scene().Destination = corpse; },
         {"Clear Destination", "-", "Edit Marker (off)", "Delete Marker (off)", "-", "Copy Coordinates",
          "Create HTML Link"}},
        {"an internal marker", [&] { hands().MarkerOver = corpse; },
         {"Set Destination", "-", "Edit Marker (off)", "Delete Marker", "-", "Copy Coordinates", "Create HTML Link"}},
        {"bare map, no socket", [&] { canvas().Scene().mySocket = nullptr; },
         {"Set Destination Here", "-", "Add Marker Here", "Center Here", "Copy Coordinates", "-",
          "Clear Temporary Markers", "-", "Users >4"},
         QStringList{"No Users Connected (off)"} + kUsersTail},
        {"bare map, no members", [] {},
         {"Set Destination Here", "-", "Add Marker Here", "Center Here", "Copy Coordinates", "-",
          "Clear Temporary Markers", "-", "Users >4"},
         QStringList{"No Users Connected (off)"} + kUsersTail},
        {"bare map, members, destination, centring",
         [&] {
             socket.Clients = {alice, bob};
             canvas().Scene().Destination = corpse;
             canvas().setCenterOnPlayer(true);
         },
         {"Set Destination Here", "Clear Destination", "-", "Add Marker Here", "Center Here", "Copy Coordinates",
          "-", "Clear Temporary Markers", "-", "Users >5"},
         {"Alice", "Bob", "-", "Center On Character [x]", "Next Character"}},
        {"bare map, following one, panic of both",
         [&] {
             // Bob is both followed and in panic, so his entry shows the check and the icon
             // together.
             socket.Clients = {alice, bob};
             canvas().setFollowPlayer(bob);
             canvas().Scene().panicPlayer = bob;
         },
         {"Set Destination Here", "-", "Add Marker Here", "Center Here", "Copy Coordinates", "-",
          "Clear Temporary Markers", "-", "Users >5"},
         {"Alice", "Bob [x] *", "-", "Center On Character", "Next Character"}},
        {"bare map, panic of one not followed",
         [&] {
             // The two marks fall on different members here, which shows that the icon follows
             // panicPlayer and the check follows the followed member.
             socket.Clients = {alice, bob};
             canvas().setFollowPlayer(bob);
             canvas().Scene().panicPlayer = alice;
         },
         {"Set Destination Here", "-", "Add Marker Here", "Center Here", "Copy Coordinates", "-",
          "Clear Temporary Markers", "-", "Users >5"},
         {"Alice *", "Bob [x]", "-", "Center On Character", "Next Character"}},
    };
    // The situations share one canvas, so everything a row may touch is put back first. A
    // destination left over, for example, would add "Clear Destination" to the rows after it.
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        hands().PlayerOver = nullptr;
        hands().MarkerOver = nullptr;
        canvas().Scene().Destination = nullptr;
        canvas().Scene().mySocket = &socket;
        canvas().Scene().panicPlayer = nullptr;
        canvas().setFollowPlayer(nullptr);
        canvas().setCenterOnPlayer(false);
        socket.Clients.clear();
        s.arrange();
        const auto root = canvas().Menu_Build();
        EXPECT_EQ(outline(*root), s.menu);
        // Only the map menu has a Users entry; the member and marker rows skip this check and
        // leave their list empty.
        if (const MapMenuEntry* users = root->Child("Users"))
            EXPECT_EQ(outline(*users), s.users);
    }
}

// The tag holds what a command will work on, fixed when the menu is built. The tests that move the
// pointer while the menu is open rely on this.
TEST_F(MapContextMenuTest, EntriesCarryTheirMemberMarkerPointOrStyle)
{
    const auto alice = member("Alice|100,100,0,100,0,0");
    const auto shop = marker(10, 20, "Shop", "Shops");
    socket.Clients = {alice};

    hands().MousePosition = MapPoint{123, 456};
    auto root = canvas().Menu_Build();
    // Asserted because the lines below dereference the tag without asking again.
    ASSERT_NE(root->Child("Center Here")->TagAs<MapPoint>(), nullptr);
    EXPECT_EQ(*root->Child("Center Here")->TagAs<MapPoint>(), (MapPoint{123, 456}));
    EXPECT_EQ(*root->Child("Copy Coordinates")->TagAs<MapPoint>(), (MapPoint{123, 456}));
    EXPECT_EQ(*root->Child("Users")->Child("Alice")->TagAs<std::shared_ptr<MapMembers>>(), alice);
    // This command carries no data of its own, so the tag stays at the empty alternative of the
    // variant.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(root->Child("Add Marker Here")->Tag));

    hands().MarkerOver = shop;
    root = canvas().Menu_Build();
    EXPECT_EQ(*root->Child("Set Destination")->TagAs<std::shared_ptr<MapMarker>>(), shop);
    // MousePosition is still 123, 456 here, so the point can only have come from the marker.
    EXPECT_EQ(*root->Child("Copy Coordinates")->TagAs<MapPoint>(), (MapPoint{10, 20})) << "the marker's own tile";

    hands().PlayerOver = alice;
    root = canvas().Menu_Build();
    EXPECT_EQ(*root->Child("Follow Player")->TagAs<std::shared_ptr<MapMembers>>(), alice);
    // These references point into the tree that `root` owns; building another menu into `root`
    // before their last use would leave them dangling.
    const MapMenuEntry& sizes = *root->Child("Font Size");
    EXPECT_EQ(sizes.Children.front()->Text, "6");
    EXPECT_EQ(sizes.Children.back()->Text, "72");
    // A style tag names only the kind of setting, and the new value is the entry's text: tag
    // "size" with text "24" means font size 24.
    EXPECT_EQ(*sizes.Children.front()->TagAs<QString>(), "size");
    const MapMenuEntry& bars = *root->Child("Health Bar Size");
    EXPECT_EQ(bars.Children.front()->Text, "0");
    EXPECT_EQ(bars.Children.back()->Text, "50");
    EXPECT_EQ(*bars.Children.back()->TagAs<QString>(), "hbsize");
    const MapMenuEntry& fonts = *root->Child("Font Face");
    EXPECT_EQ(texts(fonts), core::ui::GetFontArray());
    for (const auto& font : fonts.Children) {
        // On Windows a leading '@' marks the variant of a font for vertical text. As the texts
        // equal GetFontArray(), this checks that list as well.
        EXPECT_FALSE(font->Text.startsWith('@'));
        EXPECT_EQ(*font->TagAs<QString>(), "font");
        EXPECT_FALSE(font->Checked);
    }
}

TEST_F(MapContextMenuTest, FollowingAMemberCentresOnItAndStopsCentringOnTheOwnCharacter)
{
    // The two numbers after the name are the member's tile, which the view is expected to show at
    // its middle.
    const auto alice = member("Alice|300,200,0,100,0,0");
    socket.Clients = {alice};
    // Follows the same member by two routes: the entry of the member's own menu, and the Users
    // submenu of the bare map.
    for (const QStringList& path : {QStringList{"Follow Player"}, QStringList{"Users", "Alice"}}) {
        SCOPED_TRACE(path.join('/').toStdString());
        // Both start opposite to the expected result, so the second route cannot pass on what the
        // first one left behind.
        canvas().setFollowPlayer(nullptr);
        canvas().setCenterOnPlayer(true);
        // The Users submenu exists only with nothing under the pointer, so the longer path needs
        // the hover cleared.
        hands().PlayerOver = path.size() == 1 ? alice : nullptr;
        pick(path);
        EXPECT_EQ(canvas().FollowPlayer(), alice);
        EXPECT_FALSE(canvas().CenterOnPlayer());
        EXPECT_EQ(canvas().CoordsFromXY(QPoint(100, 75)), (MapPoint{300, 200}));
    }
    EXPECT_EQ(services->calls(), 0);
}

// Entries in the Users submenu take their text from user names, so a command chosen by text alone
// could be set off by a name. The names here differ from real commands by case, not at all, or by
// an ampersand.
TEST_F(MapContextMenuTest, MembersNamedLikeCommandsRunOnlyTheirOwnEntry)
{
    const auto next = member("next character|50,60,0,100,0,0");
    const auto deleter = member("Delete Marker|70,80,0,100,0,0");
    const auto amp = member("&Color...|90,90,0,100,0,0");
    // Stays on the map as the possible victim of a deletion set off by the name "Delete Marker".
    const auto shop = marker(10, 20, "Shop", "Shops");
    socket.Clients = {next, deleter, amp};
    for (const auto& m : {next, deleter, amp}) {
        SCOPED_TRACE(m->Username.toStdString());
        hands().MarkerOver = nullptr;
        pick({"Users", m->Username});
        EXPECT_EQ(canvas().FollowPlayer(), m);
    }
    EXPECT_EQ(services->calls(), 0) << "no next character, no deletion, no colour question";
    EXPECT_TRUE(canvas().Scene().myMarkers->contains(shop));
}

TEST_F(MapContextMenuTest, StyleEntriesAreDecidedByTheirTagEvenWhenTheirTextSpellsACommand)
{
    const auto alice = member("Alice|100,100,0,100,0,0");
    hands().PlayerOver = alice;
    // Made by hand and not by Menu_Build, so it belongs to no menu and styles the member under the
    // pointer.
    const MapMenuEntry font("Color...", QString("font")); // a font of that name
    canvas().Menu_Eval(&font);
    EXPECT_EQ(alice->MemberFont(), "Color...");
    EXPECT_EQ(services->colourQuestions, 0);

    hands().PlayerOver = nullptr;
    // With the hover cleared there is nobody to style, and the text must not be taken for the
    // command of the same name instead.
    MapMenuEntry orphan("Next Character", QString("size"));
    canvas().Menu_Eval(&orphan);
    EXPECT_EQ(services->calls(), 0) << "without a member under the pointer a style entry does nothing";
}

TEST_F(MapContextMenuTest, StyleCommandsChangeTheMemberUnderThePointerAndStoreIt)
{
    const auto alice = member("Alice|100,100,0,100,0,0");
    // Starts away from zero so that the pick of "0" is a visible change. Zero is a real size: it
    // is set and stored like the others.
    alice->HealthbarSize = 12;
    hands().PlayerOver = alice;
    pick({"Health Bar Size", "0"});
    EXPECT_EQ(alice->HealthbarSize, 0);
    // The key is the member's name, an underscore and the entry's tag, here "Alice" and "hbsize".
    EXPECT_EQ(stored("Alice_hbsize"), "0");
    pick({"Font Size", "24"});
    EXPECT_EQ(alice->MemberFontSize(), 24);
    EXPECT_EQ(stored("Alice_size"), "24");
    // value(0) gives an empty string for an empty list instead of failing, so the next line stops
    // the test if no font is installed.
    const QString font = core::ui::GetFontArray().value(0);
    ASSERT_FALSE(font.isEmpty());
    pick({"Font Face", font});
    EXPECT_EQ(alice->MemberFont(), font);
    EXPECT_EQ(stored("Alice_font"), font);

    // The pointer left the map, or moved on to another member, while the menu was open: the
    // command styles the member the menu was built for, and the hover stays as it is.
    const auto bob = member("Bob|120,100,0,100,0,0");
    for (const auto& under : {std::shared_ptr<MapMembers>(), bob}) {
        SCOPED_TRACE(under ? "moved on" : "left");
        hands().PlayerOver = alice;
        // Built while Alice is under the pointer; the hover changes only afterwards, as it can
        // while a menu is open.
        const auto root = canvas().Menu_Build();
        hands().PlayerOver = under;
        // Undoes the 50 that the first round sets, so the second round has to set it again.
        alice->HealthbarSize = 0;
        canvas().Menu_Eval(root->Child("Health Bar Size")->Child("50"));
        canvas().Menu_Eval(root->Child("Font Size")->Child("8"));
        EXPECT_EQ(alice->HealthbarSize, 50);
        EXPECT_EQ(stored("Alice_hbsize"), "50");
        EXPECT_EQ(alice->MemberFontSize(), 8);
        EXPECT_EQ(hands().PlayerOver, under);
    }
    EXPECT_EQ(bob->HealthbarSize, 10) << "the member under the pointer is not styled";
}

// Covers cancelling, accepting, a pointer that has left, and an entry without a member. The first
// three each ask once, and the last must not ask.
TEST_F(MapContextMenuTest, TheColourDialogStartsAtTheMembersColourAndCancelKeepsIt)
{
    const auto alice = member("Alice|100,100,0,100,0,0");
    alice->setMemberColor(core::settings::Colour(1, 2, 3));
    hands().PlayerOver = alice;
    // colourAnswer is still empty, so this question is answered as cancelled.
    pick({"Color..."});
    EXPECT_EQ(services->colourStart, QColor(1, 2, 3));
    EXPECT_EQ(services->colourPrompt, "Select a Color");
    EXPECT_EQ(alice->MemberColor(), core::settings::Colour(1, 2, 3)) << "cancelled";

    services->colourAnswer = QColor(200, 100, 50);
    pick({"Color..."});
    EXPECT_EQ(alice->MemberColor(), core::settings::Colour(200, 100, 50));
    EXPECT_EQ(stored("Alice_color"), core::settings::Colour(200, 100, 50).toText());

    // The pointer left the map while the menu was open: the member it was built for.
    const auto root = canvas().Menu_Build();
    hands().PlayerOver = nullptr;
    services->colourAnswer = QColor(9, 8, 7);
    canvas().Menu_Eval(root->Child("Color..."));
    EXPECT_EQ(services->colourQuestions, 3);
    EXPECT_EQ(alice->MemberColor(), core::settings::Colour(9, 8, 7));

    // Has the right text but no member in its tag, and the hover was cleared above, so neither
    // source gives it a member.
    const MapMenuEntry bare("Color...", {});
    canvas().Menu_Eval(&bare);
    EXPECT_EQ(services->colourQuestions, 3) << "an entry of no member, and none under the pointer: no question";
}

TEST_F(MapContextMenuTest, MarkerCommandsActOnTheMarkerUnderThePointer)
{
    const auto shop = marker(10, 20, "Fish & Chips", "Shops");
    hands().MarkerOver = shop;

    bool editing = false;
    // Looks at the flags during the call, because isEdit is expected to be off again once the
    // window has closed.
    services->onAddMarker = [&](MapCanvas& map) {
        editing = map.Interaction().isEdit && !map.Interaction().OnMap;
    };
    pick({"Edit Marker"});
    EXPECT_TRUE(editing);
    EXPECT_FALSE(hands().isEdit);

    // No onRemove is set, so the fake leaves the marker in place, and the picks below still find
    // it under the pointer.
    pick({"Delete Marker"});
    ASSERT_EQ(services->removed.size(), 1);
    EXPECT_EQ(services->removed[0].first, "Shops");
    EXPECT_EQ(services->removed[0].second, shop);

    pick({"Create HTML Link"});
    EXPECT_EQ(services->linkWindows, 1);

    pick({"Set Destination"});
    ASSERT_NE(canvas().Scene().Destination, nullptr);
    // Compares the tile of the new destination, not the marker object.
    EXPECT_EQ(canvas().Scene().Destination->X, 10);
    EXPECT_EQ(canvas().Scene().Destination->Y, 20);

    pick({"Clear Destination"});
    EXPECT_EQ(canvas().Scene().Destination, nullptr);
    // The three are the edit window, the deletion and the link window. Setting and clearing the
    // destination ask nothing of the services.
    EXPECT_EQ(services->calls(), 3) << "each entry ran its own command once";

    // The marker went from under the pointer while the menu was open: each command acts on
    // the marker the menu was built for, the windows find it under the pointer, and the
    // hover is given back as the pointer left it.
    const auto root = canvas().Menu_Build();
    hands().MarkerOver = nullptr;
    std::shared_ptr<MapMarker> edited;
    // Notes what is under the pointer while the window is open: the canvas must put the menu's
    // marker back there for the call and clear it again afterwards.
    services->onAddMarker = [&](MapCanvas& map) { edited = map.Interaction().MarkerOver; };
    canvas().Menu_Eval(root->Child("Edit Marker"));
    EXPECT_EQ(edited, shop);
    canvas().Menu_Eval(root->Child("Delete Marker"));
    ASSERT_EQ(services->removed.size(), 2);
    EXPECT_EQ(services->removed[1].second, shop);
    canvas().Menu_Eval(root->Child("Create HTML Link"));
    // The three requests from above plus edit, delete and link once more.
    EXPECT_EQ(services->calls(), 6);
    EXPECT_EQ(hands().MarkerOver, nullptr);

    const MapMenuEntry bare("Delete Marker", {});
    canvas().Menu_Eval(&bare);
    EXPECT_EQ(services->removed.size(), 2) << "an entry of no marker, and none under the pointer";
}

// A deleted marker leaves the map at once, whether the pointer still lies on it or has left it
// while the menu was open: the map repaints, and the repaint draws neither its icon nor its
// label, though the pointer has not moved.
TEST_F(MapContextMenuTest, ADeletedMarkerLeavesTheMapAtOnce)
{
    auto known = std::make_shared<core::settings::TextDictionary<QString>>();
    known->insert("Shops", "shops.xml");
    core::app::App::instance()->MarkerIDs = known;
    // Must be stored before LoadSettings, which is what brings the setting into the canvas.
    store->SetValue("VisibleMarkers", "Shops");
    canvas().LoadSettings();
    placeView(QPoint(0, 0));
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(Qt::green);
    // Added before the markers are made, since each one is given this icon list in its
    // constructor.
    core::app::App::instance()->Icons << std::make_shared<MarkerIcon>("GREEN", "GREEN", green);
    // Does the part of a deletion that the fake leaves out, so the next paint no longer finds the
    // marker in the list.
    services->onRemove = [this](const std::shared_ptr<MapMarker>& gone) { canvas().Scene().myMarkers->removeOne(gone); };
    const QPoint at = canvas().XYFromCoords(MapPoint{50, 40});
    // The colour of the map before a marker stands there; both rounds compare with it.
    const QColor bare = paint().pixelColor(at);

    for (const bool stillUnderThePointer : {true, false}) {
        SCOPED_TRACE(stillUnderThePointer ? "under the pointer" : "the pointer gone");
        // A new marker for each round, because the first round takes its own off the map.
        auto shop = std::make_shared<MapMarker>(50, 40, MarkerFacet::FeluccaTrammel, "GREEN", "Fish & Chips", "Shops",
                                                core::app::App::instance()->Icons);
        canvas().Scene().myMarkers->append(shop);
        hands().MarkerOver = shop;
        // Shows that the marker is really drawn at this pixel. Without this, the last comparison
        // would also pass for a marker that was never visible.
        ASSERT_NE(paint().pixelColor(at), bare);
        const auto root = canvas().Menu_Build();
        if (!stillUnderThePointer)
            hands().MarkerOver = nullptr;
        // Started only after the paint above, so what it records comes from the command.
        PaintRecorder recorder(&canvas());
        recorder.start();
        canvas().Menu_Eval(root->Child("Delete Marker"));
        EXPECT_FALSE(recorder.painted().isEmpty()) << "the map repaints";
        // In the first round the command has to clear the hover itself; in the second it must not
        // leave the deleted marker there.
        EXPECT_EQ(hands().MarkerOver, nullptr);
        EXPECT_EQ(paint().pixelColor(at), bare);
    }
}

TEST_F(MapContextMenuTest, AddMarkerHereOpensTheWindowInSpotModeOnlyWhileItIsOpen)
{
    // Starts in edit mode, to show that the command switches it off before the window opens and
    // does not bring it back afterwards.
    hands().isEdit = true;
    hands().MousePosition = MapPoint{77, 88};
    bool spot = false;
    services->onAddMarker = [&](MapCanvas& map) {
        spot = map.Interaction().OnMap && !map.Interaction().isEdit;
    };
    pick({"Add Marker Here"});
    EXPECT_TRUE(spot);
    EXPECT_FALSE(hands().OnMap);
    EXPECT_FALSE(hands().isEdit);
}

// Temporary markers are told by their internal category, whatever its case: "$Internal$" and
// "$INTERNAL$" both go. The destination has the same category and stays only because it is the
// destination.
TEST_F(MapContextMenuTest, ClearTemporaryMarkersKeepsTheDestinationAndEveryPackMarker)
{
    const auto shop = marker(10, 20, "Shop", "Shops");
    const auto corpse = marker(30, 40, "Corpse", "$Internal$");
    const auto own = marker(50, 60, "Home", "Mine");
    own->UserFile = true;
    const auto link = marker(70, 80, "Linked", "$INTERNAL$");
    const auto destination = marker(90, 90, "Destination", "$Internal$");
    canvas().Scene().Destination = destination;
    pick({"Clear Temporary Markers"});
    // Compares the whole list, so the markers that stay must also keep their order.
    EXPECT_EQ(*canvas().Scene().myMarkers, (MapCanvas::MarkerList{shop, own, destination}));
    EXPECT_EQ(canvas().Scene().Destination, destination);
    (void)corpse;
    (void)link;
}

TEST_F(MapContextMenuTest, MapCommandsMoveTheViewAndSetTheDestination)
{
    hands().MousePosition = MapPoint{40, 30};
    pick({"Set Destination Here"});
    ASSERT_NE(canvas().Scene().Destination, nullptr);
    EXPECT_EQ(canvas().Scene().Destination->X, 40);
    EXPECT_EQ(canvas().Scene().Destination->Y, 30);

    canvas().setCenterOnPlayer(true);
    pick({"Center Here"});
    EXPECT_FALSE(canvas().CenterOnPlayer());
    // The view does not jump to the tile but glides there, so the new position can be checked only
    // after the glide has ended.
    EXPECT_TRUE(canvas().Gliding());
    // The glide is timed by the test's clock: with 300 ms gone, a single step brings it to its
    // target.
    clock->advanceMilliseconds(300);
    canvas().GlideStep();
    EXPECT_EQ(canvas().CoordsFromXY(QPoint(100, 75)), (MapPoint{40, 30}));

    const auto alice = member("Alice|100,100,0,100,0,0");
    // The entry is a toggle, so it is tried from both states. In each it also ends the following
    // of a member.
    for (bool on : {false, true}) {
        canvas().setCenterOnPlayer(on);
        canvas().setFollowPlayer(alice);
        pick({"Users", "Center On Character"});
        EXPECT_EQ(canvas().CenterOnPlayer(), !on);
        EXPECT_EQ(canvas().FollowPlayer(), nullptr);
    }

    pick({"Users", "Next Character"});
    EXPECT_EQ(services->nextCharacters, 1);
    // The single request is the next character; the view and destination commands above did their
    // work without the services.
    EXPECT_EQ(services->calls(), 1);
}

TEST_F(MapContextMenuTest, CopyCoordinatesPutsTheTileOfTheRightClickOnTheClipboard)
{
    hands().MousePosition = MapPoint{1234, 56};
    const auto root = canvas().Menu_Build();
    hands().MousePosition = MapPoint{1, 1}; // the mouse moved on while the menu was open
    canvas().Menu_Eval(root->Child("Copy Coordinates"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1234, 56");

    // The mouse is still at 1, 1, so the copied text must come from the marker's tile.
    hands().MarkerOver = marker(5000, 4000, "Far", "Shops");
    pick({"Copy Coordinates"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "5000, 4000");

    // A known text, so that a command that wrote anything, even an empty string, would show.
    QGuiApplication::clipboard()->setText("kept");
    const MapMenuEntry untagged("Copy Coordinates", {});
    canvas().Menu_Eval(&untagged);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << "no point in the tag";
}

TEST_F(MapContextMenuTest, ARightClickPopsTheMenuUpAndRunsOnlyAPickedEntry)
{
    canvas().Interaction().Contextual = true;
    // The menu opens and is answered inside this call, so the results can be checked right after
    // it.
    EXPECT_FALSE(canvas().Event_MouseDown(50, 50));
    EXPECT_EQ(services->popUps, 1);
    EXPECT_EQ(services->calls(), 0) << "dismissed";

    services->pick = QStringList{"Users", "Next Character"};
    canvas().Event_MouseDown(50, 50);
    EXPECT_EQ(services->popUps, 2);
    EXPECT_EQ(services->nextCharacters, 1);
}

// Compares the Qt menu with the tree it was made from: the order of the actions, their texts and
// states, and the way back from an action to its entry.
TEST_F(MapContextMenuTest, ThePopUpShowsTextsAsTheyStandAndLeadsBackToItsEntries)
{
    const auto tom = member("Tom & Jerry|1,1,0,100,0,0");
    const auto fish = marker(1, 1, "Fish & Chips", "Shops");
    socket.Clients = {tom};
    canvas().setFollowPlayer(tom);
    canvas().Scene().panicPlayer = tom;
    canvas().Scene().Destination = fish;
    const auto root = canvas().Menu_Build();
    // EntryFor gives pointers to the entries of `root` itself, so the tree has to outlive their
    // use.
    MapPopupMenu popup(*root);

    const QList<QAction*> top = popup.Menu().actions();
    // With a destination set the map menu has ten rows, separators included: row 2 is the first
    // separator, row 4 "Center Here" and row 9 Users.
    ASSERT_EQ(top.size(), 10);
    EXPECT_EQ(top[0]->text(), "Set Destination Here");
    EXPECT_TRUE(top[2]->isSeparator());
    EXPECT_EQ(popup.EntryFor(top[4]), root->Child("Center Here"));
    QMenu* users = top[9]->menu();
    ASSERT_NE(users, nullptr);
    const QList<QAction*> rows = users->actions();
    ASSERT_EQ(rows.size(), 4);
    // Qt reads a single ampersand in an action's text as the mark of a shortcut letter, so it is
    // doubled for display, while the entry in the tree keeps the plain name.
    EXPECT_EQ(rows[0]->text(), "Tom && Jerry") << "an ampersand, not a mnemonic";
    EXPECT_EQ(rows[0]->iconText(), "Tom & Jerry");
    EXPECT_TRUE(rows[0]->isChecked());
    EXPECT_FALSE(rows[0]->icon().isNull());
    EXPECT_EQ(popup.EntryFor(rows[0]), root->Child("Users")->Child("Tom & Jerry"));
    EXPECT_EQ(popup.EntryFor(rows[3]), root->Child("Users")->Child("Next Character"));

    // The destination is still set, so Users is again row 9. Without a socket its first row is the
    // disabled placeholder.
    canvas().Scene().mySocket = nullptr;
    const auto lonely = canvas().Menu_Build();
    MapPopupMenu nobody(*lonely);
    EXPECT_FALSE(nobody.Menu().actions()[9]->menu()->actions()[0]->isEnabled());
}

} // namespace
