/*
 * Checks the main window together with the map inside it: its title and size, the notices opened
 * over it, when the map is painted, and how a view survives closing. Both fixtures use the single
 * window from wndMain::instance() and delete it after each test. Where pictures matter, a
 * generated picture source is given to the map and loaded before setIsReady(true) shows the
 * window. Results are then read from grabbed pixels, from a count of painted layers, or from the
 * settings as a following run would load them.
 */
#include "FakeLayerObserver.h"
#include "MessageBoxAnswer.h"
#include "TestFacets.h"
#include "TestProfile.h"

#include "core/model/ClientType.h"
#include "core/settings/AppSettings.h"
#include "core/ui/GameClientWindows.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "platform/SimulatedDesktop.h"
#include "platform/fake/FakeOwnWindows.h"
#include "travel/modGlobal.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

using namespace core::settings;

namespace {

// The window is left hidden and not ready until a test calls setIsReady(true), so that behaviour
// on both sides of that step can be checked.
class wndMainTest : public ProfileTest {
protected:
    // The map does not keep centring on the own member.
    void SetUp() override { profile.loadSettings().SetValue("CenterOnPlayer", false); }
    void TearDown() override { delete wndMain::existing(); }

    /// The main window, its map showing a picture whose left half is green and right half blue.
    wndMain& windowWithPicture()
    {
        QImage flat(400, 300, QImage::Format_RGB32);
        QPainter g(&flat);
        g.fillRect(0, 0, 200, 300, QColor(0, 160, 0));
        g.fillRect(200, 0, 200, 300, QColor(0, 0, 200));
        // Ended by hand, because the painter would otherwise stay active on the image until the
        // function returns, while the picture is already being handed on.
        g.end();
        // The 700 is 400 + 300: a rectangle turned by 45 degrees spans (width + height) / √2 in
        // both directions, here about 494.97.
        const int side = 495; // Ceil(700 / Sqrt(2))
        QImage rotated(side, side, QImage::Format_RGB32);
        rotated.fill(Qt::gray);
        facets.addPictures(0, flat, rotated);
        wndMain* window = wndMain::instance();
        // The source has to be set first, since the reload takes its pictures from it.
        window->cMap->setFacetSource(facets.source());
        window->cMap->ReloadFacetMap();
        return *window;
    }

    // grab() paints the map before it returns, so the count is complete by then. Zero means that
    // the map skipped its layers altogether. The observer is in place only for the length of this
    // call.
    static int layersPainted(MapCanvas& map)
    {
        int painted = 0;
        platform::ScopedService<MapLayerObserver, FakeLayerObserver> observer([&](MapLayer::Kind) { ++painted; });
        map.grab();
        return painted;
    }

