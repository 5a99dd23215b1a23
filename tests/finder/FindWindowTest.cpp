/*
 * Checks the find window: a users page and a markers page with a list each, one search field, a
 * category filter for markers, context menus, and double clicks that move the map. The fixture
 * supplies what the window reads: members in a ClientSocket set on the scene, markers in the
 * scene's myMarkers, and category names in the App's MarkerIDs. Tests fill these, call open(), and
 * then mostly call the window's handlers directly after choosing a row with setListIndex.
 * AnsweringServices stands in for the dialogs, so no test waits for a user.
 */
#include "../mapview/MapCanvasFixture.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/settings/TextDictionary.h"
#include "finder/wndFind.h"
#include "groupserver/ClientSocket.h"
#include "kit/listbox/KitGraphics.h"
#include "kit/listbox/VexlinListbox.h"
#include "mapview/MapMenuServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>

using core::app::App;
using namespace core::model;

namespace {

// The colour question and the marker window, answered by the test.
class AnsweringServices : public DismissedMenus {
public:
    // Left empty, this plays a user who cancels the colour question.
    std::optional<QColor> colourAnswer;
    QString colourPrompt;
    // What the user does while the marker window is up. Without it OpenAddMarker returns with the
    // map unchanged, which plays a cancel.
    std::function<void(MapCanvas&)> onAddMarker;
    int addMarkerWindows = 0;
    // Sampled inside OpenAddMarker, because isEdit is expected to be false again by the time the
    // edit returns to the test.
    bool editWhileOpen = false;

    std::optional<QColor> ChooseColor(const QColor&, const QString& prompt, QWidget*) override
    {
        colourPrompt = prompt;
        return colourAnswer;
    }
    void OpenAddMarker(MapCanvas& map) override
    {
        ++addMarkerWindows;
        editWhileOpen = map.Interaction().isEdit;
        if (onAddMarker)
            onAddMarker(map);
    }
};

// One string per menu entry, with " (off)" added to disabled ones, so a single list comparison
// checks text, order and state. ItemText is used because an action's own text may hold doubled
// ampersands.
QStringList texts(const QMenu& menu)
{
    QStringList lines;
    for (const QAction* item : menu.actions())
        lines << wndFind::ItemText(item) + (item->isEnabled() ? "" : " (off)");
    return lines;
}

} // namespace

class FindWindowTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        // Double clicks in these tests lead to facets 1 and 5, and waiting for the map there needs
        // pictures for both.
        facets.add(1, QSize(400, 400), Qt::green, Qt::blue);
        facets.add(5, QSize(400, 400), Qt::green, Qt::blue);
        services = std::make_shared<AnsweringServices>();
        canvas().setMenuServices(services);
        canvas().Scene().mySocket = &socket;
        // MarkerIDs belongs to the App, not to the window, so each test starts with a fresh, empty
        // dictionary.
        App::instance()->MarkerIDs = std::make_shared<core::settings::TextDictionary<QString>>();
    }
    void TearDown() override
    {
        // The window is built on the map canvas, so it goes before the base class takes that down.
        // Without an open window this deletes null, which does nothing.
        delete window.data();
        MapCanvasFixture::TearDown();
    }

    // Members and categories a test wants to see listed must be in place before this call, since
    // the window loads them as it opens.
    wndFind& open()
    {
        window = new wndFind(canvas());
        window->show();
        return *window;
    }
    // Appends to the map's list and returns the same object, so tests can compare rows by
    // identity. The category is not entered in MarkerIDs; a test that needs it in the filter list
    // inserts it there itself.
    std::shared_ptr<MapMarker> marker(const QString& description, const QString& category, qint64 markerFacet = 0,
                                      qint64 x = 100, qint64 y = 120)
    {
        auto made = std::make_shared<MapMarker>(x, y, MarkerFacet(markerFacet), "OTHER", description, category,
                                                MarkerIconList{});
        canvas().Scene().myMarkers->append(made);
        return made;
    }
    // In the records used here the name is followed by x, y, facet and health in percent; a 1 in
    // the fifth place turns the health bar red. The returned pointer is the one the socket holds,
    // so a change made through the window shows up on it.
    std::shared_ptr<MapMembers> joins(const QString& record)
    {
        socket.Clients << member(record);
        return socket.Clients.last();
    }
    static QStringList column(const VexlinListbox& list, int col)
    {
        QStringList cells;
        for (qint64 row = 0; row < list.ListCount(); ++row)
            cells << list.Cell(row, col);
        return cells;
    }
    // The page switch comes first because a search runs on the page that is shown.
    void searchMarkers(wndFind& find, const QString& text)
    {
        find.segType_Action(1);
        find.VexlinSearchCanvas1_DoSearch(text);
    }

    ClientSocket socket;
    std::shared_ptr<AnsweringServices> services;
    QPointer<wndFind> window;
};

