// The main window's start sequence, its frame kept in the settings, and its closing paths.
#include "FakeTrackedCharacter.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "core/settings/AppSettings.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/records/ServerInfo.h"
#include "mainwindow/BrowserBridge.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "menus/MapMainMenu.h"
#include "menus/controls/MiniMapButton.h"
#include "platform/fake/FakeOwnWindows.h"
#include "platform/fake/FakeScreens.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOA_API.h"
#include "tracking/UOPosition.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTcpServer>
#include <QPainter>
#include <QTest>
#include <QTimer>

using namespace core::app;
using namespace core::settings;

namespace {

// Settings, own-window calls and screen areas all come from test doubles here, and each test makes
// its own main window, because wndMain::instance() hands out a single shared one that TearDown()
// deletes.
class wndMainStartTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        store = &profile.loadSettings();
    }
    // A test may already have deleted its window. existing() is then null, and deleting a null
    // pointer does nothing.
    void TearDown() override { delete wndMain::existing(); }

    // Making the window is not enough to start it: setIsReady(true) runs the start sequence.
    // Whatever a test wants the start to see, such as stored values, a held key, screens or the
    // bridge's port, must therefore be in place before this call.
    wndMain& start()
    {
        wndMain* window = wndMain::instance();
        window->setIsReady(true);
        return *window;
    }

    /// The settings file as the next run reads it.
    AppSettings& nextRun() { return profile.loadSettings(); }

    // Points to the settings loaded last for writing. A test that loads them again and goes on
    // writing must set this pointer anew.
    AppSettings* store = nullptr;
    // As members of the fixture, both fakes outlive TearDown(), so the window still finds them
    // while it is being destroyed.
    platform::ScopedService<platform::OwnWindows, platform::FakeOwnWindows> windows;
    platform::ScopedService<platform::Screens, platform::FakeScreens> screens;
};

TEST_F(wndMainStartTest, TheSequenceRunsItsStepsInOrder)
{
    // Switched on before the start, since the steps are observed only through the lines they log.
    App::instance()->LogAll = true;
    start();
    const QStringList steps{"Setting Main Window to Visibile", "Assigning socket to map.", "Getting DisplayName.",
                            "Creating UserMember.", "Setting Window Border Properties.",
                            "Setting window bounds and size.", "Setting Window TopMost", "Setting Window Alpha.",
                            "Making sure the Splash Screen is hidden.",
                            "Monitoring the Enhanced Client position log.", "Initializing Client Tracking.",
                            "Showing new marker packs.", "Loading Complete."};
    // Lines that are not steps are dropped, but order and repeats are kept, so a step that is
    // missing, runs twice or changes place makes the lists differ.
    QStringList seen;
    for (const QString& line : profile.logMessages())
        if (steps.contains(line))
            seen << line;
    EXPECT_EQ(seen, steps);
}

// Another program holds the bridge's port: the start goes on, and the window says why pages
// and tools cannot report positions, once, over itself.
TEST_F(wndMainStartTest, ABridgePortHeldByAnotherProgramIsToldInTheWindow)
{
    // Port 0 lets the system choose a free port. The server lives to the end of the test, so the
    // port is still taken when the window's bridge tries to listen on it.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    platform::service<MainWindowServices>().BridgePort = other.serverPort();
    wndMain& window = start();
    EXPECT_TRUE(window.IsReady());
    QList<QMessageBox*> boxes = window.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first()->isVisible());
    EXPECT_TRUE(boxes.first()->text().contains(QString("127.0.0.1 port %1").arg(other.serverPort())))
        << boxes.first()->text().toStdString();
    // Declaring a ready window ready again must not add a second notice.
    window.setIsReady(true);
    EXPECT_EQ(window.findChildren<QMessageBox*>().size(), 1);

    // Closing the box only posts its deletion. No event loop is running in the test to carry that
    // out, so the deferred deletions are sent by hand before the search is repeated.
    boxes.first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<QMessageBox*>().isEmpty());
}

