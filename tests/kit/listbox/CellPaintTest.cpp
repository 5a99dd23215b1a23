/*
 * Checks the colours a list paints by grabbing its body into a picture and reading single pixels
 * from it. The fixture scripts the theme's colours and shows a list of four rows by two columns,
 * each row 20 pixels high, so pixel positions follow from row numbers. The first tests cover
 * backgrounds and text: look, hover, selection, disabling, a cell's own colours and the host's
 * paint hooks. The border tests mostly skip the widget and draw one cell's borders straight onto a
 * white picture, then list which rows or columns came out dark.
 */
#include "kit/listbox/VexlinListbox.h"

#include "ListTestTheme.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

using Borders = VexlinListbox::Borders;
using Look = ListTestTheme::Look;

class CellPaintTest : public ::testing::Test {
protected:
    CellPaintTest()
    {
        // The scripted colours have to be in place before the list is shown and painted for the
        // first time.
        colours.scriptAll();
        // rowBelow and the fixed pixel rows in the tests rely on this height.
        list.setDefaultRowHeight(20);
        list.ColumnCount(2);
        for (int i = 0; i < 4; ++i)
            list.AddRow("row", "cell");
        list.show();
        // Waits until the window is on screen, so that the tests grab a list that has been laid
        // out.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // The colour of the middle of a cell's left part, away from text and borders.
    Colour cellColour(qint64 row, qint64 column = 0)
    {
        const QImage picture = list.lbBody_()->grab().toImage();
        const QRectF r = *list.CellBounds(row, column);
        return pixel(picture, int(r.left()) + 2, int(r.top()) + 2);
    }
    // Finds a row by its position instead of its cell bounds, so it also works past the last row:
    // slot 5 is read at y 102.
    Colour rowBelow(qint64 slot)
    {
        const QImage picture = list.lbBody_()->grab().toImage();
        return pixel(picture, 2, int(slot * 20 + 2));
    }

    // Declared before the list so that it is built first and destroyed last; the scripted theme
    // outlives the list that paints with it.
    ListTestTheme colours;
    VexlinListbox list;
};

TEST_F(CellPaintTest, RowColoursFollowTheLook)
{
    struct Case {
        Look look;
        const char *base, *alternate, *hover, *selected;
    };
    const Case cases[] = {
        {Look::Light, "LightListLow", "LightListMedium", "LightListAccentLow", "LightListAccentHigh"},
        {Look::Dark, "DarkListLow", "DarkListMedium", "DarkListAccentLow", "DarkListAccentHigh"},
    };
    for (const Case& c : cases) {
        colours.use(c.look);
        // The pass for the previous look leaves row 2 selected and hovered; both are cleared so
        // that each look starts plain.
        list.setListIndex(-1);
        list.internal_UpdateRowHover(-1);
        EXPECT_EQ(cellColour(0), colours.immersive(c.base));
        EXPECT_EQ(cellColour(1), colours.immersive(c.alternate));
        // The rows end with row 3, but the stripes go on below: slot 5 is odd and takes the
        // alternate colour.
        EXPECT_EQ(rowBelow(5), colours.immersive(c.alternate)) << "rows past the last are painted too";
        list.internal_UpdateRowHover(2);
        EXPECT_EQ(cellColour(2), colours.immersive(c.hover));
        // Row 2 is still hovered here, so selecting it sets the two colours against each other.
        list.Selected(2, true);
        EXPECT_EQ(cellColour(2), colours.immersive(c.selected)) << "the selection wins over the hover";
        list.CellBackgroundColor(2, 0, Colour(200, 100, 50));
        EXPECT_EQ(cellColour(2), Colour(200, 100, 50)) << "the cell's own colour wins";
        // A cell's own colour stays with that cell; its neighbour in the same row still shows the
        // selection.
        EXPECT_EQ(cellColour(2, 1), colours.immersive(c.selected));
        // Without this the cell would keep its own colour into the next look and hide the hover
        // there.
        list.CellClearBackgroundColor(2, 0);
    }
}

TEST_F(CellPaintTest, TheClassicLookHasNoAlternateRows)
{
    colours.use(Look::Classic);
    // System colours hold red in the lowest byte, so 0x00302010 is red 0x10, green 0x20 and blue
    // 0x30.
    colours.theme->sysColors[15] = 0x00302010; // the face colour of buttons
    EXPECT_EQ(cellColour(0), Colour(0x10, 0x20, 0x30));
    EXPECT_EQ(cellColour(1), Colour(0x10, 0x20, 0x30));
}

TEST_F(CellPaintTest, HoverEffectNoneTracksButDoesNotColour)
{
    list.HoverEffect = VexlinListbox::HoverEffects::None;
    // The hovered row is recorded whatever the effect, which is why changing the effect below
    // colours row 2 without another hover call.
    list.internal_UpdateRowHover(2);
    EXPECT_EQ(list.ListIndexHover(), 2);
    EXPECT_EQ(cellColour(2), colours.immersive("LightListLow"));
    list.HoverEffect = VexlinListbox::HoverEffects::Alternate;
    EXPECT_EQ(cellColour(2), colours.immersive("LightListAccentLow")) << "Alternate looks as Highlight";
}

TEST_F(CellPaintTest, ADisabledListKeepsItsSelection)
{
    list.Selected(1, true);
    list.setEnabled(false);
    EXPECT_EQ(cellColour(0), colours.immersive("ControlLightButtonBackgroundDisabled"));
    EXPECT_EQ(cellColour(1), colours.immersive("LightListAccentHigh"));
}

TEST_F(CellPaintTest, TextColoursByRow)
{
    std::map<qint64, Colour> seen;
    // The hook only listens: it notes the colour already set for the cell's text and returns
    // false, so that the list goes on to draw the text itself.
    list.events.CellTextPaint = [&](KitGraphics& g, qint64 row, qint64 column, int, int) {
        if (column == 0)
            seen[row] = g.DrawingColor();
        return false;
    };
    list.Selected(1, true);
    list.CellTextColor(3, 0, Colour(1, 2, 3));
    // Grabbing paints the body at once and so runs the hook; the map can be read only after this.
    list.lbBody_()->grab();
    EXPECT_EQ(seen[0], colours.immersive("ApplicationTextLightTheme"));
    EXPECT_EQ(seen[1], colours.immersive("LightChromeBlackHigh"));
    EXPECT_EQ(seen[3], Colour(1, 2, 3));
    list.setEnabled(false);
    // A second paint overwrites the noted colours with those of the disabled list, where a
    // selected row's text still differs from that of the others.
    list.lbBody_()->grab();
    EXPECT_EQ(seen[0], Colour(169, 169, 169));
    EXPECT_EQ(seen[1], colours.immersive("ControlLightButtonTextDisabled"));
}

TEST_F(CellPaintTest, HostHooksTakeOverTheFill)
{
    // The result decides who fills the cell: true means the host has painted it and the list adds
    // nothing, while false lets the list fill it with whatever colour the hook left set.
    list.events.CellBackgroundPaint = [](KitGraphics& g, qint64 row, qint64) {
        if (row == 0)
            return true; // drawn by the host: nothing more
        g.setDrawingColor(Colour(0, 200, 0));
        return false;
    };
    list.CellBorderBottom(1, 0, Borders::Solid);
    list.CellBorderBottom(0, 0, Borders::Solid);
    EXPECT_EQ(cellColour(0), colours.immersive("LightChromeMediumLow")) << "the chrome pre-fill stays";
    EXPECT_EQ(cellColour(1), Colour(0, 200, 0));
    const QImage picture = list.lbBody_()->grab().toImage();
    // Rows are 20 high, so the bottom border of row 1 lies at y 39 and that of row 0 at y 19.
    EXPECT_EQ(pixel(picture, 5, 39), colours.immersive("LightBackground")) << "borders after a host's colour";
    EXPECT_EQ(pixel(picture, 5, 19), colours.immersive("LightChromeMediumLow")) << "none after a host's paint";
}

// Draws one cell's borders on a white picture and gives its pixels.
class BorderTest : public CellPaintTest {
protected:
    // The size is given in picture pixels and does not grow with the scale; only the line spacing
    // can. Black on white lets the helpers below find lines by darkness alone.
    QImage borders(int w, int h, double scale)
    {
        list.setScaleFactorOverride(scale);
        list.CellBorderColor(0, 0, Colour(0, 0, 0));
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        KitGraphics g(p, w, h);
        list.internal_DrawBorders(g, 0, 0);
        return picture;
    }
    static std::vector<int> darkRows(const QImage& picture, int x)
    {
        std::vector<int> rows;
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 128)
                rows.push_back(y);
        return rows;
    }
    static std::vector<int> darkColumns(const QImage& picture, int y)
    {
        std::vector<int> columns;
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                columns.push_back(x);
        return columns;
    }
};

