#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class MapCanvas;
class QLabel;
class QPushButton;
class QTreeWidget;

// "Select Markers": the modal window of the Markers menu in which the user ticks the marker
// categories the map shows. Each opening starts from what the map shows; All, None and Inverse
// only change the ticks; OK hands the ticked categories to the map, Cancel (or Escape, or the
// close box) changes nothing.
class wndMarkerChoose final : public QDialog, public core::ui::ImplicitInstance<wndMarkerChoose> {
    Q_OBJECT
public:
    wndMarkerChoose();

    /// Opens the window modally over `parent` for `map`; returns once it closed.
    static void ShowModalFor(MapCanvas& map, QWidget* parent);

    /// The map whose categories the window chooses.
    void setMap(MapCanvas* map);
    /// Fills the list: every known category, in name order, ticked while the map shows it.
    void Event_Opening();

    /// The category names in list order, and which of them are ticked.
    QStringList Categories() const;
    QStringList Ticked() const;
    /// Ticks or unticks the row of `category`.
    void setTicked(const QString& category, bool ticked);

    QTreeWidget* const lstIDs;
    QPushButton* const btnCancel;
    QPushButton* const btnOK;
    QPushButton* const btnInverse;
    QPushButton* const btnNone;
    QPushButton* const btnAll;
    QLabel* const Label1;

public slots:
    void btnOK_Pressed();
    void btnCancel_Pressed();
    void btnAll_Pressed();
    void btnNone_Pressed();
    void btnInverse_Pressed();

private:
    template <class Change>
    void changeEveryTick(Change change);

    QPointer<MapCanvas> mMap;
};
