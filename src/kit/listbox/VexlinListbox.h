/*
 * Presents a Qt widget through which a host fills, styles, sorts and listens to a list with a
 * drawn heading strip. The cell, row and column accessors are largely thin forwards to the inner
 * list, which holds texts, selection, scrolling and sort state, while heading texts, header styles
 * and menus go through the header model kept here. Notifications run the other way: private
 * handlers take what the inner list and the header strip report, and protected virtuals pass
 * events to the host's functions. Pointer and resize state of the header is public, so other
 * classes share it. Many inline forwards use the inner list without testing the pointer, so it has
 * to exist before they are called.
 */
#pragma once

#include "core/settings/Colour.h"
#include "kit/listbox/HeaderModel.h"
#include "kit/listbox/KitGraphics.h"
#include "kit/listbox/ListGlyphs.h"
#include "kit/listbox/ListTheme.h"
#include "kit/listbox/lbBody.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// Forward declarations are enough for these because the header uses them only through pointers and
// references. `lbBody` needs its full include, since the inline forwards below call its methods.
class cnvHeader;
class QAction;
class QLineEdit;
class QMenu;
class QMimeData;

// The kit's list box: the inner list `lbBody` under the header strip `cnvHeader` that the
// list box draws itself, inside an optional one-pixel frame. Cells carry styles of their own
// (colours, borders, a tag of the host's), rows and headings take the theme's colours at every
// paint, headings sort their columns, pop up menus and resize their columns.
//
// Events: each of the 46 events is a protected virtual function that a subclass overrides;
// unless overridden it calls the host's function of the same name in `events`, and an unset
// function answers False. Arguments passed by reference stay references.
class VexlinListbox : public QWidget {
    Q_OBJECT
public:
    // The values are fixed and the enum is scoped, so reading one from a plain integer or storing
    // it as one takes an explicit cast.
    enum class Borders : qint64 { None = 0, Dotted = 1, Solid = 2, Thick = 3, Double = 4 };
    // `None` is 2 here, unlike in `Borders`, so a zero value means `Highlight` and not the absence
    // of an effect.
    enum class HoverEffects : qint64 { Highlight = 0, Alternate = 1, None = 2 };

    // Invoking an empty std::function throws std::bad_function_call, so code that calls one of
    // these has to test it first. The const-less reference parameters let a host write back into
    // the caller's variables.
    struct Events {
        std::function<void(qint64 row, qint64 column)> CellAction;
        std::function<bool(KitGraphics& g, qint64 row, qint64 column)> CellBackgroundPaint;
        std::function<bool(qint64 row, qint64 column, int x, int y)> CellClick;
        std::function<void(qint64 row, qint64 column)> CellGotFocus;
        std::function<bool(qint64 row, qint64 column, const QString& key)> CellKeyDown;
        std::function<void(qint64 row, qint64 column)> CellLostFocus;
        std::function<void(qint64 row, qint64 column)> CellTextChange;
        std::function<bool(KitGraphics& g, qint64 row, qint64 column, int x, int y)> CellTextPaint;
        std::function<void()> Change;
        std::function<void(qint64 row)> CollapseRow;
        std::function<void(qint64 column)> ColumnResized;
        std::function<void(qint64 column)> ColumnResizing;
        // Two answers leave this function: the bool it returns and the value it writes to
        // `result`. A host that returns without writing `result` leaves there whatever the caller
        // had put in.
        std::function<bool(qint64 row1, qint64 row2, qint64 column, qint64& result)> CompareRows;
        // `base` is the caller's own menu and not a copy, so entries the host adds are in the menu
        // the caller goes on to use.
        std::function<bool(QMenu& base, int x, int y)> ConstructContextualMenu;
        std::function<bool(QAction* item)> ContextualMenuItemSelected;
        // The rectangle comes in as four separate references, so a host can move or resize the
        // area as well as paint in it.
        std::function<bool(KitGraphics& g, qint64 row, int& x, int& y, int& width, int& height)> DisclosureWidgetPaint;
        std::function<void()> DoubleClick;
        std::function<bool(const QMimeData& item, Qt::DropAction action)> DragEnter;
        // A pointer where `DragEnter` has a reference: Qt's drag leave event carries no mime data,
        // so a host has to be ready for null.
        std::function<void(const QMimeData* item, Qt::DropAction action)> DragExit;
        std::function<bool(int x, int y, const QMimeData& item, Qt::DropAction action)> DragOver;
        // `row`, `parentRow` and `location` are references so that the host can redirect the drop
        // target. `DropObjectOnRow` takes the same three by value, since by then the target is
        // settled.
        std::function<bool(int x, int y, const QMimeData& item, Qt::DropAction action, qint64& row,
                           qint64& parentRow, int& location)> DragOverRow;
        std::function<bool(qint64 newPosition, qint64 parentRow)> DragReorderRows;
        // The mime data is writable here because the host fills in what the drag carries; the drop
        // side gets it as const.
        std::function<bool(QMimeData& item, qint64 row)> DragRow;
        std::function<void(const QMimeData& item, Qt::DropAction action)> DropObject;
        std::function<void(int x, int y, const QMimeData& item, Qt::DropAction action, qint64 row,
                           qint64 parentRow, int location)> DropObjectOnRow;
        std::function<void()> EnableMenuItems;
        std::function<void(qint64 row)> ExpandRow;
        std::function<void()> GotFocus;
        std::function<bool(KitGraphics& g, qint64 column)> HeaderBackgroundPaint;
        std::function<bool(KitGraphics& g, qint64 column)> HeaderContentPaint;
        std::function<void(qint64 column, QMenu* menu, QAction* entry)> HeaderMenuAction;
        std::function<void(qint64 column)> HeaderMouseEnter;
        std::function<void(qint64 column)> HeaderMouseExit;
        std::function<bool(qint64 column, bool contextual)> HeaderPressed;
        std::function<bool(const QString& key)> KeyDown;
        std::function<void(const QString& key)> KeyUp;
        std::function<void()> LostFocus;
        std::function<bool(int x, int y)> MouseDown;
        std::function<void(int x, int y)> MouseDrag;
        std::function<void()> MouseEnter;
        std::function<void()> MouseExit;
        std::function<void(int x, int y)> MouseMove;
        std::function<void(int x, int y)> MouseUp;
        std::function<bool(int x, int y, int deltaX, int deltaY)> MouseWheel;
        std::function<void()> Opening;
        std::function<bool(qint64 column)> SortColumn;
    };
    // A function stored here lives until it is replaced or the list box is destroyed, so whatever
    // a lambda captures by reference has to live at least as long.
    Events events;

