/*
 * Runs a dialog with two pages, one listing group members and one listing map markers, behind a
 * shared search field. A search reads the page in view, takes members from the socket or markers
 * from the map's scene, and refills that page's list. Each row carries its object as a cell tag,
 * and double clicks and menu choices go from the selected row through that tag to the map, the
 * edit window or the member's style. Accepted markers are also kept in MarkerResults, so that a
 * change of category can refill the list without a new search.
 */
#include "finder/wndFind.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/InterfacePalette.h"
#include "core/ui/NamedPictures.h"
#include "finder/DarkPanel.h"
#include "finder/FindRules.h"
#include "gamefiles/modFacets.h"
#include "groupserver/ClientSocket.h"
#include "kit/listbox/KitGraphics.h"
#include "kit/listbox/VexlinListbox.h"
#include "kit/searchfield/VexlinSearchCanvas.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapContextMenu.h"
#include "mapview/MapMenuServices.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>

using core::log::LogMessage;
using core::model::MapMarker;
using core::model::MapMembers;

namespace {

constexpr int kSegmentWidth = 71;
constexpr int kSwitchWidth = 143;
constexpr int kPanelTop = 53; // the search box stays on the bare background
const QString kEdit = QStringLiteral("Edit");
const QString kSelectColor = QStringLiteral("Select Color...");
const char* const kItemTextProperty = "itemText";

// The tag goes into the item's data and the exact text into a property; the selection handlers
// tell items apart by these two. Without a tag the data stays unset and reads as an empty string.
QAction* addItem(QMenu& menu, const QString& text, const QString& tag = QString())
{
    // "&" would read as a mnemonic: the menu shows the text as it is, the property keeps it.
    QString shown = text;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* item = menu.addAction(shown);
    item->setProperty(kItemTextProperty, text);
    if (!tag.isEmpty())
        item->setData(tag);
    return item;
}

} // namespace

// Members are built in declaration order, and this relies on it: PagePanel1 exists before its
// pages, and lstMarkers takes the page that was made for pmIDs. The two page widgets have no
// member of their own and are reached through parentWidget().
wndFind::wndFind(MapCanvas& map, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      VexlinSearchCanvas1(new VexlinSearchCanvas(this)), fldSearch(new QLineEdit(this)), segType(new QWidget(this)),
      segTypeButtons(new QButtonGroup(this)), PagePanel1(new QStackedWidget(this)),
      lstClients(new VexlinListbox(new QWidget(PagePanel1))), pmIDs(new QComboBox(new QWidget(PagePanel1))),
      lstMarkers(new VexlinListbox(pmIDs->parentWidget())), mMap(map)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Find..."));
    // Its captions stand on the dark panel, not on the window's own colour.
    core::ui::InterfacePalette::HoldDisabledTextOn(*this, finder::DarkPanelGround(palette().color(QPalette::Window)));
    setMinimumSize(64, 64);
    resize(317, 400);

    VexlinSearchCanvas1->setGeometry(10, 13, 297, 32);
    VexlinSearchCanvas1->setShowMagnifyingGlass(true);
    VexlinSearchCanvas1->setShowClearButton(true);
    VexlinSearchCanvas1->setAutoComplete(false);
    VexlinSearchCanvas1->setAntiAlias(true);
    QFont searchFont(QStringLiteral("Calibri"));
    searchFont.setPixelSize(12);
    fldSearch->setFont(searchFont);
    QPalette fieldColours = fldSearch->palette();
    fieldColours.setColor(QPalette::Base, Qt::white);
    fieldColours.setColor(QPalette::Text, Qt::black);
    fldSearch->setPalette(fieldColours);

    const QString segments[] = {QStringLiteral("Users"), QStringLiteral("Markers")};
    for (int i = 0; i < 2; ++i) {
        auto* segment = new QPushButton(segments[i], segType);
        segment->setCheckable(true);
        // Return belongs to the search field: no segment is the dialog's default button.
        segment->setAutoDefault(false);
        // The switch is 143 wide, so the segments get 71 and 72 pixels and the second one takes
        // the odd pixel.
        segment->setGeometry(i * kSegmentWidth, 0, i == 0 ? kSegmentWidth : kSwitchWidth - kSegmentWidth, 24);
        // The button's id is also its page's index in PagePanel1; segType_Action passes it on
        // unchanged, so segments and pages have to stay in the same order.
        segTypeButtons->addButton(segment, i);
    }
    segTypeButtons->setExclusive(true);
    segTypeButtons->button(0)->setChecked(true);
    segType->resize(kSwitchWidth, 24);

    PagePanel1->addWidget(lstClients->parentWidget());
    PagePanel1->addWidget(lstMarkers->parentWidget());
    PagePanel1->setCurrentIndex(0);
    // The first item of an empty box becomes the current one, so the filter starts at "(Any)";
    // Event_Opening adds the categories behind it.
    pmIDs->addItem(finder::AnyCategory);
    setUpLists();

    VexlinSearchCanvas1_Opening();
    Event_Opening();

    // Handlers of the search field, the switch and the filter are joined last, when the pages are
    // filled, so that setting up the window triggers none of them.
    VexlinSearchCanvas1->events.DoSearch = [this](const QString& text) { VexlinSearchCanvas1_DoSearch(text); };
    connect(segTypeButtons, &QButtonGroup::idClicked, this, &wndFind::segType_Action);
    connect(pmIDs, &QComboBox::currentIndexChanged, this, [this] { pmIDs_SelectionChanged(); });
}

