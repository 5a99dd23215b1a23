// The three "Edit Value" windows on their own, and where the list places two of them.
#include "PropertyListEditFixture.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"
#include "kit/propertylist/wndPLEditDateTime.h"
#include "kit/propertylist/wndPLEditList.h"
#include "kit/propertylist/wndPLEditString.h"

#include <QPlainTextEdit>

using Types = PropertyListChild::Types;

namespace {

// Builds a visible child that belongs to no header, so an editor can be tried on it without a list
// around it.
PropertyListChildPtr childWith(Types type, const QString& value)
{
    return std::make_shared<PropertyListChild>("Child", value, type, true);
}

} // namespace

TEST_F(PropertyListEditTest, TheStringEditorsKeys)
{
    // `closed` and `written` are separate because Escape closes the window but leaves the child as
    // it was.
    struct Case {
        Qt::Key key;
        bool shift;
        bool closed, written;
    };
    const Case cases[] = {
        {Qt::Key_Enter, false, true, true},
        {Qt::Key_Return, true, true, true},
        {Qt::Key_Return, false, false, false},
        {Qt::Key_Escape, false, true, false},
        {Qt::Key_A, false, false, false},
    };
    // Each case gets a new child and a new editor, since a confirming key changes the child and
    // closes the window.
    for (const Case& c : cases) {
        const PropertyListChildPtr child = childWith(Types::MultiLineText, "first");
        wndPLEditString editor(child, &host);
        EXPECT_EQ(editor.windowTitle(), "Edit Value");
        EXPECT_EQ(editor.size(), QSize(364, 168));
        EXPECT_EQ(editor.windowModality(), Qt::WindowModal);
        EXPECT_EQ(editor.EditField1()->toPlainText(), "first");
        editor.show();
        // The edit differs from the child's "first", so the child's value afterwards tells whether
        // the key wrote it back.
        editor.EditField1()->setPlainText("one");
        // A plain Return inserts its line break at the cursor; from the end the result is "one\n",
        // while from the start it would be "\none".
        editor.EditField1()->moveCursor(QTextCursor::End);
        // Shift as the keyboard holds it now; the key event itself carries none.
        keyboard->shift = c.shift;
        QTest::keyClick(editor.EditField1(), c.key);
        // Released again so that the next case does not begin with Shift held.
        keyboard->shift = false;
        EXPECT_EQ(!editor.isVisible(), c.closed) << c.key << c.shift;
        EXPECT_EQ(child->Value, c.written ? "one" : "first") << c.key << c.shift;
        if (c.key == Qt::Key_Return && !c.closed)
            EXPECT_EQ(editor.EditField1()->toPlainText(), "one\n") << "a plain Return starts a new line";
    }
    // Losing the focus closes nothing.
    const PropertyListChildPtr child = childWith(Types::MultiLineText, "first");
    wndPLEditString editor(child, &host);
    editor.show();
    // The event is sent straight to the editor, so the result does not depend on the window system
    // really moving the focus.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&editor, &deactivate);
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(PropertyListEditTest, TheListEditorStartsOnTheLastMatchAndConfirmsOnePress)
{
    const PropertyListChildPtr child = childWith(Types::List, "beta");
    // Rows 1 and 3 both match "beta" when case is ignored. Delta's tag is a number on purpose: it
    // comes back below as the text "4".
    child->ListItems = {{"Alpha", "a"}, {"Beta", "b1"}, {"Gamma", "g"}, {"BETA", "b2"}, {"Delta", 4}};
    {
        wndPLEditList editor(child, &host);
        EXPECT_EQ(editor.size(), QSize(217, 226));
        EXPECT_TRUE(editor.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(editor.lstValues()->ListCount(), 5);
        EXPECT_EQ(editor.lstValues()->ListIndex(), 3) << "of two matches in any case, the last";
        editor.show();
        // Arrows move the selection; Return confirms the row now selected, with its tag.
        QTest::keyClick(editor.lstValues()->lbBody_(), Qt::Key_Down);
        // Down moved the selection from row 3 to row 4, so this confirms "Delta".
        QTest::keyClick(editor.lstValues()->lbBody_(), Qt::Key_Return);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(child->Value, "Delta");
        EXPECT_EQ(child->SelListTag, "4");
    }
    {
        // The child still carries what the first block wrote; only its value is replaced, by a
        // text that matches no row, so the editor opens without a selection.
        child->Value = "nothing like it";
        wndPLEditList editor(child, &host);
        EXPECT_EQ(editor.lstValues()->ListIndex(), -1);
        editor.show();
        QTest::keyClick(editor.lstValues()->lbBody_(), Qt::Key_Return);
        EXPECT_TRUE(editor.isVisible()) << "nothing selected, nothing to confirm";
        // One press on a row is enough.
        const QRectF cell = *editor.lstValues()->CellBounds(2, 0);
        // The press goes to the viewport, the widget of a scroll area that receives mouse events.
        // Row 2 is "Gamma", and the single press both selects and confirms it.
        QTest::mouseClick(editor.lstValues()->lbBody_()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          cell.center().toPoint());
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(child->Value, "Gamma");
        EXPECT_EQ(child->SelListTag, "g");
    }
    for (bool byEscape : {true, false}) {
        child->Value = "Alpha";
        // Row 0 is "Alpha" too, so a wrong write would leave the value looking untouched; its tag
        // "a" replacing "kept" would give it away.
        child->SelListTag = "kept";
        wndPLEditList editor(child, &host);
        editor.show();
        if (byEscape) {
            QTest::keyClick(editor.lstValues()->lbBody_(), Qt::Key_Escape);
        } else {
            // Unlike the string editor, this one closes when its window loses the focus, and it
            // does so without writing.
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&editor, &deactivate);
        }
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(child->Value, "Alpha");
        EXPECT_EQ(child->SelListTag, "kept");
    }
}

TEST_F(PropertyListEditTest, TheDateEditorWritesTheFirstSelectedDate)
{
    const QDateTime nine(QDate(2026, 3, 4), QTime(9, 15));
    const PropertyListChildPtr child = childWith(Types::Time, "");
    // The date editor works on `ValueDateTime`; the text value stays empty throughout.
    child->ValueDateTime = nine;
    {
        wndPLEditDateTime editor(child, &host);
        VexlinDateTimePicker* picker = editor.dtpValue();
        EXPECT_EQ(picker->ViewDate(), std::optional(nine));
        ASSERT_EQ(picker->Values().size(), 1);
        EXPECT_EQ(picker->Values().first(), nine);
        EXPECT_EQ(picker->SelectionType(), 0);
        // The picker takes no focus, which is why the key presses below go to the editor window
        // itself.
        EXPECT_EQ(picker->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(picker->width(), 227);
        editor.show();
        EXPECT_EQ(picker->size(), QSize(217, 226)) << "fitted to the window";
        // A new minute on the time page keeps the day.
        picker->setViewType(VexlinDateTimePicker::Time);
        // One step up from 9:15 gives 9:16, still on 4 March.
        clickPicker(picker, "minute_up");
        QTest::keyClick(&editor, Qt::Key_Enter);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(child->ValueDateTime, std::optional(QDateTime(QDate(2026, 3, 4), QTime(9, 16))));
    }
    for (bool byEscape : {true, false}) {
        child->ValueDateTime = nine;
        wndPLEditDateTime editor(child, &host);
        editor.show();
        editor.dtpValue()->setViewType(VexlinDateTimePicker::Time);
        // This makes the picker's time 10:15, so a child still at 9:15 shows that the change was
        // dropped.
        clickPicker(editor.dtpValue(), "hour_up");
        if (byEscape) {
            QTest::keyClick(&editor, Qt::Key_Escape);
        } else {
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&editor, &deactivate);
        }
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(child->ValueDateTime, std::optional(nine));
    }
    {
        // A child without a date: nothing is selected, so Return has nothing to write.
        const PropertyListChildPtr empty = childWith(Types::Date, "");
        wndPLEditDateTime editor(empty, &host);
        editor.show();
        QTest::keyClick(&editor, Qt::Key_Return);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_FALSE(empty->ValueDateTime);
    }
}

TEST_F(PropertyListEditTest, TheListAndDateEditorsOpenJustBelowTheirRow)
{
    // The list at (12, 40) of a window whose content starts at (100, 200), 300 wide, rows 32
    // high, the heading shown, scrolled to the top.
    ASSERT_EQ(host.mapToGlobal(QPoint(0, 0)), QPoint(100, 200));
    ASSERT_TRUE(list->HasHeading());
    // Downwards: 200 for the window, 40 for the list, 32 for the heading and 4 * 32 for rows 0 to
    // 3 make 400, the lower edge of row 3. Across, 252 is 140 into the list.
    EXPECT_EQ(list->EditorWindowPosition(3), QPoint(252, 400));
    list->setScrollPosition(1);
    // The position is read back instead of taken as 1, so the check holds for whatever position
    // the list settled on.
    EXPECT_EQ(list->EditorWindowPosition(3), QPoint(252, 400 - 32 * list->ScrollPosition()));
    list->setScrollPosition(0);
    list->setHasHeading(false);
    // Without the heading everything moves up by one row height: 400 - 32 = 368.
    EXPECT_EQ(list->EditorWindowPosition(3), QPoint(252, 368));
    list->setHasHeading(true);
    // Where the click's editors really open.
    QPoint listAt, dateAt;
    // The steps are queued in the order of the two clicks below: the first meets the list editor,
    // the second the date editor. Each notes the position before Escape closes the window.
    script.then([&](QWidget* w) {
        listAt = w->pos();
        // The key goes to the focused widget inside the window, or to the window itself when none
        // has the focus.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
    });
    script.then([&](QWidget* w) {
        dateAt = w->pos();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    list->Event_CellClick(rowOf(Types::List), 2, 0, 0);
    list->Event_CellClick(rowOf(Types::Date), 2, 0, 0);
    // The expected places come from the same function whose numbers were checked above, so this
    // shows that a click really uses it.
    EXPECT_EQ(listAt, list->EditorWindowPosition(rowOf(Types::List)));
    EXPECT_EQ(dateAt, list->EditorWindowPosition(rowOf(Types::Date)));
}