    explicit VexlinListbox(QWidget* parent = nullptr);
    // The members of this class, `events` and `mHeaders` among them, are destroyed before
    // QWidget's destructor deletes any child widgets still left. A child that calls back while it
    // is being destroyed would reach members that are gone.
    ~VexlinListbox() override;

    // The children.
    lbBody* lbBody_() const { return mBody; }
    // The trailing underscore matters: a method named exactly like the class would hide the type
    // name `cnvHeader` inside this class.
    cnvHeader* cnvHeader_() const { return mHeader; }

    // ---- container, layout and scrolling ----
    bool Border() const { return mBorder; }
    void setBorder(bool on);
    bool HasHeading() const { return mHasHeading; }
    void setHasHeading(bool on);
    qint64 HeaderHeight() const { return mHeaderHeight; }
    /// Heights of 0 or less store 28.
    void setHeaderHeight(qint64 height);
    bool AutoHideScrollBars() const { return mBody->ScrollbarsAutoHide(); }
    void setAutoHideScrollBars(bool on) { mBody->setScrollbarsAutoHide(on); }
    bool ScrollbarHorizontal() const { return mBody->HasHorizontalScrollbar(); }
    void setScrollbarHorizontal(bool on) { mBody->setHasHorizontalScrollbar(on); }
    bool ScrollbarVertical() const { return mBody->HasVerticalScrollbar(); }
    void setScrollbarVertical(bool on) { mBody->setHasVerticalScrollbar(on); }
    qint64 ScrollPosition() const { return mBody->ScrollPosition(); }
    void setScrollPosition(qint64 row) { mBody->setScrollPosition(row); }
    qint64 ScrollPositionX() const { return mBody->ScrollPositionX(); }
    // The inner list takes an int, so x has to stay within int range although the getter returns a
    // qint64.
    void setScrollPositionX(qint64 x) { mBody->setScrollPositionX(int(x)); }
    // Asks `internal_HScrollVisible` and not the setting behind `ScrollbarHorizontal`, so the two
    // can give different answers. The vertical pair is split in the same way.
    bool IsHorizontalScrollVisible() const { return internal_HScrollVisible(); }
    bool IsVerticalScrollVisible() const { return internal_VScrollVisible(); }
    /// While on, the list does not redraw and the row operations skip their repaints;
    /// switching it off repaints header strip, list and list box.
    void LockUpdate(bool on);
    // Differs from QWidget's `setFocus` only in its capital letter. Both can be called on a list
    // box and they are separate functions.
    void SetFocus();

    void internal_UpdatePositions();
    bool internal_HScrollVisible() const;
    bool internal_VScrollVisible() const;
    /// The list box's top-left corner in the coordinates of its window.
    QPoint internal_WindowOffset() const;
    // Returns a copy, so a caller can walk the rectangles while the public `internal_HeaderBounds`
    // is being rebuilt.
    std::vector<QRectF> internal_cloneBounds() const { return internal_HeaderBounds; }

    // ---- rows, cells and columns ----
    void AddFolder(const QString& text);
    /// Adds a row of `texts` (cell 0 first); an empty array adds no row.
    void AddRow(const std::vector<QString>& texts);
    /// Adds one row of the texts given, one row without text when none is given.
    template <class... Texts>
    void AddRow(const Texts&... texts) { AddRowTexts(QStringList{QString(texts)...}); }
    // The variadic `AddRow` ends here with its arguments packed into one list: `AddRow("a", "b")`
    // arrives as two texts and `AddRow()` as an empty list, which still adds a row, whereas an
    // empty vector adds none. Each argument has to be something a QString can be constructed from.
    void AddRowTexts(const QStringList& texts);
    void InsertFolder(qint64 row, const QString& text, qint64 indent);
    void InsertRow(qint64 row, const QString& text, qint64 indent);
    void RemoveRow(qint64 row);
    void DeleteAllRows();