void wndFind::setUpLists()
{
    struct Layout {
        VexlinListbox* list;
        QStringList headings;
        QString widths;
    };
    // The marker's category and facet take what their texts commonly need (the program's own
    // category "My Markers", a pack's name, the longest facet names), the description the rest.
    const Layout layouts[] = {
        {lstClients, {QStringLiteral("User"), QStringLiteral("Facet"), QStringLiteral("HP")}, QStringLiteral("50%,30%,20%")},
        {lstMarkers,
         {QStringLiteral(" "), QStringLiteral("Description"), QStringLiteral("Type"), QStringLiteral("Facet")},
         QStringLiteral("32,*,30%,20%")},
    };
    // Both lists share these settings; a new column needs its heading and its width in the table
    // above, since the column count follows from the headings.
    for (const Layout& layout : layouts) {
        layout.list->setColumnCount(layout.headings.size());
        for (int column = 0; column < layout.headings.size(); ++column)
            layout.list->Heading(column, layout.headings[column]);
        layout.list->setColumnWidths(layout.widths);
        layout.list->setHasHeading(true);
        layout.list->setColumnsResizable(false);
        layout.list->setScrollbarVertical(true);
    }
    lstClients->events.CellBackgroundPaint = [this](KitGraphics& g, qint64 row, qint64 column) {
        return lstClients_PaintCellBackground(g, row, column);
    };
    lstClients->events.DoubleClick = [this] { lstClients_DoublePressed(); };
    // The two integers are ignored: the menu handlers work on the selected row, not on a position
    // passed in.
    lstClients->events.ConstructContextualMenu = [this](QMenu& menu, int, int) {
        return lstClients_ConstructContextualMenu(menu);
    };
    lstClients->events.ContextualMenuItemSelected = [this](QAction* item) {
        lstClients_ContextualMenuItemSelected(item);
        return true;
    };
    lstMarkers->events.DoubleClick = [this] { lstMarkers_DoublePressed(); };
    lstMarkers->events.ConstructContextualMenu = [this](QMenu& menu, int, int) {
        return lstMarkers_ConstructContextualMenu(menu);
    };
    lstMarkers->events.ContextualMenuItemSelected = [this](QAction* item) {
        lstMarkers_ContextualMenuItemSelected(item);
        return true;
    };
}

void wndFind::VexlinSearchCanvas1_Opening()
{
    VexlinSearchCanvas1->setField(fldSearch);
}

void wndFind::Event_Opening()
{
    LogMessage(QStringLiteral("Initializing Search Field"));
    const auto& ids = core::app::App::instance()->MarkerIDs;
    // Without a category table the filter offers "(Any)" alone.
    const QStringList categories = ids ? ids->keys() : QStringList();
    LogMessage(QStringLiteral("Loading ") + QString::number(categories.size()) + QStringLiteral(" Markers"));
    for (const QString& category : categories) {
        LogMessage(QStringLiteral("Marker ID Added: ") + category);
        pmIDs->addItem(category);
    }
    // The Users page opens with the whole group listed, while the Markers page stays empty until
    // its first search.
    const QList<Member> all = members();
    LogMessage(QStringLiteral("Loading ") + QString::number(all.size()) + QStringLiteral(" Users"));
    for (const Member& member : all) {
        LogMessage(QStringLiteral("Adding User: ") + member->Username);
        addMemberRow(member);
    }
}

