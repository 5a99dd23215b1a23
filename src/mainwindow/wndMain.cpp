#include "mainwindow/wndMain.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/links/MarkerLink.h"
#include "core/links/StartupLinks.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerFacet.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MainWindowKeys.h"
#include "core/settings/SettingKeys.h"
#include "core/ui/PanicSounds.h"
#include "core/ui/Prompts.h"
#include "core/ui/WindowExtensions.h"
#include "gamefiles/modFacets.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/wndChat.h"
#include "groupserver/records/ServerInfo.h"
#include "mainwindow/BrowserBridge.h"
#include "mainwindow/ContextMenuServices.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/PositionRouting.h"
#include "mainwindow/ScreenBounds.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapKeys.h"
#include "menus/MapMainMenu.h"
#include "menus/controls/MiniMapButton.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Keyboard.h"
#include "platform/OwnWindows.h"
#include "platform/Screens.h"
#include "platform/Services.h"
#include "startup/wndSplash.h"
#include "tracking/BrowserTrackedCharacter.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOA_API.h"
#include "tracking/UOPosition.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <limits>

using namespace core::app;
using namespace core::links;
using namespace core::model;
using namespace core::settings;
using namespace core::ui;
using core::log::LogMessage;

namespace {

AppSettings& settings()
{
    return *App::instance()->mySettings;
}

// For the timers and events that can come before the settings are loaded: off without them.
bool settingOn(const core::settings::SettingOption& option)
{
    App* app = App::instance();
    return app && app->mySettings && option.boolean(*app->mySettings);
}

// Tells the user, once and without holding up the start, that the loopback bridge is not
// listening: the characters of pages and tools would otherwise simply never move.
void tellBridgeNotListening(QWidget* window, quint16 port)
{
    auto* box = new QMessageBox(QMessageBox::Warning, Version::ProductName(),
                                QStringLiteral("Corvandel could not listen for position reports on 127.0.0.1 port %1, "
                                               "perhaps because another program uses that port. Characters that "
                                               "pages and tools report there are not shown until Corvandel is "
                                               "started again with the port free.")
                                    .arg(port),
                                QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    core::ui::PlaceAboveOwnWindows(*box);
    box->open();
}

} // namespace

wndMain::wndMain()
    : QWidget(nullptr, Qt::Window), cMap(new MapCanvas(this)), cSocket(new ClientSocket(this)),
      CharPosition(std::make_shared<UOPosition>(&modFacets::FindECFolder)), tmrClients(new QTimer(this)),
      tmrLink(new QTimer(this)), tmrUpdate(new QTimer(this)), tmrPoll(new QTimer(this)), tmrOnTop(new QTimer(this)),
      tmrHotkeys(new QTimer(this)), btnNext_New(new MiniMapButton(this)),
      btnRefresh_New(new MiniMapButton(this)), lblClients(new QLabel(this)),
      mLinkReader([this](const MarkerLink& link) { placeLinkMarker(link); }),
      mRepaints([this] { cMap->update(); }, [this] { return cMap->LastPaint(); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(600, 401);
    setMinimumSize(LeastSize);
    setMaximumSize(MostSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cMap);
    cMap->setHost(this);
    cMap->setMenuServices(std::make_shared<ContextMenuServices>(*this));
    cSocket->Host = this;
    // The chat window sends its lines through this window's link and shows the game's notice
    // through its host.
    wndChat::setSocket(cSocket);

    mRouting = std::make_unique<PositionRouting>(
        *cMap, *cSocket, [this] { return ClientSelector(); }, [this]() -> ClientSelect& { return EnsureClientSelector(); },
        [this] { posChanged = true; });
    mBridge = std::make_unique<BrowserBridge>(
        [this] { return ClientSelector(); },
        [this](const std::shared_ptr<BrowserTrackedCharacter>& character, const PositionReport& report) {
            CharacterMoved(std::static_pointer_cast<TrackedCharacter>(character), report);
        });

    connect(CharPosition.get(), &UOPosition::PositionChanged, this, &wndMain::CharPosition_PositionChanged);
    connect(CharPosition.get(), &UOPosition::NoClientFound, this, &wndMain::CharPosition_NoClientFound);
    tmrClients->setInterval(5000);
    connect(tmrClients, &QTimer::timeout, this, &wndMain::tmrClients_Action);
    // These tick from the window's creation on, also while it is hidden.
    startRepeating(tmrLink, 5000, &wndMain::tmrLink_Action);
    startRepeating(tmrUpdate, 10, &wndMain::tmrUpdate_Action);
    startRepeating(tmrPoll, 30000, &wndMain::tmrPoll_Action);
    startRepeating(tmrOnTop, 500, &wndMain::tmrOnTop_Action);
    startRepeating(tmrHotkeys, 25, &wndMain::tmrHotkeys_Action);
    layOutClientControls();
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        mQuitting = true;
        close();
    });
    Event_Opening();
}

