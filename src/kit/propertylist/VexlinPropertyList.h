#pragma once

#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinUpdateInterface.h"
#include "kit/listbox/VexlinListbox.h"
#include "kit/propertylist/IterationCursor.h"
#include "kit/propertylist/PropertyListChild.h"
#include "kit/propertylist/PropertyListHeader.h"
#include "kit/propertylist/PropertyListPalette.h"
#include "kit/propertylist/PropertyListStyle.h"

#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

// The kit's property list: a list box whose rows are typed properties under headers. The host
// fills Headers with PropertyListHeader records holding PropertyListChild records and calls
// Reload; every visible header becomes a folder row, open, with one row per visible child in
// three columns (name, value, a 20-pixel button column). The rows are a picture of the
// records: a change to them shows at the next Reload.
//
// Row model: a header row has the text "HDR" as the tag of its name cell and the header as the
// tag of its value cell; a child row has its type number (type tag), its value (value tag: the
// text, a picture or a date-time) and its child (child tag) as the tags of its three cells.
// A header row finds its header by its text.
//
// The list takes the list box's events itself: those it handles and those it consumes never
// reach a host. Its own thirteen events are in `events` (which hides the list box's); an unset
// one is not raised, and one with a Boolean answer counts as False.
//
// ToJSON/FromJSON and ToXML/FromXML save and restore the records (PropertyListJson,
// PropertyListXml). Two losses belong to the forms and stay: the JSON form writes a Password
// child's value in clear, and a "," or "|" inside a list item's text or tag does not survive the
// XML form's "ListItems" attribute.
class VexlinPropertyList : public VexlinListbox, public VexlinUpdateInterface {
    Q_OBJECT
public:
    using Types = PropertyListChild::Types;

    struct Events {
        std::function<void()> Closing;
        std::function<void(const PropertyListHeaderPtr& header)> CollapseHeader;
        std::function<bool(const PropertyListChildPtr& child)> ColorEdit;
        std::function<void(const PropertyListChildPtr& child, int x, int y)> CustomCellClick;
        std::function<void(KitGraphics& g, const PropertyListChildPtr& child)> CustomIconPaint;
        std::function<void(const PropertyListHeaderPtr& header)> ExpandHeader;
        std::function<bool(KitGraphics& g)> HeaderBackgroundPaint;
        std::function<void(const PropertyListHeaderPtr& header, const PropertyListChildPtr& child)> MouseOver;
        std::function<bool(KitGraphics& g, bool selected)> NameBackgroundPaint;
        std::function<void()> Open;
        std::function<bool(KitGraphics& g)> UnusedBackgroundPaint;
        std::function<bool(KitGraphics& g, bool selected)> ValueBackgroundPaint;
        std::function<void(const PropertyListChildPtr& child, const QString& value)> ValueChange;
    };
    Events events;

    /// The width of the name cell's strip at its left, in points.
    static constexpr int kStripWidth = 28;

    explicit VexlinPropertyList(QWidget* parent = nullptr);
    ~VexlinPropertyList() override;

    /// All headers in display order, visible or not.
    std::vector<PropertyListHeaderPtr> Headers;

    // ---- lookups (letter case ignored; hidden records are found too) ----
    /// The first child with both that name and value, else the last child of that name.
    PropertyListChildPtr FindChild(const QString& name, const QString& value) const;
    /// The first child of that name in the headers of that text, in order.
    PropertyListChildPtr FindChildInHeader(const QString& headerText, const QString& childName) const;
    PropertyListHeaderPtr FindHeader(const QString& text) const;
    /// The header that holds this very child.
    PropertyListHeaderPtr FindHeaderByChild(const PropertyListChildPtr& child) const;
    /// The first list item whose text begins with `text`; empty when none does.
    static QString FindInChildValues(const PropertyListChild& child, const QString& text);
    /// True for "true", "yes", "y", "t" and for a text that begins with a number other than 0.
    static bool CBool(const QString& text);
    /// The file a path names (it need not exist); none for an empty path.
    static std::optional<QFileInfo> folderItemFromPath(const QString& path);

