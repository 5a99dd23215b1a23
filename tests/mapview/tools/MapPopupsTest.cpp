/*
 * Drives the search box, category filter, category chooser and quick-add strip of an 800 by 600
 * map canvas, and checks what they leave in the stored settings, the marker list and the user's
 * pack file. A test first puts markers, icons or known categories into the shared App instance and
 * the scene, then opens a pop-up, feeds it text, keys or clicks, and reads the outcome from its
 * rows or from the settings. The search box, filter and quick-add strip come from the canvas
 * controls, while the chooser is a window of its own that must be given the map and told it is
 * opening before its ticks are read.
 */
#include "MapToolsFixture.h"

#include "core/model/MarkerIcon.h"
#include "mapview/tools/MapCategoryFilter.h"
#include "mapview/tools/MapPopupList.h"
#include "mapview/tools/MapQuickAdd.h"
#include "mapview/tools/MapSearch.h"
#include "mapview/tools/wndMarkerChoose.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using core::app::App;
using core::model::MapPoint;

namespace {

class MapPopupsTest : public MapToolsFixture {
protected:
    void SetUp() override
    {
        // The base step comes first because it stores the setting that switches the controls on,
        // and shownAt then makes the controls read their settings again.
        MapToolsFixture::SetUp();
        shownAt(QSize(800, 600));
    }

    MapSearch& search() { return controls().Search(); }
    QStringList names() const
    {
        QStringList cells;
        // Rows are reached through the non-const controls, so the cast lets this helper stay
        // const; it only reads them.
        for (const auto& row : const_cast<MapPopupsTest*>(this)->search().Rows())
            cells << row.Name;
        return cells;
    }
    void type(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key); }
    // Makes exactly the listed categories visible. The stored text follows the order in which the
    // categories became known, not the order given here.
    void showOnly(const QStringList& categories)
    {
        core::settings::TextDictionary<bool> chosen;
        for (const QString& c : categories)
            chosen.insert(c, true);
        canvas().SetVisibleMarkers(chosen);
    }
    QString markersFolder() const { return QDir(profile.resourceFolder()).filePath("Markers"); }
};

TEST_F(MapPopupsTest, SearchListsGoToRowsAndMatchingMarkers)
{
    addMarker("Moongate", 1, 2, 1);
    // This marker's name would match "hidden", so the "No matches" case below proves that internal
    // markers are left out of the search.
    addMarker("Hidden", 3, 4, 1, core::model::InternalCategory);
    search().Open(controls().HitRectangles().value("find"));
    ASSERT_TRUE(search().IsOpen());
    EXPECT_FALSE(search().List()->isVisible()) << "no recent choices: only the field";

    struct Case {
        const char* typed;
        QStringList rows;
    };
    // Names match on any part, ignoring case. Two numbers parted by a comma, a space or both give
    // a go-to row; three numbers or a letter in place of one do not.
    const Case cases[] = {
        {"moon", {"Moongate"}},
        {"GATE", {"Moongate"}},
        {"ongat", {"Moongate"}},
        {"hidden", {"No matches"}},
        {"1200, 800", {"Go to 1200, 800"}},
        {"1200 800", {"Go to 1200, 800"}},
        {"1200,800", {"Go to 1200, 800"}},
        {"1 2 3", {"No matches"}},
        {"x 800", {"No matches"}},
    };
    for (const Case& c : cases) {
        search().Field()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(names(), c.rows) << c.typed;
    }
    search().Field()->setText("1200, 800");
    EXPECT_EQ(search().Rows().first().Detail, "Felucca");
    // A row takes 22 pixels and the list adds 4, so one row gives 26. The 50 rows further down
    // still give only 180, because the height stops growing at eight rows.
    EXPECT_EQ(search().List()->height(), 22 + 4);

    // At most 50 rows; after a go-to row 49 markers follow.
    for (int i = 0; i < 60; ++i)
        addMarker(QStringLiteral("Spot %1").arg(i), i, i, 1);
    search().Field()->setText("spot");
    EXPECT_EQ(search().Rows().size(), 50);
    EXPECT_EQ(search().List()->height(), 8 * 22 + 4);
    addMarker("5 6", 9, 9, 1);
    // The text reads as a coordinate pair and is also a marker's name, so both rows appear, with
    // the go-to row ahead of the marker.
    search().Field()->setText("5 6");
    EXPECT_EQ(names().first(), "Go to 5, 6");
    EXPECT_EQ(names().last(), "5 6") << "the text itself, spaces included";
}