void wndMain::startRepeating(QTimer* timer, int periodMs, void (wndMain::*action)())
{
    timer->setInterval(periodMs);
    connect(timer, &QTimer::timeout, this, action);
    timer->start();
}

// The client label and its two buttons lie above the top edge of the content area, against
// its right edge, and stay there: the on-map controls offer the characters instead. Their
// handlers serve the hot keys and menus all the same.
void wndMain::layOutClientControls()
{
    btnNext_New->setGeometry(257, -114, 15, 15);
    btnNext_New->setFocusPolicy(Qt::NoFocus);
    btnNext_New->setFontFace(QStringLiteral("Webdings"));
    btnNext_New->setText(QStringLiteral(":"));
    btnNext_New->setToolTip(QStringLiteral("Next"));
    connect(btnNext_New, &MiniMapButton::Action, this, &wndMain::btnNext_New_Action);

    btnRefresh_New->setGeometry(240, -114, 15, 15);
    btnRefresh_New->setFocusPolicy(Qt::NoFocus);
    btnRefresh_New->setFontFace(QStringLiteral("Webdings"));
    btnRefresh_New->setText(QStringLiteral("q"));
    btnRefresh_New->setToolTip(QStringLiteral("Refresh"));
    btnRefresh_New->hide();
    connect(btnRefresh_New, &MiniMapButton::Action, this, &wndMain::btnRefresh_New_Action);

    lblClients->setGeometry(240, -127, 32, 10);
    lblClients->setText(QStringLiteral("Client"));
    QFont font = lblClients->font();
    font.setPointSize(8);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    lblClients->setFont(font);
    lblClients->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblClients->setWordWrap(false);
    lblClients->setTextInteractionFlags(Qt::NoTextInteraction);
    lblClients->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
}

QString wndMain::Title()
{
    QString title = QStringLiteral("Corvandel %1.%2.%3 (Build %4)")
                        .arg(Version::MajorVersion)
                        .arg(Version::MinorVersion)
                        .arg(Version::BugVersion)
                        .arg(Version::NonReleaseVersion);
    if (Version::IsBeta())
        title += QStringLiteral(" BETA");
    return title;
}

wndMain::~wndMain()
{
    modFacets::SetReloadFacetMap({});
    // The bridge unlists its connections from the selector as it goes.
    mBridge.reset();
}

void wndMain::Event_Opening()
{
    setWindowTitle(Title());
    shareMarkerList();
    // A rebuild of the facet list shows this window's map anew.
    modFacets::SetReloadFacetMap([this] { cMap->ReloadFacetMap(); });
}

void wndMain::shareMarkerList()
{
    if (App* app = App::instance())
        cMap->Scene().myMarkers = &app->Markers;
}

qint64 wndMain::lastSendPacket() const
{
    return mRouting->lastSendPacket;
}

// --- The start sequence -------------------------------------------------------------------

