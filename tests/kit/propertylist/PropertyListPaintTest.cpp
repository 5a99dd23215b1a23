/*
 * Grabs the body of a property list as an image and compares pixels and whole cells with expected
 * colours, in the built-in looks, in a custom style and with painting handlers of the host. The
 * tests share the thirteen rows built by the fixture, so a row number means a position in its
 * constructor. A test sets look, selection or handlers before it calls shot(), because the image
 * is a snapshot that later changes don't reach. The later tests drive the mouse, editor and button
 * art methods directly.
 */
#include "../listbox/ListTestTheme.h"
#include "ColourTesting.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/propertylist/VexlinPropertyList.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace core::settings;
using Types = PropertyListChild::Types;
using Look = ListTestTheme::Look;
namespace SystemAware = VexlinColors::SystemAware;

namespace {

constexpr Colour kSelection(66, 134, 244);
constexpr Colour kWhite(255, 255, 255);
constexpr Colour kBlack(0, 0, 0);
constexpr Colour kMagenta(255, 0, 255);

// A shown list of 400 by 600 points: a header, rows of every kind below it, a second header.
class PropertyListPaintTest : public ::testing::Test {
protected:
    PropertyListPaintTest()
    {
        theme.scriptAll();
        // Without a heading and a border, row 0 starts at the top edge of the body. The mouse test
        // and the count of unused cells depend on that.
        list.setHasHeading(false);
        list.setBorder(false);
        list.setScaleFactorOverride(1);
        list.resize(400, 600);
        header = PropertyListHeader::Make(QStringLiteral("Display"), list, true);
        for (const char* value : {"False", "false", "FALSE", "True", "0", "no", ""})
            add(value, Types::Boolean);
        add("#FF0000", Types::Color);      // row 8
        add("", Types::Color);             // row 9
        add("text", Types::Text);          // row 10
        QImage green(2, 2, QImage::Format_ARGB32);
        green.fill(Qt::green);
        add("", Types::Picture)->setValuePicture(green); // row 11
        PropertyListHeader::Make(QStringLiteral("Second"), list, true); // row 12
        list.show();
        // An EXPECT, since the ASSERT macros return from the function and can't be used in a
        // constructor. The reload has to follow the adding, as records alone make no rows.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.Reload();
    }

    // Numbers the record by the children already there, so the first one is "Row 0" but sits in
    // list row 1, below the header. The returned pointer is the record the header holds.
    PropertyListChildPtr add(const char* value, Types type)
    {
        auto child = std::make_shared<PropertyListChild>(QStringLiteral("Row %1").arg(header->Children.size()),
                                                         QString::fromLatin1(value), type, true);
        header->Children.push_back(child);
        return child;
    }
    QImage shot() { return list.lbBody_()->grab().toImage(); }
    QRect cell(qint64 row, qint64 column) { return list.CellBounds(row, column)->toRect(); }
    // Reads one pixel of a cell. Negative offsets count back from the right or bottom edge: in a
    // row 32 high, dy = -1 reads the pixel 31 below the top, where the bottom line is drawn.
    Colour at(const QImage& image, qint64 row, qint64 column, int dx, int dy)
    {
        const QRect r = cell(row, column);
        return pixelColour(image, r.left() + (dx < 0 ? r.width() + dx : dx), r.top() + (dy < 0 ? r.height() + dy : dy));
    }
    QImage cellImage(const QImage& image, qint64 row, qint64 column) { return image.copy(cell(row, column)); }

