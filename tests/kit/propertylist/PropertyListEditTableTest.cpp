// Every type's edit by a click and by a double click: what the row and the child hold after
// it, and what the host was told, for answered and cancelled dialogs, menus and editors.
#include "PaintRecorder.h"
#include "PropertyListEditFixture.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"
#include "kit/propertylist/wndPLEditDateTime.h"
#include "kit/propertylist/wndPLEditList.h"
#include "kit/propertylist/wndPLEditString.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using Types = PropertyListChild::Types;
using Step = std::function<void(QWidget*)>;

// Sends Escape to the widget that has the focus inside the window, as a real key press would go,
// or to the window itself when none has it.
Step escape()
{
    return [](QWidget* w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape); };
}

Step writeText(const QString& text)
{
    // The text is copied into the step, which runs only later, when the editor window is up.
    return [text](QWidget* w) {
        auto* editor = qobject_cast<wndPLEditString*>(w);
        // An assertion can only leave the step itself. The editor then stays unanswered by it, and
        // the test goes on to its checks.
        ASSERT_NE(editor, nullptr);
        // The text is set directly, line breaks included, so the single Enter that follows serves
        // only to accept it.
        editor->EditField1()->setPlainText(text);
        QTest::keyClick(editor->EditField1(), Qt::Key_Enter);
    };
}

Step pickListRow(qint64 row)
{
    return [row](QWidget* w) {
        auto* editor = qobject_cast<wndPLEditList*>(w);
        ASSERT_NE(editor, nullptr);
        // The row is chosen by index and accepted by Return, which goes to the list's inner body
        // widget and not to the editor window.
        editor->lstValues()->setListIndex(row);
        QTest::keyClick(editor->lstValues()->lbBody_(), Qt::Key_Return);
    };
}

// Clicks a cell of the date editor's picker (a day key or a time arrow), then presses Return.
Step clickPickerThenReturn(const QString& key)
{
    return [key](QWidget* w) {
        auto* editor = qobject_cast<wndPLEditDateTime*>(w);
        ASSERT_NE(editor, nullptr);
        // The click changes only what the picker holds; the Return sent to the editor window
        // accepts it.
        clickPicker(editor->dtpValue(), key);
        QTest::keyClick(editor, Qt::Key_Return);
    };
}

// One line of the tables. After prepare and the edit, cell is the text the row shows, tag the text
// of the cell's tag, and value the child's Value. The three are kept apart because they may
// differ: a password shows dots in the cell but keeps "secret" in the other two.
struct Case {
    const char* label;
    Types type;
    std::function<void(PropertyListEditTest&)> prepare; // scripts the dialog, the menu, the host
    QString cell; // "@" stands for the test folder; "dt:" + ISO for a date-time as the row shows it
    QString tag;
    QString value;
    // The recorded calls in order, as "name=Value|value"; an empty list demands that the host was
    // told nothing.
    QStringList changes;
    QString editor = {}; // the open in-place editor's text; empty: none is open
};

// GoogleTest finds this by argument lookup and prints the label of a failing case in place of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.label;
}

// One dot for each of the six letters of "secret".
const QString dots6 = QString(6, QChar(0x25CF));

} // namespace

class EditTable : public PropertyListEditTest, public ::testing::WithParamInterface<Case> {
protected:
    // Turns the short forms of a case into what the run produces. The folder is new for each test,
    // so "@b.txt" becomes its path, a separator and "b.txt". A "dt:" text goes through the list's
    // own DateTimeText, so the expectation follows its format for that type.
    QString expand(const QString& text, Types type) const
    {
        if (text.startsWith("dt:"))
            return VexlinPropertyList::DateTimeText(QDateTime::fromString(text.mid(3), Qt::ISODate), type);
        QString out = text;
        return out.replace("@", QDir::toNativeSeparators(dir.path()) + QDir::separator());
    }
    // Runs after the edit and compares everything at once: the row, the child, the host's calls,
    // the open editor and the script.
    void check(const Case& c)
    {
        const qint64 row = rowOf(c.type);
        const PropertyListChildPtr child = childOf(c.type);
        EXPECT_EQ(list->Cell(row, 1), expand(c.cell, c.type));
        EXPECT_EQ(valueTag(row), expand(c.tag, c.type));
        EXPECT_EQ(child->Value, expand(c.value, c.type));
        QStringList expected;
        for (const QString& change : c.changes)
            expected << expand(change, c.type);
        // Whole lists are compared, so a missing, repeated or extra call fails as much as a wrong
        // one.
        EXPECT_EQ(changes, expected);
        QLineEdit* editor = list->ActiveCell();
        // No open editor counts as an empty text, so a case that expects an editor has to give the
        // text it shows.
        EXPECT_EQ(editor ? editor->text() : QString(), c.editor);
        // A dialog that was scripted but did not come is an error as well, as is one that came
        // unscripted.
        EXPECT_EQ(script.stepsLeft(), 0) << "every scripted dialog came";
        EXPECT_EQ(script.unexpected, 0);
    }
};