void wndMain::setIsReady(bool ready)
{
    if (ready && !mIsReady)
        runStartSequence();
    cMap->update();
}

void wndMain::runStartSequence()
{
    borderHeight = frameGeometry().height() - height();
    borderWidth = frameGeometry().width() - width();
    LogMessage(QStringLiteral("Setting Main Window to Visibile"));
    show();
    LogMessage(QStringLiteral("Assigning socket to map."));
    cMap->Scene().mySocket = cSocket;
    makeOwnMember();
    // With Ctrl held the window keeps the frame of its layout.
    if (!platform::service<platform::Keyboard>().controlDown())
        restoreFrame();
    QTimer::singleShot(FirstConnectionDelayMs, this, &wndMain::ConnectToSelectedNetwork);
    hideSplash();
    LogMessage(QStringLiteral("Monitoring the Enhanced Client position log."));
    CharPosition->Start();
    mIsReady = true;
    placeStartupMarker();
    startClientTracking();
    LogMessage(QStringLiteral("Showing new marker packs."));
    cMap->EnableNewMarkerPacks();
    LogMessage(QStringLiteral("Loading Complete."));
}

void wndMain::makeOwnMember()
{
    LogMessage(QStringLiteral("Getting DisplayName."));
    const QString name = CoreOptions::DisplayName.text(settings());
    LogMessage(QStringLiteral("Creating UserMember."));
    cMap->Scene().UserMember = std::make_shared<MapMembers>(name + QStringLiteral("|1323,1624,1,100,0,0"), &settings());
    // The record's place is a stand-in: the character stands nowhere until a source reports.
    cMap->Scene().UserMember->PositionKnown = false;
}

void wndMain::restoreFrame()
{
    AppSettings& store = settings();
    LogMessage(QStringLiteral("Setting Window Border Properties."));
    setBorder(MainWindowOptions::HasBorder.boolean(store));

    LogMessage(QStringLiteral("Setting window bounds and size."));
    const qint64 left = CorrectLeft(MainWindowOptions::WindowX.integer(store));
    const qint64 top = CorrectTop(MainWindowOptions::WindowY.integer(store));
    // A stored size is held as a resized window is: a size of 0 or of 32767 is no window to
    // show, or one that would take gigabytes.
    const auto length = [&store](const SettingOption& option) {
        return int(std::clamp<qint64>(option.integer(store), 0, std::numeric_limits<int>::max()));
    };
    const QSize size = CorrectSize(QSize(length(MainWindowOptions::WindowW), length(MainWindowOptions::WindowH)));
    placeWithinScreens(QRect(QPoint(int(left), int(top)), size));
    holdUntilFramed();
    if (MainWindowOptions::WindowMax.boolean(store))
        setWindowState(windowState() | Qt::WindowMaximized);

    LogMessage(QStringLiteral("Setting Window TopMost"));
    setIsOnTop(MapOptions::OnTop.boolean(store));
    ToggleTopmost();
    LogMessage(QStringLiteral("Setting Window Alpha."));
    WindowExtensions::Alpha(*this, float(MainWindowOptions::WindowAlpha.integer(store)));
}

void wndMain::hideSplash()
{
    LogMessage(QStringLiteral("Making sure the Splash Screen is hidden."));
    // Only the splash that is there: asking for a new one would start loading again.
    if (wndSplash* splash = wndSplash::existing())
        splash->hide();
}

void wndMain::placeStartupMarker()
{
    StartupLinks::PlaceMarker([this](const MarkerLink& link) { placeLinkMarker(link); });
}

void wndMain::placeLinkMarker(const MarkerLink& link)
{
    auto marker = std::make_shared<MapMarker>(link.X, link.Y, MapFacetToMarkerFacet(link.Facet),
                                              QStringLiteral("CORPSE"), link.Description, InternalCategory,
                                              App::instance()->Icons);
    cMap->Scene().myMarkers->append(marker);
    cMap->Scene().Destination = marker;
    cMap->update();
}