TEST_F(MapPopupsTest, ChoosingGlidesRecordsTheChoiceAndCloses)
{
    auto gate = addMarker("Moongate", 1500, 1600, 0); // Felucca and Trammel: shown on Trammel
    facets.add(1, QSize(400, 400), Qt::green, Qt::yellow);
    App::instance()->enabledMaps = {0, 1};
    // Following the player is switched on first, so the later check shows that choosing a place
    // switches it off.
    canvas().setCenterOnPlayer(true);
    search().Open(controls().HitRectangles().value("find"));
    search().Field()->setText("moon");
    type(search().Field(), Qt::Key_Return);
    EXPECT_FALSE(search().IsOpen());
    EXPECT_FALSE(canvas().CenterOnPlayer());
    ASSERT_TRUE(WaitForPictures(canvas()));
    EXPECT_EQ(canvas().Facet(), 1);
    // An entry is name, x, y and facet code joined by character 31. The code stays 0 as the marker
    // has it, although the canvas now shows map 1. The literal is split because a hex escape would
    // otherwise swallow the digits after it.
    EXPECT_EQ(search().RecentEntries(), QStringList{QStringLiteral("Moongate\x1f" "1500\x1f" "1600\x1f" "0")});

    // A go-to choice records the facet shown then; choosing the same place again moves it up.
    search().Open(controls().HitRectangles().value("find"));
    search().Field()->setText("10 20");
    // Row 0 is the go-to row. It is remembered as "10, 20", without the "Go to" words, and heads
    // the list when the box is next opened with an empty field.
    search().Choose(0);
    search().Open(controls().HitRectangles().value("find"));
    EXPECT_EQ(names(), (QStringList{"10, 20", "Moongate"}));
    EXPECT_EQ(search().Rows().first().Detail, "Recent");
    // Row 1 is Moongate, already remembered, so the count stays at two and only the order changes.
    search().Choose(1);
    EXPECT_EQ(search().RecentEntries().size(), 2);
    EXPECT_TRUE(search().RecentEntries().first().startsWith("Moongate"));

    // Return on "No matches" does nothing and keeps the box open.
    search().Open(controls().HitRectangles().value("find"));
    search().Field()->setText("nothing like it");
    type(search().Field(), Qt::Key_Return);
    EXPECT_TRUE(search().IsOpen());
    type(search().Field(), Qt::Key_Escape);
    EXPECT_FALSE(search().IsOpen());
}

// The recent searches hold the control characters 30 and 31, which an XML file cannot: the
// settings store keeps them through its own escape, so they come back after a reload.
TEST_F(MapPopupsTest, RecentSearchesSurviveTheSettingsFileAndKeepTheNewestSix)
{
    // Seven places go into a list that holds six, so Place 1 is dropped. Y is ten times the
    // number, which lets the reloaded first row be recognised by 70.
    for (int i = 1; i <= 7; ++i)
        search().AddRecent(QStringLiteral("Place %1").arg(i), i, i * 10, 1);
    const QStringList before = search().RecentEntries();
    ASSERT_EQ(before.size(), 6);
    EXPECT_TRUE(before.first().startsWith("Place 7"));
    EXPECT_TRUE(before.last().startsWith("Place 2")) << "the oldest fell off";

    auto& reloaded = profile.loadSettings();
    EXPECT_EQ(reloaded.GetText("recentsearches", "").split(QChar(30)), before);
    search().Open(controls().HitRectangles().value("find"));
    EXPECT_EQ(search().Rows().size(), 6);
    // This test puts no marker on the map, so the row's marker has its position from the
    // remembered entry alone.
    EXPECT_EQ(search().Rows().first().Marker->Y, 70);

    // A broken entry is skipped, not shown.
    reloaded.SetValue("recentsearches", QStringLiteral("only\x1f" "two") + QChar(30) + before.first());
    // The first entry now has two fields instead of four, and the intact one after it must still
    // be listed.
    search().Open(controls().HitRectangles().value("find"));
    EXPECT_EQ(names(), QStringList{"Place 7"});
}