TEST_F(BorderTest, DoubleLines)
{
    list.CellBorderBottom(0, 0, Borders::Double);
    // In a cell 20 high the outer line takes the last row, 19, and the inner one stands three rows
    // above it.
    EXPECT_EQ(darkRows(borders(100, 20, 1), 50), (std::vector<int>{16, 19}));
    // The bottom lines must go first, since they would cross the pixel row in which the columns
    // are looked for.
    list.CellBorderBottom(0, 0, Borders::None);
    list.CellBorderRight(0, 0, Borders::Double);
    EXPECT_EQ(darkColumns(borders(100, 20, 1), 10), (std::vector<int>{96, 98}));
    // The outer line stays at 98 when the scale doubles; the inner one moves from 96 to 95, so the
    // gap widens.
    EXPECT_EQ(darkColumns(borders(100, 20, 2), 10), (std::vector<int>{95, 98}));
}

TEST_F(BorderTest, SolidAndThickLinesAndDots)
{
    list.CellBorderTop(0, 0, Borders::Solid);
    list.CellBorderLeft(0, 0, Borders::Thick);
    const QImage lines = borders(30, 20, 1);
    EXPECT_EQ(darkRows(lines, 15), (std::vector<int>{0}));
    // Only the start of the thick line is checked, at the cell's left edge, and not its width.
    EXPECT_EQ(darkColumns(lines, 10).front(), 0);
    // The thick line would darken the first pixels of row 0, where the dots are counted next.
    list.CellBorderLeft(0, 0, Borders::None);
    list.CellBorderTop(0, 0, Borders::Dotted);
    EXPECT_EQ(darkColumns(borders(10, 20, 1), 0), (std::vector<int>{0, 2, 4, 6, 8})) << "the dot at 10 is past the edge";
    // Dots fall on every second pixel from 0, so a width of 11 has room for one more, at 10.
    EXPECT_EQ(darkColumns(borders(11, 20, 1), 0), (std::vector<int>{0, 2, 4, 6, 8, 10}));
    list.CellBorderTop(0, 0, Borders(9));
    EXPECT_TRUE(darkRows(borders(30, 20, 1), 15).empty()) << "no line for a value outside 1 to 4";
}

TEST_F(BorderTest, TheDefaultColourIsTheThemesListColour)
{
    colours.use(Look::Dark);
    // No border colour is set for this cell, and the borders helper is avoided because it would
    // set one. The top of row 1 is at y 20.
    list.CellBorderTop(1, 0, Borders::Solid);
    const QImage picture = list.lbBody_()->grab().toImage();
    EXPECT_EQ(pixel(picture, 5, 20), colours.immersive("DarkListLow"));
}

} // namespace
