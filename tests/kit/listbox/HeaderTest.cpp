/*
 * Exercises the heading strip above a list: its texts and styles, when it repaints, the pictures
 * it draws, and what the mouse and drags do on it. The base fixture shows a real window with three
 * headed columns, because paints and events need one. Geometry tests read the drawn pictures pixel
 * by pixel, while mouse tests send Qt events to the strip and compare a log of the host events
 * that come back. The strip's bounds come from painting, so tests that depend on positions grab it
 * first.
 */
#include "kit/colors/VexlinColorsWindows.h"
#include "kit/listbox/VexlinListbox.h"
#include "kit/listbox/cnvHeader.h"

#include "ListTestTheme.h"
#include "TestProfile.h"

#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    // Qt drops the filter by itself when the counter is destroyed, so a counter on the stack needs
    // no removal.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget; the counter only watches.
        return false;
    }
};

class HeaderTest : public ::testing::Test {
protected:
    HeaderTest()
    {
        colours.scriptAll();
        list.ColumnCount(3);
        list.setColumnWidths(QStringLiteral("100,100,98"));
        list.setInternal_Headers(QStringLiteral("One\tTwo\tThree"));
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        QTest::qWait(10);
    }
    /// How many paints the header strip gets after `change`.
    int headerPaintsAfter(const std::function<void()>& change)
    {
        // Paints still pending from earlier work must run before the counter is installed, or they
        // would be charged to the change.
        QTest::qWait(5);
        PaintCounter counter(list.cnvHeader_());
        change();
        // Qt gathers update requests and paints later from the event loop, so the loop has to run
        // before the count means anything.
        QTest::qWait(20);
        return counter.paints;
    }

    ListTestTheme colours;
    VexlinListbox list;
};

TEST_F(HeaderTest, HeadersTextKeepsStylesAndRebuildsSortFlagsFromTheColumns)
{
    list.HeaderTextColorAt(1, Colour(1, 2, 3));
    list.ColumnSortable(0, false);
    // Three headings: the blanks around "a" are kept, and the closing tab makes an empty third
    // one. The colour set on heading 1 survives the new text, but the sort flag turned off on
    // column 0 does not.
    list.setInternal_Headers(QStringLiteral(" a \tb\t"));
    EXPECT_EQ(list.Heading(0), QStringLiteral(" a "));
    EXPECT_EQ(list.Heading(2), QString());
    EXPECT_EQ(list.internal_Headers(), QStringLiteral(" a \tb\t"));
    EXPECT_TRUE(list.HeaderTextColorSetAt(1));
    EXPECT_EQ(list.HeaderTextColorAt(1), Colour(1, 2, 3));
    EXPECT_TRUE(list.ColumnSortable(0)) << "the flags are made anew";

    list.ColumnCount(5);
    // One heading for five columns. If the flags were counted by headings, column 4 would have
    // none to turn off and column 3 none to read.
    list.setInternal_Headers(QStringLiteral("x"));
    list.ColumnSortable(4, false);
    EXPECT_TRUE(list.ColumnSortable(3)) << "one flag per column of the inner list";
    // An empty text clears the headings together with their styles, unlike a new non-empty text,
    // and the sort flags start again as sortable.
    list.setInternal_Headers(QString());
    EXPECT_EQ(list.internal_Headers(), QString());
    EXPECT_FALSE(list.HeaderTextColorSetAt(1));
    EXPECT_TRUE(list.ColumnSortable(4));
}