    // The number of arguments picks the direction: `Cell(2, 1)` reads row 2, column 1, and
    // `Cell(2, 1, text)` writes it. The indexed accessors below follow the same pattern.
    QString Cell(qint64 row, qint64 column) const { return mBody->CellTextAt(row, column); }
    void Cell(qint64 row, qint64 column, const QString& text) { mBody->setCellTextAt(row, column, text); }
    // Short form for column 0: `List(3)` reads the same text as `Cell(3, 0)`.
    QString List(qint64 row) const { return mBody->CellTextAt(row, 0); }
    void List(qint64 row, const QString& text) { mBody->setCellTextAt(row, 0, text); }
    int CellAlignment(qint64 row, qint64 column) const { return mBody->CellAlignmentAt(row, column); }
    void CellAlignment(qint64 row, qint64 column, int value) { mBody->setCellAlignmentAt(row, column, value); }
    int CellAlignmentOffset(qint64 row, qint64 column) const { return mBody->CellAlignmentOffsetAt(row, column); }
    void CellAlignmentOffset(qint64 row, qint64 column, int value) { mBody->setCellAlignmentOffsetAt(row, column, value); }
    bool CellBold(qint64 row, qint64 column) const { return mBody->CellBoldAt(row, column); }
    void CellBold(qint64 row, qint64 column, bool value) { mBody->setCellBoldAt(row, column, value); }
    bool CellItalic(qint64 row, qint64 column) const { return mBody->CellItalicAt(row, column); }
    void CellItalic(qint64 row, qint64 column, bool value) { mBody->setCellItalicAt(row, column, value); }
    bool CellUnderline(qint64 row, qint64 column) const { return mBody->CellUnderlineAt(row, column); }
    void CellUnderline(qint64 row, qint64 column, bool value) { mBody->setCellUnderlineAt(row, column, value); }
    bool CellCheck(qint64 row, qint64 column) const { return mBody->CellCheckAt(row, column); }
    void CellCheck(qint64 row, qint64 column, bool value) { mBody->setCellCheckAt(row, column, value); }
    int CellState(qint64 row, qint64 column) const { return mBody->CellCheckStateAt(row, column); }
    void CellState(qint64 row, qint64 column, int value) { mBody->setCellCheckStateAt(row, column, value); }
    // This is the inner list's tooltip text. It has nothing to do with `CellTag`, which holds data
    // of the host's.
    QString CellHelpTag(qint64 row, qint64 column) const { return mBody->CellTooltipAt(row, column); }
    void CellHelpTag(qint64 row, qint64 column, const QString& value) { mBody->setCellTooltipAt(row, column, value); }
    int CellType(qint64 row, qint64 column) const { return mBody->CellTypeAt(row, column); }
    void CellType(qint64 row, qint64 column, int value) { mBody->setCellTypeAt(row, column, value); }
    void EditCell(qint64 row, qint64 column) { mBody->EditCellAt(row, column); }
    QLineEdit* ActiveCell() const { return mBody->ActiveCell(); }
    void CloseEditor(bool keep) { mBody->CloseEditor(keep); }
    // Neither this nor `setText` takes a row: both work on the selected one, so what they read or
    // write changes with the selection.
    QString Text() const { return mBody->SelectedRowText(); }
    void setText(const QString& text) { mBody->setSelectedRowText(text); }

    /// The column object; null outside the columns.
    ListColumn* Column(qint64 column) const { return mBody->ColumnAt(column); }
    // With one index fewer than the cell accessors, two arguments mean a write here:
    // `ColumnAlignment(1, 2)` stores 2 for column 1, while `CellAlignment(1, 2)` reads the cell at
    // row 1, column 2.
    int ColumnAlignment(qint64 column) const { return mBody->ColumnAlignmentAt(column); }
    void ColumnAlignment(qint64 column, int value) { mBody->setColumnAlignmentAt(column, value); }
    int ColumnAlignmentOffset(qint64 column) const { return mBody->ColumnAlignmentOffsetAt(column); }
    void ColumnAlignmentOffset(qint64 column, int value) { mBody->setColumnAlignmentOffsetAt(column, value); }
    QVariant ColumnTag(qint64 column) const { return mBody->ColumnTagAt(column); }
    void ColumnTag(qint64 column, const QVariant& value) { mBody->setColumnTagAt(column, value); }
    int ColumnType(qint64 column) const { return mBody->ColumnTypeAt(column); }
    void ColumnType(qint64 column, int value) { mBody->setColumnTypeAt(column, value); }

