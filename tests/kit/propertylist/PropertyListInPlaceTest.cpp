// The in-place editor: what an ended edit writes, the keys an Integer row lets through, the
// masked password, Tab, the completion from the list items and the deferred restyle.
#include "PropertyListEditFixture.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"

#include <QLineEdit>

using Types = PropertyListChild::Types;
using core::settings::Colour;

namespace {

// Types `text` over the editor's whole text and ends the edit with Return, as a user does.
void typeAndReturn(QLineEdit* editor, const QString& text)
{
    // A failed ASSERT returns from this helper only, so the calling test still runs its own
    // checks.
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

TEST_F(PropertyListEditTest, AnEndedEditWritesTheChildAndTellsTheHost)
{
    // Inputs are the row's type, the child's EditorFormat and the typed text; cell, tag and value
    // are what the row and the child must hold afterwards. Each entry of changes reads name=value
    // followed by a bar.
    struct Case {
        Types type;
        QString format, typed;
        QString cell, tag, value;
        QStringList changes;
    };
    const QString dots = QString(6, QChar(0x25CF));
    // setText gets past the key filter, so ending the edit has to judge the text itself. For an
    // Integer, "12a" and the empty text are dropped: 12 stays and nothing is reported. Retyping
    // the same 12 is still reported. With the format, 1234.5 becomes 1,234.50 in cell and child
    // alike, while abc, being no number, passes unformatted. A Text row's tag keeps the old text,
    // whereas Integer and Password rows renew theirs.
    const Case cases[] = {
        {Types::Integer, "", "12a", "12", "12", "12", {}},
        {Types::Integer, "", "", "12", "12", "12", {}},
        {Types::Integer, "", "-3.5", "-3.5", "-3.5", "-3.5", {"Integer=-3.5|"}},
        {Types::Integer, "", "12", "12", "12", "12", {"Integer=12|"}},
        {Types::Text, "", "new", "new", "text", "new", {"Text=new|"}},
        {Types::Text, "", "text", "text", "text", "text", {"Text=text|"}},
        {Types::Text, "#,##0.00", "1234.5", "1,234.50", "text", "1,234.50", {"Text=1,234.50|"}},
        {Types::Text, "#,##0.00", "abc", "abc", "text", "abc", {"Text=abc|"}},
        {Types::Password, "", "abcdef", dots, "abcdef", "abcdef", {"Password=abcdef|"}},
    };
    for (const Case& c : cases) {
        // The rows are rebuilt from the child's restored Value, so cell and tag of the previous
        // case don't leak into this one.
        list->Reload();
        changes.clear();
        const qint64 row = rowOf(c.type);
        const PropertyListChildPtr child = childOf(c.type);
        // Set after the reload, so the format has to be picked up from the child during the edit,
        // not when the rows are built.
        child->EditorFormat = c.format;
        list->Do_EditCell(row);
        typeAndReturn(list->ActiveCell(), c.typed);
        EXPECT_EQ(list->ActiveCell(), nullptr);
        EXPECT_EQ(list->Cell(row, 1), c.cell) << c.typed.toStdString();
        EXPECT_EQ(valueTag(row), c.tag) << c.typed.toStdString();
        EXPECT_EQ(child->Value, c.value) << c.typed.toStdString();
        EXPECT_EQ(changes, c.changes) << c.typed.toStdString();
        // All cases share the fixture's children, so format and value go back to the starting
        // state that the next case's expectations count on.
        child->EditorFormat.clear();
        child->Value = c.type == Types::Integer ? "12" : c.type == Types::Text ? "text" : "secret";
    }
}

TEST_F(PropertyListEditTest, AnIntegerRowLetsNumbersAndEditingKeysThrough)
{
    // The handler returns true to swallow a key and false to let the editor have it.
    const qint64 row = rowOf(Types::Integer);
    // Keys arrive as one-character strings, control keys as control characters such as 8 for
    // Backspace and 13 for Return. They must pass, or the editor could neither delete nor end the
    // edit.
    for (const QString& key : {QString("0"), QString("9"), QString("/"), QString("*"), QString("-"), QString("+"),
                               QString("."), QString(QChar(8)), QString(QChar(127)), QString(QChar(28)),
                               QString(QChar(29)), QString(QChar(30)), QString(QChar(31)), QString(QChar(13)),
                               QString(QChar(1)), QString(QChar(4))})
        EXPECT_FALSE(list->Event_CellKeyDown(row, 1, key)) << int(key[0].unicode());
    // A comma is refused although a full stop passes, and so is 27, Escape, which therefore can't
    // cancel an edit on an Integer row.
    for (const QString& key : {QString("a"), QString("Z"), QString(" "), QString(","), QString(QChar(27))})
        EXPECT_TRUE(list->Event_CellKeyDown(row, 1, key)) << int(key[0].unicode());
    EXPECT_FALSE(list->Event_CellKeyDown(rowOf(Types::Text), 1, "a")) << "other rows take every key";
    // Through the real editor: the letter never arrives.
    list->Do_EditCell(row);
    QLineEdit* editor = list->ActiveCell();
    ASSERT_NE(editor, nullptr);
    editor->setText("1");
    // The caret stands behind the 1 with nothing selected, so keys append: 2 gives 12, x is
    // dropped, 3 gives 123.
    editor->end(false);
    QTest::keyClicks(editor, "2x3");
    EXPECT_EQ(editor->text(), "123");
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "12");
}

TEST_F(PropertyListEditTest, APasswordIsNeverShownInClear)
{
    const qint64 row = rowOf(Types::Password);
    // Both "secret" and "abcdef" have six letters, so the masked cell looks the same before and
    // after the edit; only the child's Value and the cell's tag can prove the change.
    const QString six = QString(6, QChar(0x25CF));
    // A real click on the value cell: one editor, holding the stored value, masked.
    const QRectF cell = *list->CellBounds(row, 1);
    QTest::mouseClick(list->lbBody_()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center().toPoint());
    QLineEdit* editor = list->ActiveCell();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "secret");
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(changes.isEmpty()) << "opening the editor ends no edit";
    EXPECT_EQ(list->Cell(row, 1), six);
    EXPECT_TRUE(list->IsEditing());
    // Typing, then moving the selection by a click on another row.
    editor->setText("abcdef");
    // The click lands on a row of another type, so the selection moves and that alone has to end
    // the edit and store the text, without Return.
    const QRectF other = *list->CellBounds(rowOf(Types::PlainText), 0);
    QTest::mouseClick(list->lbBody_()->viewport(), Qt::LeftButton, Qt::NoModifier, other.center().toPoint());
    EXPECT_EQ(list->Cell(row, 1), six);
    EXPECT_EQ(childOf(Types::Password)->Value, "abcdef");
    // The tag holds the password in clear, which is why the help tag of each of the three columns
    // is checked next for not giving it away.
    EXPECT_EQ(list->CellTag(row, 1).toString(), "abcdef");
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(changes, QStringList({"Password=abcdef|"}));
    for (qint64 column = 0; column < 3; ++column)
        EXPECT_FALSE(list->CellHelpTag(row, column).contains("abcdef"));
    // A selection change with no edit under way changes nothing.
    list->setListIndex(rowOf(Types::Text));
    EXPECT_EQ(list->Cell(rowOf(Types::Text), 1), "text");
}

