// The list box as a container: its children and their wiring, the layout, the frame, the
// update lock, the row operations and the events handed to the host.
#include "kit/listbox/VexlinListbox.h"

#include "kit/KitPixels.h"
#include "kit/colors/VexlinColorsImmersive.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/listbox/ListTheme.h"
#include "kit/listbox/cnvHeader.h"

#include <QDragEnterEvent>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QWindow>

using namespace core::settings;

// Builds the inner list and the header strip above it and sets the starting state: one column, no
// heading column, single selection. The geometry given here (28 points of header and 272 of list
// in 300) is provisional, since internal_UpdatePositions places both again at opening and at each
// resize.
VexlinListbox::VexlinListbox(QWidget* parent) : QWidget(parent)
{
    resize(300, 300);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);

    // Both children get this widget as parent, so Qt deletes them with it and no delete appears in
    // this class.
    mBody = new lbBody(this);
    mBody->setGeometry(0, 28, 300, 272);
    mBody->setColumnCount(1);
    mBody->setHeadingIndex(-1);
    mBody->setHasVerticalScrollbar(true);
    mBody->setHasHorizontalScrollbar(false);
    mBody->setScrollbarsAutoHide(true);
    mBody->setAllowExpandableRows(false);
    mBody->setAllowResizableColumns(false);
    mBody->setSelectionType(lbBody::SelectSingle);
    mBody->setRequiresSelection(false);
    // Wired after the settings above, so that these setters meet empty handlers: at this moment
    // mHeader doesn't exist yet, and several handlers use it.
    wireBody();

    mHeader = new cnvHeader(this);
    mHeader->setGeometry(0, 0, 300, 28);
    wireHeader();
    // The header has to lie on top because, with a border, the list reaches one point under it
    // (see internal_UpdatePositions).
    mHeader->raise();
    // The container takes no focus by itself; whoever gives it focus reaches the inner list.
    setFocusProxy(mBody);

    // Kept in a member so that the way a menu is shown can be replaced. The default blocks until
    // the menu closes and returns the chosen entry, or null when none was chosen.
    popupMenu = [](QMenu& menu, QPoint at) { return menu.exec(at); };
}

VexlinListbox::~VexlinListbox()
{
    // The children outlive this part of the list box: their last notifications (the focus
    // leaving them) must not reach it.
    mBody->notify = {};
    mHeader->notify = {};
}