void wndMain::startClientTracking()
{
    LogMessage(QStringLiteral("Initializing Client Tracking."));
    lblClients->setVisible(true);
    btnNext_New->setVisible(true);
    btnRefresh_New->setVisible(true);
    ClientSelect& selector = EnsureClientSelector();
    selector.setECClient(CharPosition);
    selector.FindClients();
    mBridge->setPort(platform::service<MainWindowServices>().BridgePort);
    mBridge->StartBrowserBridge();
    if (!mBridge->IsRunning())
        tellBridgeNotListening(this, mBridge->Port());
    tmrClients->start();
}

void wndMain::ConnectToSelectedNetwork()
{
    const std::shared_ptr<ServerInfo> network = App::instance()->SelectedNetwork;
    if (!ClientSocket::NamesServer(network.get()) || cSocket->IsConnected())
        return;
    LogMessage(QStringLiteral("Connecting to predefined server."));
    cSocket->Address = network->Address;
    cSocket->Port = network->Port;
    OpenConnection();
}

void wndMain::OpenConnection()
{
    if (const auto& open = platform::service<MainWindowServices>().OpenConnection)
        open(*cSocket);
    else
        cSocket->Connect();
}

// --- The frame -----------------------------------------------------------------------------

qint64 wndMain::CorrectLeft(qint64 x)
{
    return ScreenBounds::CorrectLeft(x, platform::service<platform::Screens>().screens());
}

qint64 wndMain::CorrectTop(qint64 y)
{
    return ScreenBounds::CorrectTop(y, platform::service<platform::Screens>().screens());
}

QSize wndMain::CorrectSize(QSize size)
{
    return ScreenBounds::CorrectSize(size, LeastSize, MostSize, platform::service<platform::Screens>().availableAreas());
}

// A window made frameless has no frame, whatever the window system still reports of the frame it
// had a moment ago.
QMargins wndMain::frameMargins() const
{
    if (!windowHandle() || windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    return windowHandle()->frameMargins();
}

void wndMain::holdUntilFramed()
{
    if (!windowHandle())
        return;
    // A hold asked again (the border comes back) lasts its whole wait from now.
    mHoldingUntil = QDeadlineTimer(FrameWaitMs);
    if (mHoldingFrame)
        return;
    mHoldingFrame = true;
    windowHandle()->installEventFilter(this);
    // The frame may also come after the window's last event (a manager that neither moves nor
    // resizes the window it frames): it is looked for now and then as well.
    auto* look = new QTimer(this);
    look->setInterval(FrameLookMs);
    connect(look, &QTimer::timeout, this, [this, look] {
        if (!mHoldingUntil.hasExpired()) {
            holdAgainIfFramed();
            return;
        }
        mHoldingFrame = false;
        look->deleteLater();
    });
    look->start();
}

// The window manager's frame shows in the window's events (it maps, moves or exposes the
// window once framed); the frame itself is read after the event is handled.
bool wndMain::eventFilter(QObject* watched, QEvent* event)
{
    if (mHoldingFrame && watched == windowHandle()
        && (event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Resize))
        QTimer::singleShot(0, this, &wndMain::holdAgainIfFramed);
    return QWidget::eventFilter(watched, event);
}

// Until the wait ends, every frame and place the window manager gives the window is held within
// the screens again: a manager still taking the window on may place it anew after the first
// frame came (openbox puts a window as large as the screen at its corner, frame off the screen).
// A window wholly on the screens is held where it is, so the user's own moves are never fought.
void wndMain::holdAgainIfFramed()
{
    if (mHoldingFrame && !isMaximized() && !frameMargins().isNull())
        placeWithinScreens(geometry());
}

void wndMain::placeWithinScreens(QRect content)
{
    const QRect held = ScreenBounds::HoldOnScreen(content, frameMargins(), LeastSize,
                                                  platform::service<platform::Screens>().availableAreas());
    // A window without a sizing frame is held at a fixed size; the program still sizes it.
    if (minimumSize() == maximumSize())
        setFixedSize(held.size());
    if (held != geometry())
        setGeometry(held);
}

void wndMain::storeFrameValue(const core::settings::SettingOption& option, const QVariant& value)
{
    option.write(settings(), value);
    settings().Save();
}

void wndMain::Event_Moved()
{
    if (!mIsReady)
        return;
    MainWindowOptions::WindowX.write(settings(), geometry().x());
    storeFrameValue(MainWindowOptions::WindowY, geometry().y());
}

void wndMain::Event_Resized()
{
    if (!mIsReady)
        return;
    const bool maximised = WindowExtensions::IsMaximized(*this);
    storeFrameValue(MainWindowOptions::WindowMax, maximised);
    // While maximised the last restored size stays stored.
    if (!maximised) {
        MainWindowOptions::WindowW.write(settings(), width());
        storeFrameValue(MainWindowOptions::WindowH, height());
    }
    cMap->update();
}

// Whether the window is minimised is followed from its creation on, so that a window restored
// before the start sequence draws its map once ready; the keys wait for IsReady.
void wndMain::Event_Maximized()
{
    mIsMinimized = false;
    if (!mIsReady)
        return;
    storeFrameValue(MainWindowOptions::WindowMax, true);
    cMap->update();
}

void wndMain::Event_Minimized()
{
    mIsMinimized = true;
}

void wndMain::Event_Restored()
{
    mIsMinimized = false;
    if (!mIsReady)
        return;
    storeFrameValue(MainWindowOptions::WindowMax, false);
}

void wndMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Event_Moved();
}

void wndMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Event_Resized();
}

void wndMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const Qt::WindowStates now = windowState();
        if (now.testFlag(Qt::WindowMinimized))
            Event_Minimized();
        else if (now.testFlag(Qt::WindowMaximized))
            Event_Maximized();
        else if (before & (Qt::WindowMinimized | Qt::WindowMaximized))
            Event_Restored();
    } else if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activated();
        else
            Event_Deactivated();
    }
}

void wndMain::SetTopMost(bool topMost)
{
    platform::service<platform::OwnWindows>().setWindowPos(
        *this, topMost ? platform::HWND_TOPMOST : platform::HWND_NOTOPMOST,
        platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_NOACTIVATE);
}

bool wndMain::HasBorder() const
{
    // The style bits are read from the window as it stands; reading changes nothing.
    auto& self = const_cast<wndMain&>(*this);
    return platform::service<platform::OwnWindows>().windowLong(self, platform::GWL_STYLE) & platform::WS_BORDER;
}

// The sizing frame goes with the border. It is set first: a window manager decides on a frame's
// handle and grips as the frame comes, from whether the window can be resized then, and some
// (openbox, fluxbox) do not frame it again when that changes after.
void wndMain::setBorder(bool on)
{
    WindowExtensions::Resizable(*this, on);
    WindowExtensions::HasBorder(*this, on);
}

void wndMain::ToggleBorder()
{
    const bool border = HasBorder();
    setBorder(!border);
    MainWindowOptions::HasBorder.write(settings(), !border);
    // The frame that comes reaches out of the window's inside: at the top of the screen its title
    // bar would stand above it, out of reach. The window is held on the screens as it is framed.
    if (!border && isVisible())
        holdUntilFramed();
}

void wndMain::ToggleTopmost()
{
    MapOptions::OnTop.write(settings(), mIsOnTop);
}