TEST_F(PropertyListEditTest, TabMovesToTheNextRowAndStepsOverOneHeader)
{
    // Rows: 0 One, 1 t1 (Text), 2 p1 (Password), 3 Two, 4 i2 (Integer), 5 Three (empty), 6 Four, 7 t4 (Text)
    props->Visible = false;
    // Make enters the header into the list, which keeps it: "Three" below is made without holding
    // on to the returned pointer and still gets its row.
    auto header = [this](const char* text) { return PropertyListHeader::Make(QString::fromLatin1(text), *list, true); };
    auto one = header("One");
    auto child = [](const PropertyListHeaderPtr& h, const char* name, Types type) {
        h->Children.push_back(std::make_shared<PropertyListChild>(QString::fromLatin1(name), "v", type, true));
    };
    child(one, "t1", Types::Text);
    child(one, "p1", Types::Password);
    child(header("Two"), "i2", Types::Integer);
    header("Three");
    child(header("Four"), "t4", Types::Text);
    list->Reload();
    ASSERT_EQ(list->ListCount(), 8);
    struct Case {
        qint64 from, selected;
        bool edits;
    };
    const Case cases[] = {
        {7, 7, false}, // the last row: swallowed
        {2, 4, true},  // above one header: its first child
        {4, 6, false}, // above two headers: the second
        {1, 2, false}, // onto a Password: only selected
        {0, 1, true},  // a header's own Text child
    };
    // Tab reaches the list by two ways, the editor's key handler and the list's own; both must
    // move alike and return true, so that the key goes no further.
    for (bool inEditor : {false, true}) {
        for (const Case& c : cases) {
            list->setListIndex(c.from);
            EXPECT_TRUE(inEditor ? list->Event_CellKeyDown(c.from, 1, QString(QChar(9)))
                                 : list->Event_KeyDown(QString(QChar(9))));
            // From row 2, row 3 is a header and is stepped over to row 4. From row 4, row 5 is
            // stepped over too, but row 6 is again a header and the step is not repeated.
            EXPECT_EQ(list->ListIndex(), c.selected) << c.from << (inEditor ? " in the editor" : "");
            EXPECT_EQ(list->ActiveCell() != nullptr, c.edits) << c.from;
            // (An Integer row swallows Escape: Return ends the edit.)
            if (QLineEdit* editor = list->ActiveCell())
                QTest::keyClick(editor, Qt::Key_Return);
        }
    }
    EXPECT_FALSE(list->Event_KeyDown("a"));
}

