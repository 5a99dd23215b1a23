#pragma once

#include <QDialog>

#include <memory>

class MapCanvas;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace core::model {
class MapMarker;
}

// "Add/Edit Marker": one marker made by hand or changed, stored in the user's pack
// "user.xml". Made anew by each opener and shown modally over the map's window. It fills
// itself from the map as the opener left it: with the map's isEdit from the marker under the
// pointer, else with OnMap at the tile under the pointer, else at the own character. OK asks
// isEdit again: an edit replaces the old marker, otherwise a new one is added.
//
// For now the dialog offers the tile position only; the sextant rows and the completion of
// the category box come with the rest of the marker editing.
class wndAddMarker : public QDialog {
    Q_OBJECT
public:
    wndAddMarker(MapCanvas& map, QWidget* parent = nullptr);

    QLineEdit* const fldDesc;
    QLineEdit* const fldX;
    QLineEdit* const fldY;
    QComboBox* const pmFacet;
    QComboBox* const pmIdentifier;
    QListWidget* const lstIcon;
    QPushButton* const PushButton1;
    QPushButton* const buttonOK;

    /// The marker being edited; null unless opened to edit.
    std::shared_ptr<core::model::MapMarker> editMarker;

    /// Selects the facet row of MarkerFacet `markerFacet`; no row of it leaves the selection.
    void SelectFacetRow(qint64 markerFacet);

public slots:
    void PushButton1_Pressed();
    /// Checks the entries, stores the marker and closes; a refusal says why and keeps it open.
    void buttonOK_Pressed();

private:
    void Event_Opening();
    void fillLists();
    void fillForEdit(const core::model::MapMarker& marker);
    void selectShownFacet();
    /// Stores `marker` in the user's pack; an edit first removes the marker it replaces.
    bool store(const std::shared_ptr<core::model::MapMarker>& marker);
    void showCategory(const QString& category);

    MapCanvas& mMap;
};
