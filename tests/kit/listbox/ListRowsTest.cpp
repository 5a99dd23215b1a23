/*
 * Covers the list's rows: adding, indexing, selecting, opening folders, sorting, sharing out
 * column widths, editing a cell and taking the focus. Most tests run on a shown list of three
 * columns and compare the texts of column 0, which reveal both the order and the number of rows.
 * Folder contents and comparisons come from host handlers that the list calls in the middle of an
 * operation. The editing tests build on the same fixture and also check the order in which focus
 * and action events arrive.
 */
#include "core/app/RuntimeException.h"
#include "kit/listbox/VexlinListbox.h"

#include "ListTestTheme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace core::app;

namespace {

class ListRowsTest : public ::testing::Test {
protected:
    ListRowsTest()
    {
        colours.scriptAll();
        list.ColumnCount(3);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    QStringList column0() const
    {
        QStringList texts;
        for (qint64 r = 0; r < list.ListCount(); ++r)
            texts << list.Cell(r, 0);
        return texts;
    }

    ListTestTheme colours;
    VexlinListbox list;
};

TEST_F(ListRowsTest, TheTwoFormsOfAddRow)
{
    // The vector form adds as many texts as it holds, here none, while the form with no arguments
    // makes a row of its own.
    list.AddRow(std::vector<QString>{});
    EXPECT_EQ(list.ListCount(), 0) << "an empty array adds nothing";
    EXPECT_EQ(list.LastIndex(), -1);
    list.AddRow();
    EXPECT_EQ(list.ListCount(), 1) << "no texts: one row without text";
    EXPECT_EQ(list.Cell(0, 0), QString());
    list.AddRow(std::vector<QString>{"a", "b", "c"});
    list.AddRow("d", "e", "f");
    // The expected letter is counted on from "a": row 2, column 2 gives a + 3 + 2 = "f". Row 0 is
    // the empty row added above.
    for (qint64 row : {1, 2})
        for (qint64 c = 0; c < 3; ++c)
            EXPECT_EQ(list.Cell(row, c), QString(QChar(char16_t(u'a' + (row - 1) * 3 + c))));
    EXPECT_EQ(list.LastAddedIndex(), 2);
    EXPECT_EQ(list.LastIndex(), 2);
}

TEST_F(ListRowsTest, ListIndexIgnoresARowBeyondTheLast)
{
    list.AddRow("a");
    list.AddRow("b");
    list.setListIndex(1);
    // With two rows this is index 2, one past the last. It leaves the selection alone, whereas -1
    // is a valid way to clear it.
    list.setListIndex(list.ListCount());
    EXPECT_EQ(list.ListIndex(), 1);
    list.setListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.SelCount(), 0);
    list.setListIndex(list.LastIndex());
    EXPECT_EQ(list.ListIndex(), 1);
}

TEST_F(ListRowsTest, IndexesOutsideTheRowsRaiseOutOfBounds)
{
    list.AddRow("a");
    EXPECT_THROW(list.Cell(1, 0), OutOfBoundsException);
    EXPECT_THROW(list.Cell(-1, 0), OutOfBoundsException);
    EXPECT_THROW(list.Cell(0, -1), OutOfBoundsException);
    EXPECT_THROW(list.Cell(5, 0, "x"), OutOfBoundsException);
    EXPECT_THROW(list.RemoveRow(3), OutOfBoundsException);
    EXPECT_THROW(list.InsertRow(3, "x", 0), OutOfBoundsException);
    EXPECT_THROW(list.RowTag(2), OutOfBoundsException);
    EXPECT_THROW(list.Selected(9, true), OutOfBoundsException);
    EXPECT_THROW(list.ColumnAlignment(3), OutOfBoundsException);
    // Asking for a column answers null instead of throwing, so callers have to test the result.
    EXPECT_EQ(list.Column(3), nullptr);
    // The failed calls above must leave the rows as they were.
    EXPECT_EQ(list.ListCount(), 1);
}

TEST_F(ListRowsTest, InitialValueGivesItsFirstLineToTheHeadings)
{
    list.setInitialValue(QStringLiteral("Name\tFacet\nBritain\tTrammel\nYew\tFelucca"));
    EXPECT_EQ(list.internal_Headers(), QStringLiteral("Name\tFacet"));
    // The text reads back without its heading line, and its lines are joined with CR LF although
    // they were given with a bare LF.
    EXPECT_EQ(list.InitialValue(), QStringLiteral("Britain\tTrammel\r\nYew\tFelucca"));
    EXPECT_EQ(column0(), QStringList({"Britain", "Yew"})) << "the list is open: the rows come at once";
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("Felucca"));