// Connects each notification of the inner list to a method of this class. Those named lbBody_ have
// a handler of their own in between; the others go straight to the method that calls the host. The
// lambdas hold a bare `this`, which is why the destructor empties them.
void VexlinListbox::wireBody()
{
    lbBody::Notifications& n = mBody->notify;
    n.PaintCellBackground = [this](KitGraphics& g, qint64 r, qint64 c) { return lbBody_PaintCellBackground(g, r, c); };
    n.Opening = [this] { lbBody_Opening(); };
    // Position and size go by reference through the whole chain, so that the host can change them
    // for the list. Taking them by value in the lambda would lose its changes.
    n.PaintDisclosureWidget = [this](KitGraphics& g, qint64 r, int& x, int& y, int& w, int& h) {
        return lbBody_PaintDisclosureWidget(g, r, x, y, w, h);
    };
    // The outcome of the comparison comes back through `result`; the returned bool is a separate
    // answer.
    n.RowComparison = [this](qint64 a, qint64 b, qint64 c, qint64& result) { return lbBody_RowComparison(a, b, c, result); };
    n.PaintCellText = [this](KitGraphics& g, qint64 r, qint64 c, int x, int y) { return lbBody_PaintCellText(g, r, c, x, y); };
    n.CellPressed = [this](qint64 r, qint64 c, int x, int y) { return CellClick(r, c, x, y); };
    n.CellAction = [this](qint64 r, qint64 c) { lbBody_CellAction(r, c); };
    n.CellFocusReceived = [this](qint64 r, qint64 c) { lbBody_CellFocusReceived(r, c); };
    n.CellKeyDown = [this](qint64 r, qint64 c, const QString& key) { return CellKeyDown(r, c, key); };
    n.CellFocusLost = [this](qint64 r, qint64 c) { CellLostFocus(r, c); };
    n.CellTextChanged = [this](qint64 r, qint64 c) { CellTextChange(r, c); };
    n.SelectionChanged = [this] { lbBody_SelectionChanged(); };
    n.SelectionMoved = [this] { lbBody_SelectionMoved(); };
    n.RowCollapsed = [this](qint64 r) { lbBody_RowCollapsed(r); };
    n.ConstructContextualMenu = [this](QMenu& base, int x, int y) { return ConstructContextualMenu(base, x, y); };
    n.ContextualMenuItemSelected = [this](QAction* item) { return ContextualMenuItemSelected(item); };
    n.DoublePressed = [this] { DoubleClick(); };
    n.DragEnter = [this](const QMimeData& d, Qt::DropAction a) { return lbBody_DragEnter(d, a); };
    // The data is a pointer here, while entering gets a reference: Qt's leave event carries no
    // data of its own.
    n.DragExit = [this](const QMimeData* d, Qt::DropAction a) { lbBody_DragExit(d, a); };
    n.DragOver = [this](int x, int y, const QMimeData& d, Qt::DropAction a) { return DragOver(x, y, d, a); };
    // Row, parent and location are references too, so the values the host writes reach the list.
    n.DragOverRow = [this](int x, int y, const QMimeData& d, Qt::DropAction a, qint64& r, qint64& p, int& l) {
        return DragOverRow(x, y, d, a, r, p, l);
    };
    n.DragReorderRows = [this](qint64 to, qint64 parent) { return DragReorderRows(to, parent); };
    n.DragRow = [this](QMimeData& d, qint64 r) { return DragRow(d, r); };
    n.DropObject = [this](const QMimeData& d, Qt::DropAction a) { lbBody_DropObject(d, a); };
    n.DropObjectOnRow = [this](int x, int y, const QMimeData& d, Qt::DropAction a, qint64 r, qint64 p, int l) {
        lbBody_DropObjectOnRow(x, y, d, a, r, p, l);
    };
    n.MenuBarSelected = [this] { EnableMenuItems(); };
    n.RowExpanded = [this](qint64 r) { lbBody_RowExpanded(r); };
    n.FocusReceived = [this] { GotFocus(); };
    n.HeaderPressed = [this](qint64 c) { return lbBody_HeaderPressed(c); };
    n.KeyDown = [this](const QString& key) { return KeyDown(key); };
    n.KeyUp = [this](const QString& key) { KeyUp(key); };
    n.FocusLost = [this] { LostFocus(); };
    n.MouseDown = [this](int x, int y) { return MouseDown(x, y); };
    n.MouseDrag = [this](int x, int y) { MouseDrag(x, y); };
    n.MouseEnter = [this] { lbBody_MouseEnter(); };
    n.MouseExit = [this] { lbBody_MouseExit(); };
    n.MouseMove = [this](int x, int y) { lbBody_MouseMove(x, y); };
    n.MouseUp = [this](int x, int y) { MouseUp(x, y); };
    n.MouseWheel = [this](int x, int y, int dx, int dy) { return MouseWheel(x, y, dx, dy); };
    n.ColumnSorted = [this](qint64 c) { return lbBody_ColumnSorted(c); };
}

// Connects the header strip in the same way. Painting and the mouse have handlers for the strip
// alone, while drag enter and drop share those of the list, so that the two children act as one
// drop target.
void VexlinListbox::wireHeader()
{
    cnvHeader::Notifications& n = mHeader->notify;
    n.Paint = [this](QPainter& g) { cnvHeader_Paint(g); };
    n.MouseEnter = [this] { cnvHeader_MouseEnter(); };
    n.MouseExit = [this] { cnvHeader_MouseExit(); };
    n.MouseMove = [this](int x, int y) { cnvHeader_MouseMove(x, y); };
    n.MouseDown = [this](int x, int y, bool contextual) { return cnvHeader_MouseDown(x, y, contextual); };
    n.MouseUp = [this](int x, int y) { cnvHeader_MouseUp(x, y); };
    n.MouseDrag = [this](int x, int y) { cnvHeader_MouseDrag(x, y); };
    // The strip's drag enter and drop behave as the list's.
    n.DragEnter = [this](const QMimeData& d, Qt::DropAction a) { return lbBody_DragEnter(d, a); };
    // Leaving the strip needs its own handler, because lbBody_DragExit ignores the exit while
    // internal_OverHeader is set.
    n.DragExit = [this](const QMimeData* d, Qt::DropAction a) { cnvHeader_DragExit(d, a); };
    n.DropObject = [this](const QMimeData& d, Qt::DropAction a) { lbBody_DropObject(d, a); };
}