TEST_F(wndMainStartTest, AFreeBridgePortShowsNoNotice)
{
    wndMain& window = start();
    EXPECT_TRUE(window.findChildren<QMessageBox*>().isEmpty());
}

TEST_F(wndMainStartTest, TheWindowShowsItselfWithTheOwnMemberAndTheSocket)
{
    wndMain& window = start();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.IsReady());
    EXPECT_EQ(window.cMap->Scene().mySocket, window.cSocket);
    const auto own = window.cMap->Scene().UserMember;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Username, "NewUser");
    EXPECT_EQ((std::tuple(own->X, own->Y, own->Facet, own->HP, own->InBattle, own->IsDead)),
              (std::tuple(1323, 1624, 1, 100, false, false)));
    // The fallback "?" differs from the expected name, so this passes only if the start has put
    // the default name into the settings.
    EXPECT_EQ(store->GetText("DisplayName", "?"), "NewUser");
}

TEST_F(wndMainStartTest, TheOwnMemberTakesTheDisplayName)
{
    store->SetValue("DisplayName", "Ann");
    EXPECT_EQ(start().cMap->Scene().UserMember->Username, "Ann");
}

TEST_F(wndMainStartTest, WithoutSavedSettingsTheFrameIsTheDefaultOne)
{
    wndMain& window = start();
    // The height of 400 tells the defaults of the frame's settings apart from the layout's own
    // size, which is 600 by 401 and remains when those settings are skipped.
    EXPECT_EQ(window.geometry(), QRect(50, 50, 600, 400));
    EXPECT_FALSE(window.isMaximized());
    EXPECT_FALSE(window.IsOnTop());
    // The test never set this key; the start itself leaves the value behind.
    EXPECT_EQ(store->GetText("OnTop", ""), "False");
    EXPECT_EQ(windows->state(window).alpha, 255);
    EXPECT_TRUE(windows->state(window).style & platform::WS_BORDER);
}

TEST_F(wndMainStartTest, TheSavedFrameIsRestoredWithinTheScreens)
{
    store->SetValue("HasBorder", false);
    // Both coordinates lie off the screen. With the frame the window measures 704 by 454, so X
    // moves from -3000 to 0 and Y from 5000 to 626, where the lower edge falls at 626 + 454 =
    // 1080.
    store->SetValue("WindowX", -3000);
    store->SetValue("WindowY", 5000);
    store->SetValue("WindowW", 700);
    store->SetValue("WindowH", 450);
    store->SetValue("OnTop", true);
    store->SetValue("WindowAlpha", 50);
    wndMain& window = start();
    // The whole window on the screen, its frame (2 pixels a side offscreen) included.
    EXPECT_EQ(window.frameGeometry(), QRect(0, 626, 704, 454));
    EXPECT_EQ(window.size(), QSize(700, 450));
    const auto& record = windows->state(window);
    // A single setting, HasBorder, governs both style bits; clearing one alone would leave part of
    // the frame.
    EXPECT_FALSE(record.style & platform::WS_BORDER);
    EXPECT_FALSE(record.style & platform::WS_THICKFRAME);
    EXPECT_TRUE(window.IsOnTop());
    EXPECT_TRUE(record.topmost);
    EXPECT_EQ(store->GetText("OnTop", ""), "True");
    // The stored value is a percentage: 50 per cent of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(record.alpha, 127);
}