QList<wndFind::Member> wndFind::members() const
{
    const ClientSocket* socket = mMap.Scene().mySocket;
    // Without a socket there is no group: the opening and a search then both show an empty Users
    // list.
    return socket ? socket->Clients.members() : QList<Member>();
}

// --- Search ----------------------------------------------------------------------------------

void wndFind::segType_Action(int segment)
{
    PagePanel1->setCurrentIndex(segment);
    // Keeps the switch in step when this is called from code. Checking a button does not emit
    // idClicked, so this does not call itself again.
    if (QAbstractButton* button = segTypeButtons->button(segment))
        button->setChecked(true);
}

void wndFind::VexlinSearchCanvas1_DoSearch(const QString& text)
{
    // The page in view decides what is searched; the other page keeps the rows of its own last
    // search.
    if (PagePanel1->currentIndex() == 0)
        searchUsers(text);
    else if (PagePanel1->currentIndex() == 1)
        searchMarkers(text);
}

void wndFind::searchUsers(const QString& text)
{
    // Each lock needs its matching LockUpdate(false) below. Nothing returns in between, and a
    // return added inside the loop would leave the list locked.
    lstClients->LockUpdate(true);
    lstClients->DeleteAllRows();
    for (const Member& member : members()) {
        if (member && finder::TextMatches(member->Username, text))
            addMemberRow(member);
    }
    lstClients->LockUpdate(false);
}

void wndFind::searchMarkers(const QString& text)
{
    lstMarkers->LockUpdate(true);
    lstMarkers->DeleteAllRows();
    // Emptied together with the rows, so that the results and the list describe the same search.
    MarkerResults.clear();
    const QString chosen = pmIDs->currentText();
    for (const Marker& marker : std::as_const(*mMap.Scene().myMarkers)) {
        // The null test has to stay first, because the other two tests read the marker. Both text
        // and category must match for a marker to enter MarkerResults.
        if (!marker || !finder::TextMatches(marker->Description, text)
            || !finder::CategoryPasses(chosen, marker->Identifier))
            continue;
        MarkerResults.append(marker);
        addMarkerRow(marker);
    }
    lstMarkers->LockUpdate(false);
}

void wndFind::pmIDs_SelectionChanged()
{
    lstMarkers->LockUpdate(true);
    lstMarkers->DeleteAllRows();
    const QString chosen = pmIDs->currentText();
    // Filters the last search's results instead of the map, so text typed since then has no effect
    // yet. If that search ran with one category chosen, switching to "(Any)" shows that category's
    // hits again and no further ones until the next search.
    for (const Marker& marker : std::as_const(MarkerResults)) {
        if (finder::CategoryPasses(chosen, marker->Identifier))
            addMarkerRow(marker);
    }
    lstMarkers->LockUpdate(false);
}

void wndFind::addMemberRow(const Member& member)
{
    lstClients->AddRow(member->Username);
    // The row just added is taken to be the last one, so its index is the count less one.
    const qint64 row = lstClients->ListCount() - 1;
    lstClients->CellTag(row, 0, QVariant::fromValue(member));
    // Column 2 gets no text: lstClients_PaintCellBackground draws the health bar there from the
    // tagged member at each paint.
    lstClients->Cell(row, 1, modFacets::DisplayName(member->Facet));
}

void wndFind::addMarkerRow(const Marker& marker)
{
    lstMarkers->AddRow(QStringLiteral(" "));
    showMarkerInRow(lstMarkers->ListCount() - 1, marker);
}

// Writes the tag, the picture and the text cells together, for a new row as well as for one whose
// marker was replaced, so a row does not mix two markers.
void wndFind::showMarkerInRow(qint64 row, const Marker& marker)
{
    lstMarkers->CellTag(row, 0, QVariant::fromValue(marker));
    lstMarkers->RowPicture(row, marker->Icon);
    lstMarkers->Cell(row, 1, marker->Description);
    lstMarkers->Cell(row, 2, marker->Identifier);
    lstMarkers->Cell(row, 3, marker->FacetName());
}

