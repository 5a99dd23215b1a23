#pragma once

#include <QDialog>

#include <memory>

class MapCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VexlinListbox;
namespace core::model {
class MapMarker;
class MarkerIcon;
}

// "Add/Edit Marker": one marker made by hand or changed, stored in the user's pack
// "user.xml". Made anew by each opener and shown modally over the map's window. It fills
// itself from the map as the opener left it: with the map's isEdit from the marker under the
// pointer, else with OnMap at the tile under the pointer, else at the own character. OK asks
// isEdit again: an edit replaces the old marker (one write), otherwise a new one is added.
//
// The position is typed as tiles or, when a tile field is empty, as a sextant position. The
// category box completes what is typed from the known categories.
class wndAddMarker : public QDialog {
    Q_OBJECT
public:
    wndAddMarker(MapCanvas& map, QWidget* parent = nullptr);

    QLineEdit* const fldDesc;
    QLineEdit* const fldX;
    QLineEdit* const fldY;
    QLabel* const Label7;
    QLineEdit* const fldDegY;
    QLineEdit* const fldMinY;
    QComboBox* const pmDirY;
    QLineEdit* const fldDegX;
    QLineEdit* const fldMinX;
    QComboBox* const pmDirX;
    QComboBox* const pmFacet;
    QCheckBox* const checkLostLands;
    QComboBox* const pmIdentifier;
    VexlinListbox* const lstIcon;
    QPushButton* const PushButton1;
    QPushButton* const buttonOK;

    /// The marker being edited; null unless opened to edit.
    std::shared_ptr<core::model::MapMarker> editMarker;
    /// The marker OK stored; null until then and after Cancel.
    std::shared_ptr<core::model::MapMarker> StoredMarker() const { return mStored; }

    /// Selects the facet row of MarkerFacet `markerFacet`; no row of it leaves the selection.
    void SelectFacetRow(qint64 markerFacet);
    /// The icon of the selected row of lstIcon; null without a selection.
    std::shared_ptr<core::model::MarkerIcon> SelectedIcon() const;

public slots:
    void PushButton1_Pressed();
    /// Checks the entries, stores the marker and closes; a refusal says why and keeps it open.
    void buttonOK_Pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void Event_Opening();
    void fillLists();
    void fillForEdit(const core::model::MapMarker& marker);
    void selectShownFacet();
    void pmFacet_SelectionChanged();
    bool pmIdentifier_KeyDown(const QString& key);
    void pmIdentifier_KeyUp();
    void pmIdentifier_TextChanged(const QString& text);
    /// Fills the tile fields from the sextant fields; false (with the message shown) when a
    /// sextant field is empty.
    bool convertSextant();
    /// Stores `marker`; an edit replaces the marker it was opened for. False: the reason is shown.
    bool store(const std::shared_ptr<core::model::MapMarker>& marker);
    void showCategory(const QString& category);

    MapCanvas& mMap;
    bool IsBackspace = false;
    bool IsProgChange = false;
    std::shared_ptr<core::model::MapMarker> mStored;
};
