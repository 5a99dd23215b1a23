/*
 * Checks how header and child records become rows of the list box, and when. Reload() builds the
 * rows from the records; opening and closing a header adds and takes away the rows of its
 * children; a lock holds rebuilding back until the unlock. Changes to the records don't show by
 * themselves, so most tests change a record, look at the rows, then reload and look again. The
 * fixture's logs of opened and closed headers double as a sign that a rebuild took place. Lookups
 * by name, value and identity work on the records and need no rows.
 */
#include "PropertyListFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

using namespace core::settings;
using Types = PropertyListChild::Types;

namespace {

class PropertyListRowsTest : public ::testing::Test, public PropertyListFixture {};

TEST_F(PropertyListRowsTest, ReloadMakesARowPerVisibleRecordEveryHeaderOpen)
{
    // Of the fixture's records, a3 and the header B are hidden and get no row. Going from the last
    // header up keeps the row numbers of the headers still to be opened, since opening A pushes C
    // down by two.
    list.Reload();
    EXPECT_EQ(names(), QStringList({"A", "a1", "a2", "C"}));
    EXPECT_EQ(opened, QStringList({"C", "A"})) << "opened from the last row up";
    EXPECT_EQ(list.ColumnCount(), 3);
    EXPECT_EQ(list.Heading(0), "Name");
    EXPECT_EQ(list.Heading(1), "Value");
    EXPECT_TRUE(list.Expanded(0));
    EXPECT_TRUE(list.Expanded(3));

    EXPECT_TRUE(list.IsHeaderRow(0));
    // A header row is known by the tag of its first cell, and the tag of its second cell carries
    // the header itself. In a child row the second cell's tag holds the value.
    EXPECT_EQ(list.CellTag(0, 0).toString(), "HDR");
    EXPECT_EQ(list.CellTag(0, 1).value<PropertyListHeaderPtr>(), a);
    EXPECT_FALSE(list.IsHeaderRow(2));
    EXPECT_EQ(list.TypeOfRow(2), 7);
    EXPECT_EQ(list.Cell(2, 1), "2");
    EXPECT_EQ(list.CellTag(2, 1).toString(), "2");
    EXPECT_EQ(list.ChildOfRow(2), a2);
    EXPECT_EQ(list.ChildOfRow(0), nullptr);
}

TEST_F(PropertyListRowsTest, AHeaderTagInAnyCaseMarksAHeaderRow)
{
    list.Reload();
    // Overwrites the mark that Reload() set, leaving the rest of the row alone. A header row has
    // type 0.
    list.CellTag(0, 0, QStringLiteral("hdr"));
    EXPECT_TRUE(list.IsHeaderRow(0));
    EXPECT_EQ(list.TypeOfRow(0), 0);
}

TEST_F(PropertyListRowsTest, AClosedHeaderHasNoRowsAndOpensOntoItsCurrentChildren)
{
    list.Reload();
    // Reload() has logged its own openings, which would hide the one under test.
    opened.clear();
    list.Expanded(0, false);
    EXPECT_EQ(names(), QStringList({"A", "C"}));
    EXPECT_EQ(closed, QStringList({"A"}));
    // Changed while A is closed. The rows are made anew from the records at each opening, so a3
    // appears without a reload.
    a3->Visible = true;
    list.Expanded(0, true);
    EXPECT_EQ(names(), QStringList({"A", "a1", "a2", "a3", "C"}));
    EXPECT_EQ(opened, QStringList({"A"}));
    // C has moved from row 3 to row 4, because A now shows three children.
    list.Expanded(4, false);
    EXPECT_EQ(closed, QStringList({"A", "C"}));
}

TEST_F(PropertyListRowsTest, AHeaderRowWhoseHeaderWentOpensOntoNothing)
{
    list.Reload();
    list.Expanded(0, false);
    // The row still reads "A", but no header has that text any more, so opening it finds no
    // header: no rows and no event. Closing does raise its event, which is logged with "none" for
    // the header.
    a->Text = QStringLiteral("Renamed");
    opened.clear();
    list.Expanded(0, true);
    EXPECT_EQ(names(), QStringList({"A", "C"}));
    EXPECT_TRUE(opened.isEmpty());
    list.Expanded(0, false);
    EXPECT_EQ(closed.last(), "none");
}

TEST_F(PropertyListRowsTest, ReloadKeepsTheFirstVisibleRow)
{
    // Brings the list to 44 rows, far more than fit into a height of 200, so that position 9 can
    // be scrolled to.
    for (int i = 0; i < 40; ++i)
        add(c, "c", QString::number(i), Types::Text);
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.Reload();
    list.setScrollPosition(9);
    list.Reload();
    EXPECT_EQ(list.ScrollPosition(), 9);
}

TEST_F(PropertyListRowsTest, LockedReloadsWaitForTheUnlock)
{
    list.Reload();
    list.LockUpdate();
    // The lock is a switch and not a counter: the second call adds nothing, and a single unlock
    // releases both.
    list.LockUpdate();
    add(c, "c1", "new", Types::Text);
    list.Reload();
    // This setter would normally rebuild the rows at once; under the lock it has to wait like the
    // plain Reload() above it.
    list.setNameBold(true);
    EXPECT_EQ(names(), QStringList({"A", "a1", "a2", "C"}));
    list.setHeadingName(QStringLiteral("Property"));
    EXPECT_EQ(list.Heading(0), "Property") << "the heading reaches the list box at once";
    list.UnlockUpdate();
    EXPECT_FALSE(list.IsLocked()) << "one unlock is enough";
    EXPECT_EQ(names(), QStringList({"A", "a1", "a2", "C", "c1"}));
    opened.clear();
    list.UnlockUpdate();
    // Two openings, A and C, stand for one full rebuild.
    EXPECT_EQ(opened.size(), 2) << "an unlock without a lock rebuilds";
}

TEST_F(PropertyListRowsTest, ResetEmptiesTheListEvenWhileLocked)
{
    list.Reload();
    list.LockUpdate();
    // Unlike a reload, clearing doesn't wait for the unlock: records and rows both go at once.
    list.Reset();
    EXPECT_TRUE(list.Headers.empty());
    EXPECT_EQ(list.ListCount(), 0);
}

TEST_F(PropertyListRowsTest, RemoveHeaderLeavesTheRowsUntilReload)
{
    list.Reload();
    EXPECT_TRUE(list.RemoveHeader(QStringLiteral("a")));
    // The first call has taken the header out, so the second finds none. The list box still shows
    // four rows, as removing touches the records alone.
    EXPECT_FALSE(list.RemoveHeader(QStringLiteral("a")));
    EXPECT_EQ(list.ListCount(), 4);
    list.Reload();
    EXPECT_EQ(names(), QStringList({"C"}));
}

TEST_F(PropertyListRowsTest, EditableCellsFollowAutoEditExceptIntegers)
{
    // The two passwords become rows 4 and 5, after A, a1, a2 and C. Row 1 is a Text child and row
    // 2 an Integer child.
    const PropertyListChildPtr password = add(c, "Password", "abc", Types::Password);
    const PropertyListChildPtr empty = add(c, "Empty", "", Types::Password);
    for (const bool autoEdit : {true, false}) {
        list.setAutoEdit(autoEdit);
        list.Reload();
        const int editable = lbBody::CellTextField;
        EXPECT_EQ(list.CellType(1, 1) == editable, autoEdit) << "Text";
        // An Integer cell is editable with AutoEdit on or off, so it's compared without the flag.
        EXPECT_EQ(list.CellType(2, 1), editable) << "Integer";
        EXPECT_EQ(list.CellType(4, 1) == editable, autoEdit) << "Password";
        EXPECT_NE(list.CellType(0, 1), editable) << "header";
        EXPECT_EQ(list.Cell(4, 1), QString::fromUtf8("●●●"));
        EXPECT_EQ(list.CellTag(4, 1).toString(), "abc") << "the tag keeps the clear text";
        EXPECT_EQ(list.Cell(5, 1), "");
    }
}

TEST_F(PropertyListRowsTest, DateRowsShowTheirDateOrNothing)
{
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 30));
    const PropertyListChildPtr date = add(c, "Date", "", Types::Date);
    // A date row takes its text from ValueDateTime and not from Value. The Date type shows the day
    // alone, in the short form of the locale, while the tag keeps the time of 14:30 as well.
    date->ValueDateTime = when;
    add(c, "Unset", "ignored", Types::DateTime);
    list.Reload();
    EXPECT_EQ(list.Cell(4, 1), QLocale().toString(when.date(), QLocale::ShortFormat));
    EXPECT_EQ(list.CellTag(4, 1).toDateTime(), when);
    EXPECT_EQ(list.Cell(5, 1), "") << "a date row without a date shows nothing";
    EXPECT_FALSE(list.CellTag(5, 1).isValid());
}