    // The profile belongs to the base class and is therefore constructed before this member, which
    // needs its temporary folder.
    TestFacets facets{profile.temporary() + QStringLiteral("/facets")};
};

TEST_F(wndMainTest, TitleNamesTheVersionAndBuild)
{
    EXPECT_EQ(wndMain::Title(), "Corvandel 3.0.4 (Build 162)");
    EXPECT_EQ(wndMain::instance()->windowTitle(), wndMain::Title());
}

// A travel phrase the keyboard layout cannot type, one for a game window that does not come to
// the front or has closed, or one on a desktop that cannot type, is typed not at all, and the
// notice that says so opens over the main window.
TEST_F(wndMainTest, APhraseThatIsNotTypedIsToldOverTheMainWindow)
{
    const struct Case {
        const char* what;
        const char* phrase;
        enum { Ready, StaysBehind, Closed, CannotType } game;
        const char* told;
    } cases[] = {
        {"the layout has no key", "Café", Case::Ready,
         "\"Café\" was not typed into the game: the keyboard layout has no key for \"é\"."},
        {"the game stays behind", "Stop", Case::StaysBehind,
         "\"Stop\" was not typed into the game: the game window did not come to the front."},
        {"the game has closed", "Stop", Case::Closed,
         "\"Stop\" was not typed into the game: the game window has closed."},
        {"the desktop has no typing", "Stop", Case::CannotType,
         "\"Stop\" was not typed into the game: the program cannot type into other windows on this desktop."},
    };
    for (const auto& c : cases) {
        // A new desktop for each case keeps refusals and key events from carrying over, while the
        // main window stays the same for all four.
        platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
        const auto game = desktop->addWindow("Ultima Online", "Ultima Online - Bea");
        desktop->setRefusesForeground(game, c.game == Case::StaysBehind);
        // The handle was obtained before the window is removed, so the phrase is aimed at a game
        // that did exist and has since closed.
        if (c.game == Case::Closed)
            desktop->removeWindow(game);
        desktop->setOffered("keybd_event", c.game != Case::CannotType);
        modGlobal::Current_Char = WindowInstance("Bea", game, core::model::ClientType::Classic);
        wndMain& window = *wndMain::instance();
        // Must exist before SayPortal() is called, because the notice opens and is answered within
        // that call.
        MessageBoxAnswer answer(Qt::Key_Return);
        modGlobal::SayPortal(window, QString::fromUtf8(c.phrase));
        // The current character is global. Cleared here, it cannot carry a window of this case's
        // desktop into the next case or another test.
        modGlobal::Current_Char.reset();
        // Nothing at all may be typed: for "Café" even the first three letters, which the layout
        // does have, are held back.
        EXPECT_TRUE(desktop->keyEvents(game).empty()) << c.what;
        EXPECT_TRUE(desktop->keyEvents().empty()) << c.what;
        ASSERT_EQ(answer.seen.size(), 1) << c.what;
        EXPECT_EQ(answer.seen.first().text, QString::fromUtf8(c.told)) << c.what;
        EXPECT_EQ(answer.seen.first().window, &window) << c.what;
    }
}

TEST_F(wndMainTest, MapFillsTheWindowAsItIsResized)
{
    wndMain* window = wndMain::instance();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(600, 401));
    EXPECT_EQ(window->minimumSize(), QSize(210, 175));
    window->setIsReady(true);
    EXPECT_TRUE(window->isVisible());
    // The first size is the one the window already has, and the last is its minimum, so the map
    // must fit at the lower limit as well.
    for (const QSize size : {QSize(600, 401), QSize(900, 500), QSize(210, 175)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->cMap->geometry(), window->rect()) << size.width();
    }
}

TEST_F(wndMainTest, MapIsDrawnOnlyWhileTheWindowIsReadyAndNotMinimised)
{
    wndMain& window = windowWithPicture();
    EXPECT_EQ(layersPainted(*window.cMap), 0);
    window.setIsReady(true);
    EXPECT_GT(layersPainted(*window.cMap), 0);
    window.showMinimized();
    EXPECT_EQ(layersPainted(*window.cMap), 0);
    window.showNormal();
    EXPECT_GT(layersPainted(*window.cMap), 0);
}

// Set CORVANDEL_SCREENSHOT to a file name to keep a picture of the screen with the window on it
// (under a real display, for example xvfb-run with QT_QPA_PLATFORM=xcb).
TEST_F(wndMainTest, ShowsTheMapPictureInTheWindow)
{
    wndMain& window = windowWithPicture();
    window.setIsReady(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first picture centres on the own member; then the view moves to the picture's corner.
    window.cMap->grab();
    // The window is 600 wide, so centring on 300, 200 makes picture and window coordinates agree.
    // Column 100 then falls in the green half, 300 in the blue half, which runs from 200 to 399,
    // and 500 lies beyond the picture, where the map is black.
    window.cMap->CenterOnPoint(core::model::MapPoint{300, 200}, 0);
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 150), QColor(0, 160, 0));
    EXPECT_EQ(shown.pixelColor(300, 150), QColor(0, 0, 200));
    EXPECT_EQ(shown.pixelColor(500, 150), QColor(Qt::black));

    const QString screenshot = qEnvironmentVariable("CORVANDEL_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        // Gives a real display time to put the window on the screen before the screen is copied.
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot);
    }
}

} // namespace

