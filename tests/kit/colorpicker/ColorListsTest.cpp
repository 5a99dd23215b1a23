/*
 * Opens the colour selector from a swatch and checks its three lists: the recent colours read from
 * a file, the named colours and the system colours. Clicks travel from a list through the selector
 * to the swatch that opened it, so most checks read the swatch's colour afterwards. Painting is
 * tested by calling the lists' background handlers on a small image. There is one selector at a
 * time, and the fixture deletes it before and after each test.
 */
#include "ColourTesting.h"
#include "Pointer.h"
#include "TestProfile.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/listbox/KitGraphics.h"
#include "kit/listbox/VexlinListbox.h"
#include "kit/listbox/lbBody.h"

#include <QDir>
#include <QPainter>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

// The selector opened for a live swatch, with the recent colours a test wrote first.
class ColorListsTest : public ProfileTest {
protected:
    ColorListsTest()
    {
        delete VexlinColorPickerWindow::existing();
        host.resize(100, 100);
        swatch = new VexlinColorPicker(&host);
        host.show();
    }
    // This body runs before the members are destroyed, so the selector goes while the swatch it
    // was opened for still exists.
    ~ColorListsTest() override { delete VexlinColorPickerWindow::existing(); }

    VexlinColorPickerWindow* open(const QByteArray& recent = QByteArray())
    {
        // A null array, the default, means that no file is written; an empty one that isn't null
        // would write an empty file. The file must be there before the selector opens.
        if (!recent.isNull())
            writeFile(QDir(profile.applicationData()).filePath("VexlinColors.sav"), recent);
        swatch->ShowColorPicker();
        return VexlinColorPickerWindow::existing();
    }

    // The middle of a cell of the recent grid, in the list's own coordinates.
    static QPoint cellPoint(lbBody* list, qint64 row, qint64 column)
    {
        // Searches for the first x that belongs to the column, then steps 10 to the right and 15
        // down into the cell. The result is (-1, -1) if the list doesn't show the column.
        for (int x = 0; x < list->width(); ++x)
            if (list->ColumnFromXY(x, 5) == column)
                return QPoint(x + 10, int(row) * list->RowHeight() + 15);
        return QPoint(-1, -1);
    }

    // A cell as the list would paint it, through the selector's background handler.
    static QImage paintedCell(const std::function<bool(KitGraphics&, qint64, qint64)>& paint, qint64 row,
                              qint64 column, QSize size = QSize(40, 30))
    {
        QImage cell(size, QImage::Format_ARGB32);
        // Magenta marks what the handler left alone; the checks of empty cells look for exactly
        // this colour.
        cell.fill(Qt::magenta);
        QPainter p(&cell);
        KitGraphics g(p, size.width(), size.height());
        // The handler reports the cell as dealt with even when it has no colour and nothing is
        // drawn.
        EXPECT_TRUE(paint(g, row, column));
        return cell;
    }

    QWidget host;
    // A child of host, which deletes it.
    VexlinColorPicker* swatch = nullptr;
};

TEST_F(ColorListsTest, WithoutAFileTheRecentPageIsEmpty)
{
    VexlinColorPickerWindow* w = open();
    EXPECT_TRUE(w->PagePanel1->currentWidget()->isAncestorOf(w->lstRecent));
    EXPECT_EQ(w->lstRecent->RowCount(), 0);
    EXPECT_EQ(w->lstRecent->ColumnCount(), 9);
    // With no cells to hit, the press must leave both the colour and the selection as they were.
    Pointer::click(w->lstRecent->viewport(), QPoint(20, 15));
    EXPECT_EQ(swatch->ColorValue(), Colour(0, 0, 0));
    EXPECT_EQ(w->SelRow, -1);
}