class PictureRowTest : public PropertyListRowsTest {
protected:
    PictureRowTest()
    {
        // The file is 6 by 4 and the given picture 3 by 3, so the size in the cell tells which of
        // them was used.
        QImage file(6, 4, QImage::Format_ARGB32);
        file.fill(Qt::blue);
        filePath = dir.filePath(QStringLiteral("blue.png"));
        file.save(filePath);
        given = QImage(3, 3, QImage::Format_ARGB32);
        given.fill(Qt::red);
    }
    // Adds a picture child to C, the last header, and returns the index of the list's last row,
    // which is then the new child's. Callers clear C's children between calls so that one picture
    // is there at a time.
    qint64 showPicture(const QString& value, bool withPicture)
    {
        const PropertyListChildPtr child = add(c, "Picture", value, Types::Picture);
        if (withPicture)
            child->setValuePicture(given);
        list.Reload();
        return list.LastIndex();
    }
    // QTemporaryDir deletes the folder and what the tests put into it when the fixture goes.
    QTemporaryDir dir;
    QString filePath;
    QImage given;
};

TEST_F(PictureRowTest, TheFileWinsOverTheGivenPictureAndTextComesLast)
{
    // The order of choice is a readable picture file, then the picture set on the child, then the
    // value as plain text. Each of the three calls takes away the source that won before.
    qint64 row = showPicture(filePath, true);
    EXPECT_EQ(list.CellTag(row, 1).value<QImage>().size(), QSize(6, 4));
    EXPECT_EQ(list.Cell(row, 1), "");
    c->Children.clear();
    row = showPicture(dir.filePath(QStringLiteral("missing.png")), true);
    EXPECT_EQ(list.CellTag(row, 1).value<QImage>().size(), QSize(3, 3));
    c->Children.clear();
    row = showPicture(dir.path(), false);
    EXPECT_EQ(list.Cell(row, 1), dir.path()) << "a folder is no picture";
    EXPECT_EQ(list.CellTag(row, 1).toString(), dir.path());
}