    qint64 RowDepth(qint64 row) const { return mBody->RowDepthAt(row); }
    // A folder in this interface is what the inner list calls an expandable row; `Hierarchical`
    // likewise maps to its `AllowExpandableRows`.
    bool RowIsFolder(qint64 row) const { return mBody->RowExpandableAt(row); }
    bool Expanded(qint64 row) const { return mBody->RowExpandedAt(row); }
    void Expanded(qint64 row, bool value) { mBody->setRowExpandedAt(row, value); }
    QImage RowPicture(qint64 row) const { return mBody->RowImageAt(row); }
    void RowPicture(qint64 row, const QImage& value) { mBody->setRowImageAt(row, value); }
    QVariant RowTag(qint64 row) const { return mBody->RowTagAt(row); }
    void RowTag(qint64 row, const QVariant& value) { mBody->setRowTagAt(row, value); }
    bool Selected(qint64 row) const { return mBody->RowSelectedAt(row); }
    void Selected(qint64 row, bool value) { mBody->setRowSelectedAt(row, value); }
    // The point goes to the inner list unshifted, with no allowance for the header strip or the
    // frame. A caller holding a point in the list box's own coordinates has to convert it first.
    // `ColumnFromXY` works the same way.
    qint64 RowFromXY(qint64 x, qint64 y) const { return mBody->RowFromXY(int(x), int(y)); }

    qint64 ListIndex() const { return mBody->SelectedRowIndex(); }
    /// Ignores an index beyond the last row; -1 clears the selection.
    void setListIndex(qint64 row);
    // Derived from the last index and not counted: a last index of 4 gives 5 rows. An empty list
    // gives 0 only because the last index is then -1.
    qint64 ListCount() const { return mBody->LastRowIndex() + 1; }
    qint64 SelCount() const { return mBody->SelectedRowCount(); }
    int SelectionType() const { return mBody->SelectionType(); }
    void setSelectionType(int type) { mBody->setSelectionType(type); }
    bool RequiresSelection() const { return mBody->RequiresSelection(); }
    void setRequiresSelection(bool on) { mBody->setRequiresSelection(on); }
    qint64 LastAddedIndex() const { return mBody->LastAddedRowIndex(); }
    qint64 LastIndex() const { return mBody->LastRowIndex(); }
    bool Hierarchical() const { return mBody->AllowExpandableRows(); }
    void setHierarchical(bool on) { mBody->setAllowExpandableRows(on); }
    bool TabStop() const { return mBody->AllowTabStop(); }
    void setTabStop(bool on) { mBody->setAllowTabStop(on); }
    bool AllowFocus() const { return mBody->AllowFocus(); }
    void setAllowFocus(bool on) { mBody->setAllowFocus(on); }
    bool AllowFocusRing() const { return mBody->AllowFocusRing(); }
    void setAllowFocusRing(bool on) { mBody->setAllowFocusRing(on); }
    // Whether the heading is on changes how the text is split: three lines give one line of
    // headings and two rows with it, but three rows without it.
    QString InitialValue() const { return mBody->InitialValue(); }
    /// With the heading on, the first line gives the headings and the rest the rows.
    void setInitialValue(const QString& text);

    // ---- cell styles ----
    core::settings::Colour CellBackgroundColor(qint64 row, qint64 column) const;
    void CellBackgroundColor(qint64 row, qint64 column, core::settings::Colour value);
    core::settings::Colour CellTextColor(qint64 row, qint64 column) const;
    void CellTextColor(qint64 row, qint64 column, core::settings::Colour value);
    /// Unset: fully transparent black.
    core::settings::Colour CellBorderColor(qint64 row, qint64 column) const;
    // Writing fully transparent black cannot be told from an unset colour through the getter, and
    // there is no separate query as there is for background and text.
    void CellBorderColor(qint64 row, qint64 column, core::settings::Colour value);
    // Each of the four sides has a line style of its own, but the cell has a single border colour
    // for them to share.
    Borders CellBorderTop(qint64 row, qint64 column) const;
    void CellBorderTop(qint64 row, qint64 column, Borders value);
    Borders CellBorderBottom(qint64 row, qint64 column) const;
    void CellBorderBottom(qint64 row, qint64 column, Borders value);
    Borders CellBorderLeft(qint64 row, qint64 column) const;
    void CellBorderLeft(qint64 row, qint64 column, Borders value);
    Borders CellBorderRight(qint64 row, qint64 column) const;
    void CellBorderRight(qint64 row, qint64 column, Borders value);
    // The colour getters return a plain `Colour`, which cannot say whether one was ever set. Use
    // these two to find out, and the clear methods to go back to unset, since writing another
    // colour still counts as set.
    bool CellHasBackgroundColor(qint64 row, qint64 column) const;
    bool CellHasTextColor(qint64 row, qint64 column) const;
    void CellClearBackgroundColor(qint64 row, qint64 column);
    void CellClearTextColor(qint64 row, qint64 column);
    /// The host's tag of the cell; empty out of range or unset.
    QVariant CellTag(qint64 row, qint64 column) const;
    /// Raises OutOfBoundsException for a cell outside the list.
    void CellTag(qint64 row, qint64 column, const QVariant& value);
    /// The cell's rectangle in the inner list's coordinates; none out of range.
    std::optional<QRectF> CellBounds(qint64 row, qint64 column) const;