void wndMain::setIsOnTop(bool on)
{
    mIsOnTop = on;
    if (!on) {
        SetTopMost(false);
        return;
    }
    if (!settingOn(MainWindowOptions::SmartOnTop)) {
        SetTopMost(true);
        tmrOnTop->stop(); // Event_Activated starts it again
        return;
    }
    const qint64 gameWindow = FollowedWindowHandle();
    if (gameWindow == 0)
        return;
    const bool gameInFront = gameWindow == platform::service<platform::Desktop>().foregroundWindow();
    // With several of the program's windows open the user works in the program itself.
    if (platform::service<platform::OwnWindows>().openWindowCount() >= 3)
        return;
    SetTopMost(gameInFront);
    if (!tmrOnTop->isActive())
        tmrOnTop->start();
}

void wndMain::tmrOnTop_Action()
{
    if (settingOn(MapOptions::OnTop))
        setIsOnTop(IsOnTop());
}

void wndMain::Event_Activated()
{
    cMap->setFocus();
    cMap->Overlay_().SetWindowActive(true);
    if (settingOn(MapOptions::OnTop) && !tmrOnTop->isActive())
        tmrOnTop->start();
}

void wndMain::Event_Deactivated()
{
    cMap->Overlay_().SetWindowActive(false);
}

bool wndMain::Event_KeyDown(const QString& key)
{
    QWidget* focused = focusWidget();
    if (focused && focused != cMap)
        return false;
    return cMap->HandleShortcut(key);
}

void wndMain::keyPressEvent(QKeyEvent* event)
{
    const QString key = MapCanvas::KeyText(event->key(), event->text());
    if (key.isEmpty() || !Event_KeyDown(key))
        QWidget::keyPressEvent(event);
}

// --- Closing -------------------------------------------------------------------------------

void wndMain::closeEvent(QCloseEvent* event)
{
    if (mClosed) {
        QWidget::closeEvent(event);
        return;
    }
    const bool quitting = mQuitting || (App::instance() && App::instance()->quitRequested());
    Event_CancelClosing(quitting);
    mClosed = true;
    Event_Closing();
    QWidget::closeEvent(event);
}

bool wndMain::Event_CancelClosing(bool appQuitting)
{
    // The map opens where it was left at the next start.
    if (mIsReady)
        cMap->SaveView();
    if (appQuitting)
        stopForQuit();
    return false;
}

void wndMain::stopForQuit()
{
    mBridge->StopBrowserBridge();
    tmrClients->stop();
    tmrLink->stop();
    tmrOnTop->stop();
    tmrHotkeys->stop();
    tmrPoll->stop();
    cSocket->tmrReconnect.Stop();
    tmrUpdate->stop();
    CharPosition->Stop();
    if (mClientSelector)
        mClientSelector->StopAll();
    // The program closes the link itself: no reconnect follows.
    if (cSocket->IsConnected()) {
        cSocket->IsDisconnecting = true;
        cSocket->Disconnect();
    }
}

void wndMain::Event_Closing()
{
    mBridge->StopBrowserBridge();
    if (mClientSelector)
        mClientSelector->StopAll();
    CharPosition->Stop();
    QCoreApplication::quit();
}

// --- Menus and links -----------------------------------------------------------------------

MapMainMenu& wndMain::MainMenu()
{
    if (!mMainMenu)
        mMainMenu = std::make_unique<MapMainMenu>(*cMap);
    return *mMainMenu;
}

QStringList wndMain::MainMenuTitles() const
{
    return MapMainMenu::ShownTitles(mGoAvailable);
}

void wndMain::PopUpMainMenu(QPoint at)
{
    MainMenu().PopUpMainMenu(at);
}

void wndMain::PopUpCharacterMenu(QPoint at)
{
    MainMenu().PopUpCharacterMenu(at);
}

UOA_API& wndMain::UOA_API1() const
{
    if (mClientSelector)
        if (const auto link = std::dynamic_pointer_cast<UOA_API>(mClientSelector->Followed()))
            return *link;
    if (!mIdleUOA)
        mIdleUOA = std::make_shared<UOA_API>();
    return *mIdleUOA;
}