    list.setInitialValue(QStringLiteral("Only"));
    EXPECT_EQ(list.Heading(0), QStringLiteral("Only"));
    EXPECT_EQ(list.InitialValue(), QString());

    // Without headings all three lines are rows. Turning headings on later takes the first line
    // out of the kept text: "A" becomes the heading, and B and C remain.
    list.setHasHeading(false);
    list.setInitialValue(QStringLiteral("A\nB\nC"));
    EXPECT_EQ(list.Heading(0), QStringLiteral("Only"));
    list.setHasHeading(true);
    EXPECT_EQ(list.Heading(0), QStringLiteral("A"));
    EXPECT_EQ(list.InitialValue(), QStringLiteral("B\r\nC"));
}

TEST(ListInitialValueTest, TheInitialTextNeverTakesTheHostsRows)
{
    ListTestTheme colours;
    colours.scriptAll();
    // Unlike the fixture's list, this one is not shown yet, so the test covers rows that are made
    // before the list opens.
    VexlinListbox list;
    auto column0 = [&] {
        QStringList texts;
        for (qint64 r = 0; r < list.ListCount(); ++r)
            texts << list.Cell(r, 0);
        return texts;
    };
    list.AddRow("host 1");
    list.setInitialValue(QStringLiteral("Name\nBritain\nYew"));
    list.AddRow("host 2");
    EXPECT_EQ(column0(), QStringList({"host 1", "Britain", "Yew", "host 2"})) << "made when set";
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(column0(), QStringList({"host 1", "Britain", "Yew", "host 2"})) << "opening changes nothing";
    // The rows of the old text go and the new one is appended at the end, after "host 2". Both
    // host rows stay, wherever they stood.
    list.setInitialValue(QStringLiteral("Name\nMoonglow"));
    EXPECT_EQ(column0(), QStringList({"host 1", "host 2", "Moonglow"})) << "a new text replaces only its own rows";
}