TEST_F(FindWindowTest, OpeningLogsTheCategoriesAndMembersAndListsTheMembersOnly)
{
    App::instance()->MarkerIDs->insert("Shops", "shops.xml");
    App::instance()->MarkerIDs->insert("Banks", "banks.xml");
    joins("Bob|100,200,5,50,0,0");
    joins("Alice|10,20,9,100,0,0");
    marker("Bank", "Banks");
    wndFind& find = open();
    const QStringList log = profile.logMessages();
    const QStringList expected = {"Initializing Search Field", "Loading 2 Markers", "Marker ID Added: Shops",
                                  "Marker ID Added: Banks", "Loading 2 Users", "Adding User: Bob", "Adding User: Alice"};
    // Set-up may have logged messages of its own, so only the tail is compared. This check keeps
    // the start position from going negative.
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(log.mid(log.size() - expected.size()), expected);

    EXPECT_EQ(find.windowTitle(), "Find...");
    EXPECT_EQ(column(*find.lstClients, 0), QStringList({"Bob", "Alice"}));
    // Facet 5 has a name; 9 has none and falls back to its number.
    EXPECT_EQ(column(*find.lstClients, 1), QStringList({"Ter Mur", "Facet 9"}));
    EXPECT_EQ(find.MemberAt(0), socket.Clients.first());
    // The two categories from MarkerIDs plus "(Any)" in the first row.
    EXPECT_EQ(find.pmIDs->count(), 3);
    EXPECT_EQ(find.pmIDs->currentText(), "(Any)");
    EXPECT_EQ(find.lstMarkers->ListCount(), 0) << "markers wait for a search";
    EXPECT_EQ(find.PagePanel1->currentIndex(), 0);
    EXPECT_EQ(find.lstClients->ColumnWidths(), "50%,30%,20%");
    EXPECT_EQ(find.lstMarkers->ColumnWidths(), "32,*,30%,20%");
    EXPECT_FALSE(find.lstMarkers->ColumnsResizable());
}

TEST_F(FindWindowTest, EachPageSearchesItsOwnListAndASwitchKeepsBoth)
{
    joins("Bob|1,1,0,50,0,0");
    joins("Jimbob|1,1,0,50,0,0");
    joins("Alice|1,1,0,50,0,0");
    const auto destination = marker("Destination", QString(InternalCategory));
    marker("Bob's Bakery", "Shops");
    // A marker without a description: the empty search lists it, the search for "bob" does not.
    marker("", "Shops");
    wndFind& find = open();

    find.VexlinSearchCanvas1_DoSearch("OB");
    EXPECT_EQ(column(*find.lstClients, 0), QStringList({"Bob", "Jimbob"}));
    EXPECT_EQ(find.lstClients->ListIndex(), -1) << "a users search selects nothing";
    EXPECT_TRUE(find.MarkerResults.isEmpty());

    find.segType_Action(1);
    // The empty text matches everything, so this lists all three markers in the map's order, the
    // program's own included.
    find.VexlinSearchCanvas1_DoSearch("");
    EXPECT_EQ(column(*find.lstMarkers, 1), QStringList({"Destination", "Bob's Bakery", ""}));
    EXPECT_EQ(column(*find.lstMarkers, 2), QStringList({"$Internal$", "Shops", "Shops"}));
    EXPECT_EQ(find.MarkerAt(0), destination);
    find.VexlinSearchCanvas1_DoSearch("bob");
    EXPECT_EQ(column(*find.lstMarkers, 1), QStringList({"Bob's Bakery"}));

    find.segType_Action(0);
    EXPECT_EQ(column(*find.lstClients, 0), QStringList({"Bob", "Jimbob"})) << "a switch never searches";
    find.segType_Action(1);
    EXPECT_EQ(column(*find.lstMarkers, 1), QStringList({"Bob's Bakery"}));
    EXPECT_TRUE(find.segTypeButtons->button(1)->isChecked());
}