// A stored size is held to the screens' available area and to the window's least size, with
// and without a frame: text or 0 gives the least size, never an invisible window, and 32767 the
// available area (1920 by 1040 above a task bar, less the frame of 2 pixels a side that the
// offscreen system gives a window), never a window of gigabytes.
TEST_F(wndMainStartTest, TheSavedSizeIsHeldToTheAvailableAreaAndTheLeastSize)
{
    // The sizes are text so that words can be stored as well as numbers. Width and height are
    // limited separately: "-5" by "500" takes the least width but keeps the height of 500, and
    // "16000" by "300" is cut in width only.
    const struct {
        const char* width;
        const char* height;
        bool border;
        QSize restored;
    } cases[] = {
        {"32767", "32767", true, {1916, 1036}},
        {"32767", "32767", false, {1916, 1036}},
        {"16000", "300", true, {1916, 300}},
        {"0", "0", false, wndMain::LeastSize},
        {"wide", "tall", false, wndMain::LeastSize},
        {"-5", "500", true, {wndMain::LeastSize.width(), 500}},
        {"800", "600", false, {800, 600}},
    };
    screens->available = {{0, 0, 1920, 1040}};
    for (const auto& c : cases) {
        // The settings file outlives each window, which stores its own frame while it is ready.
        // Each case therefore writes all three keys again instead of relying on an empty file.
        store = &profile.loadSettings();
        store->SetValue("WindowW", QString(c.width));
        store->SetValue("WindowH", QString(c.height));
        store->SetValue("HasBorder", c.border);
        wndMain& window = start();
        EXPECT_EQ(window.size(), c.restored) << c.width << " x " << c.height << " border " << c.border;
        EXPECT_TRUE(window.isVisible());
        // Without this, the next start() would get the same window, already ready, and the new
        // values would not be read by a fresh start sequence.
        delete &window;
    }
}

