/*
 * Exercises the window that turns a grid of rows into map markers: adding rows, walking the cells
 * by keyboard, painting them, checking them and storing them on OK. The fixture builds a new
 * window on the canvas for each test and replaces the pop-ups and the Shift query with ones that
 * answer at once. Most values of a row are its cell texts, but the facet number is kept in a cell
 * tag and the missing-name mark in the row tag. A successful OK changes the pack file, the App's
 * markers, the known categories and the visible ones together; a refused or failed one must leave
 * the markers and both category lists as they were.
 */
#include "../mapview/MapCanvasFixture.h"

#include "MessageBoxAnswer.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/AppSettings.h"
#include "core/settings/TextDictionary.h"
#include "kit/listbox/KitGraphics.h"
#include "kit/listbox/ListTheme.h"
#include "kit/listbox/VexlinListbox.h"
#include "mapview/MapMenuEntry.h"
#include "mapview/MapMenuServices.h"
#include "markers/wndMarkerBulk.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using core::app::App;
using core::settings::Colour;
using namespace core::model;

namespace {

// Pop-ups that answer at once: the entry of the text asked for, or none (dismissed).
class PickingPopUps : public MapMenuServices {
public:
    // While this is empty no entry with a text matches, so each pop-up counts as dismissed.
    QString pick;
    QStringList shown; // the first entry of each pop-up shown
    // Looks through the direct children only. The returned pointer belongs to root's entries and
    // is good only as long as they live; null means nothing was picked.
    const MapMenuEntry* PopUp(const MapMenuEntry& root, QPoint, QWidget*) override
    {
        shown << (root.Children.empty() ? QString() : root.Children.front()->Text);
        for (const auto& child : root.Children)
            if (child->Text == pick)
                return child.get();
        return nullptr;
    }
};

class MarkerBulkTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        App& app = *App::instance();
        QImage square(32, 32, QImage::Format_ARGB32);
        square.fill(Qt::red);
        QImage wide(32, 16, QImage::Format_ARGB32);
        wide.fill(Qt::blue);
        // The icons are given out of order on purpose. The window sorts them by name, so index 0
        // is "Square" and index 1 "Wide" in all tests.
        app.Icons = {std::make_shared<MarkerIcon>("wide", "Wide", wide),
                     std::make_shared<MarkerIcon>("Square", "Square", square)};
        app.MarkerIDs = std::make_shared<core::settings::TextDictionary<QString>>();
        app.MarkerIDs->insert("Shops", profile.resourceFolder() + "/Markers/Shops.xml");
        // The scene shares the App's marker list, so markers stored by the window belong to the
        // canvas too.
        canvas().Scene().myMarkers = &app.Markers;
        canvas().setMenuServices(popUps);
        QDir().mkpath(markersFolder());
        // Built last, once the icons and the category it offers are in place.
        window = std::make_unique<wndMarkerBulk>(canvas());
        window->ShiftDown = [this] { return shift; };
    }
    void TearDown() override
    {
        // The window was built on the canvas, so it goes before the base class takes its own parts
        // down.
        window.reset();
        MapCanvasFixture::TearDown();
    }

    QString markersFolder() const { return profile.resourceFolder() + "/Markers"; }
    QString userPack() const
    {
        QFile file(markersFolder() + "/user.xml");
        // A pack that cannot be opened, such as one not yet written, reads as empty text.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    VexlinListbox& grid() const { return *window->lstMarkers; }
    QStringList row(qint64 index) const
    {
        QStringList texts;
        for (qint64 column = 0; column < wndMarkerBulk::kColumns; ++column)
            texts << grid().Cell(index, column);
        return texts;
    }
    /// The cell whose editor is open; (-1, -1) without one.
    std::pair<qint64, qint64> editedCell() const
    {
        QLineEdit* editor = grid().ActiveCell();
        if (!editor)
            return {-1, -1};
        // The grid is searched for the cell whose bounds hold the centre of the editor. Cells
        // without bounds are passed over.
        for (qint64 r = 0; r <= grid().LastIndex(); ++r)
            for (qint64 c = 0; c < wndMarkerBulk::kColumns; ++c)
                if (const auto bounds = grid().CellBounds(r, c); bounds && bounds->contains(editor->geometry().center()))
                    return {r, c};
        // An editor that lies over no cell gives a pair of its own, so it is not mistaken for
        // having no editor.
        return {-2, -2};
    }
    // Fills the two inputs outside the grid that OK requires; the rows are left to the test.
    void chooseReady(const QString& category = "Camps")
    {
        window->cmIdentifier->setEditText(category);
        window->pmIcon->setCurrentIndex(0);
    }
    void addNamedRow(const QString& name)
    {
        window->addNewRow();
        // The name goes to the row added last, whichever row is selected.
        grid().Cell(grid().LastAddedIndex(), wndMarkerBulk::Name, name);
    }

    std::shared_ptr<PickingPopUps> popUps = std::make_shared<PickingPopUps>();
    std::unique_ptr<wndMarkerBulk> window;
    bool shift = false;
};

