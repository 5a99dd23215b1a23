#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QDialog>

class MapCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Go To...": moves the map to typed tiles, or to typed sextant coordinates turned into tiles,
// on the facet chosen. Modal over the main window, one at a time, made anew at each opening.
// Refused input is silent and leaves the window open.
class wndGoTo : public QDialog, public core::ui::ImplicitInstance<wndGoTo> {
    Q_OBJECT
public:
    explicit wndGoTo(MapCanvas& map, QWidget* parent = nullptr);

    QLabel* const Label1;
    QLineEdit* const fldX;
    QLabel* const Label2;
    QLineEdit* const fldY;
    QLabel* const Label3;
    QLineEdit* const fldDegY;
    QLabel* const Label4;
    QLineEdit* const fldMinY;
    QLabel* const Label6;
    QComboBox* const pmDirY;
    QLineEdit* const fldDegX;
    QLabel* const Label5;
    QLineEdit* const fldMinX;
    QLabel* const Label7;
    QComboBox* const pmDirX;
    QLabel* const Label8;
    QComboBox* const pmFacet;
    QCheckBox* const checkLostLands;
    QPushButton* const btnCancel;
    QPushButton* const btnOK;

public slots:
    void pmFacet_SelectionChanged(int row);
    /// Moves the map and closes, or refuses silently.
    void btnOK_Pressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();
    /// The sextant fields turned into tiles written into the tile fields; false when a
    /// sextant field is empty.
    bool convertSextant();

    MapCanvas& mMap;
};