    // ---- cell painting and row looks ----
    void InvalidateCell(qint64 row, qint64 column) { mBody->RefreshCell(row, column); }
    qint64 ListIndexHover() const { return mListIndexHover; }
    void setListIndexHover(qint64) {}
    bool AlternateRowColors() const { return mAlternateRowColors; }
    // Only stores the flag and asks for no repaint, so the change shows when the rows are next
    // painted.
    void setAlternateRowColors(bool on) { mAlternateRowColors = on; }
    // A plain public field, so assigning it runs no code and a repaint has to be requested
    // separately.
    HoverEffects HoverEffect = HoverEffects::Highlight;
    bool Bold() const { return mBody->Bold(); }
    void setBold(bool on) { mBody->setBold(on); }
    bool Italic() const { return mBody->Italic(); }
    void setItalic(bool on) { mBody->setItalic(on); }
    bool Underline() const { return mBody->Underline(); }
    void setUnderline(bool on) { mBody->setUnderline(on); }
    QString TextFont() const { return mBody->FontName(); }
    void setTextFont(const QString& name) { mBody->setFontName(name); }
    // The conversion to a whole number cuts any fraction: a font size of 12.5 would read as 12,
    // and writing that back would lose the half.
    qint64 TextSize() const { return qint64(mBody->FontSize()); }
    void setTextSize(qint64 size) { mBody->setFontSize(float(size)); }
    int TextUnit() const { return mBody->FontUnit(); }
    void setTextUnit(int unit) { mBody->setFontUnit(unit); }
    qint64 DefaultRowHeight() const { return mBody->DefaultRowHeight(); }
    void setDefaultRowHeight(qint64 height) { mBody->setDefaultRowHeight(int(height)); }
    // Has no setter beside it; a height is requested through `setDefaultRowHeight`.
    qint64 RowHeight() const { return mBody->RowHeight(); }
    int GridLines() const { return mBody->GridLineStyle(); }
    void setGridLines(int style) { mBody->setGridLineStyle(style); }

    void internal_DrawBorders(KitGraphics& g, qint64 row, qint64 column);
    QImage internal_GetDisclosure(bool expanded, core::settings::Colour colour) const;
    void internal_UpdateRowHover(qint64 row);

    // ---- header model ----
    QString Heading(qint64 column) const { return mHeaders.Heading(column); }
    void Heading(qint64 column, const QString& text);
    qint64 HeaderAlignmentAt(qint64 column) const { return mHeaders.Alignment(column); }
    void HeaderAlignmentAt(qint64 column, qint64 alignment);
    QString internal_Headers() const { return mHeaders.Headers(); }
    void setInternal_Headers(const QString& text);
    /// The property: cuts the header lists to the count, then sets the inner list's.
    qint64 ColumnCount() const { return mBody->ColumnCount(); }
    // Going from 5 columns to 3 through this property also drops the header entries of columns 3
    // and 4. The method form makes no call on `mHeaders`, so use it only where those entries are
    // meant to stay.
    void setColumnCount(qint64 count);
    /// The method form: sets only the inner list's count.
    void ColumnCount(qint64 count) { mBody->setColumnCount(count); }
    QString ColumnWidths() const { return mBody->ColumnWidths(); }
    /// An empty text is ignored.
    void setColumnWidths(const QString& text);
    qint64 SortedColumn() const { return mBody->SortingColumn(); }
    void setSortedColumn(qint64 column) { mBody->setSortingColumn(column); }
    // Reads the same value as `SortedColumn`, but the two setters call different methods of the
    // inner list, so they are not interchangeable for writing.
    qint64 HeadingIndex() const { return mBody->SortingColumn(); }
    void setHeadingIndex(qint64 column) { mBody->setHeadingIndex(column); }

// Declares four methods for one colour. `TextColor`, for example, yields `HeaderTextColorAt` to
// read, the same name with a value to write, `HeaderTextColorClearAt` to unset and
// `HeaderTextColorSetAt` to ask whether it is set. These are declarations only, so a new name also
// needs its definitions. The #undef after use keeps the macro from reaching files that include
// this header.
#define VEXLIN_HEADER_COLOUR(Name)                                 \
    core::settings::Colour Header##Name##At(qint64 column) const;                  \
    void Header##Name##At(qint64 column, core::settings::Colour value);            \
    void Header##Name##ClearAt(qint64 column);                     \
    bool Header##Name##SetAt(qint64 column) const;
    // Four names times four methods makes sixteen declarations. The flag macro below gives three
    // per name, as it declares no `ClearAt`.
    VEXLIN_HEADER_COLOUR(BackgroundColor)
    VEXLIN_HEADER_COLOUR(BackgroundColorHover)
    VEXLIN_HEADER_COLOUR(TextColor)
    VEXLIN_HEADER_COLOUR(TextColorHover)
#undef VEXLIN_HEADER_COLOUR
#define VEXLIN_HEADER_FLAG(Name)                                   \
    bool Header##Name##At(qint64 column) const;                    \
    void Header##Name##At(qint64 column, bool value);              \
    bool Header##Name##SetAt(qint64 column) const;
    VEXLIN_HEADER_FLAG(Bold)
    VEXLIN_HEADER_FLAG(Italic)
    VEXLIN_HEADER_FLAG(Underline)
#undef VEXLIN_HEADER_FLAG