double VexlinListbox::ScaleFactor() const
{
    // A positive override replaces the screen's ratio; zero or less means that the real one
    // counts.
    return mScaleOverride > 0 ? mScaleOverride : devicePixelRatioF();
}

// ---- opening and layout -----------------------------------------------------------------

void VexlinListbox::lbBody_Opening()
{
    mBody->setVisible(true);
    mBody->setAllowFocusRing(false);
    // Run when the inner list opens rather than in the constructor, so that the layout works with
    // the size the widget has by then.
    internal_DrawIcons();
    internal_UpdatePositions();
}

void VexlinListbox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget is shown again after each hiding, but the host hears of Opening once. The flag is
    // set before the call, so a handler that hides and shows the list box doesn't start it a
    // second time.
    if (mOpened)
        return;
    mOpened = true;
    Opening();
}

// Places the header and the list from the current size, border and heading. It depends on nothing
// but these members, so it can be called at any time and as often as wanted; the setters that
// alter one of them call it.
void VexlinListbox::internal_UpdatePositions()
{
    const int w = width();
    const int h = height();
    const int hh = int(mHeaderHeight);
    mHeader->setVisible(mHasHeading);
    if (mBorder) {
        // With 300 by 300 points and a header of 28, the header covers y 1 to 28. The list first
        // gets height 298 at y 1, then 270 at y 29, and finally moves up a point and grows by one:
        // 271 at y 28. It thus ends at y 298 and leaves one point for the frame on each side,
        // while its top line lies under the header.
        QRect header(1, 1, w - 2, hh);
        QRect body(1, 1, w - 2, h - 2);
        if (mHasHeading) {
            body.setHeight(body.height() - header.height());
            body.moveTop(header.top() + header.height());
            body.moveTop(body.top() - 1);
            body.setHeight(body.height() + 1);
        }
        mHeader->setGeometry(header);
        // A list box lower than its header would give a negative height: 20 points with a header
        // of 28 give 18 - 28 + 1 = -9, which becomes 0.
        mBody->setGeometry(body.x(), body.y(), body.width(), std::max(0, body.height()));
    } else {
        // Without a frame the children fill the whole area and don't overlap: in 300 points the
        // header takes 0 to 27 and the list starts at 28 with a height of 272.
        const QRect header(0, 0, w, hh);
        QRect body(0, 0, w, h);
        if (mHasHeading) {
            body.setHeight(h - header.height());
            body.moveTop(header.height());
        }
        mHeader->setGeometry(header);
        mBody->setGeometry(body.x(), body.y(), body.width(), std::max(0, body.height()));
    }
}

void VexlinListbox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    internal_UpdatePositions();
    // The viewport is the widget that shows the rows, so the repaint is asked of it and not of the
    // list around it.
    mBody->viewport()->update();
}

void VexlinListbox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Colours are looked up while painting, so a new palette or enabled state needs no more than a
    // repaint of the frame, the header and the rows.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange
        || event->type() == QEvent::EnabledChange) {
        update();
        mHeader->update();
        mBody->viewport()->update();
    }
}

void VexlinListbox::setBorder(bool on)
{
    mBorder = on;
    // While updates are locked the new value is stored and nothing is laid out or painted here.
    if (internal_LockUpdate)
        return;
    internal_UpdatePositions();
    update();
    mHeader->update();
}