TEST_F(ListRowsTest, RowsAddedWhileAFolderOpensGoUnderIt)
{
    list.setHierarchical(true);
    // Runs while the list is opening the row. The rows added here go under that folder, one level
    // deeper and in the order of the calls, not to the end of the list.
    list.events.ExpandRow = [this](qint64 row) {
        list.AddRow(list.Cell(row, 0) + " 1");
        list.AddFolder(list.Cell(row, 0) + " inner");
        list.AddRow(list.Cell(row, 0) + " 2");
    };
    list.AddFolder("A");
    list.AddFolder("B");
    list.Expanded(0, true);
    EXPECT_EQ(column0(), QStringList({"A", "A 1", "A inner", "A 2", "B"}));
    EXPECT_EQ(list.RowDepth(2), 1);
    // Row 2 is "A inner" at depth 1. Its three new rows come right after it at depth 2, ahead of
    // "A 2".
    list.Expanded(2, true);
    EXPECT_EQ(column0(), QStringList({"A", "A 1", "A inner", "A inner 1", "A inner inner", "A inner 2", "A 2", "B"}));
    EXPECT_EQ(list.RowDepth(3), 2);
    list.AddRow("C");
    EXPECT_EQ(list.RowDepth(list.LastIndex()), 0) << "after the opening, rows go to the end again";

    std::vector<qint64> collapsed;
    list.events.CollapseRow = [&](qint64 row) { collapsed.push_back(row); };
    // Row 4 is "A inner inner", two levels down. Closing A removes all six rows under it, but
    // CollapseRow comes for row 0 alone, although "A inner" was open as well.
    list.Selected(4, true);
    list.Expanded(0, false);
    EXPECT_EQ(column0(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(collapsed, std::vector<qint64>{0});
    EXPECT_EQ(list.SelCount(), 0) << "the selected row went with its folder";
}

TEST_F(ListRowsTest, WidthTextsShareTheListsWidth)
{
    struct Case {
        qint64 columns;
        QString text;
        std::vector<int> widths;
    };
    const int w = list.lbBody_()->RowAreaWidth();
    // For a width of 299, ",,20" leaves 279 for two columns: 139, and 140 for the one that takes
    // the odd point. "2*,*" gives 598 / 3 = 199 and the remaining 100. Percentages are rounded
    // down one by one, 149, 89 and 59, so they may fall short of the full width.
    const Case cases[] = {
        {2, "30", {30, w - 30}},
        {3, ",,20", {(w - 20) / 2, w - 20 - (w - 20) / 2, 20}},
        {3, "50%,30%,20%", {w / 2, w * 30 / 100, w * 20 / 100}},
        {2, "2*,*", {(w * 2) / 3, w - (w * 2) / 3}},
    };
    for (const Case& c : cases) {
        list.ColumnCount(c.columns);
        list.setColumnWidths(c.text);
        EXPECT_EQ(list.lbBody_()->ColumnWidthsActual(), c.widths) << c.text.toStdString();
        EXPECT_EQ(list.ColumnWidths(), c.text);
    }
    list.setColumnWidths(QString());
    EXPECT_EQ(list.ColumnWidths(), QStringLiteral("2*,*")) << "an empty text is ignored";
}

TEST_F(ListRowsTest, NoColumnLiesOnTheScrollBar)
{
    for (int i = 0; i < 40; ++i)
        list.AddRow("row");
    lbBody& body = *list.lbBody_();
    ASSERT_TRUE(body.VerticalScrollbarShown());
    // The last point of the row area still belongs to column 2. Five points from the body's right
    // edge lies on the scroll bar, where neither a column nor a row is found.
    EXPECT_EQ(body.ColumnFromXY(body.RowAreaWidth() - 1, 3), 2);
    EXPECT_EQ(body.ColumnFromXY(body.width() - 5, 3), -1);
    EXPECT_EQ(body.RowFromXY(body.width() - 5, 3), -1);
    EXPECT_TRUE(list.IsVerticalScrollVisible());
}

TEST_F(ListRowsTest, SortingIsStableAndAsksCompareRows)
{
    // The second text holds each row's starting place, so rows with equal keys can be told apart
    // after sorting.
    const QStringList keys{"b", "a", "b", "a", "c"};
    for (int i = 0; i < keys.size(); ++i)
        list.AddRow(keys[i], QString::number(i));
    int asked = 0;
    list.events.CompareRows = [&](qint64 a, qint64 b, qint64 column, qint64& result) {
        ++asked;
        result = list.Cell(a, column).compare(list.Cell(b, column));
        // True tells the list to use the result. The same handler serves both directions, so the
        // list itself turns the order round for descending.
        return true;
    };
    list.setSortedColumn(0);
    list.ColumnSortDirection(0, 1);
    list.Sort();
    EXPECT_GT(asked, 0);
    QStringList order;
    for (qint64 r = 0; r < list.ListCount(); ++r)
        order << list.Cell(r, 0) + list.Cell(r, 1);
    EXPECT_EQ(order, QStringList({"a1", "a3", "b0", "b2", "c4"}));
    // Simply reversing the ascending rows would put b2 before b0. Only the order of the keys may
    // turn; rows with equal keys keep theirs.
    list.ColumnSortDirection(0, -1);
    list.Sort();
    order.clear();
    for (qint64 r = 0; r < list.ListCount(); ++r)
        order << list.Cell(r, 0) + list.Cell(r, 1);
    EXPECT_EQ(order, QStringList({"c4", "b0", "b2", "a1", "a3"})) << "equal rows keep their order";
}

TEST_F(ListRowsTest, UnansweredComparisonsCompareTextsWithoutCase)
{
    for (const char* t : {"beta", "Alpha", "gamma"})
        list.AddRow(t);
    list.setSortedColumn(0);
    // There is no CompareRows handler and no direction was set, so this shows the list's own
    // comparison and its ascending default.
    list.Sort();
    EXPECT_EQ(column0(), QStringList({"Alpha", "beta", "gamma"}));
}

TEST_F(ListRowsTest, FoldersSortWithTheirRows)
{
    list.setHierarchical(true);
    list.events.ExpandRow = [this](qint64 row) {
        // Added as z before y, so that the sort has something to do inside the folder as well. "b"
        // must move below "a" with its rows still under it.
        list.AddRow(list.Cell(row, 0) + "z");
        list.AddRow(list.Cell(row, 0) + "y");
    };
    list.AddFolder("b");
    list.AddFolder("a");
    list.Expanded(0, true);
    list.setSortedColumn(0);
    list.Sort();
    EXPECT_EQ(column0(), QStringList({"a", "b", "by", "bz"}));
}

class ListEditTest : public ListRowsTest {
protected:
    ListEditTest()
    {
        list.AddRow("old", "x");
        list.CellType(0, 0, lbBody::CellTextField);
        list.events.CellAction = [this](qint64 r, qint64 c) { seen << QStringLiteral("Action %1,%2").arg(r).arg(c); };
        list.events.CellLostFocus = [this](qint64, qint64) { seen << "Lost"; };
        list.events.CellGotFocus = [this](qint64, qint64) { seen << "Got"; };
    }
    // Opens the editor on the text field and fills it without any key events, so the key a test
    // sends next is the first one typed. A null editor is only reported here, because ASSERT can't
    // be used in a function that returns a value.
    QLineEdit* edit()
    {
        list.EditCell(0, 0);
        QLineEdit* editor = list.ActiveCell();
        EXPECT_NE(editor, nullptr);
        editor->setText("new");
        return editor;
    }
    QStringList seen;
};

TEST_F(ListEditTest, ReturnAndEnterCommit)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        seen.clear();
        QTest::keyClick(edit(), key);
        EXPECT_EQ(list.Cell(0, 0), QStringLiteral("new"));
        EXPECT_EQ(list.ActiveCell(), nullptr);
        EXPECT_EQ(seen, QStringList({"Got", "Lost", "Action 0,0"}));
        // Puts the old text back, or the round for Enter would pass without committing anything.
        list.Cell(0, 0, "old");
    }
}