// The whole restored window, its frame included, lies within the available areas, whatever
// place and size were stored: on one screen of 1280 by 900, and on two side by side (the
// second 1024 by 768).
TEST_F(wndMainStartTest, TheRestoredWindowLiesWhollyOnTheScreens)
{
    using platform::ScreenArea;
    const std::vector<ScreenArea> one{{0, 0, 1280, 900}};
    const std::vector<ScreenArea> two{{0, 0, 1280, 900}, {1280, 0, 1024, 768}};
    // Stored values describe the inside of the window, restored ones the frame, 2 pixels larger on
    // each side. 50 by 50 with height 300 thus gives top 48 and height 304, while the width is cut
    // to 1280 and X goes to 0. At 1200, 850 the window is pushed back to 1280 - 604 = 676 and 900
    // - 404 = 496. On two screens a window from 998 to 1602 may straddle both, and an oversized
    // one stored at X 1400 fills the second screen, where its corner lies.
    const struct {
        QRect stored;
        std::vector<ScreenArea> screens;
        QRect restored;
    } cases[] = {
        {{50, 50, 32767, 32767}, one, {0, 0, 1280, 900}},
        {{50, 50, 16000, 16000}, one, {0, 0, 1280, 900}},
        {{50, 50, 16000, 300}, one, {0, 48, 1280, 304}},
        {{1200, 850, 600, 400}, one, {676, 496, 604, 404}},
        {{1000, 100, 600, 400}, two, {998, 98, 604, 404}},
        {{1400, 50, 32767, 32767}, two, {1280, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        // The screens must be changed before start(), because the frame is fitted to them while
        // the window starts.
        screens->list = c.screens;
        store = &profile.loadSettings();
        store->SetValue("WindowX", c.stored.x());
        store->SetValue("WindowY", c.stored.y());
        store->SetValue("WindowW", c.stored.width());
        store->SetValue("WindowH", c.stored.height());
        wndMain& window = start();
        EXPECT_EQ(window.frameGeometry(), c.restored) << c.stored.x() << ", " << c.stored.y() << " " << c.stored.width()
                                                 << " x " << c.stored.height();
        delete &window;
    }
}

TEST_F(wndMainStartTest, ControlHeldKeepsTheFrameOfTheLayout)
{
    store->SetValue("HasBorder", false);
    store->SetValue("WindowW", 700);
    store->SetValue("OnTop", true);
    store->SetValue("WindowAlpha", 50);
    // The key has to be down before the start, when it is decided whether the stored frame is
    // applied.
    profile.keyboard().control = true;
    wndMain& window = start();
    // This is the size the window is built with; the stored width of 700 has no effect.
    EXPECT_EQ(window.size(), QSize(600, 401));
    const auto& record = windows->state(window);
    EXPECT_TRUE(record.style & platform::WS_BORDER);
    EXPECT_FALSE(record.topmost);
    EXPECT_FALSE(window.IsOnTop());
    // The stored WindowAlpha of 50 would have needed such a call, so zero shows that the
    // transparency was left alone.
    EXPECT_EQ(record.layeredCalls, 0);
    // None of the frame's settings was read; the rest of the sequence ran.
    AppSettings& next = nextRun();
    EXPECT_FALSE(next.Contains("WindowX"));
    EXPECT_FALSE(next.Contains("WindowMax"));
    EXPECT_NE(window.ClientSelector(), nullptr);
    EXPECT_TRUE(window.tmrClients->isActive());
}

TEST_F(wndMainStartTest, TheFrameIsStoredOnlyOnceReadyAndRoundTrips)
{
    // The window is shown and moved without setIsReady(true). Were its frame stored already at
    // this point, the start would read back that frame in place of the one saved by the run
    // before.
    wndMain* window = wndMain::instance();
    window->setGeometry(300, 200, 700, 500);
    window->show();
    QCoreApplication::processEvents();
    for (const char* key : {"WindowX", "WindowY", "WindowW", "WindowH", "WindowMax"})
        EXPECT_FALSE(nextRun().Contains(key)) << key;
    delete window;

    // The first window is gone, so start() builds another one, this time with freshly loaded
    // settings.
    store = &nextRun();
    window = &start();
    window->setGeometry(320, 210, 720, 430);
    // Lets the move and resize be handled before the file is read back.
    QCoreApplication::processEvents();
    AppSettings& saved = nextRun();
    EXPECT_EQ(saved.GetText("WindowX", ""), "320");
    EXPECT_EQ(saved.GetText("WindowY", ""), "210");
    EXPECT_EQ(saved.GetText("WindowW", ""), "720");
    EXPECT_EQ(saved.GetText("WindowH", ""), "430");
    EXPECT_EQ(saved.GetText("WindowMax", ""), "False");
    delete window;

    // A third window, started from the same file, closes the circle: what the second one stored is
    // the exact geometry that comes back, without drifting by the width of the frame.
    EXPECT_EQ(start().geometry(), QRect(320, 210, 720, 430));
}

TEST_F(wndMainStartTest, AMaximisedWindowKeepsTheRestoredSize)
{
    wndMain& window = start();
    window.setGeometry(100, 100, 640, 420);
    QCoreApplication::processEvents();
    // The fake's zoomed flag is kept in step with Qt's window state by hand. It is set before the
    // state changes, so that a handler called during the change already finds the new answer.
    windows->state(window).zoomed = true;
    window.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());
    AppSettings& saved = nextRun();
    EXPECT_EQ(saved.GetText("WindowMax", ""), "True");
    // The maximised size must not replace the stored one, or there would be nothing smaller to
    // return to after a restart.
    EXPECT_EQ(saved.GetText("WindowW", ""), "640");
    EXPECT_EQ(saved.GetText("WindowH", ""), "420");
    windows->state(window).zoomed = false;
    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(nextRun().GetText("WindowMax", ""), "False") << window.windowState();
}

TEST_F(wndMainStartTest, MinimisingIsFollowedAlsoBeforeTheWindowIsReady)
{
    wndMain* window = wndMain::instance();
    window->showMinimized();
    EXPECT_TRUE(window->isMinimized());
    window->showNormal();
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(wndMainStartTest, TheConnectionToTheSelectedNetworkFollows250msLater)
{
    App::instance()->SelectedNetwork = std::make_shared<ServerInfo>("Guild", "guild", "group.example", 12000, "pw");
    // A timer never fires early, however late a loaded machine lets it fire: the connection is
    // opened no sooner than 250 ms after the start began.
    QElapsedTimer sinceStart;
    sinceStart.start();
    start();
    // The start only schedules the connection; nothing may be opened before control returns to the
    // event loop.
    EXPECT_TRUE(profile.openedConnections().isEmpty());
    // Waiting here runs the event loop that the timer needs. The 10 seconds are only an upper
    // limit for a slow machine, and the wait ends as soon as a connection is recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !profile.openedConnections().isEmpty(); }, 10000));
    EXPECT_GE(sinceStart.elapsed(), 250);
    EXPECT_EQ(profile.openedConnections(), QStringList{"group.example:12000"});
}

TEST_F(wndMainStartTest, AnIncompleteNetworkIsNotConnectedTo)
{
    // The second argument is the Name. First it is empty with a valid port, then it is filled in
    // while the port is 0, so each gap is shown to prevent the connection by itself.
    App::instance()->SelectedNetwork = std::make_shared<ServerInfo>("Guild", "", "group.example", 12000, "pw");
    // Called directly, so the test need not wait for the delayed connection and cannot pass merely
    // because the timer has not fired yet.
    start().ConnectToSelectedNetwork();
    App::instance()->SelectedNetwork->Name = "guild";
    App::instance()->SelectedNetwork->Port = 0;
    wndMain::existing()->ConnectToSelectedNetwork();
    EXPECT_TRUE(profile.openedConnections().isEmpty());
}

TEST_F(wndMainStartTest, ClientTrackingAndTheBridgeStart)
{
    wndMain& window = start();
    ASSERT_NE(window.ClientSelector(), nullptr);
    // The selector works with the window's own position reader, not with a second one, so stopping
    // either stops the same object.
    EXPECT_EQ(window.ClientSelector()->ECClient(), window.CharPosition);
    EXPECT_TRUE(window.CharPosition->IsRunning());
    EXPECT_TRUE(window.tmrClients->isActive());
    EXPECT_EQ(window.tmrClients->interval(), 5000);
    EXPECT_TRUE(window.Bridge().IsRunning());
    EXPECT_NE(window.Bridge().ListeningPort(), 0);
    // Under test the bridge listens somewhere other than its standard port, so a program that
    // holds that port does not disturb these tests.
    EXPECT_NE(window.Bridge().ListeningPort(), BrowserBridge::BrowserBridgePort);
    for (QWidget* control : std::initializer_list<QWidget*>{window.lblClients, window.btnNext_New, window.btnRefresh_New})
        EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(window.lblClients->text(), "Client");
    EXPECT_EQ(window.btnNext_New->toolTip(), "Next");
    EXPECT_EQ(window.btnRefresh_New->toolTip(), "Refresh");
}

// The client label and its buttons lie above the map, out of view; drawn on their own they show
// the label's text and the buttons' brown faces. Set CORVANDEL_SCREENSHOT_DIR to keep a picture
// of them, four times enlarged.
TEST_F(wndMainStartTest, TheClientControlsDrawThemselves)
{
    wndMain& window = start();
    // A bottom edge below zero puts the whole control above the map's upper edge. isVisible() is
    // still true for it, and grab() can render it all the same.
    EXPECT_LT(window.lblClients->geometry().bottom(), 0);
    EXPECT_LT(window.btnNext_New->geometry().bottom(), 0);
    const QImage label = window.lblClients->grab().toImage();
    const QImage next = window.btnNext_New->grab().toImage();
    const QImage refresh = window.btnRefresh_New->grab().toImage();
    EXPECT_EQ(next.size(), QSize(15, 15));
    // Stops at the first pixel that passes the test, so a single matching pixel is enough.
    const auto hasColour = [](const QImage& image, auto test) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(label, [](QColor c) { return c.lightness() < 80; })) << "the label's black text";
    // In grey, red and blue are equal; asking for more than 40 between them rules out a plain grey
    // face.
    EXPECT_TRUE(hasColour(next, [](QColor c) { return c.red() > c.blue() + 40; })) << "a brown face";

    const QString folder = qEnvironmentVariable("CORVANDEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // The 16 spare units are four gaps of 4: before the label, between the three pictures and
    // after the last one. Positions below are in unscaled units, since the painter enlarges
    // everything by four; a button 15 high drawn at 2 ends at 17 of the 20 available.
    QImage strip(4 * (label.width() + next.width() + refresh.width() + 16), 4 * 20, QImage::Format_RGB32);
    strip.fill(QColor(70, 110, 60));
    QPainter g(&strip);
    g.scale(4, 4);
    g.drawImage(4, 5, label);
    g.drawImage(8 + label.width(), 2, refresh);
    g.drawImage(12 + label.width() + refresh.width(), 2, next);
    g.end();
    strip.save(folder + "/client-controls.png");
}

TEST_F(wndMainStartTest, TheButtonsFollowTheNextCharacterAndRescan)
{
    wndMain& window = start();
    auto ann = makeCharacter("Ann");
    auto bob = makeCharacter("Bob");
    window.EnsureClientSelector().AddBrowserCharacter(ann);
    window.EnsureClientSelector().AddBrowserCharacter(bob);
    // Emitting the signal stands for a click on the button, which lies out of view.
    emit window.btnNext_New->Action();
    EXPECT_EQ(window.ClientSelector()->Followed(), bob);
    emit window.btnRefresh_New->Action(); // a scan keeps the loopback characters
    EXPECT_EQ(window.ClientSelector()->Clients().size(), 2);
}

TEST_F(wndMainStartTest, NewMarkerPacksBecomeVisible)
{
    App* app = App::instance();
    app->MarkerIDs = std::make_shared<TextDictionary<QString>>();
    app->MarkerIDs->insert("Towns", "towns.xml");
    app->MarkerIDs->insert("Dungeons", "dungeons.xml");
    app->MarkerIDs->insert("Shrines", "shrines.xml");
    // Three cases in one list: Towns is known and visible, Shrines is known but hidden and must
    // stay hidden, and Dungeons is not known and so gets shown. The doubled bar makes an empty
    // entry, which must not survive as a pack name.
    store->SetValue("KnownMarkerPacks", "Towns||Shrines");
    store->SetValue("VisibleMarkers", "Towns");
    app->LogAll = true;
    wndMain& window = start();
    EXPECT_EQ(window.cMap->Options().VisibleMarkers, (QStringList{"Towns", "Dungeons"}));
    EXPECT_EQ(store->GetText("VisibleMarkers", ""), "Towns|Dungeons");
    // The list is written anew from the installed packs in the order they were inserted, which
    // also drops the empty entry. Dungeons now counts as known, so hiding it later is respected at
    // the next start.
    EXPECT_EQ(store->GetText("KnownMarkerPacks", ""), "Towns|Dungeons|Shrines");
    EXPECT_TRUE(profile.logMessages().contains("New marker pack, showing it: Dungeons"));
}

TEST_F(wndMainStartTest, OnTheFirstStartNoMarkerPackIsNew)
{
    App* app = App::instance();
    app->MarkerIDs = std::make_shared<TextDictionary<QString>>();
    app->MarkerIDs->insert("Towns", "towns.xml");
    // KnownMarkerPacks has never been stored, which is different from a pack missing in a stored
    // list: the packs are recorded as known, but none is switched on.
    wndMain& window = start();
    EXPECT_TRUE(window.cMap->Options().VisibleMarkers.isEmpty());
    EXPECT_EQ(store->GetText("KnownMarkerPacks", ""), "Towns");
}

TEST_F(wndMainStartTest, TheStayOnTopBandIsSetWithoutMovingOrActivating)
{
    wndMain& window = start();
    window.SetTopMost(true);
    // A reference into the fake's record, so the entry added by the second SetTopMost() call is
    // seen through it as well.
    const auto& positions = windows->state(window).positions;
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), std::pair(platform::HWND_TOPMOST, std::uint32_t(0x13)));
    window.SetTopMost(false);
    EXPECT_EQ(positions.back(), std::pair(platform::HWND_NOTOPMOST, std::uint32_t(0x13)));
    EXPECT_FALSE(windows->state(window).topmost);
}