void VexlinListbox::setHasHeading(bool on)
{
    // Switching the heading on turns the first line of the existing text into the column headers:
    // "Name", "A", "B" gives the header "Name" and the rows "A" and "B". This happens only on the
    // change from off to on; otherwise a repeated call would take another row each time. Switching
    // it off puts no line back.
    if (on && !mHasHeading && !mBody->InitialValue().isEmpty()) {
        QString text = mBody->InitialValue();
        // The pair must be replaced before the single character: the other way round "\r\n" would
        // become two line ends and leave an empty row between the lines.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList lines = text.split(QLatin1Char('\n'));
        // Splitting yields at least one entry, so takeFirst has something to take. It also removes
        // the line from `lines`, so what is joined next holds just the rows.
        setInternal_Headers(lines.takeFirst());
        mBody->setInitialValue(lines.join(QLatin1String("\r\n")));
    }
    mHasHeading = on;
    internal_UpdatePositions();
}

void VexlinListbox::setHeaderHeight(qint64 height)
{
    // Zero or a negative height brings back the 28 points the constructor starts with.
    mHeaderHeight = height > 0 ? height : 28;
    internal_UpdatePositions();
}

bool VexlinListbox::internal_HScrollVisible() const
{
    if (!mBody->HasHorizontalScrollbar())
        return false;
    if (!mBody->ScrollbarsAutoHide())
        return true;
    // With auto-hide the bar counts as visible when the columns are wider than the list: 200 + 150
    // = 350 in a list of 298. A list without rows counts as having none, however wide its columns
    // are.
    int total = 0;
    for (int w : mBody->ColumnWidthsActual())
        total += w;
    if (mBody->RowCount() == 0)
        return false;
    return mBody->width() < total;
}

bool VexlinListbox::internal_VScrollVisible() const
{
    if (!mBody->HasVerticalScrollbar())
        return false;
    if (!mBody->ScrollbarsAutoHide())
        return true;
    if (mBody->RowCount() == 0)
        return false;
    // The bar's presence is deduced by probing a point near the top, five points in from the right
    // edge. If no column lies there, the space is taken to be the scrollbar's.
    return mBody->ColumnFromXY(mBody->width() - 5, 3) < 0;
}

QPoint VexlinListbox::internal_WindowOffset() const
{
    // Every widget between the list box and its window counts, whatever its kind.
    QWidget* top = window();
    // If the list box is itself the window there is no ancestor to map to, and the offset is zero.
    return top == this ? QPoint(0, 0) : mapTo(top, QPoint(0, 0));
}

void VexlinListbox::paintEvent(QPaintEvent*)
{
    // Without a border the children cover the whole area, so there is nothing for the container to
    // paint.
    if (!mBorder)
        return;
    namespace Immersive = VexlinColors::Windows::Immersive;
    Colour frame;
    // A drag over the list box takes precedence over the resting colour of the dark or light mode,
    // so the accent frame marks the drop target in both.
    if (minternal_DragOver)
        frame = VexlinColors::SystemAware::Accent();
    else if (VexlinColors::SystemAware::IsDarkMode(false))
        frame = Immersive::ControlDarkButtonBorderRest();
    else
        frame = Immersive::ControlLightButtonBorderRest();
    QPainter p(this);
    KitPixels::FrameAroundChildren(p, rect(), frame.toQColor());
}

// Stops painting during a batch of changes. The inner list is held by Qt's own switch, the header
// by the flag that repaintHeaderUnlessLocked and setBorder test. It is a flag and not a counter:
// after two locks a single unlock releases both.
void VexlinListbox::LockUpdate(bool on)
{
    mBody->setUpdatesEnabled(!on);
    internal_LockUpdate = on;
    // What changed under the lock wasn't painted, so the header, the rows and the frame are all
    // asked for again on release.
    if (!on) {
        mHeader->update();
        mBody->viewport()->update();
        update();
        mBody->setVisible(true);
    }
}

void VexlinListbox::SetFocus()
{
    mBody->setFocus(Qt::OtherFocusReason);
}

void VexlinListbox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Focus events that still arrive at the container are handed on, so that the keys reach the
    // list.
    mBody->setFocus(Qt::OtherFocusReason);
}

// ---- rows -------------------------------------------------------------------------------

void VexlinListbox::repaintHeaderUnlessLocked()
{
    // Adding a thousand rows under LockUpdate asks for no header repaint at each row; the
    // unlocking asks for one at the end.
    if (!internal_LockUpdate)
        mHeader->update();
}