TEST_F(MapPopupsTest, FilterTicksFollowTheVisibleCategoriesAndApplyAtOnce)
{
    MapCategoryFilter& filter = controls().Filter();
    filter.Open(controls().HitRectangles().value("filter"));
    EXPECT_FALSE(filter.IsOpen()) << "no known category: nothing opens";

    knowCategories({"Towns", "Dungeons", "shrines"});
    showOnly({"Towns"});
    filter.Open(controls().HitRectangles().value("filter"));
    ASSERT_TRUE(filter.IsOpen());
    QStringList rows;
    for (const auto& row : filter.Rows())
        rows << row.Text + (row.Ticked ? "+" : "");
    // Categories are sorted ignoring case: "shrines" stands before "Towns", where a plain
    // character order would put it last. The empty text is the separator, which counts as a full
    // row in both the indexes and the height.
    EXPECT_EQ(rows, (QStringList{"All", "None", "", "Dungeons", "shrines", "Towns+"}));
    EXPECT_EQ(filter.List()->height(), 6 * 22 + 4);

    // Right after opening, Return applies "All" (row 0 selected, none under the pointer).
    type(filter.List(), Qt::Key_Return);
    EXPECT_EQ(stored("VisibleMarkers"), "Towns|Dungeons|shrines");
    filter.Toggle(1); // None
    EXPECT_EQ(stored("VisibleMarkers"), "");
    filter.Toggle(2); // the separator does nothing
    // Index 5 counts All, None, the separator, Dungeons and shrines before Towns. After None it is
    // the only category switched on.
    filter.Toggle(5); // Towns
    EXPECT_EQ(stored("VisibleMarkers"), "Towns");
    EXPECT_TRUE(filter.IsOpen()) << "stays open for more";

    paintControls();
    filter.Open(controls().HitRectangles().value("filter"));
    EXPECT_FALSE(filter.IsOpen()) << "a second opening request closes it";
}