TEST_F(HeaderTest, StylesProbesAndGaps)
{
    EXPECT_FALSE(list.HeaderBackgroundColorSetAt(2));
    list.HeaderBackgroundColorAt(2, Colour(0, 0, 0));
    EXPECT_TRUE(list.HeaderBackgroundColorSetAt(2));
    EXPECT_FALSE(list.HeaderBackgroundColorSetAt(1));
    list.HeaderBackgroundColorClearAt(2);
    EXPECT_FALSE(list.HeaderBackgroundColorSetAt(2));
    list.HeaderBoldAt(0, true);
    // Writing false is stored as a value of its own: the heading reads as not bold, yet the style
    // counts as set. Only a clear makes it unset again.
    list.HeaderBoldAt(0, false);
    EXPECT_FALSE(list.HeaderBoldAt(0));
    EXPECT_TRUE(list.HeaderBoldSetAt(0));
    list.HeaderItalicAt(-1, true);
    EXPECT_FALSE(list.HeaderItalicSetAt(-1));
    // Writing past the end fills the gap: headings 3 and 4 become empty, which gives the three
    // tabs before "six". The new entries carry no styles.
    list.Heading(5, QStringLiteral("six"));
    EXPECT_EQ(list.internal_Headers(), QStringLiteral("One\tTwo\tThree\t\t\tsix"));
    EXPECT_FALSE(list.HeaderBoldSetAt(5));
}

TEST_F(HeaderTest, ColumnCountPropertyCutsTheMethodDoesNot)
{
    list.ColumnCount(4);
    list.Heading(3, QStringLiteral("Four"));
    list.HeaderAlignmentAt(2, 3);
    list.HeaderBoldAt(3, true);
    // Only the inner list shrinks here, so heading 3 keeps its text although no column shows it.
    list.ColumnCount(2);
    EXPECT_EQ(list.ColumnCount(), 2);
    EXPECT_EQ(list.Heading(3), QStringLiteral("Four")) << "the method leaves the headings";
    list.ColumnCount(4);
    // The property cuts the headings to the new count. Growing back to 4 afterwards must show an
    // empty heading 3 without its bold style, which proves the entries were removed and not just
    // hidden.
    list.setColumnCount(2);
    EXPECT_EQ(list.internal_Headers(), QStringLiteral("One\tTwo"));
    list.setColumnCount(4);
    EXPECT_EQ(list.Heading(3), QString());
    EXPECT_FALSE(list.HeaderBoldSetAt(3));
    EXPECT_EQ(list.HeaderAlignmentAt(2), 3) << "alignments stay";
    // A negative count is taken as 0, which also removes the remaining headings.
    list.setColumnCount(-5);
    EXPECT_EQ(list.ColumnCount(), 0);
    EXPECT_EQ(list.internal_Headers(), QString());
}

TEST_F(HeaderTest, StyleWritesRepaintUnderTheLockHeadingDoesNot)
{
    list.LockUpdate(true);
    EXPECT_EQ(headerPaintsAfter([&] { list.Heading(0, QStringLiteral("Locked")); }), 0);
    EXPECT_EQ(headerPaintsAfter([&] { list.AddRow("x"); }), 0);
    EXPECT_GT(headerPaintsAfter([&] { list.HeaderTextColorAt(0, Colour(9, 9, 9)); }), 0);
    // A new initial text writes headings too, but repaints even under the lock, unlike the single
    // heading written above.
    EXPECT_GT(headerPaintsAfter([&] { list.setInitialValue(QStringLiteral("A\tB")); }), 0);
    list.LockUpdate(false);
    EXPECT_GT(headerPaintsAfter([&] { list.Heading(0, QStringLiteral("Free")); }), 0);
    // An empty vector adds no row, so this repaint comes from the call itself and not from a
    // change in the rows.
    EXPECT_GT(headerPaintsAfter([&] { list.AddRow(std::vector<QString>{}); }), 0) << "even when nothing was added";
}

// The header pictures at each scale.
class HeaderGeometryTest : public HeaderTest, public ::testing::WithParamInterface<double> {};

