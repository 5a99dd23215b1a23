#pragma once

#include "core/links/HandOverReader.h"
#include "core/model/MapPoint.h"
#include "core/ui/ImplicitInstance.h"
#include "groupserver/ClientSocketHost.h"
#include "mainwindow/HotKeys.h"
#include "mapview/MapHost.h"
#include "mapview/RepaintPacer.h"
#include "tracking/records/PositionReport.h"

#include <QDeadlineTimer>
#include <QWidget>

#include <memory>
#include <optional>

class BrowserBridge;
class ClientSelect;
class ClientSocket;
class MapCanvas;
class MapMainMenu;
class MiniMapButton;
class PositionRouting;
class QLabel;
class QTimer;
class TrackedCharacter;
class UOA_API;
class UOPosition;
namespace core::model {
class MapMembers;
}
namespace core::settings {
struct SettingOption;
}

// The program's main window: it hosts the map, which fills it, the group-server socket, the
// Enhanced Client reader, the client selector and the loopback position bridge, and routes
// every position of the user's characters to the map and the group. Made hidden on first
// use; the hand-over from the splash window makes it ready, which runs its start sequence.
//
// It remembers its position, size, maximised state and border in the settings (only once it is
// ready), keeps itself on the screens when it is restored, passes its keys to the map's
// shortcuts and stops every position source when it closes.
//
// It is its map's host (MapHost): the map draws nothing while the window is minimised or not
// yet ready, and the map's double press toggles the window's border and stay-on-top. It is its
// socket's host too (ClientSocketHost): the socket reaches the map and the game notice through
// it.
class wndMain : public QWidget,
                public MapHost,
                public ClientSocketHost,
                public core::ui::ImplicitInstance<wndMain> {
    Q_OBJECT
public:
    wndMain();
    ~wndMain() override;

    /// "Corvandel 3.0.4 (Build 162)", with " BETA" for a beta build.
    static QString Title();

    /// True once the window's start sequence has restored the frame; the map draws nothing
    /// before.
    bool IsReady() const override { return mIsReady; }
    /// Setting it true runs the start sequence, once.
    void setIsReady(bool ready);
    /// True while the window is minimised.
    bool isMinimized() const override { return mIsMinimized; }

    // The controls.
    MapCanvas* const cMap;
    ClientSocket* const cSocket;
    /// The Enhanced Client's position-log reader.
    const std::shared_ptr<UOPosition> CharPosition;
    /// Every 5 s once started: rescans the game clients and closes idle loopback connections.
    QTimer* const tmrClients;
    /// Every 5 s: the hand-over file of a second start.
    QTimer* const tmrLink;
    /// Every 10 ms: repaints the map when a position changed, and decides GoAvailable.
    QTimer* const tmrUpdate;
    /// Every 30 s: the group-server keep-alive, when "ActivePolling" is on.
    QTimer* const tmrPoll;
    /// Every 500 ms while "OnTop" is on and stay-on-top follows the game client: decides again.
    QTimer* const tmrOnTop;
    /// Every 25 ms: the global hot keys.
    QTimer* const tmrHotkeys;
    MiniMapButton* const btnNext_New;
    MiniMapButton* const btnRefresh_New;
    QLabel* const lblClients;

    /// A repaint of the map is due.
    bool posChanged = true;
    /// Whether the travel menu can act now: the followed character comes from the Enhanced
    /// Client, or from a UOAssist link that knows its character, user and shard.
    bool GoAvailable() const override { return mGoAvailable; }
    /// The hot keys' spacing: the ticks of the last panic and of the last next character.
    qint64 lastPanic() const { return mHotKeys.lastPanic; }
    qint64 lastNextChar() const { return mHotKeys.lastNextChar; }
    /// The tick count of the last position sent to the group server.
    qint64 lastSendPacket() const;

    // The frame.
    /// The least and the largest size of the window, also for a size restored from the settings.
    static constexpr QSize LeastSize{210, 175};
    static constexpr QSize MostSize{32000, 32000};
    /// `x` kept within the horizontal span of the screens, and at least a margin inside its
    /// far edge.
    static qint64 CorrectLeft(qint64 x);
    /// `y` kept within the vertical span of the screens, and at least a margin inside its
    /// far edge.
    static qint64 CorrectTop(qint64 y);
    /// `size` held to the least size and to the span of the screens' available areas.
    static QSize CorrectSize(QSize size);
    /// Puts the window into the band above all normal windows, or back.
    void SetTopMost(bool topMost);
    /// Shows or hides the title bar, the window resizable exactly when it has one, and stores
    /// the new state as "HasBorder".
    void ToggleBorder() override;
    /// True while the window has its title bar.
    bool HasBorder() const override;
    /// Stores the current IsOnTop as "OnTop".
    void ToggleTopmost();
    /// True while the window is to stay above all others.
    bool IsOnTop() const override { return mIsOnTop; }
    /// Stores the wish and applies it: off, a normal window; on, top-most (the timer stopped),
    /// or with "SmartOnTop" top-most exactly while the followed character's game window is in
    /// the foreground, decided again every 500 ms. Without a followed game window, or with
    /// three or more of the program's windows open, the stacking stays as it is.
    void setIsOnTop(bool on) override;
    /// The outer height less the content's, and the outer width less the content's, as the
    /// start sequence measured them.
    qint64 borderHeight = 0;
    double borderWidth = 0;

    /// The map's menus, made on first use.
    MapMainMenu& MainMenu();
    /// The on-map controls' menus: the top titles, and the tracked characters.
    void PopUpMainMenu(QPoint at) override;
    /// The titles the main menu shows now: "Go" only while GoAvailable.
    QStringList MainMenuTitles() const;
    void PopUpCharacterMenu(QPoint at) override;
    /// The followed character's UOAssist link, else an idle link of the window's own that is
    /// never started.
    UOA_API& UOA_API1() const override;

    // The client selector.
    /// The selector; null until first needed.
    ClientSelect* ClientSelector() const override { return mClientSelector.get(); }
    /// The selector, made and connected on first use.
    ClientSelect& EnsureClientSelector() override;
    bool FollowedIsEnhancedClient() const override;
    /// The followed character's game window; 0 when none is followed.
    qint64 FollowedWindowHandle() const override;
    /// A notice over this window.
    void ShowNotice(const QString& text) const override;
    /// The loopback position bridge.
    BrowserBridge& Bridge() const { return *mBridge; }

    // Position routing.
    /// Routes one report of one of the user's characters to its member record, and for the
    /// followed one to the own member, the trail, the map's facet and the group server.
    void CharacterMoved(const std::shared_ptr<TrackedCharacter>& character, const PositionReport& report);
    std::shared_ptr<core::model::MapMembers> LocalMemberFor(const TrackedCharacter* character) const;
    void RefreshLocalCharacters();
    /// Connects the socket to the selected network when it names a server and the socket is
    /// not connected yet; the start sequence calls it once, 250 ms after it began.
    void ConnectToSelectedNetwork();
    /// The group-server socket, for the menus.
    ClientSocket* Socket() const override { return cSocket; }
    /// Connects the socket to its Address and Port, through the program's way of connecting
    /// (MainWindowServices).
    void OpenConnection() override;
    /// The delay of that first connection.
    static constexpr int FirstConnectionDelayMs = 250;

    // What the group-server socket asks of the window (ClientSocketHost).
    std::shared_ptr<core::model::MapMembers> UserMember() const override;
    std::shared_ptr<core::model::MapMembers> FollowPlayer() const override;
    void setPanicPlayer(const std::shared_ptr<core::model::MapMembers>& member) override;
    void RefreshMap() override;
    void setPosChanged() override { posChanged = true; }
    bool GameTextActive() const override;
    void DisplayText(const QString& text) override;

    // A UOAssist link's houses and boats (connected while the selector lists the link); the
    // facet is the link's at the time of the report.
    /// A piece (a type of 16384 or more) or a building not listed at that X and Y yet goes onto
    /// the map; a repaint is due when something was added.
    void UOA_AddHouseBoat(UOA_API& link, const core::model::MapPoint& position, qint64 type);
    /// A piece, or the first building listed at that X and Y, goes off the map; a repaint is
    /// due for every piece, and for a building only when one was listed there.
    void UOA_DeleteHouseBoat(UOA_API& link, const core::model::MapPoint& position, qint64 type);

    // The window's events.
    void Event_Activated();
    void Event_Deactivated();
    /// True when the key was a map shortcut.
    bool Event_KeyDown(const QString& key);
    /// Before the window closes; `appQuitting` when the application quits by other means than
    /// the close box. Never refuses.
    bool Event_CancelClosing(bool appQuitting);
    void Event_Closing();
    void Event_Maximized();
    void Event_Minimized();
    void Event_Moved();
    void Event_Resized();
    void Event_Restored();

public slots:
    void CharPosition_PositionChanged(const PositionReport& report);
    void CharPosition_NoClientFound();
    void UOA_CorvandelPosChange(const PositionReport& report);
    void UOA_AddHouseBoat_Event(const core::model::MapPoint& position, qint64 type);
    void UOA_DeleteHouseBoat_Event(const core::model::MapPoint& position, qint64 type);
    void Clients_ClientAdded(ClientSelect* selector, const std::shared_ptr<TrackedCharacter>& character);
    void Clients_ClientRemoved(ClientSelect* selector, const std::shared_ptr<TrackedCharacter>& character);
    void Clients_FollowedChanged(ClientSelect* selector, const std::shared_ptr<TrackedCharacter>& character);
    void tmrClients_Action();
    void tmrLink_Action();
    void tmrUpdate_Action();
    void tmrPoll_Action();
    void tmrOnTop_Action();
    void tmrHotkeys_Action();
    void btnNext_New_Action();
    void btnRefresh_New_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Event_Opening();
    void layOutClientControls();
    /// The map draws App::Markers itself: one list for the whole run.
    void shareMarkerList();
    /// The steps of the start sequence, on the UI thread.
    void runStartSequence();
    void makeOwnMember();
    /// The border, bounds, maximised state, stay-on-top and opacity of the settings.
    void restoreFrame();
    void setBorder(bool on);
    /// Sets the window's content rectangle to `content`, moved and made smaller where it must
    /// so that the whole window, with the frame it has now, lies within the screens' available
    /// areas.
    void placeWithinScreens(QRect content);
    /// A window manager frames a shown window a moment later, and may place it anew: for
    /// FrameWaitMs after it shows, and after its border comes back, the window is held within
    /// the screens again whenever its frame or place puts part of it off them.
    void holdUntilFramed();
    void holdAgainIfFramed();
    /// The frame the window manager gives the window; none while it has not framed it, and none
    /// once the window is frameless.
    QMargins frameMargins() const;
    void hideSplash();
    /// The marker of a marker link given on the command line becomes the map's destination.
    void placeStartupMarker();
    /// A marker link's place joins the map's markers and becomes its destination.
    void placeLinkMarker(const core::links::MarkerLink& link);
    void startClientTracking();
    void startRepeating(QTimer* timer, int periodMs, void (wndMain::*action)());
    /// GoAvailable for the followed character.
    void decideGoAvailable();
    /// The user's own panic call: the sound, the notice in the game, the map's flash and call.
    void raisePanic();
    /// The quit's own steps: the bridge, the timers, the reader, the sources, the socket.
    void stopForQuit();
    /// Stores a frame key and saves the settings once more.
    void storeFrameValue(const core::settings::SettingOption& option, const QVariant& value);

    core::links::HandOverReader mLinkReader;
    std::unique_ptr<ClientSelect> mClientSelector;
    std::unique_ptr<PositionRouting> mRouting;
    std::unique_ptr<BrowserBridge> mBridge; // goes before the selector it unlists from
    std::unique_ptr<MapMainMenu> mMainMenu;
    HotKeys mHotKeys;
    /// The update timer's repaints of the map, spaced by the map's own paint length.
    RepaintPacer mRepaints;
    mutable std::shared_ptr<UOA_API> mIdleUOA;
    bool mGoAvailable = false;
    bool mIsReady = false;
    /// While true, the window's frame and place are held within the screens once more.
    bool mHoldingFrame = false;
    QDeadlineTimer mHoldingUntil;
    static constexpr int FrameWaitMs = 5000;
    static constexpr int FrameLookMs = 100;
    bool mIsOnTop = false;
    bool mIsMinimized = false;
    bool mQuitting = false; // the application quits: the close that follows is the quit's
    bool mClosed = false;
};