    // ---- rows ----
    /// Rebuilds every row from Headers, every visible header open, keeping the scroll
    /// position; does nothing while locked.
    void Reload();
    /// Removes every row and every header (also while locked), then reloads.
    void Reset();
    /// Removes the first header of that text from Headers; the rows stay until Reload.
    bool RemoveHeader(const QString& text);
    /// Holds reloads back until UnlockUpdate, which reloads. Not counted: one unlock is enough.
    /// (The list box's own LockUpdate(bool), which holds back repaints, is a different lock.)
    void LockUpdate();
    void UnlockUpdate();
    bool IsLocked() const { return mIsLocked; }
    // ---- the exchange forms (they raise no event of the list's) ----
    /// Every header and child as JSON, indented four blanks a level or compact.
    virtual QString ToJSON(bool prettyPrint) const;
    /// Replaces the content with the JSON document's and reloads; raises InvalidArgumentException
    /// (text that is not JSON before anything changes; one that is no array after emptying).
    virtual void FromJSON(const QString& json);
    /// Every header and child as XML; raises XmlException for a name or text XML cannot hold.
    virtual QString ToXML() const;
    /// Replaces the headers with the XML document's and reloads; malformed text changes nothing.
    virtual void FromXML(const QString& xml);

    /// Appends a header's folder row.
    void AddHeader(const PropertyListHeaderPtr& header);
    /// Appends a child's row; while a header row opens, under it.
    void AddChild(const PropertyListChildPtr& child);

    // ---- the row model ----
    bool IsHeaderRow(qint64 row) const;
    /// The child tag of a row; none for a header row or out of range.
    PropertyListChildPtr ChildOfRow(qint64 row) const;
    /// The row that shows this very child; -1 when none does.
    qint64 RowOfChild(const PropertyListChildPtr& child) const;
    /// The type tag of a row ("HDR" reads as 0).
    qint64 TypeOfRow(qint64 row) const;

    // ---- the list as an iteration over its headers ----
    VexlinPropertyList& Iterator() { return *this; }
    bool MoveNext() { return mIteration.MoveNext(Headers); }
    PropertyListHeaderPtr Value() const { return mIteration.Value(Headers); }

    void UpdateProperty(const QVariant&, const QString&) override {}
    void UpdatePropertyMultiple(const QString&, const QVariant&, const QVariant&) override {}

    // ---- pictures and texts ----
    /// Brings the button and expander pictures up to date: they are rebuilt only when the
    /// scale factor, CustomStyle, IconColor, ExpanderColor or the desktop text colour changed.
    void Init_Buttons();
    const QString& buttonsKey() const { return mButtonsKey; }
    const QImage& Button_Checked() const { return mButtonChecked; }
    const QImage& Button_Unchecked() const { return mButtonUnchecked; }
    const QImage& Button_Edit() const { return mButtonEdit; }
    const QImage& Button_Int() const { return mButtonInt; }
    const QImage& Button_Popup() const { return mButtonPopup; }
    const QImage& Icon_FolderOpen() const { return mIconFolderOpen; }
    const QImage& Icon_FolderClosed() const { return mIconFolderClosed; }
    /// The empty check box with a rounded rectangle of `colour` inside, at its pixel size.
    QImage GetColorPicture(core::settings::Colour colour) const;
    /// n characters "●".
    static QString toPasswordString(qint64 length);
    /// "text|tag" for each item, joined with ",", nothing escaped.
    static QString ListItems_ToString(const std::vector<PropertyListChild::ListItem>& items);

    // ---- the hidden swatch that edits a colour row ----
    /// The swatch takes the colour of the row's value text and opens the colour selector;
    /// each colour it gets goes to that row's child while the row still holds it.
    void ShowColorEditor(qint64 row, qint64 column);
    VexlinColorPicker* ColorPicker() const { return myColorPicker; }
    qint64 EditRow() const { return editRow; }
    qint64 EditColumn() const { return editColumn; }

