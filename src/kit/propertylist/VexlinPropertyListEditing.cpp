// The property list's editing: single clicks, the in-place editor (its keys, its completion,
// its end), Tab, and double clicks. Every edit writes the row's cells and the child first and
// tells the host last, through ValueChange; nothing here rebuilds the rows.
#include "kit/propertylist/VexlinPropertyList.h"

#include "core/ui/Prompts.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colors/VexlinColors.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"
#include "kit/propertylist/PropertyListNumberText.h"
#include "kit/propertylist/PropertyListPictureFile.h"
#include "kit/propertylist/wndPLEditDateTime.h"
#include "kit/propertylist/wndPLEditList.h"
#include "kit/propertylist/wndPLEditString.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <QColorDialog>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <cmath>

using namespace core::settings;

namespace {

// Decides whether an edit counts as a change: two texts that differ only in letter case are the
// same, so a hex colour going from "ff00" to "FF00" raises no ValueChange in the callers that test
// with this.
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lists the types that Tab opens for typing straight away. A password row also has an in-place
// editor, but Tab only selects it; it takes a click to open.
bool editsInPlace(PropertyListChild::Types type)
{
    return type == PropertyListChild::Types::Text || type == PropertyListChild::Types::Integer;
}

} // namespace

// Callers write the cells and the child before they come here, so a handler that reads the child
// finds the new state. The value argument is empty for most types; only a popup list and a clicked
// list pass a tag through it.
void VexlinPropertyList::raiseValueChange(const PropertyListChildPtr& child, const QString& value)
{
    if (events.ValueChange)
        events.ValueChange(child, value);
}

// Changes the text alone. The cell's tag is a separate store that callers set themselves, because
// later edits read it back: a rejected number is restored from it and a date is compared with it.
void VexlinPropertyList::showValueText(qint64 row, const QString& text)
{
    Cell(row, 1, text);
    repaintRow(row);
}

// The whole row is invalidated, not just the value cell, because the button column is painted from
// the value's text: the check box and the colour swatch would otherwise keep showing the old
// value.
void VexlinPropertyList::repaintRow(qint64 row)
{
    for (qint64 column = 0; column < ColumnCount(); ++column)
        InvalidateCell(row, column);
}

// ---- single clicks ----------------------------------------------------------------------

bool VexlinPropertyList::Event_CellClick(qint64 row, qint64 column, int, int)
{
    if (row < 0 || row > LastIndex())
        return false;
    Selected(row, true);
    // A click anywhere on a header row toggles it and is reported as handled; on the other rows
    // the method returns false even when an editor has been opened.
    if (IsHeaderRow(row)) {
        Expanded(row, !Expanded(row));
        return true;
    }
    // The button column starts an edit whatever mAutoEdit says, the value column only when it is
    // on. A click on the name just selects the row.
    if (!(column == 2 || (column == 1 && mAutoEdit)))
        return false;
    const PropertyListChildPtr child = ChildOfRow(row);
    if (!child || child->ReadOnly)
        return false;
    // Most editors report their own change. The Boolean and List editors leave that to the caller,
    // which is why those two cases raise ValueChange here; adding a raise inside them would report
    // the edit twice.
    switch (Types(TypeOfRow(row))) {
    case Types::Text:
    case Types::Integer:
    case Types::Password: Do_EditCell(row); break;
    case Types::MultiLineText: editMultiLine(row, child); break;
    case Types::Color: clickColour(row, column, child); break;
    case Types::File:
    case Types::Folder: editFileOrFolder(row, child); break;
    case Types::Boolean: editBoolean(row, *child); raiseValueChange(child, QString()); break;
    case Types::PopupList: editPopupList(row, child); break;
    case Types::Picture: editPicture(row, child); break;
    case Types::List:
        // editList returns true only when the text changed. A click hands the host SelListTag,
        // while the double click that opens the same editor hands it an empty string.
        if (editList(row, child))
            raiseValueChange(child, child->SelListTag);
        break;
    case Types::Custom: clickCustom(row, child); break;
    case Types::Date:
    case Types::Time:
    case Types::DateTime: editDateTime(row, child); break;
    default: break;
    }
    return false;
}