    // ---- header painting ----
    bool BoldHeader() const { return mBoldHeader; }
    // The font settings of the header are kept in this class and those of the cells in the inner
    // list, so `setBold` and `setBoldHeader` are independent. `HeaderBoldAt` adds a value per
    // column on top.
    void setBoldHeader(bool on);
    bool ItalicHeader() const { return mItalicHeader; }
    void setItalicHeader(bool on);
    bool UnderlineHeader() const { return mUnderlineHeader; }
    void setUnderlineHeader(bool on);
    QString TextFontHeader() const { return mTextFontHeader; }
    void setTextFontHeader(const QString& name);
    qint64 TextSizeHeader() const { return mTextSizeHeader; }
    void setTextSizeHeader(qint64 size);
    int TextUnitHeader() const { return mTextUnitHeader; }
    void setTextUnitHeader(int unit);

    /// One column's header picture in device pixels, or a null picture.
    QImage internal_DrawHeader(qint64 column);
    /// Where one column's header picture lies on the header strip, in points (of no width when
    /// the column has no picture).
    QRectF internal_HeaderArea(qint64 column) const;
    QImage internal_GetChevron(int direction, core::settings::Colour colour) const;
    void internal_DrawIcons();
    static QImage internal_IconDraw(const char* base64) { return ListGlyphs::IconDraw(base64); }
    double internal_GetHeaderLeft(qint64 column) const;
    // The count comes from the inner list, which both ways of setting the column count update, and
    // not from the length of the header lists.
    void internal_FillHeaderSort() { mHeaders.FillSort(mBody->ColumnCount()); }

    // ---- header interaction and sorting ----
    qint64 ColumnFromXY(qint64 x, qint64 y) const { return mBody->ColumnFromXY(int(x), int(y)); }
    bool ColumnIsHovered(qint64 column) const;
    // Sorting state is split: whether a column may be sorted is kept in the header model, while
    // its direction and sort type are in the inner list. A change to the sorting rules has to look
    // at both.
    bool ColumnSortable(qint64 column) const { return mHeaders.Sortable(column); }
    void ColumnSortable(qint64 column, bool value) { mHeaders.setSortable(column, value); }
    int ColumnSortDirection(qint64 column) const { return mBody->ColumnSortDirectionAt(column); }
    void ColumnSortDirection(qint64 column, int direction) { mBody->setColumnSortDirectionAt(column, direction); }
    int HeaderType(qint64 column) const { return mBody->ColumnSortTypeAt(column); }
    void HeaderType(qint64 column, int type) { mBody->setColumnSortTypeAt(column, type); }
    QMenu* HeaderMenu(qint64 column) const { return mHeaders.Menu(column); }
    void HeaderMenu(qint64 column, QMenu* menu) { mHeaders.setMenu(column, menu); }
    // Goes straight to the inner list and leaves `HeaderChange` as it is, so code that tests that
    // flag sees a press from here differently from a click on the header strip.
    void PressHeader(qint64 column) { mBody->PressHeader(column); }
    // Takes no arguments, so the column and the direction have to be in the inner list beforehand:
    // call `setSortedColumn` and `ColumnSortDirection` first, then this.
    void Sort() { mBody->Sort(); }
    bool ColumnsResizable() const { return mBody->AllowResizableColumns(); }
    void setColumnsResizable(bool on) { mBody->setAllowResizableColumns(on); }
    /// True only while a header click is handed to the inner list's header press.
    bool HeaderChange = false;

    // ---- drag and drop ----
    void AcceptFileDrop(const QString& fileType);
    void AcceptPictureDrop() { mBody->AcceptPictureDrop(); }
    void AcceptRawDataDrop(const QString& type) { mBody->AcceptRawDataDrop(type); }
    void AcceptTextDrop() { mBody->AcceptTextDrop(); }
    bool EnableDrag() const { return mBody->AllowRowDragging(); }
    // Separate from `setEnableDragReorder`: neither setter here changes the other's switch.
    void setEnableDrag(bool on) { mBody->setAllowRowDragging(on); }
    bool EnableDragReorder() const { return mBody->AllowRowReordering(); }
    void setEnableDragReorder(bool on) { mBody->setAllowRowReordering(on); }
    bool ShowDropIndicator() const { return mBody->DropIndicatorVisible(); }
    void setShowDropIndicator(bool on) { mBody->setDropIndicatorVisible(on); }
    bool internal_DragOver() const { return minternal_DragOver; }
    void setInternal_DragOver(bool on);