void wndMain::tmrLink_Action()
{
    // A file that cannot be read throws; the application's handler reports it and the next
    // tick looks again.
    mLinkReader.Read();
}

void wndMain::tmrUpdate_Action()
{
    // While minimised the flag stays set, so the first tick after the restore repaints.
    if (posChanged && !mIsMinimized) {
        mRepaints.Request();
        posChanged = false;
    }
    decideGoAvailable();
}

void wndMain::decideGoAvailable()
{
    UOA_API& link = UOA_API1();
    // Asked on every tick; a link that is not active answers without asking UOAssist.
    const QString shard = link.GetShardName();
    if (FollowedIsEnhancedClient()) {
        mGoAvailable = true;
        return;
    }
    mGoAvailable = link.isActive() && !link.currentCharacter.isEmpty() && link.GetUserID() >= 1 && !shard.isEmpty();
}

void wndMain::tmrPoll_Action()
{
    // Read on every tick, so a changed setting counts from the next one.
    if (!settingOn(MainWindowOptions::ActivePolling))
        return;
    mRouting->SendKeepAlive();
}

void wndMain::tmrHotkeys_Action()
{
    const auto panicEnabled = [] { return settingOn(CoreOptions::EnablePanic); };
    switch (mHotKeys.Poll(platform::service<platform::Keyboard>(), platform::service<platform::Clock>().ticks(),
                          panicEnabled)) {
    case HotKeys::Chord::Panic:
        raisePanic();
        break;
    case HotKeys::Chord::NextCharacter:
        LogMessage(QStringLiteral("Next Character from HotKey"));
        NextCharacter();
        break;
    case HotKeys::Chord::None:
        break;
    }
}

void wndMain::raisePanic()
{
    PlayPanicLocal();
    // With no UOAssist link followed the idle link's request reaches no window.
    UOA_API1().DisplayText(QStringLiteral("Calling for help!"));
    setPanicPlayer(cMap->Scene().UserMember);
}

// --- What the socket asks of the window ----------------------------------------------------

std::shared_ptr<MapMembers> wndMain::UserMember() const
{
    return cMap->Scene().UserMember;
}

std::shared_ptr<MapMembers> wndMain::FollowPlayer() const
{
    return cMap->FollowPlayer();
}

void wndMain::setPanicPlayer(const std::shared_ptr<MapMembers>& member)
{
    cMap->setPanicPlayer(member);
}

void wndMain::RefreshMap()
{
    cMap->update();
}

bool wndMain::GameTextActive() const
{
    return UOA_API1().isActive();
}

void wndMain::DisplayText(const QString& text)
{
    UOA_API1().DisplayText(text);
}

// --- The client selector -------------------------------------------------------------------

ClientSelect& wndMain::EnsureClientSelector()
{
    if (!mClientSelector) {
        mClientSelector = std::make_unique<ClientSelect>();
        connect(mClientSelector.get(), &ClientSelect::ClientAdded, this, &wndMain::Clients_ClientAdded);
        connect(mClientSelector.get(), &ClientSelect::ClientRemoved, this, &wndMain::Clients_ClientRemoved);
        connect(mClientSelector.get(), &ClientSelect::FollowedChanged, this, &wndMain::Clients_FollowedChanged);
    }
    return *mClientSelector;
}

bool wndMain::FollowedIsEnhancedClient() const
{
    const auto followed = mClientSelector ? mClientSelector->Followed() : nullptr;
    return followed && followed->IsEnhancedClient();
}

qint64 wndMain::FollowedWindowHandle() const
{
    const auto followed = mClientSelector ? mClientSelector->Followed() : nullptr;
    return followed ? followed->WindowHandle() : 0;
}

void wndMain::ShowNotice(const QString& text) const
{
    core::ui::ShowMessage(text, window());
}

