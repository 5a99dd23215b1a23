#pragma once

#include "core/ui/ImplicitInstance.h"
#include "tracking/records/WindowInstance.h"

#include <QList>
#include <QWidget>

class BoatButton;
class MapHost;
class QComboBox;
class QLabel;
class UOA_API;

// The boat window "Doderizov": a small fixed palette, above every normal window, of 27
// command buttons that steer a boat by typing into the game window chosen as
// modGlobal::Current_Char. Its list picks that window among the game clients running when it
// opened; with an active UOAssist link the link's window is chosen for the user and its
// character's name shows in place of the list. It stores nothing; closing it discards it.
// UI thread only.
class wndBoat : public QWidget, public core::ui::ImplicitInstance<wndBoat> {
    Q_OBJECT
public:
    /// Makes the window and runs its opening against the host's UOAssist link; not shown yet.
    wndBoat(const MapHost& host, QWidget* parent = nullptr);

    /// Shows the boat window over the main window: the open one as it stands (its list kept),
    /// else a new one made against `host`.
    static wndBoat* ShowOver(QWidget* mainWindow, const MapHost& host);

    /// Makes the chosen row's record the target of the buttons.
    void pmInstance_SelectionChanged(int row);

    QComboBox* pmInstance = nullptr;
    /// The 27 command buttons in the order they were made.
    QList<BoatButton*> Buttons;
    QLabel* lblName = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Event_Opening(const MapHost& host);
    void listGameWindows();
    void chooseLinkedWindow(UOA_API& link);
    /// Adds a row without choosing anything: a list that fills selects its first row itself.
    void addRow(const QString& text, const WindowInstance& record);

    QList<WindowInstance> mRowRecords; // row by row, the record each row chooses
};