TEST_F(FindWindowTest, ReturnInTheSearchFieldSearchesTheShownPageAndStaysOnIt)
{
    marker("Harrowmere", "Towns");
    joins("Bob|1,1,0,50,0,0");
    wndFind& find = open();
    find.segTypeButtons->button(1)->click();
    find.fldSearch->setFocus();
    QTest::keyClicks(find.fldSearch, "harrow");
    QTest::keyClick(find.fldSearch, Qt::Key_Return);
    EXPECT_EQ(find.PagePanel1->currentIndex(), 1);
    EXPECT_TRUE(find.segTypeButtons->button(1)->isChecked());
    EXPECT_EQ(column(*find.lstMarkers, 1), QStringList({"Harrowmere"}));
    // No user matches "harrow", so Bob still being listed shows that Return did not search the
    // users page as well.
    EXPECT_EQ(column(*find.lstClients, 0), QStringList({"Bob"}));
}

TEST_F(FindWindowTest, TheFilterNarrowsTheLastResultsAndAnyShowsOnlyThoseAgain)
{
    App::instance()->MarkerIDs->insert("Shops", "shops.xml");
    App::instance()->MarkerIDs->insert("Banks", "banks.xml");
    marker("Britain Bank", "banks");
    marker("Britain Smith", "SHOPS");
    marker("Minoc Bank", "Banks");
    wndFind& find = open();
    find.pmIDs->setCurrentText("Banks");
    EXPECT_EQ(find.lstMarkers->ListCount(), 0) << "no search yet";

    find.pmIDs->setCurrentText("Shops");
    // This search runs with "Shops" chosen and keeps only what passes that filter, so Britain Bank
    // never enters MarkerResults. Going back to "(Any)" therefore cannot bring it up, as the
    // filter works on the stored results and does not search again.
    searchMarkers(find, "britain");
    EXPECT_EQ(column(*find.lstMarkers, 1), QStringList({"Britain Smith"})) << "the category's case is ignored";
    ASSERT_EQ(find.MarkerResults.size(), 1);

    find.pmIDs->setCurrentIndex(0);
    EXPECT_EQ(column(*find.lstMarkers, 1), QStringList({"Britain Smith"})) << "only the results";
    find.pmIDs->setCurrentText("Banks");
    EXPECT_EQ(find.lstMarkers->ListCount(), 0);

    find.pmIDs->setCurrentIndex(0);
    // Searched under "(Any)", both Britain markers are stored. Choosing "Banks" then shows one row
    // while MarkerResults keeps both, so the filter hides rows without dropping results.
    searchMarkers(find, "britain");
    find.pmIDs->setCurrentText("Banks");
    EXPECT_EQ(column(*find.lstMarkers, 1), QStringList({"Britain Bank"}));
    EXPECT_EQ(find.MarkerResults.size(), 2);
}

TEST_F(FindWindowTest, TheSwitchFollowsTheWindowsWidth)
{
    wndFind& find = open();
    // Half of the width left over by a switch 143 wide: (517 - 143) / 2 = 187. In a window of 64
    // the switch starts left of the edge.
    for (const auto& [width, left] : {std::pair{317, 87}, {517, 187}, {64, -39}}) {
        find.resize(width, 400);
        EXPECT_EQ(find.segType->x(), left) << width;
    }
}

TEST_F(FindWindowTest, TheHealthBarFillsItsShareInTheMembersColour)
{
    const struct {
        const char* record;
        int filledTo; // the last filled column, -1 for none
        QColor colour;
    } cases[] = {
        {"A|1,1,0,0,0,0", -1, Qt::green},
        {"B|1,1,0,50,0,0", 49, Qt::green},
        {"C|1,1,0,100,0,0", 99, Qt::green},
        {"D|1,1,0,50,1,0", 49, Qt::red},
    };
    for (const auto& c : cases)
        joins(c.record);
    wndFind& find = open();
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].record);
        // The cell is 100 wide, so a column stands for one percent: health 50 fills columns 0 to
        // 49. Column 40 is therefore coloured and 60 is not, and only full health colours both.
        // The outline takes the member's colour even at health 0.
        QImage cell(100, 20, QImage::Format_RGB32);
        cell.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&cell);
            KitGraphics g(painter, 100, 20);
            EXPECT_TRUE(find.lstClients_PaintCellBackground(g, row, 2));
        }
        EXPECT_EQ(cell.pixelColor(0, 0), cases[row].colour) << "the outline";
        EXPECT_EQ(cell.pixelColor(99, 19), cases[row].colour);
        const QColor inside = cases[row].filledTo >= 40 ? cases[row].colour : QColor(Qt::white);
        EXPECT_EQ(cell.pixelColor(40, 10), inside);
        EXPECT_EQ(cell.pixelColor(60, 10), cases[row].filledTo >= 60 ? cases[row].colour : QColor(Qt::white));
        QImage other(10, 10, QImage::Format_RGB32);
        QPainter painter(&other);
        KitGraphics g(painter, 10, 10);
        // Only column 2 holds the bar; for another column the handler answers false.
        EXPECT_FALSE(find.lstClients_PaintCellBackground(g, row, 1));
    }
}