TEST_P(HeaderGeometryTest, PicturesAndBounds)
{
    const double s = GetParam();
    list.setScaleFactorOverride(s);
    // Grabbing paints the strip, which brings the bounds up to date for the new scale before they
    // are read.
    list.cnvHeader_()->grab();
    const std::vector<QRectF>& b = list.internal_HeaderBounds;
    ASSERT_EQ(b.size(), 3u);
    // Pictures are sized in device pixels, rounded down: at 1.5 the first is int(151.5) = 151 wide
    // and 42 high. The bounds below stay in points, so they are the same at each scale.
    EXPECT_EQ(list.internal_DrawHeader(0).width(), int(s * 101)) << "column 0 is a point wider";
    EXPECT_EQ(list.internal_DrawHeader(0).height(), int(s * 28));
    // The pictures lie side by side at whole points, whatever their device pixels come to.
    EXPECT_EQ(b[0], QRectF(0, 0, 101, 28));
    EXPECT_EQ(b[1], QRectF(101, 0, 100, 28));
    EXPECT_EQ(b[2], QRectF(201, 0, 98, 28));
    EXPECT_EQ(list.internal_DrawHeader(2).width(), int(s * 98)) << "the last as wide as its column";

    // Forty rows bring up the scroll bar. The last heading then takes whatever the strip has left
    // after the first two columns, rather than its own column's width.
    for (int i = 0; i < 40; ++i)
        list.AddRow("row");
    ASSERT_TRUE(list.IsVerticalScrollVisible());
    const std::vector<int> widths = list.lbBody_()->ColumnWidthsActual();
    EXPECT_EQ(list.internal_DrawHeader(2).width(), int(s * (list.cnvHeader_()->width() - widths[0] - widths[1])))
        << "the last runs on over the scroll bar";
}

INSTANTIATE_TEST_SUITE_P(Scales, HeaderGeometryTest, ::testing::Values(1.0, 1.5, 2.0));

