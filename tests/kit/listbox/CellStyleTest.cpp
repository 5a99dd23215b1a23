/*
 * Checks how a list box stores colours, borders and tags for single cells. Every test starts from
 * a new grid of two rows and three columns, writes through the cell setters and reads back through
 * the getters. Where an answer alone can't tell a stored value from a default, the test asks the
 * inner list for StyleSlot, which is null while a cell has no record.
 */
#include "core/app/RuntimeException.h"
#include "kit/listbox/VexlinListbox.h"

#include "ListTestTheme.h"

#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace core::app;
using namespace core::settings;

namespace {

using Borders = VexlinListbox::Borders;

class CellStyleTest : public ::testing::Test {
protected:
    CellStyleTest()
    {
        colours.scriptAll();
        list.ColumnCount(3);
        list.AddRow("a", "b", "c");
        list.AddRow("d", "e", "f");
    }
    ListTestTheme colours;
    VexlinListbox list;
};

TEST_F(CellStyleTest, UnsetStylesReadTheirDefaults)
{
    EXPECT_EQ(list.CellBackgroundColor(0, 0), Colour(0, 0, 0, 0)) << "opaque black";
    EXPECT_EQ(list.CellTextColor(0, 0), Colour(0, 0, 0, 0));
    EXPECT_EQ(list.CellBorderColor(0, 0), Colour(0, 0, 0, 255)) << "transparent";
    EXPECT_EQ(list.CellBorderTop(0, 0), Borders::None);
    EXPECT_FALSE(list.CellHasBackgroundColor(0, 0));
    EXPECT_FALSE(list.CellHasTextColor(0, 0));
    EXPECT_FALSE(list.CellTag(0, 0).isValid());
    list.CellClearBackgroundColor(0, 0);
    EXPECT_EQ(list.lbBody_()->StyleSlot(0, 0), nullptr) << "reading and clearing make no record";
}

TEST_F(CellStyleTest, CellsOutsideTheListAnswerDefaultsAndTakeNothing)
{
    // With two rows and three columns, row 2 and column 3 are the first indexes past the end, and
    // each pair is wrong in one index only. Style writes there are dropped silently, while writing
    // a tag throws.
    for (auto [row, column] : {std::pair<qint64, qint64>{2, 0}, {-1, 0}, {0, 3}, {0, -1}}) {
        list.CellBackgroundColor(row, column, Colour(1, 2, 3));
        list.CellBorderLeft(row, column, Borders::Solid);
        EXPECT_FALSE(list.CellHasBackgroundColor(row, column));
        EXPECT_EQ(list.CellBorderLeft(row, column), Borders::None);
        EXPECT_FALSE(list.CellBounds(row, column).has_value());
        EXPECT_THROW(list.CellTag(row, column, 5), OutOfBoundsException);
    }
    EXPECT_TRUE(list.CellBounds(1, 2).has_value()) << "the last row and column are in range";
}

TEST_F(CellStyleTest, StylesAreKeptAndClearedByKey)
{
    // Alpha counts transparency here, so 255 is fully see-through. The probe must go by whether a
    // colour was stored, not by how visible it is.
    list.CellBackgroundColor(1, 1, Colour(10, 20, 30, 255));
    EXPECT_TRUE(list.CellHasBackgroundColor(1, 1)) << "a transparent colour is a colour";
    EXPECT_EQ(list.CellBackgroundColor(1, 1), Colour(10, 20, 30, 255));
    list.CellTextColor(1, 1, Colour(1, 1, 1));
    list.CellBorderLeft(1, 1, Borders(9));
    EXPECT_EQ(qint64(list.CellBorderLeft(1, 1)), 9);
    list.CellClearTextColor(1, 1);
    EXPECT_FALSE(list.CellHasTextColor(1, 1));
    EXPECT_EQ(list.CellTextColor(1, 1), Colour(0, 0, 0, 0));
    EXPECT_TRUE(list.CellHasBackgroundColor(1, 1));
}

TEST_F(CellStyleTest, TheHostsTagLivesBesideTheStyles)
{
    QVariantMap lookalike{{"bg", QVariant::fromValue(Colour(255, 0, 0))}};
    list.CellTag(0, 1, lookalike);
    EXPECT_EQ(list.CellTag(0, 1).toMap(), lookalike);
    EXPECT_FALSE(list.CellHasBackgroundColor(0, 1)) << "a tag holding a key of its own colours nothing";
    // Storing an invalid QVariant still makes a record, although reading it back looks the same as
    // a cell that never had a tag.
    list.CellTag(0, 2, QVariant());
    EXPECT_NE(list.lbBody_()->StyleSlot(0, 2), nullptr);
    EXPECT_FALSE(list.CellTag(0, 2).isValid());
    list.grab(); // painting a tagged cell reads only the record
}

TEST_F(CellStyleTest, RecordsTravelWithTheirRows)
{
    list.CellBackgroundColor(0, 0, Colour(9, 9, 9));
    // The old row 0 becomes row 1 and takes its colour along. Removing row 1 then drops the record
    // with the row, so nothing may fall back to row 0.
    list.InsertRow(0, "new", 0);
    EXPECT_TRUE(list.CellHasBackgroundColor(1, 0));
    EXPECT_FALSE(list.CellHasBackgroundColor(0, 0));
    list.RemoveRow(1);
    EXPECT_FALSE(list.CellHasBackgroundColor(0, 0));
}

TEST_F(CellStyleTest, BoundsAreInTheInnerListsCoordinates)
{
    list.resize(300, 100);
    for (int i = 0; i < 20; ++i)
        list.AddRow("more");
    // Row 3 is now on top, so row 1 starts at (1 - 3) * h = -2h, above the visible part, and row 5
    // at (5 - 3) * h = 2h. Rows scrolled out of sight still have bounds.
    list.setScrollPosition(3);
    const std::vector<int> widths = list.lbBody_()->ColumnWidthsActual();
    const double h = double(list.RowHeight());
    EXPECT_EQ(*list.CellBounds(1, 0), QRectF(0, -2 * h, widths[0], h));
    EXPECT_EQ(*list.CellBounds(5, 2), QRectF(widths[0] + widths[1], 2 * h, widths[2], h));
}

} // namespace