    // ---- state other Parts read ----
    std::vector<QRectF> internal_HeaderBounds;
    bool internal_OverHeader = false;
    // -1 stands for no column, because 0 is the first valid one.
    qint64 internal_HoverCol = -1;
    bool internal_OverHeaderResize = false;
    // Null means that no column is held. Test this pointer and not the index beside it, which
    // starts at 0 and so looks like a valid column.
    ListColumn* internal_resizeColumn = nullptr;
    qint64 internal_resizeColumnIndex = 0;
    bool internal_MouseDown = false;
    bool internal_MouseDownRight = false;
    // An optional rather than a plain point, since (0, 0) is a place the mouse can really be
    // pressed and could not stand for no press.
    std::optional<QPointF> internal_MouseDownPoint;
    bool internal_DidResize = false;
    // Change it through `LockUpdate`, which also does the repaints due when the lock ends;
    // clearing the flag directly would skip them.
    bool internal_LockUpdate = false;
    qint64 internal_LastSelectedRowIndex = 0;
    qint64 internal_LastSelectedRowCount = 0;
    GlyphPicture internal_ChevronDown;
    GlyphPicture internal_ChevronUp;
    GlyphPicture internal_TickCollapsed;
    GlyphPicture internal_TickExpanded;

    /// Device pixels per point; a value above 0 stands in for the screen's (tests, gallery).
    double ScaleFactor() const;
    // Passing 0 goes back to the screen's own scale. The value is only stored, so pictures already
    // painted keep their old scale until the next paint.
    void setScaleFactorOverride(double scale) { mScaleOverride = scale; }
    /// Where a header menu is shown, as the popup position on the screen; a test may replace
    /// the popup (the default shows the menu and waits for the pick).
    std::function<QAction*(QMenu& menu, QPoint globalPosition)> popupMenu;
    /// The screen point at which the header menu of `column` opens.
    QPoint HeaderMenuPosition(qint64 column) const;

protected:
    // The events, in the order declared. Each calls the host's function in `events`.
    virtual void CellAction(qint64 row, qint64 column);
    // An override takes the place of the host's function. To keep both, it has to call the base
    // class version itself and decide how to combine the two answers; the same goes for the other
    // events.
    virtual bool CellBackgroundPaint(KitGraphics& g, qint64 row, qint64 column);
    virtual bool CellClick(qint64 row, qint64 column, int x, int y);
    virtual void CellGotFocus(qint64 row, qint64 column);
    virtual bool CellKeyDown(qint64 row, qint64 column, const QString& key);
    virtual void CellLostFocus(qint64 row, qint64 column);
    virtual void CellTextChange(qint64 row, qint64 column);
    virtual bool CellTextPaint(KitGraphics& g, qint64 row, qint64 column, int x, int y);
    virtual void Change();
    virtual void CollapseRow(qint64 row);
    virtual void ColumnResized(qint64 column);
    virtual void ColumnResizing(qint64 column);
    virtual bool CompareRows(qint64 row1, qint64 row2, qint64 column, qint64& result);
    virtual bool ConstructContextualMenu(QMenu& base, int x, int y);
    virtual bool ContextualMenuItemSelected(QAction* item);
    virtual bool DisclosureWidgetPaint(KitGraphics& g, qint64 row, int& x, int& y, int& width, int& height);
    virtual void DoubleClick();
    virtual bool DragEnter(const QMimeData& item, Qt::DropAction action);
    virtual void DragExit(const QMimeData* item, Qt::DropAction action);
    virtual bool DragOver(int x, int y, const QMimeData& item, Qt::DropAction action);
    virtual bool DragOverRow(int x, int y, const QMimeData& item, Qt::DropAction action, qint64& row,
                             qint64& parentRow, int& location);
    virtual bool DragReorderRows(qint64 newPosition, qint64 parentRow);
    virtual bool DragRow(QMimeData& item, qint64 row);
    virtual void DropObject(const QMimeData& item, Qt::DropAction action);
    virtual void DropObjectOnRow(int x, int y, const QMimeData& item, Qt::DropAction action, qint64 row,
                                 qint64 parentRow, int location);
    virtual void EnableMenuItems();
    virtual void ExpandRow(qint64 row);
    virtual void GotFocus();
    virtual bool HeaderBackgroundPaint(KitGraphics& g, qint64 column);
    virtual bool HeaderContentPaint(KitGraphics& g, qint64 column);
    virtual void HeaderMenuAction(qint64 column, QMenu* menu, QAction* entry);
    virtual void HeaderMouseEnter(qint64 column);
    virtual void HeaderMouseExit(qint64 column);
    virtual bool HeaderPressed(qint64 column, bool contextual);
    virtual bool KeyDown(const QString& key);
    virtual void KeyUp(const QString& key);
    virtual void LostFocus();
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseEnter();
    virtual void MouseExit();
    virtual void MouseMove(int x, int y);
    virtual void MouseUp(int x, int y);
    virtual bool MouseWheel(int x, int y, int deltaX, int deltaY);
    virtual void Opening();
    virtual bool SortColumn(qint64 column);

