#pragma once

#include "core/links/HandOverReader.h"
#include "core/ui/ImplicitInstance.h"
#include "mapview/MapHost.h"

#include <QWidget>

class MapCanvas;
class QTimer;

// The program's main window: it hosts the map, which fills it. Made hidden on first use; the
// hand-over from the splash window makes it ready, which shows it.
//
// It is its map's host (MapHost): the map draws nothing while the window is minimised or not
// yet ready, and the map's double press toggles the window's border and stay-on-top.
class wndMain : public QWidget, public MapHost, public core::ui::ImplicitInstance<wndMain> {
    Q_OBJECT
public:
    wndMain();
    ~wndMain() override;

    /// "Corvandel 3.0.4 (Build 162)", with " BETA" for a beta build.
    static QString Title();

    /// True once the window's start sequence has run; the map draws nothing before.
    bool IsReady() const override { return mIsReady; }
    /// QWidget's, for the map.
    bool isMinimized() const override { return QWidget::isMinimized(); }
    /// Setting it true runs the start sequence once: the window shows itself, hides the splash
    /// and places the start-up marker link; the map is drawn from then on.
    void setIsReady(bool ready);

    MapCanvas* const cMap;
    /// Every 5 s: the hand-over file of a second start.
    QTimer* const tmrLink;

public slots:
    void tmrLink_Action();

public:
    /// Shows or hides the title bar, the window resizable exactly when it has one, and stores
    /// the new state as "HasBorder".
    void ToggleBorder() override;
    /// True while the window stays above all others.
    bool IsOnTop() const override { return mIsOnTop; }
    void setIsOnTop(bool on) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Opening();
    /// The map draws App::Markers itself: one list for the whole run.
    void shareMarkerList();
    /// The steps of the start sequence, on the UI thread.
    void runStartSequence();
    void hideSplash();
    /// The marker of a marker link given on the command line becomes the map's destination.
    void placeStartupMarker();
    /// A marker link's place joins the map's markers and becomes its destination.
    void placeLinkMarker(const core::links::MarkerLink& link);

    core::links::HandOverReader mLinkReader;
    bool mIsReady = false;
    bool mIsOnTop = false;
};