TEST_F(ListEditTest, EscapeCancels)
{
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_EQ(list.Cell(0, 0), QStringLiteral("old"));
    EXPECT_EQ(list.ActiveCell(), nullptr);
    // The focus is lost on a cancel too, but no action follows: CellAction stands for a committed
    // edit.
    EXPECT_EQ(seen, QStringList({"Got", "Lost"}));
}

TEST_F(ListEditTest, LosingTheFocusCommits)
{
    QLineEdit other;
    other.show();
    edit();
    other.activateWindow();
    other.setFocus();
    // Windows are activated through the event loop, so the end of the edit has to be waited for.
    QTRY_COMPARE(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.Cell(0, 0), QStringLiteral("new"));
}

TEST_F(ListEditTest, CellKeyDownCanKeepAKey)
{
    // True means the host has kept the key. Of "qa" only the "a" reaches the editor, behind the
    // "new" that edit() put there.
    list.events.CellKeyDown = [](qint64, qint64, const QString& key) { return key == QStringLiteral("q"); };
    QLineEdit* editor = edit();
    QTest::keyClicks(editor, "qa");
    EXPECT_EQ(editor->text(), QStringLiteral("newa"));
}

} // namespace

// A click on a row gives the list the focus only where its policy lets a click take it.
TEST(ListFocusTest, AClickFollowsTheListsFocusPolicy)
{
    ListTestTheme colours;
    colours.scriptAll();
    QWidget window;
    window.resize(320, 200);
    QLineEdit other(&window);
    // Made on the heap because the window, as its parent, deletes it. The line edit above is on
    // the stack and, being declared after the window, is destroyed before it.
    auto* list = new VexlinListbox(&window);
    list->setGeometry(0, 30, 300, 160);
    list->AddRow("a");
    list->AddRow("b");
    window.show();
    window.activateWindow();
    // A widget only reports having the focus while its window is active, so the checks below
    // depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    lbBody& body = *list->lbBody_();
    // Three points into the second row, turned into the viewport's coordinates because that is the
    // widget that gets the click.
    const QPoint row1 = body.viewport()->mapFrom(&body, QPoint(20, body.RowHeight() + 3));
    for (const auto& [policy, takes] : {std::pair{Qt::NoFocus, false}, std::pair{Qt::ClickFocus, true},
                                        std::pair{Qt::StrongFocus, true}}) {
        // Each pass starts with the focus elsewhere and row 0 selected; otherwise the result of
        // the pass before could hide a click that did nothing.
        other.setFocus();
        body.setFocusPolicy(policy);
        list->setListIndex(0);
        QTest::mouseClick(body.viewport(), Qt::LeftButton, {}, row1);
        EXPECT_EQ(list->ListIndex(), 1) << policy << ": the click selects all the same";
        EXPECT_EQ(body.hasFocus(), takes) << policy;
        EXPECT_EQ(other.hasFocus(), !takes) << policy;
    }
}

// The list box's two focus settings, and what they leave to the inner list.
TEST(ListFocusTest, TabStopAndAllowFocusMakeThePolicy)
{
    VexlinListbox list;
    struct Case {
        bool allowFocus, tabStop;
        Qt::FocusPolicy policy;
    };
    // AllowFocus decides first: without it the policy is NoFocus whatever TabStop says. With it,
    // TabStop chooses between reaching the list by Tab as well as by click and by click only.
    for (const Case& c : {Case{true, true, Qt::StrongFocus}, Case{true, false, Qt::ClickFocus},
                          Case{false, true, Qt::NoFocus}, Case{false, false, Qt::NoFocus}}) {
        list.setAllowFocus(c.allowFocus);
        list.setTabStop(c.tabStop);
        EXPECT_EQ(list.lbBody_()->focusPolicy(), c.policy) << c.allowFocus << c.tabStop;
        // TabStop can't be worked out from the policy, since NoFocus is the same for both of its
        // values, so it has to be kept separately.
        EXPECT_EQ(list.TabStop(), c.tabStop) << "reads back as written";
        EXPECT_EQ(list.AllowFocus(), c.allowFocus);
    }
}