void VexlinPropertyList::clickColour(qint64 row, qint64 column, const PropertyListChildPtr& child)
{
    // Taken before the handler runs, since the handler is free to change the cell or the rows and
    // the old text could not be recovered afterwards.
    const QString before = Cell(row, 1);
    // A handler that returns true has done the editing, and its result is read from the child.
    // With no handler, or one that returns false, the list's own colour editor opens below.
    if (events.ColorEdit && events.ColorEdit(child)) {
        const QString text = VexlinColors::toHex8(child->ValueColor());
        // The handler may have rebuilt the rows: the child's row is looked up again.
        const qint64 shown = RowOfChild(child);
        // A child without a row at this point gets no cell update, but its change is still
        // compared and reported.
        if (shown >= 0) {
            showValueText(shown, text);
            CellTag(shown, 1, text);
        }
        if (!same(text, before))
            raiseValueChange(child, QString());
        return;
    }
    ShowColorEditor(row, column);
}

void VexlinPropertyList::clickCustom(qint64 row, const PropertyListChildPtr& child)
{
    if (!events.CustomCellClick)
        return;
    // x in device pixels, y in points: the host places its own editor with them.
    const double s = ScaleFactor();
    const QPoint windowTopLeft = window()->geometry().topLeft();
    const QPoint inWindow = internal_WindowOffset();
    const int x = int(s * inWindow.x() + s * windowTopLeft.x() + s * int(width() * 0.5 - 10));
    // The scroll position counts rows, so it is multiplied by the row height. With the window at
    // 50, an offset of 20, rows of 24, row 3 and one row scrolled away, y is 50 + 20 + 96 - 24 =
    // 142.
    const int y = int(windowTopLeft.y() + inWindow.y() + mRowHeight * (row + 1) - mRowHeight * ScrollPosition());
    events.CustomCellClick(child, x, y);
}

// ---- the type editors -------------------------------------------------------------------

void VexlinPropertyList::editBoolean(qint64 row, PropertyListChild& child)
{
    // The current state is read from the cell's text, not from the child, and the opposite word is
    // then written to both.
    const QString text = CBool(Cell(row, 1)) ? QStringLiteral("False") : QStringLiteral("True");
    // The new text always differs from the old one, so the caller always reports it.
    child.Value = text;
    showValueText(row, text);
}

std::optional<PropertyListChild::ListItem> VexlinPropertyList::ShowMenu(const PropertyListChild& child, qint64)
{
    // An empty result stands both for a child without items and for a menu closed without a
    // choice; editPopupList treats the two alike and changes nothing.
    if (child.ListItems.empty())
        return std::nullopt;
    QMenu menu(this);
    // Each action carries its item's index, so two items with the same caption still lead back to
    // their own entries.
    for (size_t i = 0; i < child.ListItems.size(); ++i)
        menu.addAction(child.ListItems[i].first.toString())->setData(qint64(i));
    // When popupMenu is set it replaces the modal menu and returns the chosen action itself.
    QAction* picked = popupMenu ? popupMenu(menu, QCursor::pos()) : menu.exec(QCursor::pos());
    // Only an action of this menu has an index that fits ListItems, so any other one is turned
    // away before its data is used.
    if (!picked || !menu.actions().contains(picked))
        return std::nullopt;
    return child.ListItems[size_t(picked->data().toLongLong())];
}

void VexlinPropertyList::editPopupList(qint64 row, const PropertyListChildPtr& child)
{
    const std::optional<PropertyListChild::ListItem> item = ShowMenu(*child, row);
    if (!item)
        return;
    const QString text = item->first.toString();
    // The caption goes to the cell, its tag and the child; the item's second half is not stored in
    // any of them and reaches the host only as the argument of ValueChange.
    showValueText(row, text);
    CellTag(row, 1, text);
    child->Value = text;
    // Reported even when the same item was chosen again; SelListTag stays as it was.
    raiseValueChange(child, item->second.toString());
}

