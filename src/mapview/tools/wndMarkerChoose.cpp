/*
 * Builds a fixed-size dialog whose tick list is a working copy of the map's visible categories.
 * ShowModalFor sets the map, has Event_Opening refill the list from it and then runs the dialog;
 * the All, None and Inverse buttons go through changeEveryTick and touch only the ticks. The map
 * learns of the choice in btnOK_Pressed alone, so leaving in another way keeps it as it was. The
 * map has to be set before Event_Opening, which otherwise leaves the list empty.
 */
#include "mapview/tools/wndMarkerChoose.h"

#include "core/app/App.h"
#include "mapview/MapCanvas.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using core::app::App;

namespace {

// The tick and the name sit in different columns, so the check state is read from the first and
// the text from the second.
constexpr int kCheckColumn = 0;
constexpr int kNameColumn = 1;

QPushButton* button(QWidget* parent, const QString& caption, QRect at)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(at);
    // Buttons in a QDialog are auto-default by default and would take Return over while focused;
    // with this off, OK stays the default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

wndMarkerChoose::wndMarkerChoose()
    : lstIDs(new QTreeWidget(this)), btnCancel(button(this, QStringLiteral("Cancel"), QRect(208, 308, 80, 20))),
      btnOK(button(this, QStringLiteral("OK"), QRect(300, 308, 80, 20))),
      btnInverse(button(this, QStringLiteral("Inverse"), QRect(290, 110, 90, 20))),
      btnNone(button(this, QStringLiteral("None"), QRect(290, 78, 90, 20))),
      btnAll(button(this, QStringLiteral("All"), QRect(290, 46, 90, 20))), Label1(new QLabel(this))
{
    // With this attribute exec() deletes the window before it returns, so the window must not be
    // used after that call.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Select Markers"));
    // CustomizeWindowHint drops the default title bar hints, leaving those named here.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::CustomizeWindowHint);
    setFixedSize(400, 348);

    lstIDs->setGeometry(20, 20, 258, 270);
    lstIDs->setColumnCount(2);
    lstIDs->setHeaderHidden(true);
    lstIDs->setRootIsDecorated(false);
    lstIDs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstIDs->setSelectionMode(QAbstractItemView::SingleSelection);
    lstIDs->setDragEnabled(false);
    // The name column fills whatever width the fixed 22-pixel tick column leaves.
    lstIDs->header()->setStretchLastSection(true);
    lstIDs->header()->setSectionResizeMode(kCheckColumn, QHeaderView::Fixed);
    lstIDs->setColumnWidth(kCheckColumn, 22);
    // The selected row in the window's highlight, whatever the style's own.
    lstIDs->setStyleSheet(QStringLiteral("QTreeWidget::item { height: 22px; }"
                                         "QTreeWidget::item:selected { background: rgb(234, 195, 128); color: black; }"));

    Label1->setGeometry(296, 14, 100, 20);
    Label1->setText(QStringLiteral("Select..."));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(14);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0); background: transparent;"));

    btnOK->setDefault(true);
    // Each call places its second widget right after its first, so the calls must run in this
    // order to form one chain from the list to All.
    setTabOrder(lstIDs, btnCancel);
    setTabOrder(btnCancel, btnOK);
    setTabOrder(btnOK, btnInverse);
    setTabOrder(btnInverse, btnNone);
    setTabOrder(btnNone, btnAll);

    connect(btnOK, &QPushButton::clicked, this, &wndMarkerChoose::btnOK_Pressed);
    connect(btnCancel, &QPushButton::clicked, this, &wndMarkerChoose::btnCancel_Pressed);
    connect(btnAll, &QPushButton::clicked, this, &wndMarkerChoose::btnAll_Pressed);
    connect(btnNone, &QPushButton::clicked, this, &wndMarkerChoose::btnNone_Pressed);
    connect(btnInverse, &QPushButton::clicked, this, &wndMarkerChoose::btnInverse_Pressed);
}

void wndMarkerChoose::setMap(MapCanvas* map)
{
    mMap = map;
}

void wndMarkerChoose::ShowModalFor(MapCanvas& map, QWidget* parent)
{
    wndMarkerChoose* window = instance();
    // The flags are passed again because setParent with a parent alone resets them, which would
    // embed the dialog in the parent instead of keeping it a window.
    if (parent)
        window->setParent(parent, window->windowFlags());
    window->setMap(&map);
    window->Event_Opening();
    window->exec();
}

void wndMarkerChoose::Event_Opening()
{
    lstIDs->clear();
    if (!mMap)
        return;
    // Without a set of known categories the list simply stays empty.
    if (const auto& known = App::instance()->MarkerIDs) {
        for (const QString& category : known->keys()) {
            auto* row = new QTreeWidgetItem(lstIDs);
            row->setText(kNameColumn, category);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Ticks come from the map at each opening, so ticks left behind by a cancelled choice
            // do not return.
            row->setCheckState(kCheckColumn, mMap->IsVisible(category) ? Qt::Checked : Qt::Unchecked);
        }
    }
    lstIDs->sortItems(kNameColumn, Qt::AscendingOrder);
}

QStringList wndMarkerChoose::Categories() const
{
    QStringList names;
    for (int i = 0; i < lstIDs->topLevelItemCount(); ++i)
        names << lstIDs->topLevelItem(i)->text(kNameColumn);
    return names;
}

QStringList wndMarkerChoose::Ticked() const
{
    QStringList names;
    for (int i = 0; i < lstIDs->topLevelItemCount(); ++i)
        if (lstIDs->topLevelItem(i)->checkState(kCheckColumn) == Qt::Checked)
            names << lstIDs->topLevelItem(i)->text(kNameColumn);
    return names;
}

void wndMarkerChoose::setTicked(const QString& category, bool ticked)
{
    // The name must match exactly, letter case included; an unknown category changes nothing.
    for (int i = 0; i < lstIDs->topLevelItemCount(); ++i)
        if (lstIDs->topLevelItem(i)->text(kNameColumn) == category)
            lstIDs->topLevelItem(i)->setCheckState(kCheckColumn, ticked ? Qt::Checked : Qt::Unchecked);
}

template <class Change>
void wndMarkerChoose::changeEveryTick(Change change)
{
    // The callable receives the row's present tick and returns the new one. Inverse needs that
    // value, while All and None ignore it.
    for (int i = 0; i < lstIDs->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lstIDs->topLevelItem(i);
        row->setCheckState(kCheckColumn, change(row->checkState(kCheckColumn) == Qt::Checked) ? Qt::Checked
                                                                                                : Qt::Unchecked);
    }
}

void wndMarkerChoose::btnAll_Pressed()
{
    changeEveryTick([](bool) { return true; });
}

void wndMarkerChoose::btnNone_Pressed()
{
    changeEveryTick([](bool) { return false; });
}

void wndMarkerChoose::btnInverse_Pressed()
{
    changeEveryTick([](bool ticked) { return !ticked; });
}

void wndMarkerChoose::btnOK_Pressed()
{
    // mMap is a QPointer and turns null if the map is destroyed while the window is open; OK then
    // just closes the window.
    if (mMap) {
        core::settings::TextDictionary<bool> ticked;
        // Only ticked categories go into the dictionary, each as true; an unticked one is left out
        // rather than stored as false. With nothing ticked the map gets an empty dictionary.
        for (const QString& category : Ticked())
            ticked.insert(category, true);
        mMap->SetVisibleMarkers(ticked);
    }
    accept();
}

void wndMarkerChoose::btnCancel_Pressed()
{
    reject();
}