    // ---- appearance ----
    bool AutoEdit() const { return mAutoEdit; }
    void setAutoEdit(bool on) { mAutoEdit = on; }
    QString HeadingName() const { return mHeadingName; }
    void setHeadingName(const QString& text);
    QString HeadingValue() const { return mHeadingValue; }
    void setHeadingValue(const QString& text);
    bool ResizeColumns() const { return mResizeColumns; }
    void setResizeColumns(bool on);
    /// Stands beside the list box's RowHeight() (the height it draws rows at).
    qint64 RowHeight() const { return mRowHeight; }
    void setRowHeight(qint64 height);
    core::settings::Colour ExpanderColor() const { return mStyle.ExpanderColor; }
    void setExpanderColor(core::settings::Colour colour);
    core::settings::Colour IconColor() const { return mStyle.IconColor; }
    void setIconColor(core::settings::Colour colour);
    const PropertyListStyle& Style() const { return mStyle; }

#define VEXLIN_PROPERTY_LIST_STYLE(Type, Name)                  \
    Type Name() const { return mStyle.Name; }                   \
    void set##Name(Type value)                                  \
    {                                                           \
        mStyle.Name = value;                                    \
        ++mStyleSerial;                                         \
        Reload();                                               \
    }
    VEXLIN_PROPERTY_LIST_STYLE(bool, CustomStyle)
    VEXLIN_PROPERTY_LIST_STYLE(core::settings::Colour, HeaderBGColor)
    VEXLIN_PROPERTY_LIST_STYLE(bool, HeaderBold)
    VEXLIN_PROPERTY_LIST_STYLE(bool, HeaderItalic)
    VEXLIN_PROPERTY_LIST_STYLE(core::settings::Colour, HeaderTextColor)
    VEXLIN_PROPERTY_LIST_STYLE(QString, HeaderTextFont)
    VEXLIN_PROPERTY_LIST_STYLE(qint64, HeaderTextSize)
    VEXLIN_PROPERTY_LIST_STYLE(bool, HeaderUnderline)
    VEXLIN_PROPERTY_LIST_STYLE(core::settings::Colour, NameBGColor)
    VEXLIN_PROPERTY_LIST_STYLE(core::settings::Colour, NameBGHighlight)
    VEXLIN_PROPERTY_LIST_STYLE(bool, NameBold)
    VEXLIN_PROPERTY_LIST_STYLE(bool, NameItalic)
    VEXLIN_PROPERTY_LIST_STYLE(core::settings::Colour, NameTextColor)
    VEXLIN_PROPERTY_LIST_STYLE(QString, NameTextFont)
    VEXLIN_PROPERTY_LIST_STYLE(qint64, NameTextSize)
    VEXLIN_PROPERTY_LIST_STYLE(bool, NameUnderline)
    VEXLIN_PROPERTY_LIST_STYLE(core::settings::Colour, UnusedBGColor)
    VEXLIN_PROPERTY_LIST_STYLE(core::settings::Colour, ValueBGColor)
    VEXLIN_PROPERTY_LIST_STYLE(core::settings::Colour, ValueBGHighlight)
    VEXLIN_PROPERTY_LIST_STYLE(bool, ValueBold)
    VEXLIN_PROPERTY_LIST_STYLE(bool, ValueItalic)
    VEXLIN_PROPERTY_LIST_STYLE(core::settings::Colour, ValueTextColor)
    VEXLIN_PROPERTY_LIST_STYLE(QString, ValueTextFont)
    VEXLIN_PROPERTY_LIST_STYLE(qint64, ValueTextSize)
    VEXLIN_PROPERTY_LIST_STYLE(bool, ValueUnderline)
#undef VEXLIN_PROPERTY_LIST_STYLE

    // ---- the handlers of the list box's events (called by the list box; tests call them) ----
    void Event_Opening();
    void Event_Closing();
    void Event_ExpandRow(qint64 row);
    void Event_CollapseRow(qint64 row);
    bool Event_CellBackgroundPaint(KitGraphics& g, qint64 row, qint64 column);
    bool Event_CellTextPaint(KitGraphics& g, qint64 row, qint64 column, int x, int y);
    bool Event_DisclosureWidgetPaint(KitGraphics& g, qint64 row, int& x, int& y, int& width, int& height);
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();
    /// Gives the active in-place editor the value text's font and colour; nothing without one.
    void Do_EditCell_Font();
    /// The colour of the hidden swatch reached the list.
    void onColorChange(VexlinColorPicker* swatch);

