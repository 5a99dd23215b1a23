/*
 * Runs the form for one marker from filling the fields to storing the result. The constructor
 * builds and connects the widgets, then fills the lists before it picks rows in them, because the
 * facet, category and icon are found by searching those rows. Category typing passes through an
 * event filter and a text handler, which share the flags IsBackspace and IsProgChange to tell
 * typing from deletion and from the form's own changes. OK checks the entries in turn, converts
 * the sextant fields if a tile field is empty, and closes only after the pack has taken the
 * marker.
 */
#include "markers/wndAddMarker.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/TextDictionary.h"
#include "core/settings/ValueText.h"
#include "core/ui/KeyText.h"
#include "core/ui/Prompts.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "kit/KitKeys.h"
#include "kit/listbox/VexlinListbox.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapRecords.h"
#include "mapview/MarkerCategories.h"
#include "markers/CategoryRefusal.h"
#include "markers/MarkerFormText.h"
#include "startup/MarkerPackWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

using core::app::App;
using namespace core::model;

namespace {

// Rows from here on are facets without Felucca's and Trammel's Lost Lands.
constexpr int kFirstRowWithoutLostLands = 3;

// The pattern admits zero to five digits, so a typed field is either empty or a non-negative
// number. The field owns its validator.
QLineEdit* digitField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), field));
    return field;
}

QComboBox* popUp(QWidget* parent, const QStringList& rows)
{
    auto* menu = new QComboBox(parent);
    menu->addItems(rows);
    return menu;
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(10);
    label->setFont(font);
    return label;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* line = new QHBoxLayout;
    for (QWidget* widget : widgets)
        line->addWidget(widget);
    return line;
}

} // namespace

wndAddMarker::wndAddMarker(MapCanvas& map, QWidget* parent)
    : QDialog(parent), fldDesc(new QLineEdit(this)), fldX(digitField(this)), fldY(digitField(this)),
      Label7(boldLabel(QStringLiteral("-OR-"), this)), fldDegY(digitField(this)), fldMinY(digitField(this)),
      pmDirY(popUp(this, {"N", "S"})), fldDegX(digitField(this)), fldMinX(digitField(this)),
      pmDirX(popUp(this, {"E", "W"})), pmFacet(popUp(this, MarkerFormText::FacetRows())),
      checkLostLands(new QCheckBox(QStringLiteral("Lost Lands"), this)), pmIdentifier(new QComboBox(this)),
      lstIcon(new VexlinListbox(this)), PushButton1(new QPushButton(QStringLiteral("Cancel"), this)),
      buttonOK(new QPushButton(QStringLiteral("OK"), this)), mMap(map)
{
    buildForm();
    connect(PushButton1, &QPushButton::clicked, this, &wndAddMarker::PushButton1_Pressed);
    connect(buttonOK, &QPushButton::clicked, this, &wndAddMarker::buttonOK_Pressed);
    // Connected before the fields are filled, so that a facet picked there also updates the Lost
    // Lands box.
    connect(pmFacet, &QComboBox::currentIndexChanged, this, &wndAddMarker::pmFacet_SelectionChanged);
    connect(pmIdentifier, &QComboBox::editTextChanged, this, &wndAddMarker::pmIdentifier_TextChanged);
    // The filter sees a key before the edit does, so IsBackspace is set by the time the text
    // changes.
    pmIdentifier->lineEdit()->installEventFilter(this);
    Event_Opening();
    // Called once by hand, because a selection that stays on the first row sends no signal.
    pmFacet_SelectionChanged();
}