void VexlinListbox::AddFolder(const QString& text)
{
    mBody->AddExpandableRow(text);
    repaintHeaderUnlessLocked();
}

void VexlinListbox::AddRow(const std::vector<QString>& texts)
{
    // The first text creates the row and the others are written into its cells from column 1 on.
    // The row is found through LastAddedRowIndex, so nothing here assumes that it stands at the
    // end. An empty vector adds no row.
    if (!texts.empty()) {
        mBody->AddRow({texts.front()});
        for (size_t i = 1; i < texts.size(); ++i)
            mBody->setCellTextAt(mBody->LastAddedRowIndex(), qint64(i), texts[i]);
    }
    repaintHeaderUnlessLocked();
}

void VexlinListbox::AddRowTexts(const QStringList& texts)
{
    // Here the whole list goes to the inner list in one call, an empty one included, whereas
    // AddRow stops at an empty vector.
    mBody->AddRow(texts);
    repaintHeaderUnlessLocked();
}

void VexlinListbox::InsertFolder(qint64 row, const QString& text, qint64 indent)
{
    mBody->AddExpandableRowAt(row, text, indent);
    repaintHeaderUnlessLocked();
}

void VexlinListbox::InsertRow(qint64 row, const QString& text, qint64 indent)
{
    mBody->AddRowAt(row, text, indent);
    repaintHeaderUnlessLocked();
}

// The index isn't checked here but goes to the inner list as it is; the header repaint follows
// only if that call returns normally.
void VexlinListbox::RemoveRow(qint64 row)
{
    mBody->RemoveRowAt(row);
    repaintHeaderUnlessLocked();
}

void VexlinListbox::DeleteAllRows()
{
    mBody->RemoveAllRows();
    repaintHeaderUnlessLocked();
}

void VexlinListbox::setListIndex(qint64 row)
{
    // An index past the last row is dropped and the selection stays as it is. Negative values pass
    // this test and go on to the inner list.
    if (row > mBody->LastRowIndex())
        return;
    mBody->setSelectedRowIndex(row);
}

// Without a heading the text is all rows. With one, its first line becomes the headers and the
// rest the rows, the same division setHasHeading makes for text given earlier; between them the
// two calls may come in either order.
void VexlinListbox::setInitialValue(const QString& text)
{
    if (!mHasHeading) {
        mBody->setInitialValue(text);
        return;
    }
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // With a heading, empty text leaves both the headers and the rows as they were.
    if (normal.isEmpty())
        return;
    QStringList lines = normal.split(QLatin1Char('\n'));
    setInternal_Headers(lines.takeFirst());
    // The rows are joined again with "\r\n", whatever line ends the caller used, so the inner list
    // gets one form.
    mBody->setInitialValue(lines.join(QLatin1String("\r\n")));
    mHeader->update();
}

// ---- events of the inner list that do more than pass on ---------------------------------

void VexlinListbox::lbBody_CellAction(qint64 row, qint64 column)
{
    // Dropped while the list box is being taken apart: the list no longer sits in a window.
    if (!mBody->parentWidget())
        return;
    CellAction(row, column);
}

void VexlinListbox::lbBody_CellFocusReceived(qint64 row, qint64 column)
{
    namespace Immersive = VexlinColors::Windows::Immersive;
    QLineEdit* editor = mBody->ActiveCell();
    // The editor can be null, and without immersive support it keeps the palette it has. Otherwise
    // text and background are set as a pair from the same mode, so that they stay readable against
    // each other.
    if (editor && Immersive::Supported()) {
        QPalette palette = editor->palette();
        const bool dark = VexlinColors::SystemAware::IsDarkMode(false);
        palette.setColor(QPalette::Text, (dark ? Immersive::DarkChromeWhite() : Immersive::ControlLightRichEditTextRest()).toQColor());
        palette.setColor(QPalette::Base,
                         (dark ? Immersive::DarkChromeMedium() : Immersive::ControlLightRichEditBackgroundRest()).toQColor());
        editor->setPalette(palette);
        editor->setAutoFillBackground(true);
    }
    // The host comes last, so colours it gives the editor in its handler aren't overwritten by
    // those above.
    CellGotFocus(row, column);
}