TEST_F(PropertyListEditTest, TheEditorCompletesFromTheListItemsAtMostEvery5Ticks)
{
    const PropertyListChildPtr text = childOf(Types::Text);
    // With an empty value the editor opens empty, so the first typed letter is the whole text to
    // complete.
    text->Value.clear();
    text->ListItems = {{"Alpha", 1}, {"Beta", 2}};
    list->Reload();
    list->Do_EditCell(rowOf(Types::Text));
    QLineEdit* editor = list->ActiveCell();
    ASSERT_NE(editor, nullptr);
    // Moves the test clock well past the 5-tick limit, so the first completion is not held back.
    clock->advanceTicks(10);
    // The b matches Beta regardless of case. The completed part stays selected, so that further
    // typing replaces it.
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(editor->text(), "Beta");
    EXPECT_EQ(editor->selectedText(), "eta");
    // Exactly 5 ticks are enough. Backspace empties the text, and an empty text matches the first
    // item, Alpha, which is then selected as a whole.
    clock->advanceTicks(5);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "Alpha");
    EXPECT_EQ(editor->selectedText(), "Alpha");
    clock->advanceTicks(4);
    // The b replaces the selected Alpha, but only 4 ticks have passed, so it stays as typed.
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(editor->text(), "b") << "within 5 ticks of the last completion";
}

TEST_F(PropertyListEditTest, TheDeferredRestyleLeavesAnEditOrListThatWent)
{
    const qint64 row = rowOf(Types::Text);
    list->setCustomStyle(true);
    // A size unlike the editor's initial one makes the later restyle visible as a changed font.
    list->setValueTextSize(30);
    list->Do_EditCell(row);
    // A QPointer turns null when the editor is destroyed, so the check after the wait can't touch
    // a dead object.
    QPointer<QLineEdit> editor = list->ActiveCell();
    ASSERT_TRUE(editor);
    const QFont before = editor->font();
    QTest::qWait(150);
    ASSERT_TRUE(editor);
    EXPECT_NE(editor->font(), before) << "restyled 100 ms later";
    // An edit that ended, then a list that went, before the restyle came.
    list->Do_EditCell(row);
    QTest::keyClick(list->ActiveCell(), Qt::Key_Escape);
    // This edit is still open when the list is deleted, so a restyle may be pending for both an
    // ended edit and a destroyed list.
    list->Do_EditCell(row);
    delete list;
    list = nullptr;
    // Nothing is asserted here: the test passes if the overdue restyle runs into the event loop
    // without touching the destroyed objects.
    QTest::qWait(150);
}

TEST_F(PropertyListEditTest, TheHiddenSwatchEditsOnlyTheRowItOpenedOn)
{
    // The picker window outlives a single list, so it is deleted before and after the test to keep
    // its state from crossing into others.
    delete VexlinColorPickerWindow::existing();
    const PropertyListChildPtr second = add("Second", "#00FF00", Types::Color);
    list->Reload();
    // The added child comes last, so its row is the list's last index.
    const qint64 first = rowOf(Types::Color), other = list->LastIndex();
    list->Event_CellClick(first, 1, 0, 0);
    EXPECT_EQ(list->EditRow(), first);
    EXPECT_EQ(list->ColorPicker()->ColorValue(), Colour(255, 0, 0));
    // Setting the picker's colour writes to the child of the edited row at once. Blue (0, 0, 255)
    // is stored as 0000FF with a fourth byte of 00.
    list->ColorPicker()->setColorValue(Colour(0, 0, 255));
    EXPECT_EQ(childOf(Types::Color)->Value, "#0000FF00");
    list->Event_CellClick(other, 2, 0, 0);
    EXPECT_EQ(list->EditRow(), other);
    list->ColorPicker()->setColorValue(Colour(255, 255, 0));
    EXPECT_EQ(childOf(Types::Color)->Value, "#0000FF00") << "the first row keeps its colour";
    EXPECT_EQ(list->Cell(first, 1), "#0000FF00");
    EXPECT_EQ(second->Value, "#FFFF0000");
    // One entry per colour set, each under its own row's name: moving the picker to the other row
    // reports nothing by itself.
    EXPECT_EQ(changes, QStringList({"Color=#0000FF00|", "Second=#FFFF0000|"}));
    delete VexlinColorPickerWindow::existing();
}