TEST_F(FindWindowTest, ADoubleClickedMarkerShowsOnItsFacetAndEndsTheFollow)
{
    // A marker's facet number is one above the map's: 1 leads to map facet 0, 2 to 1 and 6 to 5.
    // Number 0 is the exception and leads to facet 1.
    const std::pair<qint64, qint64> cases[] = {{0, 1}, {1, 0}, {2, 1}, {6, 5}};
    for (const auto& [markerFacet, facet] : cases)
        marker(QString("M%1").arg(markerFacet), "Shops", markerFacet, 150, 160);
    const auto bob = joins("Bob|300,300,0,50,0,0");
    wndFind& find = open();
    searchMarkers(find, "M");
    ASSERT_EQ(find.lstMarkers->ListCount(), 4);

    find.lstMarkers->setListIndex(-1);
    canvas().setFacet(0);
    ASSERT_TRUE(WaitForPictures(canvas()));
    const QPoint before = offsets();
    find.lstMarkers_DoublePressed();
    EXPECT_EQ(offsets(), before) << "no row, no move";

    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // Following and centring are switched on again for each row, because the double click
        // before has just ended both.
        canvas().setFollowPlayer(bob);
        canvas().setCenterOnPlayer(true);
        find.lstMarkers->setListIndex(row);
        find.lstMarkers_DoublePressed();
        ASSERT_TRUE(WaitForPictures(canvas()));
        EXPECT_EQ(canvas().Facet(), cases[row].second);
        EXPECT_FALSE(canvas().CenterOnPlayer());
        EXPECT_EQ(canvas().FollowPlayer(), nullptr);
        // The offset is the middle of the view, (100, 75), minus the marker's place (150, 160),
        // which gives (-50, -85).
        EXPECT_EQ(offsets(), QPoint(100 - 150, 75 - 160));
    }
}

TEST_F(FindWindowTest, ADoubleClickedMemberIsCentredAndFollowed)
{
    const auto bob = joins("Bob|150,160,1,50,0,0");
    wndFind& find = open();
    find.lstClients->setListIndex(0);
    find.lstClients_DoublePressed();
    ASSERT_TRUE(WaitForPictures(canvas()));
    EXPECT_EQ(canvas().Facet(), 1);
    // Unlike a marker, a member is followed after the double click, although CenterOnPlayer stays
    // off. The offset is worked out as for a marker.
    EXPECT_EQ(canvas().FollowPlayer(), bob);
    EXPECT_FALSE(canvas().CenterOnPlayer());
    EXPECT_EQ(offsets(), QPoint(100 - 150, 75 - 160));
}

TEST_F(FindWindowTest, TheMemberMenuSetsTheLabelsStyleThroughTheMapsCommands)
{
    const auto bob = joins("Bob|1,1,0,50,0,0");
    wndFind& find = open();
    QMenu menu;
    ASSERT_TRUE(find.lstClients_ConstructContextualMenu(menu));
    ASSERT_EQ(texts(menu), QStringList({"Font Face", "Font Size", "Select Color..."}));
    QMenu* sizes = menu.actions()[1]->menu();
    ASSERT_NE(sizes, nullptr);
    ASSERT_EQ(sizes->actions().size(), 34);
    EXPECT_EQ(wndFind::ItemText(sizes->actions().first()), "6");
    EXPECT_EQ(wndFind::ItemText(sizes->actions().last()), "72");

    // Nothing selected: nothing changes and nothing is written.
    find.lstClients->setListIndex(-1);
    find.lstClients_ContextualMenuItemSelected(sizes->actions()[6]);
    EXPECT_EQ(stored("Bob_size"), "<absent>");

    find.lstClients->setListIndex(0);
    // The seventh size entry is 18. It must reach both the member itself and the stored setting,
    // as must the font and the colour below.
    find.lstClients_ContextualMenuItemSelected(sizes->actions()[6]);
    EXPECT_EQ(bob->MemberFontSize(), 18);
    EXPECT_EQ(stored("Bob_size"), "18");

    QMenu fontMenu;
    // Qt reads a single ampersand in an action's text as a shortcut mark, so the text doubles it
    // and the itemText property carries the real name. The handler has to take the name from the
    // property.
    QAction* font = fontMenu.addAction("Fish && Chips");
    font->setProperty("itemText", "Fish & Chips");
    font->setData(QStringLiteral("font"));
    find.lstClients_ContextualMenuItemSelected(font);
    EXPECT_EQ(bob->MemberFont(), "Fish & Chips") << "a font's name as it is";
    EXPECT_EQ(stored("Bob_font"), "Fish & Chips");

    QAction* colour = menu.actions()[2];
    services->colourAnswer = QColor(10, 20, 30);
    find.lstClients_ContextualMenuItemSelected(colour);
    EXPECT_EQ(services->colourPrompt, "Select a Color");
    EXPECT_EQ(bob->MemberColor(), core::settings::Colour(10, 20, 30));
    EXPECT_EQ(stored("Bob_color"), core::settings::Colour(10, 20, 30).toText());
    // With no answer the question counts as cancelled, and the colour chosen before must stay.
    services->colourAnswer.reset();
    find.lstClients_ContextualMenuItemSelected(colour);
    EXPECT_EQ(bob->MemberColor(), core::settings::Colour(10, 20, 30)) << "cancelled";
}