void wndAddMarker::buildForm()
{
    setWindowTitle(QStringLiteral("Add/Edit Marker"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    pmIdentifier->setEditable(true);
    // Qt's own completer is switched off; pmIdentifier_TextChanged does the completing, and two
    // would fight over the text.
    pmIdentifier->setCompleter(nullptr);
    pmIdentifier->setInsertPolicy(QComboBox::NoInsert);
    checkLostLands->setEnabled(false);
    lstIcon->setColumnCount(1);
    lstIcon->setHasHeading(false);
    lstIcon->setDefaultRowHeight(31);
    lstIcon->setScrollbarHorizontal(false);
    lstIcon->setScrollbarVertical(true);
    lstIcon->setFixedHeight(117);
    PushButton1->setAutoDefault(false);
    buttonOK->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Description:"), fldDesc);
    form->addRow(QStringLiteral("Coordinates:"), row({fldX, new QLabel(QStringLiteral("x"), this), fldY}));
    form->addRow(QString(), Label7);
    form->addRow(QString(), row({fldDegY, new QLabel(QStringLiteral("°"), this), fldMinY,
                                 new QLabel(QStringLiteral("'"), this), pmDirY}));
    form->addRow(QString(), row({fldDegX, new QLabel(QStringLiteral("°"), this), fldMinX,
                                 new QLabel(QStringLiteral("'"), this), pmDirX}));
    form->addRow(QStringLiteral("Facet:"), pmFacet);
    form->addRow(QString(), checkLostLands);
    form->addRow(QStringLiteral("Add To:"), pmIdentifier);
    form->addRow(QStringLiteral("Icon:"), lstIcon);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PushButton1);
    buttons->addWidget(buttonOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(345, 414);

    // Top to bottom, except that the Lost Lands box follows the icon list.
    const QList<QWidget*> order{fldDesc, fldX,    fldY,         fldDegY,        fldMinY,  pmDirY,     fldDegX,
                                fldMinX, pmDirX,  pmFacet,      pmIdentifier,   lstIcon,  checkLostLands,
                                buttonOK, PushButton1};
    // Each call links one pair, so the pairs must run in list order to form a single chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void wndAddMarker::Event_Opening()
{
    fillLists();
    const MapInteraction& hands = mMap.Interaction();
    if (hands.isEdit) {
        // MarkerOver may be null; the form then stays as fillLists left it.
        editMarker = hands.MarkerOver;
        if (editMarker)
            fillForEdit(*editMarker);
        return;
    }
    // With neither a pointer on the map nor a placed character, the tile fields stay empty for the
    // user.
    if (hands.OnMap) {
        fldX->setText(QString::number(hands.MousePosition.X));
        fldY->setText(QString::number(hands.MousePosition.Y));
    } else if (const auto own = MapRecords::placed(mMap.Scene().UserMember)) {
        fldX->setText(QString::number(own->X));
        fldY->setText(QString::number(own->Y));
    }
    selectShownFacet();
}

void wndAddMarker::fillLists()
{
    for (const auto& icon : App::instance()->Icons) {
        lstIcon->AddRow(icon->Display);
        const qint64 added = lstIcon->LastAddedIndex();
        lstIcon->RowPicture(added, icon->Image);
        // The tag holds the icon object itself, which SelectedIcon and fillForEdit read back from
        // the row.
        lstIcon->CellTag(added, 0, QVariant::fromValue(icon));
    }
    pmIdentifier->addItems(MarkerFormText::SortedCategories());
    pmIdentifier->setCurrentIndex(-1);
    IsProgChange = true; // an empty box at opening is no typing to complete
    // Any row starts with an empty text, so without the flag the handler would fill in the first
    // category.
    pmIdentifier->setEditText(QString());
    IsProgChange = false;
    // The fixed rows are tagged with their own number, which is their MarkerFacet; SelectFacetRow
    // searches these tags and OK stores them.
    for (int facetRow = 0; facetRow < pmFacet->count(); ++facetRow)
        pmFacet->setItemData(facetRow, qint64(facetRow));
    for (const auto& facet : modFacets::Facets()) {
        // Facets with an ID of 6 or more are appended after the fixed rows, each tagged with the
        // marker facet its ID converts to.
        if (facet && facet->ID >= 6)
            pmFacet->addItem(facet->Name, MapFacetToMarkerFacet(facet->ID).value());
    }
}

void wndAddMarker::fillForEdit(const MapMarker& marker)
{
    fldDesc->setText(marker.Description);
    fldX->setText(QString::number(marker.X));
    fldY->setText(QString::number(marker.Y));
    SelectFacetRow(marker.Facet.value());
    for (int category = 0; category < pmIdentifier->count(); ++category) {
        if (sameText(pmIdentifier->itemText(category), marker.Identifier)) {
            IsProgChange = true;
            pmIdentifier->setCurrentIndex(category);
            IsProgChange = false;
            break;
        }
    }
    for (qint64 icon = 0; icon < lstIcon->ListCount(); ++icon) {
        const auto tagged = lstIcon->CellTag(icon, 0).value<std::shared_ptr<MarkerIcon>>();
        if (tagged && sameText(tagged->Name, marker.strIcon())) {
            lstIcon->setListIndex(icon);
            lstIcon->setScrollPosition(icon); // the chosen icon in sight
            break;
        }
    }
}

void wndAddMarker::selectShownFacet()
{
    // Felucca and Trammel share the first row; every other facet has its own.
    const FacetID shown = mMap.Facet();
    SelectFacetRow(shown == 0 || shown == 1 ? MarkerFacet::FeluccaTrammel : MapFacetToMarkerFacet(shown).value());
}

void wndAddMarker::SelectFacetRow(qint64 markerFacet)
{
    const int facetRow = pmFacet->findData(markerFacet);
    if (facetRow >= 0)
        pmFacet->setCurrentIndex(facetRow);
}

std::shared_ptr<MarkerIcon> wndAddMarker::SelectedIcon() const
{
    const qint64 selected = lstIcon->ListIndex();
    if (selected < 0 || selected > lstIcon->LastIndex())
        return nullptr;
    return lstIcon->CellTag(selected, 0).value<std::shared_ptr<MarkerIcon>>();
}

void wndAddMarker::pmFacet_SelectionChanged()
{
    // Rows 0 to 2 enable the box and row 3, Ilshenar, disables it. Disabling does not clear a
    // tick, so convertSextant also asks whether the box is enabled.
    checkLostLands->setEnabled(pmFacet->currentIndex() < kFirstRowWithoutLostLands);
}

bool wndAddMarker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pmIdentifier->lineEdit()) {
        // The handler answers false, so the key still reaches the edit and types its character.
        if (event->type() == QEvent::KeyPress)
            return pmIdentifier_KeyDown(KitKeys::KeyText(static_cast<QKeyEvent*>(event)));
        if (event->type() == QEvent::KeyRelease)
            pmIdentifier_KeyUp();
    }
    return QDialog::eventFilter(watched, event);
}

bool wndAddMarker::pmIdentifier_KeyDown(const QString& key)
{
    if (key == QString(QChar(core::ui::KeyText::Backspace)))
        IsBackspace = true;
    // A new key is the user's, so the text it changes may be completed again.
    IsProgChange = false;
    return false;
}

void wndAddMarker::pmIdentifier_KeyUp()
{
    IsBackspace = false;
}

// Completes the typed text from the first category that starts with it, ignoring case. With a
// category "Mining", typing "mi" puts "Mining" into the box and selects its last 4 characters, so
// the next key overwrites the part that was only suggested. Text that no category starts with
// stays as typed, which is how a new category gets its name.
void wndAddMarker::pmIdentifier_TextChanged(const QString& text)
{
    // Completing after a Backspace would put the deleted letters straight back. The flag is
    // dropped after one change, so the next one can be completed.
    if (IsBackspace || IsProgChange) {
        IsBackspace = false;
        return;
    }
    const qsizetype typed = text.size();
    for (int category = 0; category < pmIdentifier->count(); ++category) {
        const QString rowText = pmIdentifier->itemText(category);
        if (!rowText.startsWith(text, Qt::CaseInsensitive))
            continue;
        // setEditText sends the same signal again; the flag makes that nested call return at once.
        IsProgChange = true;
        // A text differing only in case keeps the typed spelling.
        if (!sameText(rowText, text))
            pmIdentifier->setEditText(rowText);
        QLineEdit* edit = pmIdentifier->lineEdit();
        edit->setSelection(int(typed), int(edit->text().size() - typed));
        IsProgChange = false;
        return;
    }
    IsBackspace = false;
}

void wndAddMarker::PushButton1_Pressed()
{
    reject();
}

bool wndAddMarker::convertSextant()
{
    // The hemispheres need no check, since their menus start on the first entry.
    for (const QLineEdit* field : {fldDegX, fldDegY, fldMinX, fldMinY}) {
        if (field->text().isEmpty()) {
            core::ui::ShowMessage(QStringLiteral("You must define coordinates for the marker."), this);
            return false;
        }
    }
    const QString text = MarkerFormText::LatLong(fldDegY->text(), fldMinY->text(), pmDirY->currentText(),
                                                 fldDegX->text(), fldMinX->text(), pmDirX->currentText());
    const bool lostLands = checkLostLands->isEnabled() && checkLostLands->isChecked();
    const MapPoint at = mMap.LatLongToXY(text, lostLands);
    // buttonOK_Pressed reads the position from the tile fields, so the result is written there.
    // They stay filled, and a later OK uses them without converting again.
    fldX->setText(QString::number(at.X));
    fldY->setText(QString::number(at.Y));
    return true;
}

void wndAddMarker::buttonOK_Pressed()
{
    const std::shared_ptr<MarkerIcon> icon = SelectedIcon();
    if (!icon)
        return core::ui::ShowMessage(QStringLiteral("You must select an icon for the marker."), this);
    if (pmFacet->currentText().isEmpty())
        return core::ui::ShowMessage(QStringLiteral("You must select a facet for the marker."), this);
    const QString category = pmIdentifier->currentText();
    if (category.isEmpty())
        return core::ui::ShowMessage(QStringLiteral("You must select a category for the marker."), this);
    // One empty tile field is enough to take the sextant position, which then replaces both.
    if ((fldX->text().isEmpty() || fldY->text().isEmpty()) && !convertSextant())
        return;

    // The validator limits only typing, while opening and conversion set the fields directly, so
    // the range is checked below.
    const qint64 x = qint64(std::trunc(core::settings::Val(fldX->text())));
    const qint64 y = qint64(std::trunc(core::settings::Val(fldY->text())));
    auto marker = std::make_shared<MapMarker>(x, y, MarkerFacet(pmFacet->currentData().toLongLong()), icon->Name,
                                              fldDesc->text(), category, App::instance()->Icons);
    if (x <= 0 || y <= 0 || fldDesc->text().isEmpty())
        return; // nothing to store yet; the user goes on typing
    // Asked before the store, so a category that cannot be used leaves the pack alone.
    if (const QString refusal = CategoryRefusal::Reason(category); !refusal.isEmpty())
        return core::ui::ShowMessage(refusal, this);
    marker->UserFile = true;
    // On failure store has shown the reason; the window stays open with the entries, and the
    // category is not registered.
    if (!store(marker))
        return;
    mStored = marker;
    showCategory(category);
    accept();
}

bool wndAddMarker::store(const std::shared_ptr<MapMarker>& marker)
{
    QString note;
    // Asked again: the opener decides, and an edit without its marker can only add.
    if (mMap.Interaction().isEdit && editMarker) {
        if (!modGlobal::ReplaceMarkerInFileNew(editMarker, marker, &note)) {
            core::ui::ShowMessage(QStringLiteral("The marker could not be changed: ") + note, this);
            return false;
        }
        // A change that worked can still carry a note; it is shown, but the marker counts as
        // stored.
        if (!note.isEmpty())
            core::ui::ShowMessage(note, this);
        return true;
    }
    if (!modGlobal::AddMarkerToFileNew(marker->Identifier, marker, &note)) {
        core::ui::ShowMessage(QStringLiteral("The marker could not be stored: ") + note, this);
        return false;
    }
    return true;
}

void wndAddMarker::showCategory(const QString& category)
{
    MarkerCategories(*App::instance()->mySettings, mMap.Options().VisibleMarkers).MakeKnownAndShown(category);
}