namespace {

class wndMainViewTest : public ProfileTest {
protected:
    void SetUp() override
    {
        store = &profile.loadSettings();
        store->SetValue("CenterOnPlayer", false);
        facets.add(0, QSize(100, 100), Qt::red, Qt::blue);
        // Facet 2 looks different from facet 0 and is the one the saved view uses, so returning to
        // the wrong facet is noticed.
        facets.add(2, QSize(100, 100), Qt::green, Qt::yellow);
    }
    void TearDown() override { delete wndMain::existing(); }

    wndMain& start()
    {
        wndMain* window = wndMain::instance();
        window->cMap->setFacetSource(facets.source());
        window->cMap->ReloadFacetMap();
        window->setIsReady(true);
        // Only an EXPECT fits here: the ASSERT macros return without a value, which a function
        // returning a reference does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }

    AppSettings* store = nullptr;
    TestFacets facets{profile.temporary() + QStringLiteral("/facets")};
    platform::ScopedService<platform::OwnWindows, platform::FakeOwnWindows> windows;
};

TEST_F(wndMainViewTest, TheViewLeftAtCloseOpensAtTheNextStart)
{
    wndMain& first = start();
    first.cMap->setZoomLevel(2.0);
    first.cMap->CenterOnPoint(core::model::MapPoint{1500, 900}, 2);
    // The drag begins only when the pictures are there, so that it acts on a map that has finished
    // loading.
    ASSERT_TRUE(WaitForPictures(*first.cMap));
    QTest::mousePress(first.cMap, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(first.cMap, QPoint(280, 190)); // ten tiles right, five down at zoom 2
    QTest::mouseRelease(first.cMap, Qt::LeftButton, {}, QPoint(280, 190));
    EXPECT_TRUE(first.close());
    // Closing leaves the window's deletion posted. It is carried out here, because start() would
    // otherwise get the old window back and nothing would be restored.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(wndMain::existing(), nullptr);

    AppSettings& next = profile.loadSettings(); // as the next run reads the file
    EXPECT_EQ(next.GetText("viewsaved", ""), "True");
    wndMain& second = start();
    second.cMap->grab();
    ASSERT_TRUE(WaitForPictures(*second.cMap));
    EXPECT_EQ(second.cMap->Facet(), 2);
    EXPECT_EQ(second.cMap->ZoomLevel(), 2.0);
    // The window opens at its stored 600 × 400, whose middle is (300, 200).
    EXPECT_EQ(next.GetText("viewx", ""), "1510");
    EXPECT_EQ(next.GetText("viewy", ""), "905");
    // The offset is the window's middle less the centre times the zoom. The drag moved the centre
    // from 1500, 900 to 1510, 905, so X is 300 - 1510 × 2 = -2720.
    EXPECT_EQ(second.cMap->View().OffsetX, -2720);
    EXPECT_EQ(second.cMap->View().OffsetY, -1610); // 200 - 1810
    EXPECT_TRUE(second.cMap->TakeRestoredView());
}

TEST_F(wndMainViewTest, ADoublePressOnTheBareMapTogglesTheBorderAndStayingOnTop)
{
    wndMain& window = start();
    const QPoint bare = window.cMap->rect().center(); // away from the on-map controls
    // The second round starts from the state the first one left, so the same gesture is shown to
    // switch on and back off. Border and staying on top are opposites throughout: on top means no
    // border.
    for (bool on : {true, false}) {
        QTest::mouseClick(window.cMap, Qt::LeftButton, {}, bare);
        QTest::mouseDClick(window.cMap, Qt::LeftButton, {}, bare);
        QTest::mouseRelease(window.cMap, Qt::LeftButton, {}, bare);
        EXPECT_EQ(window.IsOnTop(), on);
        EXPECT_EQ(store->GetText("OnTop", ""), on ? "True" : "False");
        EXPECT_EQ(store->GetText("HasBorder", ""), on ? "False" : "True");
        const auto& record = windows->state(window);
        EXPECT_EQ(record.topmost, on);
        // The masked style is a bit value and not 0 or 1, so it is turned into a bool before it is
        // compared.
        EXPECT_EQ(bool(record.style & platform::WS_BORDER), !on);
        EXPECT_EQ(bool(record.style & platform::WS_THICKFRAME), !on);
    }
}

} // namespace