void VexlinListbox::lbBody_SelectionChanged()
{
    const qint64 index = mBody->SelectedRowIndex();
    const qint64 count = mBody->SelectedRowCount();
    // Both values are compared because one can stay the same: when a selection grows from row 2 to
    // rows 2 to 4, the index may remain 2 while the count goes from 1 to 3.
    if (index == internal_LastSelectedRowIndex && count == internal_LastSelectedRowCount)
        return;
    // Stored before Change is raised: if the handler selects another row, the nested call is
    // measured against the new state, not against the old one.
    internal_LastSelectedRowIndex = mBody->SelectedRowIndex();
    internal_LastSelectedRowCount = mBody->SelectedRowCount();
    Change();
}

// The same row is still selected: no Change, but the next selection is measured against the
// row's new place, so that choosing whatever row now lies at its old index is reported.
void VexlinListbox::lbBody_SelectionMoved()
{
    internal_LastSelectedRowIndex = mBody->SelectedRowIndex();
    internal_LastSelectedRowCount = mBody->SelectedRowCount();
}

void VexlinListbox::lbBody_RowExpanded(qint64 row)
{
    repaintHeaderUnlessLocked();
    ExpandRow(row);
}

void VexlinListbox::lbBody_RowCollapsed(qint64 row)
{
    repaintHeaderUnlessLocked();
    CollapseRow(row);
}

bool VexlinListbox::lbBody_DragEnter(const QMimeData& item, Qt::DropAction action)
{
    // The list and the header both report here, so the second report during one drag gets false
    // and the host isn't asked again. The flag set next stays on until an exit or a drop clears
    // it.
    if (minternal_DragOver)
        return false;
    setInternal_DragOver(true);
    update();
    return DragEnter(item, action);
}

void VexlinListbox::lbBody_DragExit(const QMimeData* item, Qt::DropAction action)
{
    // An exit without a preceding enter is ignored. So is one with internal_OverHeader set: the
    // frame stays lit and the host hears no exit.
    if (!minternal_DragOver || internal_OverHeader)
        return;
    setInternal_DragOver(false);
    update();
    DragExit(item, action);
}

void VexlinListbox::cnvHeader_DragExit(const QMimeData* item, Qt::DropAction action)
{
    // internal_OverHeader isn't tested here, since a flag still set would swallow the strip's own
    // exit.
    if (!minternal_DragOver)
        return;
    setInternal_DragOver(false);
    update();
    DragExit(item, action);
}

void VexlinListbox::lbBody_DropObject(const QMimeData& item, Qt::DropAction action)
{
    // Qt sends no leave event after a drop, so the drag has to be ended here. A flag left on would
    // make lbBody_DragEnter refuse the next drag. It is cleared before the host is called, whose
    // handler may take long or open a dialog.
    setInternal_DragOver(false);
    update();
    DropObject(item, action);
}

void VexlinListbox::lbBody_DropObjectOnRow(int x, int y, const QMimeData& item, Qt::DropAction action, qint64 row,
                                           qint64 parentRow, int location)
{
    // The same ending for a drop between or on rows; the host additionally gets the row, its
    // parent and the location unchanged.
    setInternal_DragOver(false);
    update();
    DropObjectOnRow(x, y, item, action, row, parentRow, location);
}

void VexlinListbox::setInternal_DragOver(bool on)
{
    minternal_DragOver = on;
    internal_UpdatePositions();
}

void VexlinListbox::AcceptFileDrop(const QString& fileType)
{
    // Both children must accept files, as each is a drop target of its own. The file type goes to
    // the list alone, whose Accepts test also decides for the frame in dragEnterEvent.
    mHeader->AcceptFileDrop();
    mBody->AcceptFileDrop(fileType);
}

// The container's own area: the frame around the children.
void VexlinListbox::dragEnterEvent(QDragEnterEvent* event)
{
    if (!mBody->Accepts(*event->mimeData())) {
        event->ignore();
        return;
    }
    // Over the frame the accent colour is switched on, but the host isn't told: its DragEnter is
    // raised from the handlers of the two children.
    setInternal_DragOver(true);
    update();
    event->acceptProposedAction();
}