TEST_F(ColorListsTest, TenColoursFillARowAndOneCell)
{
    QByteArray lines;
    // The grey levels are 10, 30, 50 and so on: i = 2 gives 50 or #323232, i = 8 gives #aaaaaa and
    // i = 9 gives #bebebe. With nine columns, the tenth colour starts the second row.
    for (int i = 0; i < 10; ++i)
        lines += QStringLiteral("#%1%1%1\r\n").arg(i * 20 + 10, 2, 16, QLatin1Char('0')).toLatin1();
    VexlinColorPickerWindow* w = open(lines);
    lbBody* grid = w->lstRecent;
    ASSERT_EQ(grid->RowCount(), 2);
    // Gives an empty string both for a cell without a style and for one without a tag. The colour
    // is kept in the tag, not in the cell's text.
    auto tag = [grid](qint64 row, qint64 column) {
        const CellStyle* slot = grid->StyleSlot(row, column);
        return slot && slot->tag ? slot->tag->toString() : QString();
    };
    EXPECT_EQ(tag(0, 0), "#0a0a0a");
    EXPECT_EQ(tag(0, 8), "#aaaaaa");
    EXPECT_EQ(tag(1, 0), "#bebebe");
    for (int column = 1; column < 9; ++column)
        EXPECT_EQ(tag(1, column), QString()) << column;
    EXPECT_EQ(grid->CellTextAt(0, 3), QString());

    // A press picks the cell's colour and frames it; an empty cell picks nothing.
    Pointer::click(grid->viewport(), cellPoint(grid, 0, 2));
    EXPECT_EQ(swatch->ColorValue(), Colour(0x32, 0x32, 0x32));
    EXPECT_EQ(w->SelRow, 0);
    EXPECT_EQ(w->SelColumn, 2);
    Pointer::click(grid->viewport(), cellPoint(grid, 1, 4));
    EXPECT_EQ(swatch->ColorValue(), Colour(0x32, 0x32, 0x32));
    EXPECT_EQ(w->SelColumn, 2);
    Pointer::click(grid->viewport(), QPoint(20, 2 * grid->RowHeight() + 10)); // under the grid
    EXPECT_EQ(w->SelRow, 0);
}

TEST_F(ColorListsTest, RecentCellsShowTransparencyAndTheirFrame)
{
    VexlinColorPickerWindow* w = open("#102030\r\n#F0F0F080\r\n#FFFFFF\r\n");
    // The handler is called directly, so no part of the list's own painting gets into the image.
    auto paint = w->lstRecent->notify.PaintCellBackground;
    const QImage opaque = paintedCell(paint, 0, 0);
    EXPECT_EQ(pixelColour(opaque, 0, 0), Colour(0x10, 0x20, 0x30));
    EXPECT_EQ(pixelColour(opaque, 6, 0), Colour(0x10, 0x20, 0x30));
    const Colour bevel = VexlinColors::SystemAware::BevelDark();
    // The bevel takes the last column and the last row of the 40 by 30 cell, x = 39 and y = 29.
    EXPECT_EQ(pixelColour(opaque, 39, 10), bevel);
    EXPECT_EQ(pixelColour(opaque, 10, 29), bevel);

    // Transparency shows the checkerboard: white top-left square of 5, grey beside it.
    const QImage clear = paintedCell(paint, 0, 1);
    EXPECT_NE(pixelColour(clear, 0, 0), pixelColour(clear, 5, 0));
    EXPECT_EQ(pixelColour(clear, 0, 0), pixelColour(clear, 4, 4));
    EXPECT_GT(pixelColour(clear, 0, 0).red(), pixelColour(clear, 5, 0).red());

    // Cells after the last colour stay as the list left them; rows under the grid too.
    EXPECT_EQ(pixelColour(paintedCell(paint, 0, 5), 10, 10), Colour(255, 0, 255));
    EXPECT_EQ(pixelColour(paintedCell(paint, 3, 0), 10, 10), Colour(255, 0, 255));

    // The frame of the pressed cell, one unit inside: white on dark, black on light.
    w->SelRow = 0;
    w->SelColumn = 0;
    const QImage dark = paintedCell(paint, 0, 0);
    EXPECT_EQ(pixelColour(dark, 1, 1), Colour(255, 255, 255));
    // The bevel leaves an area of 39 by 29. One unit inside its last pixel (38, 28) is (37, 27).
    EXPECT_EQ(pixelColour(dark, 37, 27), Colour(255, 255, 255));
    EXPECT_EQ(pixelColour(dark, 0, 0), Colour(0x10, 0x20, 0x30));
    w->SelColumn = 2;
    EXPECT_EQ(pixelColour(paintedCell(paint, 0, 2), 1, 15), Colour(0, 0, 0));
}