TEST_F(HeaderTest, ChevronAndMenuBoxes)
{
    // The chevron is the only thing drawn in the text colour of the chevron's square; with no
    // text and a background of its own the pictures show where each part lies.
    list.setInternal_Headers(QString());
    // The colour must come after the headings are emptied, because an empty text clears the styles
    // as well.
    list.HeaderBackgroundColorAt(1, Colour(255, 255, 255));
    list.setSortedColumn(1);
    list.ColumnSortDirection(1, 1);
    // True if a pixel in columns x0 up to but not including x1 differs from white. The two pixel
    // rows at the top and bottom are left out, so what is drawn along those edges does not count.
    auto inked = [](const QImage& pic, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 2; y < pic.height() - 2; ++y)
                if (pic.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    QImage pic = list.internal_DrawHeader(1);
    const int W = pic.width();
    // For a picture 100 wide this looks at columns 88 to 95, and the next check wants 0 to 86
    // blank.
    EXPECT_TRUE(inked(pic, W - 12, W - 4)) << "chevron square from W - 12 to W - 4";
    EXPECT_FALSE(inked(pic, 0, W - 13));
    QMenu menu;
    list.HeaderMenu(1, &menu);
    pic = list.internal_DrawHeader(1);
    // The menu takes the place at the right edge, so the chevron's box moves from W - 12 to W - 38
    // and its end from W - 4 to W - 30.
    EXPECT_TRUE(inked(pic, W - 38, W - 30)) << "chevron moved 26 to the left";
    EXPECT_TRUE(inked(pic, W - 24, W - 23)) << "the menu's line";
    EXPECT_TRUE(inked(pic, W - 15, W - 7)) << "the menu's arrow";
    EXPECT_FALSE(inked(pic, 0, W - 39));
    list.ColumnSortDirection(1, 0);
    EXPECT_FALSE(inked(list.internal_DrawHeader(1), W - 38, W - 30)) << "no direction: no chevron";
}

// The hovered heading takes the hover row's fill of each look, so its text stays readable.
TEST_F(HeaderTest, TheHoveredHeadingTakesTheLooksHoverFill)
{
    using Look = ListTestTheme::Look;
    struct Case {
        Look look;
        // A function rather than a colour, since the value has to be read after the loop has
        // switched the look.
        std::function<Colour()> fill;
    };
    const Case cases[] = {
        {Look::Light, [this] { return colours.immersive("LightListAccentLow"); }},
        {Look::Dark, [this] { return colours.immersive("DarkListAccentLow"); }},
        {Look::Classic, [] { return VexlinColors::Windows::BackgroundMenuHighlight(); }},
    };
    // The hover state is set by hand, so the drawing can be checked without any pointer events.
    list.internal_OverHeader = true;
    list.internal_HoverCol = 1;
    for (const Case& c : cases) {
        colours.use(c.look);
        EXPECT_EQ(pixel(list.internal_DrawHeader(1), 3, 3), c.fill()) << int(c.look);
    }
}

// The pointer on the header strip, through Qt's own events.
class HeaderMouseTest : public HeaderTest {
protected:
    HeaderMouseTest()
    {
        // The first column starts out of order, so a sort shows up as a changed order of its
        // texts.
        for (const char* t : {"b", "c", "a"})
            list.AddRow(t, "x", "y");
        list.cnvHeader_()->grab(); // the bounds of the first paint
        list.events.HeaderMouseEnter = [this](qint64 c) { seen << QStringLiteral("Enter %1").arg(c); };
        list.events.HeaderMouseExit = [this](qint64 c) { seen << QStringLiteral("Exit %1").arg(c); };
        // Returning false leaves the press to the list, which may then open a menu or sort.
        // Returning true would stop both.
        list.events.HeaderPressed = [this](qint64 c, bool) {
            seen << QStringLiteral("Pressed %1").arg(c);
            return false;
        };
        list.events.SortColumn = [this](qint64 c) {
            // HeaderChange is logged as 1 or 0, so "Sort 0 1" means column 0 was sorted by a click
            // on its heading.
            seen << QStringLiteral("Sort %1 %2").arg(c).arg(list.HeaderChange);
            return false;
        };
        list.events.CompareRows = [this](qint64, qint64, qint64, qint64&) {
            // One comparison made while HeaderChange is off turns this false for good, so a test
            // must read it before it sorts in any other way.
            changeWhileComparing = changeWhileComparing && list.HeaderChange;
            return false;
        };
    }
    cnvHeader* strip() { return list.cnvHeader_(); }
    // Tests call this before their first move, so that the strip gets its events in the order a
    // real pointer would cause.
    void enter()
    {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), strip()->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(strip(), &e);
    }
    // Moves go straight to the strip: Qt drops a window-system move to where the pointer was.
    void move(int x, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 10), strip()->mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                      buttons, {});
        QApplication::sendEvent(strip(), &e);
    }
    // The release is at x. The press is there too unless downAt gives another place; a negative
    // downAt means none was given.
    void click(int x, int downAt = -1)
    {
        QTest::mousePress(strip(), Qt::LeftButton, {}, QPoint(downAt < 0 ? x : downAt, 10));
        QTest::mouseRelease(strip(), Qt::LeftButton, {}, QPoint(x, 10));
    }
    QStringList column0()
    {
        QStringList t;
        for (qint64 r = 0; r < list.ListCount(); ++r)
            t << list.Cell(r, 0);
        return t;
    }
    QStringList seen;
    bool changeWhileComparing = true;
};

TEST_F(HeaderMouseTest, ExitComesBeforeEnter)
{
    enter();
    // 50 and 60 both lie on heading 0, which spans 0 to 101, so the second move reports nothing.
    // 150 lies on heading 1 and gives the exit from 0 first, then the enter.
    move(50);
    move(60);
    move(150);
    EXPECT_EQ(seen, QStringList({"Enter 0", "Exit 0", "Enter 1"}));
    EXPECT_TRUE(list.ColumnIsHovered(1));
}