wndFind::Member wndFind::MemberAt(qint64 row) const
{
    if (row < 0 || row >= lstClients->ListCount())
        return nullptr;
    // A tag that holds no member converts to a null pointer, so callers test a single value for
    // both a bad row and a missing member.
    return lstClients->CellTag(row, 0).value<Member>();
}

wndFind::Marker wndFind::MarkerAt(qint64 row) const
{
    if (row < 0 || row >= lstMarkers->ListCount())
        return nullptr;
    return lstMarkers->CellTag(row, 0).value<Marker>();
}

qint64 wndFind::selectedRow(const VexlinListbox& list) const
{
    const qint64 row = list.ListIndex();
    // An index outside the list becomes -1. Callers either stop at a negative row or pass it to
    // MemberAt or MarkerAt, which answer it with null.
    return row >= 0 && row < list.ListCount() ? row : -1;
}

// --- Markers ---------------------------------------------------------------------------------

void wndFind::lstMarkers_DoublePressed()
{
    const qint64 row = selectedRow(*lstMarkers);
    if (row < 0)
        return;
    mMap.HoldView();
    const Marker marker = MarkerAt(row);
    if (!marker)
        return;
    // A followed member would pull the view back at the next repaint.
    mMap.setFollowPlayer(nullptr);
    // A marker's facet has its own numbering and must be converted for the map; a member's facet
    // in lstClients_DoublePressed is passed as it is.
    mMap.CenterOnPoint(core::model::MapPoint{marker->X, marker->Y}, core::model::MarkerFacetToMapFacet(marker->Facet));
    mMap.update();
}

bool wndFind::editable(const Marker& marker) const
{
    // The lookup compares pointers, not contents: a marker replaced by a new object with the same
    // values counts as gone.
    return marker && marker->Identifier.compare(core::model::InternalCategory, Qt::CaseInsensitive) != 0
           && mMap.Scene().myMarkers->contains(marker);
}

bool wndFind::lstMarkers_ConstructContextualMenu(QMenu& menu)
{
    const qint64 row = selectedRow(*lstMarkers);
    if (row < 0)
        return false;
    // The program's own markers and markers gone from the map have no pack entry to replace.
    addItem(menu, kEdit)->setEnabled(editable(MarkerAt(row)));
    return true;
}

void wndFind::lstMarkers_ContextualMenuItemSelected(QAction* item)
{
    if (!item || ItemText(item) != kEdit)
        return;
    const qint64 row = selectedRow(*lstMarkers);
    const Marker marker = MarkerAt(row);
    // Tested again at the choice, since the map's markers may have changed while the menu was
    // open. A row of -1 gives a null marker and also ends here.
    if (!editable(marker))
        return;
    MapInteraction& hands = mMap.Interaction();
    hands.MarkerOver = marker;
    // The list as it was before the edit; adoptReplacement finds the new marker by comparing
    // against it, so it has to be taken before the window opens.
    const QList<Marker> before = *mMap.Scene().myMarkers;
    // The flag and MarkerOver have to be set before the call. Clearing the flag and comparing the
    // lists right afterwards relies on OpenAddMarker returning once the edit is over.
    hands.isEdit = true;
    mMap.MenuServices().OpenAddMarker(mMap);
    hands.isEdit = false;
    adoptReplacement(row, marker, before);
}

// Finds the replacement by elimination. With A and B before and A and C after an edit of B, C is
// the one unknown marker and takes B's place. With A, C and D after it, the choice is unclear and
// the row keeps B.
void wndFind::adoptReplacement(qint64 row, const Marker& edited, const QList<Marker>& before)
{
    const MapScene::MarkerList& after = *mMap.Scene().myMarkers;
    if (after.contains(edited))
        return; // cancelled, or nothing was replaced
    // Bare addresses are enough here: `before` still owns the old markers, so a new one cannot
    // have been given the address of an old one.
    QSet<const MapMarker*> known;
    for (const Marker& marker : before)
        known.insert(marker.get());
    Marker stored;
    for (const Marker& marker : after) {
        if (known.contains(marker.get()))
            continue;
        if (stored)
            return; // more than one new marker: none is surely the edit's
        stored = marker;
    }
    if (!stored)
        return; // the marker went and nothing came: the row's "Edit" is off from now on
    showMarkerInRow(row, stored);
    // The new marker takes the old one's position, so a later change of category lists it in the
    // same order. The row stays even if the edit moved the marker to a category the filter
    // excludes, until the list is next refilled.
    for (Marker& result : MarkerResults) {
        if (result == edited)
            result = stored;
    }
}