TEST_F(ColorListsTest, TheNamedAndSystemListsAndTheirClicks)
{
    VexlinColorPickerWindow* w = open();
    VexlinListbox* named = w->lstNamed;
    ASSERT_EQ(named->ListCount(), 147);
    EXPECT_EQ(named->Cell(0, 1), "AliceBlue");
    EXPECT_EQ(named->Cell(30, 1), "Darkorange");
    EXPECT_EQ(named->Cell(30, 0), "");
    // The colour sits in the tag of column 0, whose text is empty; the name is in column 1.
    EXPECT_EQ(named->CellTag(30, 0).value<Colour>(), Colour(0xFF, 0x8C, 0x00));
    EXPECT_EQ(named->ColumnCount(), 2);
    EXPECT_FALSE(named->HasHeading());

    // A click on the name picks the row's colour, and the list still selects the row.
    EXPECT_FALSE(named->events.CellClick(30, 1, 5, 5));
    EXPECT_EQ(swatch->ColorValue(), Colour(0xFF, 0x8C, 0x00));
    // Rows run from 0 to 146, so 147 is the first one past the end and must not change the colour.
    named->events.CellClick(147, 1, 5, 5);
    EXPECT_EQ(swatch->ColorValue(), Colour(0xFF, 0x8C, 0x00));

    // Column 0 is the swatch; the name column and rows past the end are the list's.
    const QImage cell = paintedCell(named->events.CellBackgroundPaint, 30, 0, QSize(30, 30));
    EXPECT_EQ(pixelColour(cell, 10, 10), Colour(0xFF, 0x8C, 0x00));
    QImage scratch(10, 10, QImage::Format_ARGB32);
    QPainter p(&scratch);
    KitGraphics g(p, 10, 10);
    // False leaves the painting of the cell to the list.
    EXPECT_FALSE(named->events.CellBackgroundPaint(g, 30, 1));
    EXPECT_FALSE(named->events.CellBackgroundPaint(g, 147, 0));

    VexlinListbox* system = w->lstSys;
    ASSERT_EQ(system->ListCount(), 28);
    EXPECT_EQ(system->Cell(0, 1), "Accent");
    // The names are the system colour keys with blanks put in by SpacedName.
    EXPECT_EQ(system->Cell(5, 1), "Background Menu Item Selected");
    EXPECT_EQ(system->Cell(6, 1), "Background Scroll Bar");
    EXPECT_EQ(system->Cell(27, 1), "Text Window Title");
    EXPECT_EQ(system->CellTag(1, 0).value<Colour>(), VexlinColors::SystemAware::BackgroundControl());
}

TEST_F(ColorListsTest, TheNamedAndSystemListsTakeNoFocus)
{
    VexlinColorPickerWindow* w = open();
    w->activateWindow();
    // A widget reports focus only in an active window, so the checks below would fail without this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (int page : {1, 2}) {
        VexlinListbox* list = page == 1 ? w->lstNamed : w->lstSys;
        w->PagePanel1->setCurrentIndex(page);
        // Set again for each page, so that the second round doesn't build on the first.
        w->fldHex->setFocus();
        lbBody* body = list->lbBody_();
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(60, 45));
        // The click must still work as a selection; only the focus stays in the hex field.
        EXPECT_EQ(list->ListIndex(), 1) << page;
        EXPECT_TRUE(w->fldHex->hasFocus()) << page;
    }
}

TEST(SpacedNameTest, EveryWordStartsOnACapital)
{
    // A run of capitals stays together up to the last one before a small letter, which starts the
    // next word: "HTMLText" splits before its second T, and "ABc" before B. No blank is put in
    // front of the first letter.
    const std::pair<const char*, const char*> cases[] = {
        {"TextWindowTitle", "Text Window Title"}, {"Accent", "Accent"}, {"BackgroundScrollBar", "Background Scroll Bar"},
        {"HTMLText", "HTML Text"},                 {"ABc", "A Bc"},       {"lower", "lower"},
        {"X", "X"},
    };
    for (const auto& [key, spaced] : cases)
        EXPECT_EQ(VexlinColorPickerWindow::SpacedName(QString::fromLatin1(key)), spaced) << key;
}

} // namespace
