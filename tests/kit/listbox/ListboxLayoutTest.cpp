/*
 * Checks the list box's geometry, scroll bar reports, update lock and frame colours through the
 * rectangles of its child widgets and the pixels of a grabbed image. The fixture scripts the theme
 * and shows the list in a larger window; each test then changes properties and reads the effect.
 * No test gives the list its starting size, so the expected numbers rest on its own 300 by 300,
 * with border and heading on.
 */
#include "kit/listbox/VexlinListbox.h"
#include "kit/listbox/cnvHeader.h"

#include "ListTestTheme.h"

#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

class ListboxLayoutTest : public ::testing::Test {
protected:
    ListboxLayoutTest()
    {
        // The colours are scripted before the list is built, so they are in place for its first
        // paint.
        colours.scriptAll();
        list = new VexlinListbox(&window);
        window.resize(400, 400);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QRect header() const { return list->cnvHeader_()->geometry(); }
    QRect body() const { return list->lbBody_()->geometry(); }

    // Declared before the window and so destroyed after it: the fake theme is still there while
    // the window deletes its child list.
    ListTestTheme colours;
    QWidget window;
    VexlinListbox* list = nullptr;
};

TEST_F(ListboxLayoutTest, HeaderAndListFollowBorderAndHeading)
{
    struct Case {
        bool border, heading;
        QRect header, body;
        bool headerShown;
    };
    // The border takes one pixel on each side, so 300 becomes 298. With both on, the list starts
    // at 28 and not at 29, one pixel under the strip, and is 300 - 28 - 1 = 271 high. Without a
    // heading the strip keeps its rectangle and is only hidden.
    const Case cases[] = {
        {true, true, {1, 1, 298, 28}, {1, 28, 298, 271}, true},
        {true, false, {1, 1, 298, 28}, {1, 1, 298, 298}, false},
        {false, true, {0, 0, 300, 28}, {0, 28, 300, 272}, true},
        {false, false, {0, 0, 300, 28}, {0, 0, 300, 300}, false},
    };
    for (const Case& c : cases) {
        list->setBorder(c.border);
        list->setHasHeading(c.heading);
        EXPECT_EQ(header(), c.header) << c.border << c.heading;
        EXPECT_EQ(body(), c.body) << c.border << c.heading;
        EXPECT_EQ(list->cnvHeader_()->isVisibleTo(list), c.headerShown);
    }
}

TEST_F(ListboxLayoutTest, HeaderHeightOfNoneOrLessReadsTheDefault)
{
    for (qint64 h : {0, -5}) {
        list->setHeaderHeight(h);
        EXPECT_EQ(list->HeaderHeight(), 28);
    }
    list->setHeaderHeight(40);
    // With the border 300 - 40 - 1 leaves 259; without it 300 - 40 leaves 260.
    EXPECT_EQ(body(), QRect(1, 40, 298, 259));
    list->setBorder(false);
    EXPECT_EQ(body(), QRect(0, 40, 300, 260));
}

TEST_F(ListboxLayoutTest, BorderUnderTheLockOnlyStoresUntilTheNextLayout)
{
    list->LockUpdate(true);
    list->setBorder(false);
    EXPECT_FALSE(list->Border());
    EXPECT_EQ(body(), QRect(1, 28, 298, 271));
    list->LockUpdate(false);
    EXPECT_EQ(body(), QRect(1, 28, 298, 271)) << "releasing the lock lays nothing out";
    // Qt sends a resize event only when the size differs, hence the extra pixel. The layout then
    // takes up the stored border: 301 - 28 = 273.
    list->resize(300, 300 + 1);
    EXPECT_EQ(body(), QRect(0, 28, 300, 273));
}

TEST_F(ListboxLayoutTest, TheLockStopsTheListsRedrawing)
{
    list->LockUpdate(true);
    EXPECT_FALSE(list->lbBody_()->updatesEnabled());
    list->LockUpdate(false);
    EXPECT_TRUE(list->lbBody_()->updatesEnabled());
    EXPECT_TRUE(list->lbBody_()->isVisible());
}

TEST_F(ListboxLayoutTest, TheHeaderStripLiesInFrontOfTheList)
{
    const QObjectList children = list->children();
    // Qt paints siblings in child order, so the later one lies on top.
    EXPECT_LT(children.indexOf(list->lbBody_()), children.indexOf(list->cnvHeader_()));
}

TEST_F(ListboxLayoutTest, ScrollBarsAreReportedFromTheRowsAndColumns)
{
    EXPECT_FALSE(list->IsVerticalScrollVisible()) << "no rows";
    EXPECT_FALSE(list->IsHorizontalScrollVisible());
    list->setAutoHideScrollBars(false);
    EXPECT_TRUE(list->IsVerticalScrollVisible()) << "shown without rows when not hidden";
    list->setAutoHideScrollBars(true);
    for (int i = 0; i < 5; ++i)
        list->AddRow(QStringLiteral("row"));
    EXPECT_FALSE(list->IsVerticalScrollVisible()) << "the rows fit";
    for (int i = 0; i < 50; ++i)
        list->AddRow(QStringLiteral("row"));
    EXPECT_TRUE(list->IsVerticalScrollVisible());
    list->setScrollbarVertical(false);
    EXPECT_FALSE(list->IsVerticalScrollVisible());
}

TEST_F(ListboxLayoutTest, ColumnsNarrowerThanTheListReportAVerticalBar)
{
    list->AddRow(QStringLiteral("one"));
    list->setColumnWidths(QStringLiteral("100"));
    // One row fits, so this answer comes from the columns: the only one ends near 100, far from
    // the right edge.
    EXPECT_TRUE(list->IsVerticalScrollVisible()) << "no column 5 points from the right edge";
    list->setScrollbarHorizontal(true);
    EXPECT_FALSE(list->IsHorizontalScrollVisible());
    list->setColumnWidths(QStringLiteral("500"));
    EXPECT_TRUE(list->IsHorizontalScrollVisible());
}

TEST_F(ListboxLayoutTest, WindowOffsetCountsEveryParent)
{
    QWidget frame(&window);
    frame.setGeometry(10, 20, 350, 350);
    QWidget inner(&frame);
    inner.setGeometry(5, 7, 340, 340);
    list->setParent(&inner);
    list->move(3, 4);
    // The offsets add up: 3 + 5 + 10 = 18 across and 4 + 7 + 20 = 31 down.
    EXPECT_EQ(list->internal_WindowOffset(), QPoint(18, 31));
}

TEST_F(ListboxLayoutTest, TheFrameTakesTheAccentColourDuringADrag)
{
    const Colour rest = colours.immersive("ControlLightButtonBorderRest");
    // Row 299 is the last of the 300, so the pixel lies on the bottom border.
    EXPECT_EQ(pixel(list->grab().toImage(), 150, 299), rest);
    list->setInternal_DragOver(true);
    const QImage dragged = list->grab().toImage();
    EXPECT_NE(pixel(dragged, 150, 299), rest);
    EXPECT_EQ(pixel(dragged, 0, 150), pixel(dragged, 299, 150));
    list->setInternal_DragOver(false);
    colours.use(ListTestTheme::Look::Dark);
    EXPECT_EQ(pixel(list->grab().toImage(), 150, 299), colours.immersive("ControlDarkButtonBorderRest"));
}

} // namespace
