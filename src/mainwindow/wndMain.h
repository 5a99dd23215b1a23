#pragma once

#include "core/ImplicitInstance.h"

#include <QWidget>

class MapCanvas;

// The program's main window: it hosts the map, which fills it. Made hidden on first use; the
// hand-over from the splash window makes it ready, which shows it.
//
// Whether the window is minimised is QWidget::isMinimized(); the map draws nothing while it is.
class wndMain : public QWidget, public ImplicitInstance<wndMain> {
    Q_OBJECT
public:
    wndMain();

    /// "Corvandel 3.0.4 (Build 162)", with " BETA" for a beta build.
    static QString Title();

    /// True once the window's start sequence has run; the map draws nothing before.
    bool IsReady() const { return mIsReady; }
    /// Setting it true runs the start sequence: the window shows itself and the map is drawn.
    void setIsReady(bool ready);

    MapCanvas* const cMap;

    /// Shows or hides the title bar, the window resizable exactly when it has one, and stores
    /// the new state as "HasBorder".
    void ToggleBorder();
    /// True while the window stays above all others.
    bool IsOnTop() const { return mIsOnTop; }
    void setIsOnTop(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Opening();

    bool mIsReady = false;
    bool mIsOnTop = false;
};