TEST_F(HeaderMouseTest, TheResizeZoneIsTheLastFivePoints)
{
    enter();
    // Heading 1 ends at 201, so its zone begins at 201 - 5 = 196, and 195 is just outside.
    move(195);
    EXPECT_FALSE(list.internal_OverHeaderResize);
    move(196);
    EXPECT_TRUE(list.internal_OverHeaderResize) << "column 1 lies from 101 to 201 on the strip";
    EXPECT_EQ(strip()->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(list.internal_resizeColumnIndex, 1);
    move(150);
    EXPECT_EQ(list.internal_resizeColumnIndex, -1);
    // A column the user may not resize has no zone, although 199 would lie in it.
    list.Column(1)->setUserResizable(false);
    move(199);
    EXPECT_FALSE(list.internal_OverHeaderResize);

    // A single column of 100 points starting at 0.
    list.setColumnCount(1);
    // A list box 102 wide leaves 100 for the inner list. The strip is grabbed again afterwards,
    // because the old bounds still describe three headings.
    list.resize(102, 300);
    QTRY_COMPARE(list.lbBody_()->width(), 100);
    strip()->grab();
    move(94);
    EXPECT_FALSE(list.internal_OverHeaderResize);
    // 100 - 5 = 95. With a single column the heading has no extra point; were it 101 wide, the
    // zone would start at 96 and this would fail.
    move(95);
    EXPECT_TRUE(list.internal_OverHeaderResize) << "a single column is exactly as wide as itself";
}

TEST_F(HeaderMouseTest, DraggingAColumnFloorsItsWidthAtTen)
{
    int resizing = 0, resized = 0;
    list.events.ColumnResizing = [&](qint64) { ++resizing; };
    list.events.ColumnResized = [&](qint64) { ++resized; };
    enter();
    move(97);
    ASSERT_TRUE(list.internal_OverHeaderResize);
    QTest::mousePress(strip(), Qt::LeftButton, {}, QPoint(97, 10));
    // Each move takes 10 off the width of 100. The nine moves from x = 87 to x = 7 bring it down
    // to 10, and the six further ones, to -53, change nothing and so report nothing.
    for (int x = 87; x >= -53; x -= 10)
        move(x, Qt::LeftButton);
    QTest::mouseRelease(strip(), Qt::LeftButton, {}, QPoint(-53, 10));
    EXPECT_EQ(list.Column(0)->WidthActual(), 10);
    EXPECT_EQ(resizing, 9) << "one per change of the width";
    EXPECT_EQ(resized, 1);
    // A press in the resize zone starts a drag and is not reported to the host as a press on the
    // heading.
    EXPECT_FALSE(seen.contains("Pressed 0"));
}

TEST_F(HeaderMouseTest, AClickSortsAndTogglesTheDirection)
{
    enter();
    move(50);
    click(50);
    EXPECT_EQ(column0(), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(seen.contains("Sort 0 1")) << "HeaderChange is on inside SortColumn";
    EXPECT_TRUE(changeWhileComparing);
    EXPECT_FALSE(list.HeaderChange);
    click(50);
    EXPECT_EQ(list.ColumnSortDirection(0), -1);
    EXPECT_EQ(column0(), QStringList({"c", "b", "a"}));
    click(50);
    EXPECT_EQ(list.ColumnSortDirection(0), 1);
    // Column 1 is set to descending beforehand, so the click must overwrite the stored direction
    // instead of toggling or keeping it.
    list.ColumnSortDirection(1, -1);
    click(150);
    EXPECT_EQ(list.SortedColumn(), 1);
    EXPECT_EQ(list.ColumnSortDirection(1), 1) << "another column always sorts ascending";
    seen.clear();
    // The log is emptied first. Column 1 is the sorted one at this point, so an entry for column 0
    // has to come from PressHeader.
    list.Sort();
    list.PressHeader(0);
    EXPECT_TRUE(seen.contains("Sort 0 0")) << "HeaderChange is off outside a header click";
}

TEST_F(HeaderMouseTest, AnUnsortableColumnIsPressedButNotSorted)
{
    list.ColumnSortable(0, false);
    enter();
    move(50);
    click(50);
    EXPECT_TRUE(seen.contains("Pressed 0"));
    EXPECT_EQ(column0(), QStringList({"b", "c", "a"}));
}

TEST_F(HeaderMouseTest, TheMenuZoneOpensTheMenuUnderTheColumn)
{
    QMenu menu;
    QAction* felucca = menu.addAction(QStringLiteral("Felucca"));
    list.HeaderMenu(1, &menu);
    QPoint shownAt;
    // Stands in for the real popup, which would wait for the user. It notes where the menu was to
    // open and answers as if Felucca had been picked.
    list.popupMenu = [&](QMenu&, QPoint at) {
        shownAt = at;
        return felucca;
    };
    QAction* picked = nullptr;
    list.events.HeaderMenuAction = [&](qint64 c, QMenu* m, QAction* entry) {
        EXPECT_EQ(c, 1);
        EXPECT_EQ(m, &menu);
        picked = entry;
    };
    enter();
    move(150);
    // Heading 1 starts at 101 and is 100 wide, so this is x = 177, or 24 points from its right
    // edge: on the menu part, not on the sorting part.
    click(101 + 100 - 24);
    EXPECT_EQ(picked, felucca);
    EXPECT_EQ(shownAt, list.mapToGlobal(QPoint(100 + 100 - 24, 28)));
    EXPECT_EQ(list.SortedColumn(), -1) << "a menu press does not sort";
    // The same heading sorts as usual when it is clicked to the left of the menu part.
    click(150);
    EXPECT_EQ(list.SortedColumn(), 1);
}

TEST_F(HeaderMouseTest, AHostThatTakesThePressStopsMenuAndSort)
{
    list.events.HeaderPressed = [](qint64, bool) { return true; };
    enter();
    move(50);
    click(50);
    EXPECT_EQ(list.SortedColumn(), -1);
    click(310);
    EXPECT_EQ(list.SortedColumn(), -1);
}

TEST_F(HeaderMouseTest, LeavingTheListBoxEndsTheHover)
{
    list.events.MouseExit = [this] { seen << "MouseExit"; };
    enter();
    move(50);
    EXPECT_EQ(seen, QStringList({"Enter 0"}));
    seen.clear();
    QEvent leave(QEvent::Leave);
    // The event goes to the list box, not to the strip. The box must end the heading's hover
    // itself, and do so before it reports its own exit.
    QApplication::sendEvent(&list, &leave);
    EXPECT_EQ(seen, QStringList({"Exit 0", "MouseExit"}));
    EXPECT_EQ(list.internal_HoverCol, -1);
}

// Selection reports and drags.
TEST_F(HeaderTest, ChangeComesOnlyWhenIndexOrCountChange)
{
    int changes = 0;
    list.events.Change = [&] { ++changes; };
    list.AddRow("a");
    list.AddRow("b");
    list.setListIndex(0);
    EXPECT_EQ(changes, 1) << "row 0 with a count of 1 differs from the start (0, 0)";
    list.setListIndex(0);
    EXPECT_EQ(changes, 1);
    list.setListIndex(-1);
    EXPECT_EQ(changes, 2);
    // Changing the selection type reports nothing here. The two selections that follow raise the
    // count from 0 to 1 and then to 2, which makes the total 4.
    list.setSelectionType(lbBody::SelectMultiple);
    list.Selected(0, true);
    list.Selected(1, true);
    EXPECT_EQ(changes, 4);
}

// Rows that move under the selection keep it; the next choice of another row is a change.
TEST_F(HeaderTest, ChangeFollowsTheSelectedRowWhereRowsMoveIt)
{
    struct Case {
        const char* what;
        qint64 selected;
        std::function<void(VexlinListbox&)> move;
        qint64 choose; // a row other than the one selected before the move
    };
    // In each case the row to choose has the same number the selected row had before the move.
    // Sorting c, a, b takes "c" from row 0 to row 2, and row 0 is then "a". A list that still
    // remembered 0 would see no change when row 0 is chosen.
    const Case cases[] = {
        {"sorting", 0,
         [](VexlinListbox& l) {
             l.setSortedColumn(0);
             l.ColumnSortDirection(0, 1);
             l.Sort();
         },
         0},
        {"a row inserted before", 0, [](VexlinListbox& l) { l.InsertRow(0, "x", 0); }, 0},
        {"a row removed before", 1, [](VexlinListbox& l) { l.RemoveRow(0); }, 1},
    };
    for (const Case& c : cases) {
        list.DeleteAllRows();
        for (const char* t : {"c", "a", "b"})
            list.AddRow(t);
        list.setListIndex(c.selected);
        const QString before = list.Cell(c.selected, 0);
        int changes = 0;
        // Attached only after the first selection, so that only the move and the later choice are
        // counted.
        list.events.Change = [&] { ++changes; };
        c.move(list);
        EXPECT_EQ(list.Cell(list.ListIndex(), 0), before) << c.what;
        EXPECT_EQ(changes, 0) << c.what << ": the same row stays selected";
        ASSERT_NE(list.Cell(c.choose, 0), before) << c.what;
        list.setListIndex(c.choose);
        EXPECT_EQ(changes, 1) << c.what;
        // The handler refers to this pass's local counter. It must be gone before the next pass
        // deletes and selects rows.
        list.events.Change = nullptr;
    }
}

TEST_F(HeaderTest, OneDragEnterAcrossHeaderAndList)
{
    list.AcceptFileDrop(QStringLiteral("any"));
    QStringList seen;
    list.events.DragEnter = [&](const QMimeData&, Qt::DropAction) {
        seen << "Enter";
        return false;
    };
    list.events.DragExit = [&](const QMimeData*, Qt::DropAction) { seen << "Exit"; };
    list.events.DropObjectOnRow = [&](int, int, const QMimeData&, Qt::DropAction, qint64, qint64, int) {
        seen << "DropOnRow";
    };
    list.events.DropObject = [&](const QMimeData&, Qt::DropAction) { seen << "Drop"; };
    list.AddRow("a");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/markers.txt"))});
    auto send = [&](QWidget* w, QEvent::Type type, QPoint at) {
        // A leave event carries neither data nor a position, so it needs a class of its own. The
        // other types share one constructor.
        if (type == QEvent::DragLeave) {
            QDragLeaveEvent e;
            QApplication::sendEvent(w, &e);
            return;
        }
        QDragMoveEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, {}, type);
        QApplication::sendEvent(w, &e);
    };
    QWidget* rows = list.lbBody_()->viewport();
    // Into the strip, out of it into the list, dropped on a row: Qt's own order of events.
    send(list.cnvHeader_(), QEvent::DragEnter, {10, 10});
    send(list.cnvHeader_(), QEvent::DragLeave, {});
    send(rows, QEvent::DragEnter, {10, 5});
    QDropEvent drop(QPointF(10, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(rows, &drop);
    EXPECT_EQ(seen, QStringList({"Enter", "Exit", "Enter", "DropOnRow"}));
    EXPECT_FALSE(list.internal_DragOver());

    // Out of the list onto the strip while the pointer already counts as over the strip.
    seen.clear();
    send(rows, QEvent::DragEnter, {10, 5});
    // With the flag on, the leave from the list keeps the drag alive, and the strip's enter that
    // follows is taken as part of the same drag.
    list.internal_OverHeader = true;
    send(rows, QEvent::DragLeave, {});
    EXPECT_TRUE(list.internal_DragOver());
    send(list.cnvHeader_(), QEvent::DragEnter, {10, 10});
    EXPECT_EQ(seen, QStringList({"Enter"})) << "one DragEnter for the whole drag";
}

} // namespace