    // ---- editing: clicks, keys, the in-place editor and double clicks ----
    /// True when the click is consumed (a header row toggled); every child row answers False.
    bool Event_CellClick(qint64 row, qint64 column, int x, int y);
    /// An in-place edit of a value cell ended: the text goes to the row's child.
    void Event_CellAction(qint64 row, qint64 column);
    /// A key typed into the in-place editor; True when it is swallowed.
    bool Event_CellKeyDown(qint64 row, qint64 column, const QString& key);
    /// A key pressed while the list itself has the focus (only Tab is handled).
    bool Event_KeyDown(const QString& key);
    /// The in-place editor's text changed: restyle, then complete from the list items.
    void Event_CellTextChange(qint64 row, qint64 column);
    /// The selection changed: a Password row left mid-edit shows its dots again.
    void Event_Change();
    /// Edits the selected row the way its type asks for.
    void Event_DoubleClick();
    /// Opens the in-place editor on the row's value cell, with the child's mask; a Password
    /// row's editor holds the stored value, masked.
    void Do_EditCell(qint64 row);
    /// The pop-up menu of the child's list items at the pointer; none when it has none or the
    /// menu is dismissed.
    std::optional<PropertyListChild::ListItem> ShowMenu(const PropertyListChild& child, qint64 row);
    /// The screen point of the top-left corner of an editor window opened for `row`: just
    /// below the row, 10 points left of the list's middle.
    QPoint EditorWindowPosition(qint64 row) const;
    /// A date-time as a row of that type shows it (the user's short formats).
    static QString DateTimeText(const std::optional<QDateTime>& value, Types type);
    /// Ticks of the last text change the completion looked at.
    qint64 LastTextChange() const { return mLastTextChange; }
    bool IsEditing() const { return isEditing; }
    qint64 LastRow() const { return mLastRow; }

protected:
    // The list box's events. The list takes every one of these: a host never sees them.
    bool ConstructContextualMenu(QMenu&, int, int) override { return false; }
    bool ContextualMenuItemSelected(QAction*) override { return false; }
    bool DragEnter(const QMimeData&, Qt::DropAction) override { return false; }
    bool DragOver(int, int, const QMimeData&, Qt::DropAction) override { return false; }
    bool KeyDown(const QString& key) override { return Event_KeyDown(key); }
    void KeyUp(const QString&) override {}
    bool MouseDown(int, int) override { return false; }
    void MouseDrag(int, int) override {}
    void MouseEnter() override {}
    void MouseExit() override { Event_MouseExit(); }
    void MouseMove(int x, int y) override { Event_MouseMove(x, y); }
    void MouseUp(int, int) override {}
    bool MouseWheel(int, int, int, int) override { return false; }
    void Opening() override { Event_Opening(); }
    void CellAction(qint64 row, qint64 column) override { Event_CellAction(row, column); }
    bool CellBackgroundPaint(KitGraphics& g, qint64 row, qint64 column) override
    {
        return Event_CellBackgroundPaint(g, row, column);
    }
    bool CellClick(qint64 row, qint64 column, int x, int y) override { return Event_CellClick(row, column, x, y); }
    void CellGotFocus(qint64, qint64) override {}
    bool CellKeyDown(qint64 row, qint64 column, const QString& key) override
    {
        return Event_CellKeyDown(row, column, key);
    }
    void CellLostFocus(qint64, qint64) override {}
    void CellTextChange(qint64 row, qint64 column) override { Event_CellTextChange(row, column); }
    bool CellTextPaint(KitGraphics& g, qint64 row, qint64 column, int x, int y) override
    {
        return Event_CellTextPaint(g, row, column, x, y);
    }
    void Change() override { Event_Change(); }
    void CollapseRow(qint64 row) override { Event_CollapseRow(row); }
    bool CompareRows(qint64, qint64, qint64, qint64&) override { return false; }
    bool DisclosureWidgetPaint(KitGraphics& g, qint64 row, int& x, int& y, int& width, int& height) override
    {
        return Event_DisclosureWidgetPaint(g, row, x, y, width, height);
    }
    void DoubleClick() override { Event_DoubleClick(); }
    bool DragReorderRows(qint64, qint64) override { return false; }
    bool DragRow(QMimeData&, qint64) override { return false; }
    void EnableMenuItems() override {}
    void ExpandRow(qint64 row) override { Event_ExpandRow(row); }
    bool HeaderBackgroundPaint(KitGraphics&, qint64) override { return false; }
    bool HeaderContentPaint(KitGraphics&, qint64) override { return false; }
    bool HeaderPressed(qint64, bool) override { return false; }
    /// No column is ever sorted.
    bool SortColumn(qint64) override { return true; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpColumns();
    void forgetColorEdit();
    // The editors of the types, shared by clicks and double clicks where they agree.
    void editBoolean(qint64 row, PropertyListChild& child);
    void editPopupList(qint64 row, const PropertyListChildPtr& child);
    void editFileOrFolder(qint64 row, const PropertyListChildPtr& child);
    void editPicture(qint64 row, const PropertyListChildPtr& child);
    void editMultiLine(qint64 row, const PropertyListChildPtr& child);
    /// Returns whether Value changed (ignoring case) against the cell's text before.
    bool editList(qint64 row, const PropertyListChildPtr& child);
    void editDateTime(qint64 row, const PropertyListChildPtr& child);
    void editColourInDialog(qint64 row, const PropertyListChildPtr& child);
    void clickColour(qint64 row, qint64 column, const PropertyListChildPtr& child);
    void clickCustom(qint64 row, const PropertyListChildPtr& child);
    void commitInPlaceEdit(qint64 row, const PropertyListChildPtr& child, Types type);
    void raiseValueChange(const PropertyListChildPtr& child, const QString& value);
    /// Writes the text a row's value cell shows and repaints the whole row: its button column
    /// draws from the value too (a Boolean's check box, a colour's swatch).
    void showValueText(qint64 row, const QString& text);
    void repaintRow(qint64 row);
    void scheduleEditorRestyle();
    void showPictureOrValue(qint64 row, const PropertyListChild& child);
    void Init_EditButton(bool large, core::settings::Colour colour);
    void Init_IntButton(bool large, core::settings::Colour colour);
    void Init_PopupButton(bool large, core::settings::Colour colour);
    void Init_Checkbox_Checked(bool large, core::settings::Colour colour);
    void Init_Checkbox_Unchecked(bool large, core::settings::Colour colour);
    void paintButton(KitGraphics& g, qint64 row);
    void drawCentred(KitGraphics& g, const QImage& picture) const;
    void repaintRows();
    /// What one paint of the rows looks up once: the palette, and the pictures brought up to
    /// date. A new paint, or a new style, looks again, so a change of theme shows at once.
    const PropertyListPalette& paletteForPaint();
    void initButtonsForPaint();

    bool mAutoEdit = true;
    qint64 mRowHeight = 32;
    QString mHeadingName = QStringLiteral("Name");
    QString mHeadingValue = QStringLiteral("Value");
    bool mResizeColumns = false;
    PropertyListStyle mStyle;
    quint64 mStyleSerial = 0;
    PropertyListPalette mPalette;
    quint64 mPalettePaint = ~quint64(0);
    quint64 mPaletteStyle = ~quint64(0);
    quint64 mButtonsPaint = ~quint64(0);
    bool mIsLocked = false;
    qint64 editRow = -1;
    qint64 editColumn = -1;
    /// The child the swatch is editing: a colour lands only in the row that still holds it.
    PropertyListChildPtr mEditChild;
    qint64 mLastRow = 0;
    bool isEditing = false;
    qint64 lastEdit = -1;
    qint64 mLastTextChange = 0;
    IterationCursor<PropertyListHeader> mIteration;
    QPointer<VexlinColorPicker> myColorPicker;
    QPointer<QWidget> mWatchedWindow;
    bool mClosed = false;
    bool mPassingClose = false;

    QString mButtonsKey;
    QImage mButtonChecked;
    QImage mButtonUnchecked;
    QImage mButtonEdit;
    QImage mButtonInt;
    QImage mButtonPopup;
    QImage mIconFolderOpen;
    QImage mIconFolderClosed;
};