void wndMain::Clients_ClientAdded(ClientSelect* selector, const std::shared_ptr<TrackedCharacter>& character)
{
    if (const auto link = std::dynamic_pointer_cast<UOA_API>(character)) {
        connect(link.get(), &UOA_API::CorvandelPosChange, this, &wndMain::UOA_CorvandelPosChange,
                Qt::UniqueConnection);
        connect(link.get(), &UOA_API::AddHouseBoat, this, &wndMain::UOA_AddHouseBoat_Event, Qt::UniqueConnection);
        connect(link.get(), &UOA_API::DeleteHouseBoat, this, &wndMain::UOA_DeleteHouseBoat_Event,
                Qt::UniqueConnection);
    }
    mRouting->ClientAdded(*selector, character);
}

void wndMain::Clients_ClientRemoved(ClientSelect*, const std::shared_ptr<TrackedCharacter>& character)
{
    if (const auto link = std::dynamic_pointer_cast<UOA_API>(character)) {
        disconnect(link.get(), &UOA_API::CorvandelPosChange, this, &wndMain::UOA_CorvandelPosChange);
        disconnect(link.get(), &UOA_API::AddHouseBoat, this, &wndMain::UOA_AddHouseBoat_Event);
        disconnect(link.get(), &UOA_API::DeleteHouseBoat, this, &wndMain::UOA_DeleteHouseBoat_Event);
    }
    mRouting->ClientRemoved(character.get());
}

void wndMain::Clients_FollowedChanged(ClientSelect*, const std::shared_ptr<TrackedCharacter>& character)
{
    mRouting->FollowedChanged(character);
}

void wndMain::tmrClients_Action()
{
    EnsureClientSelector().FindClients();
    mBridge->ExpireBrowserConnections();
}

void wndMain::btnNext_New_Action()
{
    NextCharacter();
}

void wndMain::btnRefresh_New_Action()
{
    EnsureClientSelector().FindClients();
}

// --- Position routing ----------------------------------------------------------------------

void wndMain::CharacterMoved(const std::shared_ptr<TrackedCharacter>& character, const PositionReport& report)
{
    mRouting->CharacterMoved(character, report);
}

std::shared_ptr<MapMembers> wndMain::LocalMemberFor(const TrackedCharacter* character) const
{
    return mRouting->LocalMemberFor(character);
}

void wndMain::RefreshLocalCharacters()
{
    mRouting->RefreshLocalCharacters();
}

void wndMain::CharPosition_PositionChanged(const PositionReport& report)
{
    // A reader that the selector does not list is not routed.
    if (!mClientSelector || !mClientSelector->Clients().contains(CharPosition))
        return;
    CharacterMoved(CharPosition, report);
}

void wndMain::CharPosition_NoClientFound() {}

void wndMain::UOA_CorvandelPosChange(const PositionReport& report)
{
    auto* link = qobject_cast<UOA_API*>(sender());
    if (!link)
        return;
    CharacterMoved(link->shared_from_this(), report);
}

// --- Houses and boats ----------------------------------------------------------------------

void wndMain::UOA_AddHouseBoat(UOA_API& link, const MapPoint& position, qint64 type)
{
    if (cMap->Scene().Houses.AddHouseBoat(position, type, link.currentFacet()))
        posChanged = true;
}

void wndMain::UOA_DeleteHouseBoat(UOA_API& link, const MapPoint& position, qint64 type)
{
    if (cMap->Scene().Houses.DeleteHouseBoat(position, type, link.currentFacet()))
        posChanged = true;
}

void wndMain::UOA_AddHouseBoat_Event(const MapPoint& position, qint64 type)
{
    if (auto* link = qobject_cast<UOA_API*>(sender()))
        UOA_AddHouseBoat(*link, position, type);
}

void wndMain::UOA_DeleteHouseBoat_Event(const MapPoint& position, qint64 type)
{
    if (auto* link = qobject_cast<UOA_API*>(sender()))
        UOA_DeleteHouseBoat(*link, position, type);
}