TEST_F(MarkerBulkTest, OpensEmptyAndPlusAddsASelectedRowWithItsNameOpen)
{
    EXPECT_EQ(window->windowTitle(), "Add Bulk Markers");
    EXPECT_EQ(grid().ListCount(), 0);
    EXPECT_TRUE(window->cmIdentifier->currentText().isEmpty());
    EXPECT_EQ(window->cmIdentifier->count(), 1);
    EXPECT_EQ(window->pmIcon->currentIndex(), -1);
    EXPECT_EQ(window->pmIcon->itemText(0), "Square") << "icons sorted by name";
    EXPECT_FALSE(window->segRemove->isEnabled());

    window->segAdd->click();
    ASSERT_EQ(grid().ListCount(), 1);
    // A new row is complete except for its name: facet tag 0, zero degrees and minutes, north and
    // east.
    EXPECT_EQ(row(0), QStringList({"", "Felucca/Trammel", "0", "0", "N", "0", "0", "E"}));
    EXPECT_EQ(grid().CellTag(0, wndMarkerBulk::Facet).toLongLong(), 0);
    EXPECT_EQ(grid().ListIndex(), 0);
    EXPECT_EQ(editedCell(), std::make_pair(qint64(0), qint64(wndMarkerBulk::Name)));
    EXPECT_TRUE(window->segRemove->isEnabled());

    window->segRemove->click();
    EXPECT_EQ(grid().ListCount(), 0);
    EXPECT_FALSE(window->segRemove->isEnabled());
}

TEST_F(MarkerBulkTest, PopUpsSetTheCellAndADismissedOneKeepsIt)
{
    window->addNewRow();
    popUps->pick = "Trammel Only";
    // A pick changes both the text shown and the number in the tag, here 2 for "Trammel Only".
    EXPECT_TRUE(window->handleCellPressed(0, wndMarkerBulk::Facet));
    EXPECT_EQ(grid().Cell(0, wndMarkerBulk::Facet), "Trammel Only");
    EXPECT_EQ(grid().CellTag(0, wndMarkerBulk::Facet).toLongLong(), 2);
    popUps->pick.clear();
    // The press counts as handled even when the pop-up is dismissed; the tag keeps the 2 from
    // before.
    EXPECT_TRUE(window->handleCellPressed(0, wndMarkerBulk::Facet));
    EXPECT_EQ(grid().CellTag(0, wndMarkerBulk::Facet).toLongLong(), 2);
    popUps->pick = "S";
    EXPECT_TRUE(window->handleCellPressed(0, wndMarkerBulk::LatHemisphere));
    EXPECT_EQ(grid().Cell(0, wndMarkerBulk::LatHemisphere), "S");
    // False is the answer for a cell that is typed into: it gets an editor instead of a pop-up.
    EXPECT_FALSE(window->handleCellPressed(0, wndMarkerBulk::LatDegrees));
    QLineEdit* editor = grid().ActiveCell();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // The letter is refused, then 1, 2 and 3 fill the three places, so 4 and 5 are dropped.
    QTest::keyClicks(editor, "1a2345");
    EXPECT_EQ(editor->text(), "123") << "three digits at most";
}