TEST_F(FindWindowTest, EditIsOfferedForASelectedMarkerAndOffForTheProgramsOwn)
{
    marker("Bank", "Banks");
    marker("Destination", QString(InternalCategory));
    wndFind& find = open();
    searchMarkers(find, "");
    const struct {
        qint64 row;
        QStringList menu;
    } cases[] = {{-1, {}}, {0, {"Edit"}}, {1, {"Edit (off)"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        find.lstMarkers->setListIndex(c.row);
        QMenu menu;
        find.lstMarkers_ConstructContextualMenu(menu);
        EXPECT_EQ(texts(menu), c.menu);
    }

    // The program's own marker is not opened even when asked.
    QMenu menu;
    // The loop ended with row 1 selected, the program's own marker. Calling the handler directly
    // goes past the disabled entry, so the handler itself has to refuse.
    find.lstMarkers_ConstructContextualMenu(menu);
    find.lstMarkers_ContextualMenuItemSelected(menu.actions().first());
    EXPECT_EQ(services->addMarkerWindows, 0);
}

TEST_F(FindWindowTest, AnEditOpensTheMarkerWindowAndTheRowTakesTheStoredMarker)
{
    const auto bank = marker("Bank", "Banks");
    const auto smith = marker("Smith", "Shops");
    wndFind& find = open();
    searchMarkers(find, "");
    find.lstMarkers->setListIndex(0);
    QMenu menu;
    find.lstMarkers_ConstructContextualMenu(menu);
    QAction* edit = menu.actions().first();

    // Cancelled: the row keeps its marker.
    find.lstMarkers_ContextualMenuItemSelected(edit);
    EXPECT_EQ(services->addMarkerWindows, 1);
    EXPECT_TRUE(services->editWhileOpen);
    EXPECT_FALSE(canvas().Interaction().isEdit);
    // MarkerOver still points at the marker after the edit has ended; the saving step below relies
    // on it to know which one to remove.
    EXPECT_EQ(canvas().Interaction().MarkerOver, bank);
    EXPECT_EQ(find.MarkerAt(0), bank);

    // Saved: the old marker goes, the stored one joins the end of the map's list.
    std::shared_ptr<MapMarker> stored;
    // Plays a save that replaces the object instead of changing it. The map's list is then smith,
    // stored, so the window cannot find the new marker at the old position and has to take the one
    // that was added.
    services->onAddMarker = [&](MapCanvas& map) {
        map.Scene().myMarkers->removeOne(map.Interaction().MarkerOver);
        stored = std::make_shared<MapMarker>(5, 6, MarkerFacet(3), "OTHER", "Bank of Britain", "Banks", MarkerIconList{});
        map.Scene().myMarkers->append(stored);
    };
    find.lstMarkers_ContextualMenuItemSelected(edit);
    EXPECT_FALSE(canvas().Interaction().isEdit);
    EXPECT_EQ(find.MarkerAt(0), stored);
    EXPECT_EQ(find.lstMarkers->Cell(0, 1), "Bank of Britain");
    EXPECT_EQ(find.lstMarkers->Cell(0, 3), "Ilshenar");
    // The results keep their own order: the stored marker takes over the edited row although it is
    // last in the map's list.
    EXPECT_EQ(find.MarkerResults, QList<std::shared_ptr<MapMarker>>({stored, smith}));

    // A marker that left the map's list has nothing left to edit.
    canvas().Scene().myMarkers->removeOne(smith);
    // Smith is still in the results and on row 1, so the menu must check the map's own list before
    // it enables the entry.
    find.lstMarkers->setListIndex(1);
    QMenu gone;
    find.lstMarkers_ConstructContextualMenu(gone);
    EXPECT_EQ(texts(gone), QStringList({"Edit (off)"}));
}