TEST_F(PictureRowTest, APipeIsNeverOpened)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here.
    // Loading has to tell the pipe from a regular file first, otherwise the reload would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    const qint64 row = showPicture(fifo, false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "returns at once";
    EXPECT_EQ(list.Cell(row, 1), fifo);
}

TEST(PropertyListLookupTest, CBoolReadsWordsAndLeadingNumbers)
{
    // Besides the words, a number at the start decides, and anything but zero is true: "1abc"
    // counts as 1 and "0.0" as 0. ValueBoolean() is stricter and rejects "1" and "Yes".
    for (const char* yes : {"TRUE", "true", "yes", "Y", "t", "1", "-3", "2.5", "1abc"})
        EXPECT_TRUE(VexlinPropertyList::CBool(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"false", "no", "0", "0.0", "", "abc", "False"})
        EXPECT_FALSE(VexlinPropertyList::CBool(QString::fromLatin1(no))) << no;
}

class PropertyListFindTest : public ::testing::Test, public PropertyListFixture {};

TEST_F(PropertyListFindTest, FindChildTakesAFullMatchAtOnceElseTheLastOfTheName)
{
    const PropertyListChildPtr early = add(a, "Size", "3", Types::Integer);
    const PropertyListChildPtr late = add(c, "Size", "4", Types::Integer);
    // No child has the value "9", so the search runs to the end and keeps the later of the two
    // names. Asking for "3" stops at the earlier one, as name and value both fit.
    EXPECT_EQ(list.FindChild(QStringLiteral("size"), QStringLiteral("9")), late);
    EXPECT_EQ(list.FindChild(QStringLiteral("SIZE"), QStringLiteral("4")), late);
    EXPECT_EQ(list.FindChild(QStringLiteral("Size"), QStringLiteral("3")), early);
    EXPECT_EQ(list.FindChild(QStringLiteral("b1"), QStringLiteral("x")), b1) << "hidden records are found";
    EXPECT_EQ(list.FindChild(QStringLiteral("Weight"), QStringLiteral("3")), nullptr);
}

TEST_F(PropertyListFindTest, HeadersByTextAndByIdentity)
{
    EXPECT_EQ(list.FindHeader(QStringLiteral("b")), b);
    EXPECT_EQ(list.FindHeader(QStringLiteral("D")), nullptr);
    // A second header whose text equals "A" but for its case. FindHeader() stops at the first,
    // while FindChildInHeader() has to go on to this one, because the first holds no "Size".
    const PropertyListHeaderPtr secondA = PropertyListHeader::Make(QStringLiteral("a"), list, true);
    const PropertyListChildPtr size = add(secondA, "Size", "1", Types::Integer);
    EXPECT_EQ(list.FindHeader(QStringLiteral("A")), a) << "the first of equal texts";
    EXPECT_EQ(list.FindChildInHeader(QStringLiteral("A"), QStringLiteral("SIZE")), size) << "all of them searched";
    EXPECT_EQ(list.FindChildInHeader(QStringLiteral("B"), QStringLiteral("b1")), b1);
    EXPECT_EQ(list.FindChildInHeader(QStringLiteral("C"), QStringLiteral("a1")), nullptr);
    EXPECT_EQ(list.FindHeaderByChild(a2), a);
    // A copy with the same content but another address; the search compares pointers and not
    // contents.
    const auto lookalike = std::make_shared<PropertyListChild>(*a2);
    EXPECT_EQ(list.FindHeaderByChild(lookalike), nullptr) << "an equal child that no header holds";
}