// Tab and Shift+Tab as typed into an open editor, and where they lead.
TEST_F(MarkerBulkTest, TabAndShiftTabWalkTheGrid)
{
    struct Case {
        const char* name;
        int rows;
        qint64 row, column;
        bool shift;
        // The first entry of each pop-up expected on the way, which tells which pop-up cell was
        // passed.
        QStringList popUps;
        std::pair<qint64, qint64> opened;
        int rowsAfter;
    };
    using W = wndMarkerBulk;
    // Walking over a facet or hemisphere cell shows its pop-up and goes on to the next typed cell,
    // even when dismissed. From Name, Tab passes Facet and opens Lat Degrees. Tab from the last
    // cell of the last row adds a row; Shift+Tab from the very first cell opens nothing.
    const Case cases[] = {
        {"Tab in Name", 1, 0, W::Name, false, {"Felucca/Trammel"}, {0, W::LatDegrees}, 1},
        {"Tab in Lat Degrees", 1, 0, W::LatDegrees, false, {}, {0, W::LatMinutes}, 1},
        {"Tab in Lat Minutes", 1, 0, W::LatMinutes, false, {"N"}, {0, W::LngDegrees}, 1},
        {"Tab in the last Lng Minutes", 2, 1, W::LngMinutes, false, {"E"}, {2, W::Name}, 3},
        {"Tab in an earlier Lng Minutes", 2, 0, W::LngMinutes, false, {"E"}, {1, W::Name}, 2},
        {"Shift+Tab in the first Name", 1, 0, W::Name, true, {}, {-1, -1}, 1},
        {"Shift+Tab in Lat Degrees", 1, 0, W::LatDegrees, true, {"Felucca/Trammel"}, {0, W::Name}, 1},
        {"Shift+Tab in a later Name", 2, 1, W::Name, true, {"E"}, {0, W::LngMinutes}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window starts with an empty grid, so the row counts of one case do not carry into
        // the next.
        window = std::make_unique<wndMarkerBulk>(canvas());
        window->ShiftDown = [&] { return c.shift; };
        // The pop-ups object outlives each window, so its record has to be emptied by hand.
        popUps->shown.clear();
        for (int i = 0; i < c.rows; ++i)
            window->addNewRow();
        window->handleCellPressed(c.row, c.column);
        QLineEdit* editor = grid().ActiveCell();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, "7");
        // Qt reports Shift+Tab as its own key, Key_Backtab. The window's Shift query is answered
        // separately above, and the two must agree.
        QTest::keyClick(editor, c.shift ? Qt::Key_Backtab : Qt::Key_Tab, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(grid().Cell(c.row, c.column), "7") << "the edit is written first";
        EXPECT_EQ(popUps->shown, c.popUps);
        EXPECT_EQ(editedCell(), c.opened);
        EXPECT_EQ(grid().ListCount(), c.rowsAfter);
    }
}

TEST_F(MarkerBulkTest, ADegreeCellLeftEmptyBecomesZero)
{
    window->addNewRow();
    window->handleCellPressed(0, wndMarkerBulk::LngMinutes);
    grid().ActiveCell()->clear();
    // Tab leaves the cell and so writes it, and an empty minutes text turns into "0" at that
    // moment.
    QTest::keyClick(grid().ActiveCell(), Qt::Key_Tab);
    EXPECT_EQ(grid().Cell(0, wndMarkerBulk::LngMinutes), "0");
    window->handleCellPressed(0, wndMarkerBulk::Name);
    grid().ActiveCell()->clear();
    QTest::keyClick(grid().ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(grid().Cell(0, wndMarkerBulk::Name), "") << "only degrees and minutes";
}

TEST_F(MarkerBulkTest, RowsArePaintedByTheirMarkThenSelectionThenParity)
{
    for (int i = 0; i < 4; ++i)
        addNamedRow("");
    // Row 3 alone gets a name, so it is the one row that OK will leave unmarked.
    grid().Cell(3, wndMarkerBulk::Name, "named");
    // Calls the two paint handlers directly and reads the colour each leaves set in the graphics
    // object, so no pixels are compared. The background handler must return true and the text
    // handler false.
    const auto colours = [&](qint64 r) {
        QImage cell(10, 10, QImage::Format_ARGB32);
        QPainter painter(&cell);
        KitGraphics g(painter, 10, 10);
        EXPECT_TRUE(window->lstMarkers_PaintCellBackground(g, r, 0));
        const Colour background = g.DrawingColor();
        EXPECT_FALSE(window->lstMarkers_PaintCellText(g, r, 0));
        return std::make_pair(background, g.DrawingColor());
    };
    // Even rows are grey and odd rows nearly white; neither row 0 nor row 1 is selected here,
    // since adding a row selects the new one.
    EXPECT_EQ(colours(0), std::make_pair(Colour(0xDD, 0xDD, 0xDD), Colour(0, 0, 1)));
    EXPECT_EQ(colours(1), std::make_pair(Colour(0xFF, 0xFF, 0xFE), Colour(0, 0, 1)));
    grid().setListIndex(2);
    const ListTheme::RowColours theme = ListTheme::rowColours();
    EXPECT_EQ(colours(2), std::make_pair(theme.selected, theme.textSelected));
    chooseReady();
    window->buttonOK_Pressed(); // rows 0 to 2 have no name
    // Row 2 is still selected but now marked as well, and the mark's colours win over the theme's.
    EXPECT_EQ(colours(2), std::make_pair(Colour(0xAA, 0x33, 0x33), Colour(0xFF, 0xFF, 0xFE))) << "also when selected";
    EXPECT_EQ(colours(3), std::make_pair(Colour(0xFF, 0xFF, 0xFE), Colour(0, 0, 1)));
    QImage below(10, 10, QImage::Format_ARGB32);
    QPainter painter(&below);
    KitGraphics g(painter, 10, 10);
    // Four rows end at index 3, so the handler declines index 4.
    EXPECT_FALSE(window->lstMarkers_PaintCellBackground(g, 4, 0)) << "below the last row";
}

TEST_F(MarkerBulkTest, OkMarksEveryIncompleteRowAndStoresNothingThen)
{
    struct Case {
        const char* name;
        QString category;
        int icon;
        QStringList names; // one row each
        QList<bool> marks;
    };
    // Only a missing name marks a row. A missing category or icon also stops OK but marks nothing,
    // and the "no icon" case shows that rows are still checked when something else is missing.
    const Case cases[] = {
        {"an empty grid", "Camps", 0, {}, {}},
        {"no category", "", 0, {"a", "b"}, {false, false}},
        {"no icon", "Camps", -1, {"a", ""}, {false, true}},
        {"one row without a name", "Camps", 0, {"a", "", "c", ""}, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<wndMarkerBulk>(canvas());
        for (const QString& name : c.names)
            addNamedRow(name);
        // Blanks a minutes cell behind the editor's back, so that OK itself has to fill in the
        // zero, which it does even when it then refuses.
        if (!c.names.isEmpty())
            grid().Cell(0, wndMarkerBulk::LatMinutes, "");
        window->cmIdentifier->setEditText(c.category);
        window->pmIcon->setCurrentIndex(c.icon);
        window->buttonOK_Pressed();
        // Rejected is also the result of a QDialog that has not been closed, so here it means that
        // OK did not accept.
        EXPECT_EQ(window->result(), QDialog::Rejected);
        for (int r = 0; r < c.marks.size(); ++r)
            EXPECT_EQ(grid().RowTag(r).toBool(), c.marks[r]) << r;
        if (!c.names.isEmpty())
            EXPECT_EQ(grid().Cell(0, wndMarkerBulk::LatMinutes), "0") << "filled, not a fault";
        EXPECT_TRUE(App::instance()->Markers.isEmpty());
        EXPECT_FALSE(QFile::exists(markersFolder() + "/user.xml"));
    }
}

TEST_F(MarkerBulkTest, OkStoresEveryRowInGridOrderInOneWriteAndShowsTheCategory)
{
    addNamedRow("First");
    addNamedRow("Second");
    addNamedRow("Second");
    // Minutes are read by digit position: a single "5" means 50, as the comparison with 0°50'N
    // shows, and "05" gives another place.
    grid().Cell(1, wndMarkerBulk::LatMinutes, "5");
    grid().Cell(2, wndMarkerBulk::LatMinutes, "05");
    // Only the tag is changed, not the text, and the stored marker has facet 4: the tag is what
    // counts.
    grid().CellTag(1, wndMarkerBulk::Facet, qint64(4));
    chooseReady("New Camps");
    window->buttonOK_Pressed();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    const auto& stored = window->StoredMarkers();
    ASSERT_EQ(stored.size(), 3);
    // The App's list holds the same markers as the window reports, in grid order. The two rows
    // named "Second" are both kept.
    EXPECT_EQ(App::instance()->Markers, stored);
    EXPECT_EQ(stored[0]->Description, "First");
    EXPECT_EQ(stored[1]->Facet.value(), 4);
    EXPECT_EQ(stored[0]->strIcon(), "Square");
    EXPECT_EQ((MapPoint{stored[0]->X, stored[0]->Y}), canvas().LatLongToXY("0°0'N 0°0'E", false));
    EXPECT_EQ((MapPoint{stored[1]->X, stored[1]->Y}), canvas().LatLongToXY("0°50'N 0°0'E", false));
    EXPECT_NE((MapPoint{stored[1]->X, stored[1]->Y}), (MapPoint{stored[2]->X, stored[2]->Y}));
    const QString pack = userPack();
    // The space after the name keeps longer element names with the same beginning out of the
    // count.
    EXPECT_EQ(pack.count("<Marker "), 3);
    EXPECT_LT(pack.indexOf("\"First\""), pack.indexOf("\"Second\""));
    EXPECT_EQ(pack.count("Identifier=\"New Camps\""), 3);
    // A new category is known, so the category filter and chooser list it.
    EXPECT_TRUE(App::instance()->HasID("new camps"));
    // The new category is made visible both in the canvas options and in the stored setting, where
    // names are joined by a bar.
    EXPECT_TRUE(canvas().Options().VisibleMarkers.contains("New Camps"));
    EXPECT_TRUE(App::instance()->mySettings->GetText("VisibleMarkers", "").split('|').contains("New Camps"));
}

TEST_F(MarkerBulkTest, ARefusedOrFailedOkKeepsTheWindowAndItsRows)
{
    struct Case {
        const char* name;
        QString category;
        bool blockFolder;
        QString message;
    };
    // The bar is refused because it separates names in the stored list of visible categories. The
    // first two cases are refused for their category, the third fails at the write.
    const Case cases[] = {
        {"a bar in the category", "Left|Right", false, "A category name cannot hold the character \"|\"."},
        {"the internal category", "$internal$", false,
         "The category \"$internal$\" is the program's own; choose another category for the marker."},
        {"an unwritable Markers folder", "Camps", true, "The markers could not be stored: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a pack left by the one before.
        QDir(markersFolder()).removeRecursively();
        if (c.blockFolder) {
            // A plain file with the folder's name stops user.xml from being created inside it.
            QFile blocker(markersFolder());
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        } else {
            QDir().mkpath(markersFolder());
        }
        window = std::make_unique<wndMarkerBulk>(canvas());
        addNamedRow("a");
        addNamedRow("b");
        chooseReady(c.category);
        const QStringList visible = canvas().Options().VisibleMarkers;
        // Must exist before OK is pressed, as it answers the message box with Return and keeps
        // what the box said.
        MessageBoxAnswer answer(Qt::Key_Return);
        window->buttonOK_Pressed();
        EXPECT_EQ(window->result(), QDialog::Rejected);
        ASSERT_EQ(answer.seen.size(), 1);
        // Only the beginning is compared, since the message for a failed write goes on after the
        // colon.
        EXPECT_TRUE(answer.seen[0].text.startsWith(c.message)) << answer.seen[0].text.toStdString();
        EXPECT_EQ(grid().ListCount(), 2);
        EXPECT_TRUE(App::instance()->Markers.isEmpty());
        EXPECT_FALSE(App::instance()->HasID(c.category));
        EXPECT_EQ(canvas().Options().VisibleMarkers, visible);
        EXPECT_TRUE(window->StoredMarkers().isEmpty());
    }
    // The last case leaves a plain file where the folder belongs, so it is removed here.
    QFile::remove(markersFolder());
}

TEST_F(MarkerBulkTest, ThePreviewCoversItsBoxByTheLargerFactor)
{
    // The size is fixed because the pixel positions below depend on the layout of the preview.
    window->resize(770, 407);
    const auto preview = [&](int icon) {
        window->pmIcon->setCurrentIndex(icon);
        return window->cnvIcon->grab().toImage();
    };
    const QImage empty = preview(-1);
    EXPECT_EQ(QColor(empty.pixel(10, 10)), QColor(Qt::white));
    // The picture area runs from pixel 2 to 17, 16 each way. The 32 by 32 icon has the factor 16 /
    // 32 = 0.5 in both directions and fills it exactly.
    const QImage square = preview(0);
    EXPECT_EQ(QColor(square.pixel(2, 2)), QColor(Qt::red));
    EXPECT_EQ(QColor(square.pixel(17, 17)), QColor(Qt::red));
    EXPECT_EQ(QColor(square.pixel(10, 0)), QColor(Qt::black)) << "the frame stays";
    const QImage wide = preview(1); // 32 x 16 drawn 32 x 16, cut to the inner box
    // For 32 by 16 the factors are 0.5 across and 1 down. The larger one, 1, covers the area fully
    // and leaves the extra width to be cut off; 0.5 would give a height of only 8.
    EXPECT_EQ(QColor(wide.pixel(2, 10)), QColor(Qt::blue));
    EXPECT_EQ(QColor(wide.pixel(17, 10)), QColor(Qt::blue));
    EXPECT_EQ(QColor(wide.pixel(10, 1)), QColor(Qt::white)) << "cut off outside the box";
    EXPECT_EQ(QColor(wide.pixel(1, 10)), QColor(Qt::white));
}

} // namespace