// GoogleTest binds a list of cases to a fixture class, so clicks and double clicks need a class
// each to run different cases.
class ClickTable : public EditTable {};
class DoubleClickTable : public EditTable {};

// The button column draws from the value (a Boolean's check box, a colour's swatch): a value
// shown anew repaints its whole row, not only its text. The row is selected before, since a
// change of selection repaints the row by itself.
class RepaintTable : public EditTable {
protected:
    // Measures one edit: prepares the case, selects the row, starts the recorder, and only then
    // runs the given edit. The order keeps the painting caused by prepare and by the selection out
    // of the measurement.
    void checkWholeRowRepainted(const Case& c, const std::function<void(qint64 row)>& edit)
    {
        if (c.prepare)
            c.prepare(*this);
        const qint64 row = rowOf(c.type);
        list->setListIndex(row);
        PaintRecorder paints(list->lbBody_()->viewport());
        paints.start();
        // Taken after prepare, which may itself have rewritten the cell.
        const QString before = list->Cell(row, 1);
        const QString tagBefore = valueTag(row);
        edit(row);
        // A cancelled or unchanged edit owes no repaint, so such a case ends here without a check.
        // A picture changes only its tag, which is why the text alone is not enough.
        if (list->Cell(row, 1) == before && valueTag(row) == tagBefore)
            return;
        // Each column is checked on its own, the button column included, and must have been
        // painted over its whole cell.
        for (qint64 column = 0; column < list->ColumnCount(); ++column)
            EXPECT_TRUE(paints.paintedWhole(list->CellBounds(row, column)->toRect())) << "column " << column;
    }
};
class ClickRepaintTable : public RepaintTable {};
class DoubleClickRepaintTable : public RepaintTable {};

// That the host comes last shows in the recorded text: it is built from child->Value during the
// call, so "Boolean=False|" can appear only if the child already held the new value.
TEST_P(ClickTable, EditsTheRowAndTellsTheHostLast)
{
    const Case& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    EXPECT_FALSE(list->Event_CellClick(rowOf(c.type), 1, 0, 0)) << "a child row never consumes the click";
    // The click itself selects the row; nothing selected it before.
    EXPECT_EQ(list->ListIndex(), rowOf(c.type));
    check(c);
}

TEST_P(DoubleClickTable, EditsTheSelectedRowAndTellsTheHostLast)
{
    const Case& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    // Event_DoubleClick takes no position and works on the selected row, so the selection has to
    // come first.
    list->setListIndex(rowOf(c.type));
    list->Event_DoubleClick();
    check(c);
}

TEST_P(ClickRepaintTable, RepaintsTheWholeRowOfAChangedValue)
{
    checkWholeRowRepainted(GetParam(), [this](qint64 row) { list->Event_CellClick(row, 1, 0, 0); });
}

TEST_P(DoubleClickRepaintTable, RepaintsTheWholeRowOfAChangedValue)
{
    // The row is not needed here, because checkWholeRowRepainted has selected it already.
    checkWholeRowRepainted(GetParam(), [this](qint64) { list->Event_DoubleClick(); });
}