TEST_F(wndMainStartTest, KeysReachTheMapsShortcutsOnlyWhileTheMapHasTheFocus)
{
    store->SetValue("ZoomDelta", 10);
    wndMain& window = start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Makes the map take up the ZoomDelta stored above before the zoom level is measured.
    window.cMap->LoadSettings();
    window.cMap->setFocus();
    const double zoom = window.cMap->ZoomLevel();
    EXPECT_TRUE(window.Event_KeyDown("+"));
    EXPECT_GT(window.cMap->ZoomLevel(), zoom);

    // The window is the field's parent and deletes it. The field serves as a place where "+" is
    // text and not a shortcut.
    auto* field = new QLineEdit(&window);
    field->show();
    field->setFocus();
    ASSERT_EQ(window.focusWidget(), field);
    const double zoomed = window.cMap->ZoomLevel();
    // False means the key was not used up, so it remains for the focused field. The real key press
    // after it checks both halves: the zoom stays and the character arrives in the field.
    EXPECT_FALSE(window.Event_KeyDown("+"));
    QTest::keyClick(field, Qt::Key_Plus);
    EXPECT_EQ(window.cMap->ZoomLevel(), zoomed);
    EXPECT_EQ(field->text(), "+");
}

TEST_F(wndMainStartTest, TheMenusAndTheIdleLinkAreMadeOnce)
{
    wndMain& window = start();
    // Compared by address: the first call makes the menu and later calls return the same object,
    // so references held elsewhere stay valid while the window lives.
    MapMainMenu& menu = window.MainMenu();
    EXPECT_EQ(&window.MainMenu(), &menu);
    EXPECT_EQ(&menu.Map(), window.cMap);
    UOA_API& idle = window.UOA_API1();
    EXPECT_EQ(&window.UOA_API1(), &idle);
    // Asking for the link must not start it.
    EXPECT_FALSE(idle.isActive());
}