void VexlinPropertyList::editFileOrFolder(qint64 row, const PropertyListChildPtr& child)
{
    const bool folder = child->Type == Types::Folder;
    QFileDialog dialog(window(), folder ? QStringLiteral("Select Folder...") : QStringLiteral("Select File..."));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
    if (folder)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // A folder row starts in the folder it names, a file row in the folder that holds the file:
    // "/home/a/b.txt" opens at "/home/a". Without a usable path the dialog keeps its own starting
    // place.
    if (const std::optional<QFileInfo> start = folderItemFromPath(Cell(row, 1)))
        dialog.setDirectory(folder ? start->absoluteFilePath() : start->absolutePath());
    // Cancelling leaves here before anything is written, so the cell and the child keep their old
    // path. An accepted path is reported even if it is the same one.
    if (core::ui::RunFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(dialog.selectedFiles().first());
    showValueText(row, path);
    CellTag(row, 1, path);
    child->Value = path;
    raiseValueChange(child, QString());
}

void VexlinPropertyList::editPicture(qint64 row, const PropertyListChildPtr& child)
{
    QFileDialog dialog(window(), QStringLiteral("Select Picture..."));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (const std::optional<QFileInfo> start = folderItemFromPath(Cell(row, 1)))
        dialog.setDirectory(start->absolutePath());
    if (core::ui::RunFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // The picture is loaded before the row or the child is touched, so a file that yields no image
    // leaves the previous picture and path in place.
    const QImage picture = PropertyListPictureFile::Open(path);
    if (picture.isNull())
        return;
    // The cell keeps its text: the row shows the picture.
    CellTag(row, 1, picture);
    // showValueText is not called for a picture, so the repaint it would have brought is asked for
    // here.
    repaintRow(row);
    child->setValuePicture(picture);
    child->Value = QDir::toNativeSeparators(path);
    raiseValueChange(child, QString());
}

void VexlinPropertyList::editMultiLine(qint64 row, const PropertyListChildPtr& child)
{
    const QString before = child->Value;
    wndPLEditString editor(child, window());
    // The dialog's result code is not looked at. Whatever child->Value holds once it closes is
    // shown, and comparing it with the text saved above decides whether the host hears of it.
    editor.exec();
    showValueText(row, child->Value);
    CellTag(row, 1, child->Value);
    if (!same(child->Value, before))
        raiseValueChange(child, QString());
}

bool VexlinPropertyList::editList(qint64 row, const PropertyListChildPtr& child)
{
    // The old text comes from the cell and the new one from the child, which the editor window was
    // given to work on. The caller raises ValueChange because the argument depends on whether it
    // was a click or a double click.
    const QString before = Cell(row, 1);
    wndPLEditList editor(child, window());
    editor.move(EditorWindowPosition(row));
    editor.exec();
    showValueText(row, child->Value);
    CellTag(row, 1, child->Value);
    return !same(child->Value, before);
}

void VexlinPropertyList::editDateTime(qint64 row, const PropertyListChildPtr& child)
{
    const QVariant beforeTag = CellTag(row, 1);
    // A tag that holds no valid date counts as no date at all, so setting a first date and
    // clearing an existing one can both be recognised as changes below.
    const std::optional<QDateTime> before =
        beforeTag.canConvert<QDateTime>() && beforeTag.toDateTime().isValid() ? std::optional(beforeTag.toDateTime())
                                                                               : std::nullopt;
    wndPLEditDateTime editor(child, window());
    editor.move(EditorWindowPosition(row));
    editor.dtpValue()->setViewType(child->Type == Types::Time ? VexlinDateTimePicker::Time
                                                              : VexlinDateTimePicker::Days);
    editor.exec();
    const std::optional<QDateTime>& after = child->ValueDateTime;
    showValueText(row, DateTimeText(after, child->Type));
    CellTag(row, 1, after ? QVariant(*after) : QVariant());
    // No date before and after is no change; a date appearing or vanishing is one; two dates are
    // compared with each other. An unset row given 1 May is reported, and reopening it and keeping
    // 1 May is not.
    const bool changed = after ? (!before || *before != *after) : before.has_value();
    if (changed)
        raiseValueChange(child, QString());
}

void VexlinPropertyList::editColourInDialog(qint64 row, const PropertyListChildPtr& child)
{
    const Colour start = VexlinColors::FromHex(Cell(row, 1));
    QColorDialog dialog(start.toQColor(), window());
    dialog.setWindowTitle(QStringLiteral("Please select a color"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setOption(QColorDialog::ShowAlphaChannel, false);
    // Rejecting the dialog changes nothing. Accepting it always reports, even for the same colour,
    // whereas the click path compares the texts first.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor picked = dialog.selectedColor();
    // The dialog offers no transparency: the start colour's stays.
    const Colour chosen(picked.red(), picked.green(), picked.blue(), start.alpha());
    const QString text = VexlinColors::toHex8(chosen);
    showValueText(row, text);
    CellTag(row, 1, text);
    child->Value = text;
    raiseValueChange(child, QString());
}

QPoint VexlinPropertyList::EditorWindowPosition(qint64 row) const
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int left = origin.x() + int(width() * 0.5 - 10);
    // Gives the global point under the row, near the middle of the list. With the list at (100,
    // 50), 300 wide, rows of 20, row 3 and one row scrolled away, left is 100 + 140 = 240 and top
    // is 50 + 80 - 20 = 110, or 130 with a heading.
    qint64 top = origin.y() + mRowHeight * (row + 1) - mRowHeight * ScrollPosition();
    if (HasHeading())
        top += mRowHeight;
    return QPoint(left, int(top));
}

// ---- the in-place editor ----------------------------------------------------------------

void VexlinPropertyList::Do_EditCell(qint64 row)
{
    const PropertyListChildPtr child = ChildOfRow(row);
    // The order matters: the cell becomes a text field, EditCell opens it, and only then can
    // ActiveCell give the line edit that the mask and the echo mode are set on. Event_CellAction
    // also refuses a cell that is not a text field.
    CellType(row, 1, lbBody::CellTextField);
    EditCell(row, 1);
    if (QLineEdit* editor = ActiveCell(); editor && child) {
        if (!child->EditorMask.isEmpty())
            editor->setInputMask(child->EditorMask);
        if (child->Type == Types::Password) {
            // The stored value, never the dots of the cell, and never shown in clear.
            editor->setEchoMode(QLineEdit::Password);
            editor->setText(child->Value);
            editor->selectAll();
        }
    }
    scheduleEditorRestyle();
    // These two fields let Event_Change find the row that was being edited and put a password's
    // dots back.
    isEditing = true;
    lastEdit = row;
}

void VexlinPropertyList::scheduleEditorRestyle()
{
    // Bound to the list and to the editor it was made for: a list or an edit gone by then is
    // left alone.
    QTimer::singleShot(100, this, [this, editor = QPointer<QLineEdit>(ActiveCell())] {
        if (editor && editor == ActiveCell())
            Do_EditCell_Font();
    });
}

void VexlinPropertyList::Event_CellAction(qint64 row, qint64 column)
{
    if (column != 1 || row < 0 || row > LastIndex() || CellType(row, 1) != lbBody::CellTextField)
        return;
    const PropertyListChildPtr child = ChildOfRow(row);
    const Types type = Types(TypeOfRow(row));
    if (type == Types::Integer) {
        const QString text = Cell(row, 1);
        // A text that fails the number check never reaches the child or the host; the cell goes
        // back to its tag, which holds the last accepted text.
        if (!PropertyListNumberText::IsNumeric(text)) {
            showValueText(row, CellTag(row, 1).toString());
            return;
        }
        if (!child)
            return;
        child->Value = text;
        // The tag moves along with each accepted number. After 12 is replaced by 15, a later
        // rejected entry falls back to 15 and not to 12.
        CellTag(row, 1, text);
        raiseValueChange(child, QString());
        return;
    }
    commitInPlaceEdit(row, child, type);
}

void VexlinPropertyList::commitInPlaceEdit(qint64 row, const PropertyListChildPtr& child, Types type)
{
    // Read before anything is shown, because the password branch overwrites this very cell with
    // dots and the typed text would be lost.
    const QString text = Cell(row, 1);
    if (type == Types::Password) {
        // The cell shows dots whatever follows.
        showValueText(row, toPasswordString(text.size()));
        if (!child)
            return;
        child->Value = text;
        CellTag(row, 1, child->Value);
        raiseValueChange(child, QString());
        return;
    }
    if (!child)
        return;
    // The typed text is stored first and replaced only if a format applies. The cell is then
    // filled from the child, so both hold the same formatted text.
    child->Value = text;
    // Only a number takes the format: any other text stays as typed.
    if (!child->EditorFormat.isEmpty() && PropertyListNumberText::IsNumeric(text))
        child->Value = PropertyListNumberText::Format(text.trimmed().toDouble(), child->EditorFormat);
    showValueText(row, child->Value);
    raiseValueChange(child, QString());
}

bool VexlinPropertyList::Event_CellKeyDown(qint64 row, qint64, const QString& key)
{
    // Tab is swallowed in every case, even at the end of the list where the selection stays put.
    // One header is stepped over: from row 4 with a header at 5, row 6 is selected, provided it
    // exists.
    if (key == QChar(9)) {
        qint64 next = row + 1;
        if (next > LastIndex())
            return true;
        if (IsHeaderRow(next)) {
            next = row + 2;
            if (next > LastIndex())
                return true;
        }
        Selected(row, false);
        Selected(next, true);
        // After two headers in a row the second one is the target: it is selected but gets no
        // editor.
        if (!IsHeaderRow(next) && editsInPlace(Types(TypeOfRow(next))))
            Do_EditCell(next);
        return true;
    }
    if (Types(TypeOfRow(row)) != Types::Integer || IsHeaderRow(row))
        return false;
    static const QString allowed = QStringLiteral("0123456789/*-+.") + QChar(8) + QChar(29) + QChar(28) + QChar(30)
                                   + QChar(31) + QChar(127) + QChar(1) + QChar(4) + QChar(5) + QChar(13) + QChar(10)
                                   + QChar(9);
    // True swallows the key: "7" passes, "a" does not, and neither does a key text that is not
    // exactly one character. Signs and operators pass in any order, so Event_CellAction still has
    // to check the finished text.
    return key.size() != 1 || !allowed.contains(key[0]);
}

bool VexlinPropertyList::Event_KeyDown(const QString& key)
{
    if (key != QChar(9))
        return false;
    // With nothing selected the index is -1 and Tab goes to row 0. Here the selected row is the
    // starting point, while Event_CellKeyDown starts from the row being edited.
    qint64 target = ListIndex() + 1;
    if (target >= ListCount())
        return true;
    if (IsHeaderRow(target)) {
        ++target;
        if (target > LastIndex())
            return true;
    }
    if (const qint64 selected = ListIndex(); selected >= 0)
        Selected(selected, false);
    Selected(target, true);
    if (!IsHeaderRow(target) && editsInPlace(Types(TypeOfRow(target))))
        Do_EditCell(target);
    return true;
}

void VexlinPropertyList::Event_CellTextChange(qint64 row, qint64 column)
{
    Do_EditCell_Font();
    const qint64 now = platform::service<platform::Clock>().ticks();
    // Changes within 4 ticks of the last accepted one are ignored: after one at 100, 104 is
    // dropped and 105 is taken. An event raised by the setText below would fall into this gap
    // instead of completing again.
    if (now - mLastTextChange <= 4)
        return;
    mLastTextChange = now;
    if (column != 1)
        return;
    const PropertyListChildPtr child = ChildOfRow(row);
    QLineEdit* editor = ActiveCell();
    if (!child || child->ListItems.empty() || !editor)
        return;
    const QString completion = FindInChildValues(*child, editor->text());
    if (completion.isEmpty())
        return;
    // The caret is saved first because setText moves it to the end. With "Re" typed and "Red"
    // found, the caret is 2 and the selection covers the one character from there, the "d".
    const int caret = editor->cursorPosition();
    editor->setText(completion);
    // The completed tail is selected, so that typing on replaces it.
    editor->setSelection(caret, int(completion.size()) - caret);
}

void VexlinPropertyList::Event_Change()
{
    if (!isEditing)
        return;
    // The row number was stored when the edit began, so it is checked against the present count
    // before it is used. A second call does nothing, as isEditing is already off.
    if (lastEdit >= 0 && lastEdit < ListCount()) {
        if (const PropertyListChildPtr child = ChildOfRow(lastEdit); child && child->Type == Types::Password)
            showValueText(lastEdit, toPasswordString(child->Value.size()));
    }
    isEditing = false;
    lastEdit = -1;
}

// ---- double clicks ----------------------------------------------------------------------

void VexlinPropertyList::Event_DoubleClick()
{
    // Below the last row nothing is selected: there is nothing to edit.
    const qint64 row = ListIndex();
    if (row < 0 || row > LastIndex() || IsHeaderRow(row))
        return;
    const PropertyListChildPtr child = ChildOfRow(row);
    // A read-only child is left alone, as a click leaves it.
    if (!child || child->ReadOnly)
        return;
    // Not a copy of the click's dispatch: a colour opens the dialog without asking the ColorEdit
    // handler, a text or number cell is only made a text field, and password, picture and custom
    // rows do nothing.
    switch (Types(TypeOfRow(row))) {
    case Types::Boolean: editBoolean(row, *child); raiseValueChange(child, QString()); break;
    case Types::Color: editColourInDialog(row, child); break;
    case Types::Text:
    case Types::Integer: CellType(row, 1, lbBody::CellTextField); break;
    case Types::MultiLineText: editMultiLine(row, child); break;
    case Types::List:
        if (editList(row, child))
            raiseValueChange(child, QString());
        break;
    case Types::PopupList: editPopupList(row, child); break;
    case Types::File:
    case Types::Folder: editFileOrFolder(row, child); break;
    case Types::Date:
    case Types::Time:
    case Types::DateTime: editDateTime(row, child); break;
    default: break;
    }
}