namespace {

using T = PropertyListEditTest;

// What both paths share: the editor windows, the file dialogs, the menu and Boolean.
std::vector<Case> sharedCases(bool click)
{
    // A List picked by a click passes on the item's second text, "List=Red|r"; by a double click
    // it passes on nothing, "List=Red|".
    const QString listArg = click ? "r" : "";
    // Types differ in what counts as a change. "LINE ONE" over "line one" is stored but not
    // reported; choosing the same file or popup item again is reported; the same List text is not.
    // A Boolean turns "True" and "Yes" into "False", and "0" or an empty text into "True", while
    // its tag stays as it was. Picking a day sets the time to midnight, so 14:30 on the 4th
    // becomes 00:00 on the 10th, whereas "minute_up" moves 09:15 to 09:16.
    return {
        {"MultiLineText written", Types::MultiLineText, [](T& t) { t.script.then(writeText("two\nlines")); },
         "two\nlines", "two\nlines", "two\nlines", {"MultiLineText=two\nlines|"}},
        {"MultiLineText cancelled", Types::MultiLineText, [](T& t) { t.script.then(escape()); }, "line one", "line one",
         "line one", {}},
        {"MultiLineText only in case", Types::MultiLineText, [](T& t) { t.script.then(writeText("LINE ONE")); },
         "LINE ONE", "LINE ONE", "LINE ONE", {}},
        {"File chosen", Types::File, [](T& t) { t.script.chooseFile(t.dir.filePath("b.txt")); }, "@b.txt", "@b.txt",
         "@b.txt", {"File=@b.txt|"}},
        {"File chosen again", Types::File, [](T& t) { t.script.chooseFile(t.dir.filePath("a.txt")); }, "@a.txt",
         "@a.txt", "@a.txt", {"File=@a.txt|"}},
        {"File cancelled", Types::File, [](T& t) { t.script.cancel(); }, "@a.txt", "@a.txt", "@a.txt", {}},
        {"Folder chosen", Types::Folder, [](T& t) { t.script.chooseFolder(t.dir.filePath("sub")); }, "@sub", "@sub",
         "@sub", {"Folder=@sub|"}},
        {"Boolean True", Types::Boolean, nullptr, "False", "True", "False", {"Boolean=False|"}},
        {"Boolean Yes", Types::Boolean, [](T& t) { t.list->Cell(T::rowOf(Types::Boolean), 1, "Yes"); }, "False", "True",
         "False", {"Boolean=False|"}},
        {"Boolean 0", Types::Boolean, [](T& t) { t.list->Cell(T::rowOf(Types::Boolean), 1, "0"); }, "True", "True", "True",
         {"Boolean=True|"}},
        {"Boolean empty", Types::Boolean, [](T& t) { t.list->Cell(T::rowOf(Types::Boolean), 1, ""); }, "True", "True",
         "True", {"Boolean=True|"}},
        {"PopupList chosen", Types::PopupList, [](T& t) { t.menuPick = 1; }, "Green", "Green", "Green",
         {"PopupList=Green|g"}},
        {"PopupList same again", Types::PopupList, [](T& t) { t.menuPick = 0; }, "Red", "Red", "Red",
         {"PopupList=Red|r"}},
        {"PopupList dismissed", Types::PopupList, [](T& t) { t.menuPick = -1; }, "Red", "Red", "Red", {}},
        {"PopupList without items", Types::PopupList,
         [](T& t) { t.childOf(Types::PopupList)->ListItems.clear(); t.menuPick = 0; }, "Red", "Red", "Red", {}},
        {"List chosen", Types::List, [](T& t) { t.script.then(pickListRow(0)); }, "Red", "Red", "Red",
         {"List=Red|" + listArg}},
        {"List same text", Types::List, [](T& t) { t.script.then(pickListRow(1)); }, "Green", "Green", "Green", {}},
        {"List cancelled", Types::List, [](T& t) { t.script.then(escape()); }, "Green", "Green", "Green", {}},
        {"Date another day", Types::Date, [](T& t) { t.script.then(clickPickerThenReturn("2026-03-10")); },
         "dt:2026-03-10T00:00:00", "2026-03-10T00:00:00.000", "", {"Date=|"}},
        {"Date unchanged", Types::Date, [](T& t) { t.script.then([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }); },
         "dt:2026-03-04T00:00:00", "2026-03-04T00:00:00.000", "", {}},
        {"Date cancelled", Types::Date, [](T& t) { t.script.then(escape()); }, "dt:2026-03-04T00:00:00",
         "2026-03-04T00:00:00.000", "", {}},
        {"Time new minute", Types::Time, [](T& t) { t.script.then(clickPickerThenReturn("minute_up")); },
         "dt:2026-03-04T09:16:00", "2026-03-04T09:16:00.000", "", {"Time=|"}},
        {"DateTime at 14:30 another day", Types::DateTime,
         [](T& t) { t.script.then(clickPickerThenReturn("2026-03-10")); }, "dt:2026-03-10T00:00:00",
         "2026-03-10T00:00:00.000", "", {"DateTime=|"}},
        {"PlainText", Types::PlainText, nullptr, "plain", "plain", "plain", {}},
        {"Custom never by a double click", Types::Custom, nullptr, "custom", "custom", "custom",
         click ? QStringList{"custom Custom"} : QStringList{}},
    };
}

// The shared cases plus those where a click differs: text, integer and password open an editor in
// the cell, a colour is offered to the host's ColorEdit, and a picture opens a file dialog.
std::vector<Case> clickCases()
{
    std::vector<Case> cases = sharedCases(true);
    const std::vector<Case> own{
        {"Text opens the editor", Types::Text, nullptr, "text", "text", "text", {}, "text"},
        {"Integer opens the editor", Types::Integer, nullptr, "12", "12", "12", {}, "12"},
        {"Password opens the stored value", Types::Password, nullptr, dots6, "secret", "secret", {}, "secret"},
        {"Color by the host", Types::Color,
         [](T& t) {
             // This handler writes the child itself and returns true. The row then shows eight
             // digits, "#00FF0000", while the child and the report keep the host's "#00FF00".
             t.list->events.ColorEdit = [](const PropertyListChildPtr& c) {
                 c->Value = "#00FF00";
                 return true;
             };
         },
         "#00FF0000", "#00FF0000", "#00FF00", {"Color=#00FF00|"}},
        {"Color by the host, six digits become eight", Types::Color,
         [](T& t) { t.list->events.ColorEdit = [](const PropertyListChildPtr&) { return true; }; }, "#FF000000",
         "#FF000000", "#FF0000", {"Color=#FF0000|"}},
        {"Color by the host, eight digits unchanged", Types::Color,
         [](T& t) {
             // Child and cell are set together to eight digits. With the handler changing nothing,
             // there is no report; in the case before, the same handler leads to one only because
             // "#FF0000" becomes "#FF000000" in the row.
             t.childOf(Types::Color)->Value = "#FF000000";
             t.list->Cell(T::rowOf(Types::Color), 1, "#FF000000");
             t.list->events.ColorEdit = [](const PropertyListChildPtr&) { return true; };
         },
         "#FF000000", "#FF000000", "#FF000000", {}},
        {"Picture chosen", Types::Picture, [](T& t) { t.script.chooseFile(t.dir.filePath("pic.png")); }, "", "picture",
         "@pic.png", {"Picture=@pic.png|"}},
        {"Picture that is no picture", Types::Picture, [](T& t) { t.script.chooseFile(t.dir.filePath("a.txt")); }, "",
         "", "", {}},
        {"Picture cancelled", Types::Picture, [](T& t) { t.script.cancel(); }, "", "", "", {}},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    return cases;
}

// The shared cases plus those of a double click: text, integer and password open no editor, a
// colour always goes to the dialog, and a picture row does nothing.
std::vector<Case> doubleClickCases()
{
    std::vector<Case> cases = sharedCases(false);
    const std::vector<Case> own{
        {"Text becomes editable, no editor", Types::Text, nullptr, "text", "text", "text", {}},
        {"Integer becomes editable, no editor", Types::Integer, nullptr, "12", "12", "12", {}},
        {"Password keeps its dots", Types::Password, nullptr, dots6, "secret", "secret", {}},
        {"Color chosen", Types::Color, [](T& t) { t.script.chooseColour(QColor(0, 0, 255)); }, "#0000FF00",
         "#0000FF00", "#0000FF00", {"Color=#0000FF00|"}},
        {"Color the same again", Types::Color, [](T& t) { t.script.chooseColour(QColor(255, 0, 0)); }, "#FF000000",
         "#FF000000", "#FF000000", {"Color=#FF000000|"}},
        {"Color keeps its transparency", Types::Color,
         [](T& t) {
             // The dialog's answer has no transparency to give, so the last two digits come from
             // the old value: "#FF000080" with blue chosen becomes "#0000FF80".
             t.childOf(Types::Color)->Value = "#FF000080";
             t.list->Cell(T::rowOf(Types::Color), 1, "#FF000080");
             t.script.chooseColour(QColor(0, 0, 255));
         },
         "#0000FF80", "#0000FF80", "#0000FF80", {"Color=#0000FF80|"}},
        {"Color cancelled", Types::Color, [](T& t) { t.script.cancel(); }, "#FF0000", "#FF0000", "#FF0000", {}},
        {"Color never asks the host", Types::Color,
         [](T& t) {
             // Were the host asked, "asked" would land in the recorded changes, which the case
             // expects to be empty.
             t.list->events.ColorEdit = [&t](const PropertyListChildPtr&) {
                 t.changes << "asked";
                 return true;
             };
             // The dialog opens all the same and needs an answer.
             t.script.cancel();
         },
         "#FF0000", "#FF0000", "#FF0000", {}},
        {"Picture does nothing", Types::Picture, nullptr, "", "", "", {}},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    return cases;
}

// GoogleTest takes only letters, digits and underscores in a test name, so "Date another day"
// becomes "Date_another_day". Labels must still differ from each other after this, within one
// suite.
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* c = info.param.label; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(AllTypes, ClickTable, ::testing::ValuesIn(clickCases()), caseName);
INSTANTIATE_TEST_SUITE_P(AllTypes, DoubleClickTable, ::testing::ValuesIn(doubleClickCases()), caseName);
// The repaint suites run the same cases as the edit suites, so a case added to either list is
// checked for its painting too.
INSTANTIATE_TEST_SUITE_P(AllTypes, ClickRepaintTable, ::testing::ValuesIn(clickCases()), caseName);
INSTANTIATE_TEST_SUITE_P(AllTypes, DoubleClickRepaintTable, ::testing::ValuesIn(doubleClickCases()), caseName);

TEST_F(PropertyListEditTest, TheDialogsStartWhereTheRowPoints)
{
    QStringList started;
    // Notes the folder a file or folder dialog opened in, then rejects it, so no row changes.
    const auto noteAndCancel = [&started](QWidget* w) {
        if (auto* files = qobject_cast<QFileDialog*>(w))
            started << files->directory().absolutePath();
        qobject_cast<QDialog*>(w)->reject();
    };
    // Three steps, one for each click below, queued first because a dialog opens during the click
    // and must be answered there.
    script.then(noteAndCancel).then(noteAndCancel).then(noteAndCancel);
    list->Event_CellClick(rowOf(Types::File), 1, 0, 0);
    list->Event_CellClick(rowOf(Types::Folder), 1, 0, 0);
    // The picture need not exist: only its folder is looked at.
    list->Cell(rowOf(Types::Picture), 1, native("sub/x.png"));
    list->Event_CellClick(rowOf(Types::Picture), 2, 0, 0);
    // Stops the test here if a dialog is missing, since the entries are read by index next.
    ASSERT_EQ(script.shown.size(), 3);
    EXPECT_EQ(script.shown[0].title, "Select File...");
    EXPECT_EQ(script.shown[0].kind, "file");
    EXPECT_EQ(script.shown[1].title, "Select Folder...");
    EXPECT_EQ(script.shown[1].kind, "folder");
    EXPECT_EQ(script.shown[2].title, "Select Picture...");
    EXPECT_EQ(started, QStringList({QDir(dir.path()).absolutePath(), QDir(dir.path()).absolutePath(),
                                    QDir(dir.filePath("sub")).absolutePath()}))
        << "a file's folder, the folder itself, a picture's folder";
    script.cancel();
    list->setListIndex(rowOf(Types::Color));
    // Only the cell is changed and the child still says "#FF0000", so the green expected below
    // shows that the dialog reads the row.
    list->Cell(rowOf(Types::Color), 1, "#00FF00");
    list->Event_DoubleClick();
    ASSERT_EQ(script.shown.size(), 4);
    EXPECT_EQ(script.shown[3].title, "Please select a color");
    EXPECT_EQ(script.shown[3].colour, QColor(0, 255, 0)) << "the dialog opens on the row's colour";
    EXPECT_TRUE(changes.isEmpty());
}

// The flag is set without a Reload, so it has to be obeyed at the moment of the click and not only
// when the rows are built.
TEST_F(PropertyListEditTest, ReadOnlyChildrenOnlyGetSelected)
{
    for (const PropertyListChildPtr& child : props->Children)
        child->ReadOnly = true;
    for (qint64 type = 0; type < 16; ++type) {
        const qint64 row = rowOf(Types(type));
        const QString before = list->Cell(row, 1);
        for (qint64 column : {1, 2})
            EXPECT_FALSE(list->Event_CellClick(row, column, 0, 0)) << type;
        EXPECT_EQ(list->ListIndex(), row);
        list->Event_DoubleClick();
        EXPECT_EQ(list->Cell(row, 1), before) << type;
        // 1, 7 and 11 are Text, Integer and Password. Their cells are text fields even when
        // read-only; the other types' cells are not.
        EXPECT_EQ(list->CellType(row, 1) == lbBody::CellTextField, type == 7 || type == 1 || type == 11) << type;
    }
    // Checked once after all sixteen types: not one opened an editor, a dialog or a menu.
    EXPECT_EQ(list->ActiveCell(), nullptr);
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_TRUE(menus.isEmpty());
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(PropertyListEditTest, ClicksOutsideTheValueAndButtonColumns)
{
    // A header toggles from any column and consumes the click.
    EXPECT_TRUE(list->Event_CellClick(0, 1, 0, 0));
    EXPECT_FALSE(list->Expanded(0));
    // Collapsed, only the header is left; expanded again there are 17 rows, the header and its
    // sixteen children.
    EXPECT_EQ(list->ListCount(), 1);
    EXPECT_TRUE(list->Event_CellClick(0, 0, 0, 0));
    EXPECT_TRUE(list->Expanded(0));
    EXPECT_EQ(list->ListCount(), 17);
    // The name column only selects.
    EXPECT_FALSE(list->Event_CellClick(rowOf(Types::Boolean), 0, 0, 0));
    EXPECT_EQ(list->ListIndex(), rowOf(Types::Boolean));
    EXPECT_EQ(list->Cell(rowOf(Types::Boolean), 1), "True");
    // Without AutoEdit the value column only selects; the button column still edits.
    list->setAutoEdit(false);
    // The rows are built anew after the setting changes, before any click is tried.
    list->Reload();
    EXPECT_FALSE(list->Event_CellClick(rowOf(Types::Text), 1, 0, 0));
    EXPECT_EQ(list->ActiveCell(), nullptr);
    EXPECT_FALSE(list->Event_CellClick(rowOf(Types::Boolean), 1, 0, 0));
    EXPECT_EQ(list->Cell(rowOf(Types::Boolean), 1), "True");
    // The same row that ignored a click in column 1 opens its editor from column 2.
    EXPECT_FALSE(list->Event_CellClick(rowOf(Types::Text), 2, 0, 0));
    ASSERT_NE(list->ActiveCell(), nullptr);
    EXPECT_EQ(list->CellType(rowOf(Types::Text), 1), lbBody::CellTextField);
    EXPECT_TRUE(changes.isEmpty());
    // A double click edits whatever AutoEdit says.
    list->setListIndex(rowOf(Types::Boolean));
    list->Event_DoubleClick();
    // The only change of the whole test, so none of the earlier clicks told the host anything.
    EXPECT_EQ(changes, QStringList({"Boolean=False|"}));
}

TEST_F(PropertyListEditTest, DoubleClicksWithNothingToEditDoNothing)
{
    // An index of -1 means no row is selected.
    list->setListIndex(-1);
    list->Event_DoubleClick(); // below the last row
    list->setListIndex(0);
    list->Event_DoubleClick(); // the header
    // Unlike a click, a double click on the header leaves it expanded.
    EXPECT_TRUE(list->Expanded(0));
    EXPECT_EQ(list->ListCount(), 17);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(script.shown.isEmpty());
}