TEST_F(wndMainStartTest, QuittingStopsTheBridgeTheTimersAndEverySource)
{
    wndMain& window = start();
    auto ann = makeCharacter("Ann");
    window.EnsureClientSelector().AddBrowserCharacter(ann);
    // False means that closing is not cancelled. Everything checked below has already stopped when
    // this call returns, before the window is closed or deleted.
    EXPECT_FALSE(window.Event_CancelClosing(true));
    EXPECT_FALSE(window.Bridge().IsRunning());
    EXPECT_FALSE(window.cSocket->tmrReconnect.IsRunning());
    for (QTimer* timer : {window.tmrClients, window.tmrLink, window.tmrOnTop, window.tmrHotkeys, window.tmrPoll,
                          window.tmrUpdate})
        EXPECT_FALSE(timer->isActive());
    // Exactly one stop: a source must be neither forgotten nor stopped twice.
    EXPECT_EQ(ann->stops, 1);
}

TEST_F(wndMainStartTest, ClosingSavesTheViewAndStopsTheSources)
{
    wndMain& window = start();
    auto ann = makeCharacter("Ann");
    window.EnsureClientSelector().AddBrowserCharacter(ann);
    window.cMap->setCenterOnPlayer(false);
    // close() returns true only if the window accepted the close event, so this passes through the
    // same path as a user closing the window.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(ann->stops, 1);
    EXPECT_EQ(nextRun().GetText("viewsaved", ""), "True");
}

TEST_F(wndMainStartTest, QuittingBeforeAnythingStartedEndsWithoutError)
{
    // The window exists but was never made ready, so the start sequence has not run. Both closing
    // steps must cope with that; the second has no result to compare and only has to return.
    wndMain* window = wndMain::instance();
    EXPECT_FALSE(window->Event_CancelClosing(true));
    window->Event_Closing();
}

} // namespace