TEST_F(MapPopupsTest, ChooserTicksFollowTheMapAndOnlyOkChangesIt)
{
    knowCategories({"C", "A", "B"});
    showOnly({"A", "C"});
    wndMarkerChoose* window = wndMarkerChoose::instance();
    window->setMap(&canvas());
    window->Event_Opening();
    EXPECT_EQ(window->Categories(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(window->Ticked(), (QStringList{"A", "C"}));

    // None followed by Inverse ticks all three, a state unlike the map's A and C, so Cancel has
    // something to discard.
    window->btnNone->click();
    window->btnInverse->click();
    EXPECT_EQ(window->Ticked(), (QStringList{"A", "B", "C"}));
    window->btnCancel->click();
    EXPECT_EQ(stored("VisibleMarkers"), "C|A") << "Cancel changes nothing";

    window = wndMarkerChoose::instance();
    window->setMap(&canvas());
    window->Event_Opening();
    window->btnNone->click();
    window->btnOK->click();
    EXPECT_EQ(stored("VisibleMarkers"), "");
    // Markers of the internal category stay visible even when the stored choice is empty.
    EXPECT_TRUE(canvas().IsVisible(core::model::InternalCategory));

    window = wndMarkerChoose::instance();
    window->setMap(&canvas());
    window->Event_Opening();
    EXPECT_TRUE(window->Ticked().isEmpty());
    window->setTicked("B", true);
    window->btnOK->click();
    EXPECT_EQ(stored("VisibleMarkers"), "B");
}

TEST_F(MapPopupsTest, QuickAddWritesTheUsersPackAndTheMarkerShows)
{
    QDir().mkpath(markersFolder());
    App::instance()->Markers.clear();
    // The scene draws from the App's own list, so a marker that quick-add appends there is the one
    // the canvas can find later.
    canvas().Scene().myMarkers = &App::instance()->Markers;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    // The first id differs from the default "OTHER" only in case, which is what the menu's tick is
    // tested against.
    App::instance()->Icons = {std::make_shared<core::model::MarkerIcon>("other", "Other", picture),
                              std::make_shared<core::model::MarkerIcon>("BANK", "Bank", picture)};

    MapQuickAdd& quick = controls().QuickAdd();
    // A press at x 790 leaves no room for a strip 256 wide, so it slides left to 536, and it sits
    // 10 pixels below the press.
    quick.Open(790, 0, MapPoint{120, 80});
    EXPECT_EQ(quick.Icon(), "OTHER");
    const QRect strip = quick.IconButton()->geometry().united(quick.Field()->geometry());
    EXPECT_EQ(strip, QRect(800 - 8 - 256, 10, 256, 24)) << "8 pixels inside the right edge";
    {
        const auto menu = quick.IconMenu();
        EXPECT_TRUE(menu->actions().first()->isChecked()) << "the icon named in other letters";
    }

    // Choosing an icon in the menu keeps the pop-up open and is remembered.
    quick.RunMenu = [](QMenu& menu, QPoint) { return menu.actions().last(); };
    // RunMenu now returns the last entry, the Bank icon, at once, so the click does not wait for a
    // user.
    QTest::mouseClick(quick.IconButton(), Qt::LeftButton);
    EXPECT_EQ(quick.Icon(), "BANK");
    EXPECT_EQ(stored("quickaddicon"), "BANK");
    EXPECT_TRUE(quick.IsOpen());

    quick.Field()->setText("  Mine entrance  ");
    type(quick.Field(), Qt::Key_Return);
    EXPECT_FALSE(quick.IsOpen());
    ASSERT_EQ(App::instance()->Markers.size(), 1);
    EXPECT_EQ(App::instance()->Markers.first()->Description, "Mine entrance");
    EXPECT_EQ(App::instance()->Markers.first()->strIcon(), "BANK");
    QFile pack(QDir(markersFolder()).filePath("user.xml"));
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pack.readAll().contains("Name=\"Mine entrance\""));
    EXPECT_TRUE(canvas().IsVisible("My Markers"));
    // The marker's point is centred and painted before the hit test, so that it lies within the
    // picture.
    canvas().CenterOnPoint(MapPoint{120, 80}, 0);
    paintControls();
    EXPECT_EQ(canvas().MarkerFromXY(canvas().XYFromCoords(MapPoint{120, 80})), App::instance()->Markers.first())
        << "drawn at the next paint";

    // An empty name, or Escape, adds nothing.
    quick.Open(10, 10, MapPoint{1, 1});
    // Spaces are trimmed from a name, so this one counts as empty. The single count at the end
    // covers both this attempt and the one left by Escape.
    quick.Field()->setText("   ");
    type(quick.Field(), Qt::Key_Return);
    quick.Open(10, 10, MapPoint{1, 1});
    quick.Field()->setText("Gate");
    type(quick.Field(), Qt::Key_Escape);
    EXPECT_EQ(App::instance()->Markers.size(), 1);
}

TEST_F(MapPopupsTest, KeysMoveTheSelectionAndTheFocusLeavingClosesThePopUps)
{
    for (int i = 0; i < 12; ++i)
        addMarker(QStringLiteral("Spot %1").arg(i), i, i, 1);
    canvas().activateWindow();
    search().Open(controls().HitRectangles().value("find"));
    search().Field()->setText("spot");
    type(search().Field(), Qt::Key_Down);
    type(search().Field(), Qt::Key_Down);
    EXPECT_EQ(search().List()->SelectedRow(), 2);
    // Row 2 plus twenty more steps would be row 22, but twelve markers end at row 11. Eight rows
    // fit, so the scroll position is 11 - 7 = 4.
    for (int i = 0; i < 20; ++i)
        type(search().Field(), Qt::Key_Down);
    EXPECT_EQ(search().List()->SelectedRow(), 11) << "held at the last row";
    EXPECT_EQ(search().List()->ScrollPosition(), 4) << "the last eight rows in view";
    type(search().Field(), Qt::Key_Up);
    EXPECT_EQ(search().List()->SelectedRow(), 10);

    // Moving the focus to the list keeps the box open; to the map closes it 100 ms later.
    search().List()->setFocus();
    // The wait is longer than the 100 ms delay before closing, so a box still open here was really
    // kept open.
    QTest::qWait(150);
    EXPECT_TRUE(search().IsOpen());
    canvas().setFocus();
    QTest::qWait(150);
    EXPECT_FALSE(search().IsOpen());
    EXPECT_TRUE(canvas().hasFocus());

    // The filter: the row under the pointer is the one Space applies; the separator never lights.
    knowCategories({"Towns", "Dungeons"});
    MapCategoryFilter& filter = controls().Filter();
    filter.Open(controls().HitRectangles().value("filter"));
    MapPopupList* list = filter.List();
    // With two categories the rows are All, None, separator, Dungeons, Towns. HotRow gives the
    // separator's index 2 as well, and y = 93 then falls in row 4, Towns.
    QTest::mouseMove(list->viewport(), QPoint(20, 2 * 22 + 5));
    EXPECT_EQ(filter.HotRow(), 2);
    QTest::mouseMove(list->viewport(), QPoint(20, 4 * 22 + 5));
    EXPECT_EQ(filter.HotRow(), 4);
    type(list, Qt::Key_Space);
    EXPECT_EQ(stored("VisibleMarkers"), "Towns") << "Towns, the row under the pointer";
    canvas().setFocus();
    QTest::qWait(150);
    EXPECT_FALSE(filter.IsOpen());
}

TEST_F(MapPopupsTest, QuickAddStaysInsideTheMap)
{
    MapQuickAdd& quick = controls().QuickAdd();
    // The strip is centred on the press and put 10 below it, then held 8 pixels inside the edges:
    // 400 - 128 = 272, while x 0 is raised to 8 and y 599 is lowered to 600 - 8 - 24 = 568.
    const std::pair<QPoint, QRect> cases[] = {
        {QPoint(0, 0), QRect(8, 10, 256, 24)},
        {QPoint(400, 300), QRect(272, 310, 256, 24)},
        {QPoint(400, 599), QRect(272, 568, 256, 24)},
    };
    for (const auto& [pressed, strip] : cases) {
        quick.Open(pressed.x(), pressed.y(), MapPoint{1, 1});
        EXPECT_EQ(quick.IconButton()->geometry().united(quick.Field()->geometry()), strip)
            << pressed.x() << "," << pressed.y();
        // QRect's right() is the last pixel inside the rectangle, so a difference of 3 leaves two
        // pixels free.
        EXPECT_EQ(quick.Field()->geometry().left() - quick.IconButton()->geometry().right(), 3) << "a 2 pixel gap";
    }
    // A map 200 wide cannot hold 256, so button, gap and field together shrink to 200 - 2 * 8 =
    // 184.
    canvas().resize(200, 300);
    quick.Open(100, 100, MapPoint{1, 1});
    EXPECT_EQ(quick.IconButton()->width() + 2 + quick.Field()->width(), 184);
}

} // namespace