void VexlinListbox::dragLeaveEvent(QDragLeaveEvent*)
{
    setInternal_DragOver(false);
    update();
}

void VexlinListbox::dropEvent(QDropEvent* event)
{
    // A drop on the frame itself is refused because it names no row and no child. The drag state
    // is still cleared, or the accent frame would remain.
    event->ignore();
    setInternal_DragOver(false);
    update();
}

void VexlinListbox::enterEvent(QEnterEvent*)
{
    MouseEnter();
}

void VexlinListbox::leaveEvent(QEvent*)
{
    mListIndexHover = -1;
    if (internal_HoverCol >= 0) {
        // The column is copied and the member reset before the event goes out, so a handler that
        // asks for the hovered column, or causes a repaint, finds none. The column's exit is
        // reported before that of the whole list box.
        const qint64 column = internal_HoverCol;
        internal_HoverCol = -1;
        HeaderMouseExit(column);
    }
    update();
    mBody->viewport()->update();
    mHeader->update();
    MouseExit();
}

// ---- the events -------------------------------------------------------------------------

namespace {
// Calls the host's handler if one is set. Without one the answer is false, the same as from a
// handler that declines, so callers need no separate test. Forwarding keeps references as
// references, which lets a handler write to arguments such as `result`; without a handler they
// keep the caller's values.
template <class F, class... Args>
bool askHost(const F& f, Args&&... args)
{
    return f ? f(std::forward<Args>(args)...) : false;
}
// The counterpart for events without an answer: an unset handler makes the call do nothing, so
// these events can be raised at any time.
template <class F, class... Args>
void notifyHost(const F& f, Args&&... args)
{
    if (f)
        f(std::forward<Args>(args)...);
}
} // namespace

