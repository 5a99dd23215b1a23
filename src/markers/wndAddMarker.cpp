#include "markers/wndAddMarker.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/TextDictionary.h"
#include "core/settings/ValueText.h"
#include "core/ui/Prompts.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapRecords.h"
#include "mapview/MarkerCategories.h"
#include "startup/MarkerPackWriter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

using core::app::App;
using namespace core::model;

namespace {

const QStringList kFacetRows = {"Felucca/Trammel", "Felucca Only", "Trammel Only", "Ilshenar", "Malas", "Tokuno",
                                "TerMur"};

QLineEdit* tileField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), field));
    return field;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

wndAddMarker::wndAddMarker(MapCanvas& map, QWidget* parent)
    : QDialog(parent), fldDesc(new QLineEdit(this)), fldX(tileField(this)), fldY(tileField(this)),
      pmFacet(new QComboBox(this)), pmIdentifier(new QComboBox(this)), lstIcon(new QListWidget(this)),
      PushButton1(new QPushButton(QStringLiteral("Cancel"), this)),
      buttonOK(new QPushButton(QStringLiteral("OK"), this)), mMap(map)
{
    setWindowTitle(QStringLiteral("Add/Edit Marker"));
    setModal(true);
    pmIdentifier->setEditable(true);
    pmIdentifier->setCompleter(nullptr);
    pmIdentifier->setInsertPolicy(QComboBox::NoInsert);
    lstIcon->setIconSize(QSize(24, 24));
    lstIcon->setFixedHeight(117);
    buttonOK->setDefault(true);

    auto* position = new QHBoxLayout;
    position->addWidget(fldX);
    position->addWidget(new QLabel(QStringLiteral("x"), this));
    position->addWidget(fldY);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Desription:"), fldDesc);
    form->addRow(QStringLiteral("Coordinates:"), position);
    form->addRow(QStringLiteral("Facet:"), pmFacet);
    form->addRow(QStringLiteral("Add To:"), pmIdentifier);
    form->addRow(QStringLiteral("Icon:"), lstIcon);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PushButton1);
    buttons->addWidget(buttonOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(345, 300);

    connect(PushButton1, &QPushButton::clicked, this, &wndAddMarker::PushButton1_Pressed);
    connect(buttonOK, &QPushButton::clicked, this, &wndAddMarker::buttonOK_Pressed);
    Event_Opening();
}

void wndAddMarker::Event_Opening()
{
    fillLists();
    const MapInteraction& hands = mMap.Interaction();
    if (hands.isEdit) {
        editMarker = hands.MarkerOver;
        if (editMarker)
            fillForEdit(*editMarker);
        return;
    }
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
        auto* row = new QListWidgetItem(QIcon(QPixmap::fromImage(icon->Image)), icon->Display, lstIcon);
        row->setData(Qt::UserRole, icon->Name);
    }
    QStringList categories;
    if (const auto& ids = App::instance()->MarkerIDs)
        categories = ids->keys();
    categories.sort();
    pmIdentifier->addItems(categories);
    pmIdentifier->setCurrentIndex(-1);
    pmIdentifier->setEditText(QString());
    for (qsizetype row = 0; row < kFacetRows.size(); ++row)
        pmFacet->addItem(kFacetRows[row], qint64(row));
}

void wndAddMarker::fillForEdit(const MapMarker& marker)
{
    fldDesc->setText(marker.Description);
    fldX->setText(QString::number(marker.X));
    fldY->setText(QString::number(marker.Y));
    SelectFacetRow(marker.Facet.value());
    for (int row = 0; row < pmIdentifier->count(); ++row) {
        if (sameText(pmIdentifier->itemText(row), marker.Identifier)) {
            pmIdentifier->setCurrentIndex(row);
            break;
        }
    }
    for (int row = 0; row < lstIcon->count(); ++row) {
        if (sameText(lstIcon->item(row)->data(Qt::UserRole).toString(), marker.strIcon())) {
            lstIcon->setCurrentRow(row);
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
    const int row = pmFacet->findData(markerFacet);
    if (row >= 0)
        pmFacet->setCurrentIndex(row);
}

void wndAddMarker::PushButton1_Pressed()
{
    reject();
}

void wndAddMarker::buttonOK_Pressed()
{
    QListWidgetItem* icon = lstIcon->currentItem();
    if (!icon || !icon->isSelected())
        return core::ui::ShowMessage(QStringLiteral("You must select an icon for the marker."), this);
    if (pmFacet->currentText().isEmpty())
        return core::ui::ShowMessage(QStringLiteral("You must select a facet for the marker."), this);
    const QString category = pmIdentifier->currentText();
    if (category.isEmpty())
        return core::ui::ShowMessage(QStringLiteral("You must select a category for the marker."), this);
    if (!MarkerCategories::Storable(category))
        return core::ui::ShowMessage(QStringLiteral("A category name cannot hold the character \"|\"."), this);
    if (fldX->text().isEmpty() || fldY->text().isEmpty())
        return core::ui::ShowMessage(QStringLiteral("You must define coordinates for the marker."), this);

    const qint64 x = qint64(std::trunc(core::settings::Val(fldX->text())));
    const qint64 y = qint64(std::trunc(core::settings::Val(fldY->text())));
    if (x <= 0 || y <= 0 || fldDesc->text().isEmpty())
        return; // nothing to store yet; the user goes on typing
    auto marker = std::make_shared<MapMarker>(x, y, MarkerFacet(pmFacet->currentData().toLongLong()),
                                              icon->data(Qt::UserRole).toString(), fldDesc->text(), category,
                                              App::instance()->Icons);
    marker->UserFile = true;
    if (!store(marker))
        return;
    showCategory(category);
    accept();
}

bool wndAddMarker::store(const std::shared_ptr<MapMarker>& marker)
{
    QString error;
    if (mMap.Interaction().isEdit && editMarker
        && !modGlobal::RemoveMarkerFromFileNew(editMarker->Identifier, editMarker, &error)) {
        core::ui::ShowMessage(QStringLiteral("The marker could not be changed: ") + error, this);
        return false;
    }
    if (!modGlobal::AddMarkerToFileNew(marker->Identifier, marker, &error)) {
        core::ui::ShowMessage(QStringLiteral("The marker could not be stored: ") + error, this);
        return false;
    }
    return true;
}

void wndAddMarker::showCategory(const QString& category)
{
    MarkerCategories(*App::instance()->mySettings, mMap.Options().VisibleMarkers).MakeKnownAndShown(category);
}