TEST(PropertyListLookupTest, FindInChildValuesMatchesTheStartOfAnItem)
{
    const PropertyListChild facets(QStringLiteral("Facet"), QString(), Types::List, true,
                                   {{"Felucca", 0}, {"Trammel", 1}, {"Ter Mur", 5}});
    // "Trammel" starts with "tr" and is passed over. The empty text is a start of every item, so
    // it yields the first one, or the empty text when there are no items.
    EXPECT_EQ(VexlinPropertyList::FindInChildValues(facets, QStringLiteral("te")), "Ter Mur");
    EXPECT_EQ(VexlinPropertyList::FindInChildValues(facets, QString()), "Felucca");
    EXPECT_EQ(VexlinPropertyList::FindInChildValues(facets, QStringLiteral("x")), "");
    const PropertyListChild none(QStringLiteral("None"), QString(), Types::List, true);
    EXPECT_EQ(VexlinPropertyList::FindInChildValues(none, QString()), "");
    EXPECT_FALSE(VexlinPropertyList::folderItemFromPath(QString()).has_value());
    // The result is empty for an empty path alone; whether the file exists makes no difference.
    EXPECT_TRUE(VexlinPropertyList::folderItemFromPath(QStringLiteral("/no/such/file")).has_value());
}

TEST_F(PropertyListRowsTest, EachStyleSetterReloadsAndTheOthersDoNot)
{
    list.Reload();
    const Colour grey(9, 9, 9);
    // The setters that rebuild the rows. Each runs twice with the same value, so a shortcut for
    // unchanged values would fail the test.
    const std::vector<std::pair<const char*, std::function<void()>>> reloading = {
        {"CustomStyle", [&] { list.setCustomStyle(true); }},
        {"HeaderBGColor", [&] { list.setHeaderBGColor(grey); }},
        {"HeaderBold", [&] { list.setHeaderBold(true); }},
        {"HeaderItalic", [&] { list.setHeaderItalic(true); }},
        {"HeaderTextColor", [&] { list.setHeaderTextColor(grey); }},
        {"HeaderTextFont", [&] { list.setHeaderTextFont("Arial"); }},
        {"HeaderTextSize", [&] { list.setHeaderTextSize(12); }},
        {"HeaderUnderline", [&] { list.setHeaderUnderline(true); }},
        {"NameBGColor", [&] { list.setNameBGColor(grey); }},
        {"NameBGHighlight", [&] { list.setNameBGHighlight(grey); }},
        {"NameBold", [&] { list.setNameBold(true); }},
        {"NameItalic", [&] { list.setNameItalic(true); }},
        {"NameTextColor", [&] { list.setNameTextColor(grey); }},
        {"NameTextFont", [&] { list.setNameTextFont("Arial"); }},
        {"NameTextSize", [&] { list.setNameTextSize(12); }},
        {"NameUnderline", [&] { list.setNameUnderline(true); }},
        {"UnusedBGColor", [&] { list.setUnusedBGColor(grey); }},
        {"ValueBGColor", [&] { list.setValueBGColor(grey); }},
        {"ValueBGHighlight", [&] { list.setValueBGHighlight(grey); }},
        {"ValueBold", [&] { list.setValueBold(true); }},
        {"ValueItalic", [&] { list.setValueItalic(true); }},
        {"ValueTextColor", [&] { list.setValueTextColor(grey); }},
        {"ValueTextFont", [&] { list.setValueTextFont("Arial"); }},
        {"ValueTextSize", [&] { list.setValueTextSize(12); }},
        {"ValueUnderline", [&] { list.setValueUnderline(true); }},
    };
    // Catches an entry dropped from the table by accident; a new style setter needs an entry and a
    // new count.
    EXPECT_EQ(reloading.size(), 25u);
    for (const auto& [name, set] : reloading) {
        for (int again = 0; again < 2; ++again) {
            opened.clear();
            set();
            // One rebuild opens A and C, so 2 also rules out a setter that rebuilds twice.
            EXPECT_EQ(opened.size(), 2) << name << ": the same value again reloads too";
        }
    }
    opened.clear();
    // These take effect without new rows: the heading, the row height and the column setting can
    // be read back right after the call.
    list.setExpanderColor(grey);
    list.setIconColor(grey);
    list.setAutoEdit(false);
    list.setHeadingValue(QStringLiteral("Setting"));
    list.setRowHeight(25);
    list.setResizeColumns(true);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(list.Heading(1), "Setting");
    EXPECT_EQ(list.DefaultRowHeight(), 25);
    EXPECT_TRUE(list.ColumnsResizable());
    EXPECT_FALSE(list.AutoEdit());
}

} // namespace