// From here on each method hands one event to the handler of the same name in `events`. Those
// returning bool go through askHost, the others through notifyHost, and the arguments pass
// unchanged.
void VexlinListbox::CellAction(qint64 row, qint64 column) { notifyHost(events.CellAction, row, column); }
bool VexlinListbox::CellBackgroundPaint(KitGraphics& g, qint64 row, qint64 column) { return askHost(events.CellBackgroundPaint, g, row, column); }
bool VexlinListbox::CellClick(qint64 row, qint64 column, int x, int y) { return askHost(events.CellClick, row, column, x, y); }
void VexlinListbox::CellGotFocus(qint64 row, qint64 column) { notifyHost(events.CellGotFocus, row, column); }
bool VexlinListbox::CellKeyDown(qint64 row, qint64 column, const QString& key) { return askHost(events.CellKeyDown, row, column, key); }
void VexlinListbox::CellLostFocus(qint64 row, qint64 column) { notifyHost(events.CellLostFocus, row, column); }
void VexlinListbox::CellTextChange(qint64 row, qint64 column) { notifyHost(events.CellTextChange, row, column); }
bool VexlinListbox::CellTextPaint(KitGraphics& g, qint64 row, qint64 column, int x, int y) { return askHost(events.CellTextPaint, g, row, column, x, y); }
// Raised by lbBody_SelectionChanged after its comparison, so a notification that leaves index and
// count as they were doesn't get this far.
void VexlinListbox::Change() { notifyHost(events.Change); }
void VexlinListbox::CollapseRow(qint64 row) { notifyHost(events.CollapseRow, row); }
void VexlinListbox::ColumnResized(qint64 column) { notifyHost(events.ColumnResized, column); }
void VexlinListbox::ColumnResizing(qint64 column) { notifyHost(events.ColumnResizing, column); }
// A false answer without a handler also means that `result` hasn't been written, so the caller has
// to look at the answer first.
bool VexlinListbox::CompareRows(qint64 row1, qint64 row2, qint64 column, qint64& result) { return askHost(events.CompareRows, row1, row2, column, result); }
bool VexlinListbox::ConstructContextualMenu(QMenu& base, int x, int y) { return askHost(events.ConstructContextualMenu, base, x, y); }
bool VexlinListbox::ContextualMenuItemSelected(QAction* item) { return askHost(events.ContextualMenuItemSelected, item); }
bool VexlinListbox::DisclosureWidgetPaint(KitGraphics& g, qint64 row, int& x, int& y, int& width, int& height) { return askHost(events.DisclosureWidgetPaint, g, row, x, y, width, height); }
void VexlinListbox::DoubleClick() { notifyHost(events.DoubleClick); }
bool VexlinListbox::DragEnter(const QMimeData& item, Qt::DropAction action) { return askHost(events.DragEnter, item, action); }
// The data arrives as a pointer, so a handler has to test it for null before reading from it.
void VexlinListbox::DragExit(const QMimeData* item, Qt::DropAction action) { notifyHost(events.DragExit, item, action); }
bool VexlinListbox::DragOver(int x, int y, const QMimeData& item, Qt::DropAction action) { return askHost(events.DragOver, x, y, item, action); }
bool VexlinListbox::DragOverRow(int x, int y, const QMimeData& item, Qt::DropAction action, qint64& row, qint64& parentRow, int& location) { return askHost(events.DragOverRow, x, y, item, action, row, parentRow, location); }
bool VexlinListbox::DragReorderRows(qint64 newPosition, qint64 parentRow) { return askHost(events.DragReorderRows, newPosition, parentRow); }
bool VexlinListbox::DragRow(QMimeData& item, qint64 row) { return askHost(events.DragRow, item, row); }
void VexlinListbox::DropObject(const QMimeData& item, Qt::DropAction action) { notifyHost(events.DropObject, item, action); }
void VexlinListbox::DropObjectOnRow(int x, int y, const QMimeData& item, Qt::DropAction action, qint64 row, qint64 parentRow, int location) { notifyHost(events.DropObjectOnRow, x, y, item, action, row, parentRow, location); }
void VexlinListbox::EnableMenuItems() { notifyHost(events.EnableMenuItems); }
void VexlinListbox::ExpandRow(qint64 row) { notifyHost(events.ExpandRow, row); }
void VexlinListbox::GotFocus() { notifyHost(events.GotFocus); }
bool VexlinListbox::HeaderBackgroundPaint(KitGraphics& g, qint64 column) { return askHost(events.HeaderBackgroundPaint, g, column); }
bool VexlinListbox::HeaderContentPaint(KitGraphics& g, qint64 column) { return askHost(events.HeaderContentPaint, g, column); }
void VexlinListbox::HeaderMenuAction(qint64 column, QMenu* menu, QAction* entry) { notifyHost(events.HeaderMenuAction, column, menu, entry); }
void VexlinListbox::HeaderMouseEnter(qint64 column) { notifyHost(events.HeaderMouseEnter, column); }
void VexlinListbox::HeaderMouseExit(qint64 column) { notifyHost(events.HeaderMouseExit, column); }
bool VexlinListbox::HeaderPressed(qint64 column, bool contextual) { return askHost(events.HeaderPressed, column, contextual); }
bool VexlinListbox::KeyDown(const QString& key) { return askHost(events.KeyDown, key); }
void VexlinListbox::KeyUp(const QString& key) { notifyHost(events.KeyUp, key); }
void VexlinListbox::LostFocus() { notifyHost(events.LostFocus); }
bool VexlinListbox::MouseDown(int x, int y) { return askHost(events.MouseDown, x, y); }
void VexlinListbox::MouseDrag(int x, int y) { notifyHost(events.MouseDrag, x, y); }
void VexlinListbox::MouseEnter() { notifyHost(events.MouseEnter); }
void VexlinListbox::MouseExit() { notifyHost(events.MouseExit); }
void VexlinListbox::MouseMove(int x, int y) { notifyHost(events.MouseMove, x, y); }
void VexlinListbox::MouseUp(int x, int y) { notifyHost(events.MouseUp, x, y); }
bool VexlinListbox::MouseWheel(int x, int y, int deltaX, int deltaY) { return askHost(events.MouseWheel, x, y, deltaX, deltaY); }
// Reached from the first showEvent, so the handler runs when the window is about to appear and not
// during construction.
void VexlinListbox::Opening() { notifyHost(events.Opening); }
bool VexlinListbox::SortColumn(qint64 column) { return askHost(events.SortColumn, column); }