    // Declared before the list, so the theme is built first and outlives it.
    ListTestTheme theme;
    VexlinPropertyList list;
    PropertyListHeaderPtr header;
};

TEST_F(PropertyListPaintTest, TheBuiltInLookInLightAndDark)
{
    for (const Look look : {Look::Light, Look::Dark}) {
        theme.use(look);
        const bool dark = look == Look::Dark;
        // The colours are asked for after theme.use(), as they depend on the look in force.
        const Colour fill = SystemAware::BackgroundControl();
        const Colour lineOfName = dark ? SystemAware::BevelDark() : Colour(200, 200, 200);
        list.internal_UpdateRowHover(10); // no row shows the list box's hover
        const QImage image = shot();
        // The header row: its bar and its two lines.
        EXPECT_EQ(at(image, 0, 1, 50, 10), dark ? SystemAware::BackgroundControlDisabled() : Colour(225, 225, 225));
        EXPECT_EQ(at(image, 0, 1, 50, 0), dark ? kBlack : Colour(200, 200, 200));
        EXPECT_EQ(at(image, 0, 1, 50, -1), dark ? kBlack : Colour(200, 200, 200));
        // A child row: the strip, its line, the name cell and the lines around it.
        const Colour cellFill = dark ? Colour::Clamped(fill.red() + 50, fill.green() + 50, fill.blue() + 50) : kWhite;
        // Column 0 has three parts from left to right: the strip, its line at x = 28 and the name
        // area, sampled at x = 31. Samples near the cell's top miss the text.
        EXPECT_EQ(at(image, 10, 0, 5, 10), dark ? fill : Colour(225, 225, 225)) << "strip";
        EXPECT_EQ(at(image, 10, 0, 28, 10), lineOfName);
        EXPECT_EQ(at(image, 10, 0, 31, 3), cellFill);
        EXPECT_EQ(at(image, 10, 0, -1, 10), lineOfName);
        EXPECT_EQ(at(image, 10, 0, 50, -1), lineOfName);
        EXPECT_EQ(at(image, 10, 1, 2, 2), cellFill);
        EXPECT_EQ(at(image, 10, 1, 50, -1), lineOfName);
        // Below the last row.
        EXPECT_EQ(pixelColour(image, 100, 590), dark ? fill : kWhite);
    }
}

TEST_F(PropertyListPaintTest, TheSelectedChildRowIsBlueWithWhiteTextAndHeadersNeverSelect)
{
    for (const Look look : {Look::Light, Look::Dark}) {
        theme.use(look);
        list.setListIndex(10);
        QImage image = shot();
        // In column 0 the sample has to lie past the strip and its line, hence 31 there and 2
        // elsewhere.
        for (qint64 column : {0, 1, 2})
            EXPECT_EQ(at(image, 10, column, column == 0 ? 31 : 2, 3), kSelection) << column;
        for (qint64 column : {0, 1}) {
            const QImage text = cellImage(image, 10, column);
            // Counts nearly white pixels. The selection blue has a grey value of (66 * 11 + 134 *
            // 16 + 244 * 5) / 32 = 127, well under 235, so the fill itself adds nothing.
            int white = 0;
            for (int y = 2; y < text.height() - 2; ++y)
                for (int x = 30 * (column == 0); x < text.width() - 2; ++x)
                    white += qGray(text.pixel(x, y)) > 235;
            EXPECT_GT(white, 0) << "white text in column " << column;
        }
        list.setListIndex(0);
        image = shot();
        EXPECT_NE(at(image, 0, 1, 50, 10), kSelection);
    }
}

TEST_F(PropertyListPaintTest, BooleanBoxesAreUncheckedOnlyForFalse)
{
    // Row 1 holds "False" and serves as the pattern. The box depends on that word alone, whatever
    // its case: "0", "no" and the empty text in rows 5 to 7 look like "True" in row 4.
    const QImage image = shot();
    const QImage unchecked = cellImage(image, 1, 2);
    for (qint64 row : {2, 3})
        EXPECT_EQ(cellImage(image, row, 2), unchecked) << row;
    for (qint64 row : {4, 5, 6, 7})
        EXPECT_NE(cellImage(image, row, 2), unchecked) << row;
    for (qint64 row : {5, 6, 7})
        EXPECT_EQ(cellImage(image, row, 2), cellImage(image, 4, 2)) << row;
}

TEST_F(PropertyListPaintTest, ColourSwatchesAndStretchedPictures)
{
    const QImage image = shot();
    const QRect button = cell(8, 2);
    EXPECT_EQ(pixelColour(image, button.center().x(), button.center().y()), Colour(255, 0, 0));
    const QRect empty = cell(9, 2);
    EXPECT_EQ(pixelColour(image, empty.center().x(), empty.center().y()), kWhite) << "no swatch";
    // The 2 by 2 picture must reach both corners. The second sample is one pixel above the bottom,
    // because the cell's line is drawn over the picture there.
    EXPECT_EQ(at(image, 11, 1, 0, 0), Colour(0, 255, 0));
    EXPECT_EQ(at(image, 11, 1, -1, -2), Colour(0, 255, 0)) << "over the whole cell";
    EXPECT_EQ(at(image, 11, 1, 10, -1), Colour(200, 200, 200)) << "the bottom line stays";
}

TEST_F(PropertyListPaintTest, HostsThatPaintStillGetLinesStripAndButton)
{
    // Returning true keeps the host's painting as the background; the list still adds its own
    // lines, strip and button on top.
    auto paintMagenta = [](KitGraphics& g) {
        g.setDrawingColor(kMagenta);
        g.FillRectangle(0, 0, g.Width(), g.Height());
        return true;
    };
    int unused = 0;
    list.events.HeaderBackgroundPaint = paintMagenta;
    list.events.NameBackgroundPaint = [&](KitGraphics& g, bool) { return paintMagenta(g); };
    list.events.ValueBackgroundPaint = [&](KitGraphics& g, bool) { return paintMagenta(g); };
    list.events.UnusedBackgroundPaint = [&](KitGraphics&) { ++unused; return false; };
    const QImage image = shot();
    EXPECT_EQ(at(image, 0, 1, 50, 10), kMagenta);
    EXPECT_EQ(at(image, 0, 1, 50, 0), Colour(200, 200, 200));
    EXPECT_EQ(at(image, 10, 0, 31, 3), kMagenta);
    EXPECT_EQ(at(image, 10, 0, 5, 10), Colour(225, 225, 225)) << "strip";
    EXPECT_EQ(at(image, 10, 0, 28, 10), Colour(200, 200, 200));
    EXPECT_EQ(at(image, 10, 2, 2, -1), Colour(200, 200, 200));
    const QImage button = cellImage(image, 10, 2);
    int drawn = 0;
    for (int y = 0; y < button.height() - 1; ++y)
        for (int x = 0; x < button.width(); ++x)
            drawn += pixelColour(button, x, y) != kMagenta;
    EXPECT_GT(drawn, 0) << "the edit button is drawn over the host's painting";
    // 600 / 32 gives 18 whole rows, and one more is cut off by the lower edge. Less the 13 rows
    // with records that leaves 6, and 3 columns make 18 calls.
    EXPECT_EQ(unused, (600 / 32 + 1 - 13) * 3) << "once per cell below the rows";
}

TEST_F(PropertyListPaintTest, ACustomStyleWithNothingSetIsBlack)
{
    // The style is switched on without a colour being given, so the sampled fills, the selection
    // and the text come out alike.
    list.setCustomStyle(true);
    list.setListIndex(10);
    const QImage image = shot();
    EXPECT_EQ(at(image, 0, 1, 50, 10), kBlack);
    EXPECT_EQ(at(image, 10, 0, 5, 10), kBlack);
    EXPECT_EQ(at(image, 10, 0, 31, 3), kBlack) << "the selected row too";
    EXPECT_EQ(at(image, 4, 0, 31, 3), kBlack);
    EXPECT_EQ(at(image, 4, 1, 2, 2), kBlack);
    EXPECT_EQ(pixelColour(image, 100, 590), kBlack);
    int notBlack = 0;
    const QImage name = cellImage(image, 4, 1);
    for (int y = 0; y < name.height() - 1; ++y)
        for (int x = 0; x < name.width(); ++x)
            notBlack += pixelColour(name, x, y) != kBlack;
    EXPECT_EQ(notBlack, 0) << "the value's text is black on black";
}

TEST_F(PropertyListPaintTest, TheDisclosureSquareFollowsTheRowHeight)
{
    struct Case {
        int height;
        QRect square;
    };
    // The square's side is half the row height and its offset a quarter, both rounded down: a
    // height of 25 gives a side of 12 at 6.
    for (const Case& c : {Case{32, QRect(8, 8, 16, 16)}, Case{25, QRect(6, 6, 12, 12)}}) {
        QImage image(100, c.height, QImage::Format_ARGB32);
        QPainter p(&image);
        KitGraphics g(p, 100, c.height);
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(list.Event_DisclosureWidgetPaint(g, 0, x, y, w, h));
        EXPECT_EQ(QRect(x, y, w, h), c.square);
    }
}

TEST_F(PropertyListPaintTest, MouseOverOncePerRowChange)
{
    QStringList seen;
    list.events.MouseOver = [&](const PropertyListHeaderPtr& h, const PropertyListChildPtr& c) {
        seen << (h ? h->Text : "-") + "/" + (c ? c->Name : "-");
    };
    const int row = int(list.DefaultRowHeight());
    list.Event_MouseMove(50, 5);
    EXPECT_TRUE(seen.isEmpty()) << "row 0 is where the list starts";
    list.Event_MouseMove(50, row + 5);
    list.Event_MouseMove(60, row + 20);
    EXPECT_EQ(seen, QStringList({"Display/Row 0"}));
    // Twenty rows down lies past the 13 rows, so LastRow() turns to -1 without an event. That is
    // why the same row is reported again on the next move.
    list.Event_MouseMove(50, 20 * row);
    EXPECT_EQ(list.LastRow(), -1);
    list.Event_MouseMove(50, row + 5);
    EXPECT_EQ(seen.size(), 2) << "back from no row";
    list.setToolTip(QStringLiteral("tip"));
    list.Event_MouseExit();
    EXPECT_EQ(list.toolTip(), "");
    list.Event_MouseMove(50, row + 5);
    EXPECT_EQ(seen.size(), 2) << "leaving the control keeps the row";
    list.Event_MouseMove(50, 5);
    EXPECT_EQ(seen.last(), "-/-") << "a header row names no child";
}

TEST_F(PropertyListPaintTest, TheEditorTakesTheValueFontOfTheBuiltInLook)
{
    // With no cell being edited the call has to do nothing. "Courier" is set while the custom
    // style is off, so the editor must still get the built-in font.
    list.Do_EditCell_Font();
    list.setValueTextFont(QStringLiteral("Courier"));
    list.EditCell(10, 1);
    QLineEdit* editor = list.ActiveCell();
    ASSERT_NE(editor, nullptr);
    list.Do_EditCell_Font();
    EXPECT_EQ(editor->font().family(), "Helvetica");
    EXPECT_EQ(editor->font().pixelSize(), 14);
    EXPECT_FALSE(editor->font().bold());
    EXPECT_EQ(Colour::fromQColor(editor->palette().color(QPalette::Text)), SystemAware::TextControl());
}

TEST_F(PropertyListPaintTest, ButtonArtFollowsTheScaleAndIsBuiltOncePerKey)
{
    struct Case {
        double scale;
        int buttons, expanders;
    };
    // The two kinds of art change to the large size at different scales: at 1.5 the expanders are
    // already 32 wide while the buttons stay at 16.
    for (const Case& c : {Case{1, 16, 16}, Case{1.5, 16, 32}, Case{2, 32, 32}}) {
        list.setScaleFactorOverride(c.scale);
        list.Init_Buttons();
        for (const QImage* picture : {&list.Button_Checked(), &list.Button_Unchecked(), &list.Button_Edit(),
                                      &list.Button_Int(), &list.Button_Popup()})
            EXPECT_EQ(picture->width(), c.buttons) << c.scale;
        EXPECT_EQ(list.Icon_FolderOpen().width(), c.expanders) << c.scale;
        EXPECT_EQ(list.Icon_FolderClosed().width(), c.expanders) << c.scale;
        EXPECT_EQ(list.GetColorPicture(Colour(255, 0, 0)).size(), list.Button_Unchecked().size());
    }
    // Qt gives a QImage a new cache key when its pixels change or a newly made image replaces it,
    // so an equal key means that the picture wasn't rebuilt.
    const qint64 built = list.Button_Edit().cacheKey();
    for (int i = 0; i < 3; ++i)
        shot();
    EXPECT_EQ(list.Button_Edit().cacheKey(), built) << "painting with the same key builds nothing";
    list.setIconColor(Colour(1, 2, 3));
    list.Init_Buttons();
    EXPECT_NE(list.Button_Edit().cacheKey(), built) << "a new colour is a new key, custom style or not";
    EXPECT_EQ(Colour::fromQColor(list.Button_Edit().pixelColor(0, 0)).alpha(), 255) << "clear around the art";
}

} // namespace