// --- Members ---------------------------------------------------------------------------------

bool wndFind::lstClients_PaintCellBackground(KitGraphics& g, qint64 row, qint64 column)
{
    // Only the "HP" column is painted here; the result is true just when the bar was drawn.
    if (column != 2)
        return false;
    const Member member = MemberAt(row);
    if (!member)
        return false;
    g.setDrawingColor(member->InBattle ? core::settings::Colour(255, 0, 0) : core::settings::Colour(0, 255, 0));
    // The frame below spans the whole cell, so the unfilled part shows the missing health: 45
    // percent of a cell 57 wide fills 25 pixels.
    const int filled = finder::HealthBarWidth(member->HP, g.Width());
    if (filled > 0)
        g.FillRectangle(0, 0, filled, g.Height());
    g.DrawRectangle(0, 0, g.Width(), g.Height());
    return true;
}

void wndFind::lstClients_DoublePressed()
{
    const qint64 row = selectedRow(*lstClients);
    if (row < 0)
        return;
    mMap.HoldView();
    const Member member = MemberAt(row);
    if (!member)
        return;
    mMap.CenterOnPoint(core::model::MapPoint{member->X, member->Y}, member->Facet);
    mMap.update();
    // From here on the map follows the member, until a marker's double click or the go-to window
    // clears it.
    mMap.setFollowPlayer(member);
}

bool wndFind::lstClients_ConstructContextualMenu(QMenu& menu)
{
    QMenu* fonts = menu.addMenu(QStringLiteral("Font Face"));
    for (const QString& font : core::ui::GetFontArray())
        addItem(*fonts, font, MapContextMenu::FontTag);
    QMenu* sizes = menu.addMenu(QStringLiteral("Font Size"));
    // Even sizes from 6 to 72, 34 items in all. The menu is built without looking at the
    // selection; a choice made with no member selected is dropped in
    // lstClients_ContextualMenuItemSelected.
    for (int size = 6; size <= 72; size += 2)
        addItem(*sizes, QString::number(size), MapContextMenu::SizeTag);
    addItem(menu, kSelectColor);
    return true;
}

void wndFind::lstClients_ContextualMenuItemSelected(QAction* item)
{
    if (!item)
        return;
    const Member member = MemberAt(selectedRow(*lstClients));
    if (!member)
        return;
    // This item has no tag and is known by its text, so it is handled before the tags are read.
    if (ItemText(item) == kSelectColor) {
        MapContextMenu::ChooseMemberColor(mMap.MenuServices(), *member, this);
        return;
    }
    const QString tag = item->data().toString();
    // The tag tells whether the text is a font name or a size; an item with neither tag changes
    // nothing.
    if (tag == MapContextMenu::FontTag || tag == MapContextMenu::SizeTag)
        MapContextMenu::SetMemberStyle(*member, tag, ItemText(item));
}

QString wndFind::ItemText(const QAction* item)
{
    const QVariant text = item->property(kItemTextProperty);
    // Items not made by addItem lack the property and give their displayed text, including any
    // doubled "&".
    return text.isValid() ? text.toString() : item->text();
}

// --- Window ----------------------------------------------------------------------------------

void wndFind::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    // At the opening width of 317 the switch starts at 158.5 - 71.5 = 87.
    segType->move(finder::CentredLeft(w, segType->width()), 68);
    PagePanel1->setGeometry(10, 94, w - 20, h - 104);
    // Inside the pages, which start at (10, 94) of the window.
    lstClients->setGeometry(7, 7, w - 34, h - 119);
    pmIDs->setGeometry(6, 7, w - 33, 23);
    // At 317 by 400 the page is 297 by 296 and this list 284 by 254, ending 7 pixels from the
    // page's right edge and 8 from its bottom. The filter box takes the space above it.
    lstMarkers->setGeometry(6, 34, w - 33, h - 146);
}

void wndFind::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    // The background is stretched to the window and has to be drawn first, because the panel over
    // it is translucent.
    g.drawImage(rect(), core::ui::NamedPictures::windowbg());
    g.drawImage(0, kPanelTop, finder::DarkPanel(QSize(width(), height() - kPanelTop)));
}