    // Qt's notifications of the container itself.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Qt sends this each time the widget is shown again and not just the first time, so work meant
    // to happen once needs a flag such as `mOpened`.
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The parameter type has to match QWidget's declaration exactly; `override` turns a mismatch
    // into a compile error instead of a handler that is silently not called.
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Qt sends drag events to a widget only while its `acceptDrops` is on, and delivers the drop
    // only if the drag was accepted beforehand.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Qt reports several kinds of change through this one virtual, such as palette, font, style
    // and enabled state, so the event's type decides what has to be done.
    void changeEvent(QEvent* event) override;

private:
    // The children's handlers.
    bool lbBody_PaintCellBackground(KitGraphics& g, qint64 row, qint64 column);
    void lbBody_Opening();
    bool lbBody_PaintDisclosureWidget(KitGraphics& g, qint64 row, int& x, int& y, int& width, int& height);
    // Has the same parameters as the `CompareRows` event, with `result` by reference all the way,
    // so a value the host writes can travel back to the inner list's sort.
    bool lbBody_RowComparison(qint64 row1, qint64 row2, qint64 column, qint64& result);
    bool lbBody_PaintCellText(KitGraphics& g, qint64 row, qint64 column, int x, int y);
    void lbBody_CellAction(qint64 row, qint64 column);
    void lbBody_CellFocusReceived(qint64 row, qint64 column);
    void lbBody_SelectionChanged();
    void lbBody_SelectionMoved();
    void lbBody_RowCollapsed(qint64 row);
    bool lbBody_DragEnter(const QMimeData& item, Qt::DropAction action);
    void lbBody_DragExit(const QMimeData* item, Qt::DropAction action);
    void lbBody_DropObject(const QMimeData& item, Qt::DropAction action);
    void lbBody_DropObjectOnRow(int x, int y, const QMimeData& item, Qt::DropAction action, qint64 row,
                                qint64 parentRow, int location);
    void lbBody_RowExpanded(qint64 row);
    // Carries no `contextual` argument, unlike the `HeaderPressed` event and
    // `cnvHeader_MouseDown`, because the inner list reports just the column.
    bool lbBody_HeaderPressed(qint64 column);
    void lbBody_MouseEnter();
    void lbBody_MouseExit();
    void lbBody_MouseMove(int x, int y);
    bool lbBody_ColumnSorted(qint64 column);
    // Gets a bare QPainter, while the header paint events take a `KitGraphics`. Units need care:
    // `internal_DrawHeader` gives device pixels and `internal_HeaderArea` points, so at a scale of
    // 2 a picture 200 pixels wide covers 100 points.
    void cnvHeader_Paint(QPainter& g);
    void cnvHeader_MouseEnter();
    void cnvHeader_MouseExit();
    void cnvHeader_MouseMove(int x, int y);
    bool cnvHeader_MouseDown(int x, int y, bool contextual);
    void cnvHeader_MouseUp(int x, int y);
    void cnvHeader_MouseDrag(int x, int y);
    void cnvHeader_DragExit(const QMimeData* item, Qt::DropAction action);
    void wireBody();
    void wireHeader();

    // Rows and columns count from 0, so with 5 rows and 3 columns the last cell inside the list is
    // (4, 2).
    bool cellInRange(qint64 row, qint64 column) const;
    // Reading and writing are kept apart: this const method hands out a pointer to const, so a
    // getter cannot alter a style by accident, while `styleForWrite` gives one that can be
    // changed.
    const CellStyle* styleOf(qint64 row, qint64 column) const;
    CellStyle* styleForWrite(qint64 row, qint64 column);
    // Lets a run of header changes made under `LockUpdate(true)` go without repaints of their own;
    // `LockUpdate(false)` then repaints the strip once.
    void repaintHeaderUnlessLocked();
    HeaderStyle* headerStyleForWrite(qint64 column);

    // Starts as null and is dereferenced untested by the inline forwards above, so the constructor
    // has to set it before anything can call them.
    lbBody* mBody = nullptr;
    cnvHeader* mHeader = nullptr;
    // Holds the headings, header styles, sortable flags and menus by column, beside the columns of
    // the inner list. The same column index has to mean the same column in both.
    HeaderModel mHeaders;
    bool mBorder = true;
    bool mHasHeading = true;
    // The same 28 that `setHeaderHeight` stores for heights of 0 or less, so the two should be
    // changed together.
    qint64 mHeaderHeight = 28;
    bool minternal_DragOver = false;
    // -1 means that no row is hovered, as 0 is the first row.
    qint64 mListIndexHover = -1;
    bool mAlternateRowColors = true;
    bool mBoldHeader = false;
    bool mItalicHeader = false;
    bool mUnderlineHeader = false;
    QString mTextFontHeader;
    qint64 mTextSizeHeader = 0;
    int mTextUnitHeader = 0;
    double mScaleOverride = 0;
    bool mOpened = false;
    // Returns a reference, so a caller that needs the colours beyond the current paint should copy
    // them.
    const ListTheme::RowColours& rowColours() const;
    // Mutable because `rowColours()` is const and could not refill these stored colours otherwise.
    mutable ListTheme::RowColours mRowColours;
    // All bits set, the largest 64-bit value. A serial counting up from 0 does not reach it in
    // practice, so the first comparison finds a difference and the empty colours are not taken for
    // current ones.
    mutable quint64 mRowColoursSerial = ~quint64(0);
};
