/*
 * Drives the real splash window through its life: its first look, the cut-out shape, the hand-over
 * to the main window, the error dialogs and being deleted in mid-load. The tests that load replace
 * the loader's RefreshFacetList with a function of their own right after instance() opens the
 * window, then let events run until existing() gives null. The windows, the facet list and App are
 * reached through global accessors, so state carries over between tests and cases unless it is
 * reset.
 */
#include "ModalScript.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "platform/ResourcePictures.h"
#include "platform/fake/FakeResourcePictures.h"
#include "startup/ResourceLoader.h"
#include "startup/SplashProgress.h"
#include "startup/wndSplash.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace core::app;

namespace {

class wndSplashTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        profile.loadSettings();
        // The hand-over test reads its order of events back from the log.
        App::instance()->LogAll = true;
    }
    void TearDown() override
    {
        // A test may end with either window still open, as the hand-over test does with the main
        // window. Deleting the null that existing() gives otherwise does nothing.
        delete wndSplash::existing();
        delete wndMain::existing();
    }

    // The facet list the loader finds: one facet with pictures, or none.
    static std::function<void()> facetList(const QString& folder, bool withFacet)
    {
        // Captures by value, because the function runs long after facetList has returned.
        return [folder, withFacet] {
            // The list is shared by the whole process, so facets from an earlier run must go
            // first; without a facet the loader is left with an empty list, which sends it down
            // the error roads.
            modFacets::Facets().clear();
            if (!withFacet)
                return;
            // MapFacet is given file paths, so both pictures have to exist on disk before it is
            // made.
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            const QString flat = QDir(folder).filePath("felucca.png");
            const QString rotated = QDir(folder).filePath("felucca_rot.png");
            picture.save(flat);
            picture.save(rotated);
            modFacets::Facets() << std::make_shared<MapFacet>(0, flat, rotated);
        };
    }

    static bool splashGone() { return wndSplash::existing() == nullptr; }
};

// Looks at the window before events are allowed to run: the 500 ms timer is active but has not
// fired, so there is no loader thread yet.
TEST_F(wndSplashTest, OpensShapedWithItsControlsAndWaitsBeforeLoading)
{
    wndSplash* splash = wndSplash::instance();
    EXPECT_EQ(splash->windowTitle(), "Loading Corvandel");
    EXPECT_EQ(splash->size(), QSize(512, 288));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash->lblStatus()->text(), "Loading....");
    EXPECT_EQ(splash->lblStatus()->geometry(), QRect(97, 228, 175, 20));
    EXPECT_EQ(splash->pbLoad()->geometry(), QRect(284, 228, 188, 20));
    EXPECT_TRUE(splash->lblStatus()->font().bold());
    EXPECT_TRUE(splash->tmrLoad()->isActive());
    EXPECT_TRUE(splash->tmrLoad()->isSingleShot());
    EXPECT_EQ(splash->tmrLoad()->interval(), 500);
    EXPECT_EQ(splash->tmrStatus()->interval(), 100);
    EXPECT_EQ(splash->thdLoad(), nullptr);

    // Called directly instead of waiting out the 100 ms interval; one tick takes the caption from
    // four dots to three.
    splash->tmrStatus_Action();
    EXPECT_EQ(splash->lblStatus()->text(), "Loading...");
    EXPECT_EQ(splash->pbLoad()->value(), 0); // empty: 0 of 0 items
    // A QProgressBar whose minimum and maximum are both 0 turns into a busy indicator, so the
    // maximum must stay above 0 even when there is nothing to count.
    EXPECT_GT(splash->pbLoad()->maximum(), 0);
}

// The colour key cuts the splash picture's pure white away; the status line and the progress
// bar on it stay whole, also once the bar fills.
TEST_F(wndSplashTest, OnlyThePicturesWhiteIsSeeThrough)
{
    // The program's own splash pictures, as the build draws them.
    platform::ScopedService<platform::ResourcePictures, platform::FakeResourcePictures> pictures;
    // The pictures must be in place before instance() builds the window below.
    for (const char* name : {"splash.png", "splash_mask.png"}) {
        const QImage picture(QStringLiteral(CORVANDEL_BINARY_DIR "/bin/pictures/") + name);
        ASSERT_FALSE(picture.isNull()) << name;
        pictures->pictures[name] = picture;
    }
    wndSplash* splash = wndSplash::instance();
    const QRegion shape = splash->mask();
    // A widget without a mask returns an empty region, which would contain no corner either and
    // let the next loop pass for nothing.
    ASSERT_FALSE(shape.isEmpty());
    // Pixels count from 0, so the last column and row of the 512 by 288 window are 511 and 287.
    for (const QPoint corner : {QPoint(0, 0), QPoint(511, 0), QPoint(0, 287), QPoint(511, 287)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(shape.contains(QPoint(256, 60)));
    for (const QWidget* control : {static_cast<QWidget*>(splash->pbLoad()), static_cast<QWidget*>(splash->lblStatus())}) {
        // The shape is in the splash's coordinates, so the control's rectangle is moved there
        // first. The intersection equals the rectangle only if not one of its pixels is cut away.
        const QRect area(control->mapTo(splash, QPoint(0, 0)), control->size());
        EXPECT_EQ(shape.intersected(area), QRegion(area)) << control->objectName().toStdString();
    }
    // Whatever the bar shows later, none of its pixels is the key colour.
    splash->pbLoad()->setRange(0, 2);
    for (const int value : {0, 1, 2}) {
        splash->pbLoad()->setValue(value);
        // RGB32 pixels read back with full alpha, as qRgb builds its value, so the comparison
        // below depends on the colour alone.
        const QImage look = splash->pbLoad()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int white = 0;
        for (int y = 0; y < look.height(); ++y)
            for (int x = 0; x < look.width(); ++x)
                white += look.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_EQ(white, 0) << "value " << value;
    }
}

TEST_F(wndSplashTest, HandsOverToTheMainWindowOnceLoaded)
{
    // The load timer can fire only once events run, so the replacement is in place before the
    // loader asks for its facets.
    wndSplash::instance()->Loader().RefreshFacetList = facetList(profile.temporary(), true);
    // qWaitFor keeps processing events, which lets the timer fire and the windows change over; it
    // gives up after 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor(splashGone, 10000));

    wndMain* main = wndMain::existing();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->IsReady());
    // Compares addresses: the scene must use App's own marker list, not a copy of it.
    EXPECT_EQ(main->cMap->Scene().myMarkers, &App::instance()->Markers);
    EXPECT_TRUE(main->tmrLink->isActive());
    EXPECT_EQ(main->tmrLink->interval(), 5000);
    const QStringList log = profile.logMessages();
    // indexOf gives -1 for a missing message. As the first index must be at least 0 and each later
    // one greater than the one before, a missing message fails just like one out of order.
    const auto signalled = log.indexOf("Signaling main window.");
    const auto hidden = log.indexOf("Making sure the Splash Screen is hidden.");
    const auto closed = log.indexOf("Closing Splash Screen.");
    EXPECT_GE(signalled, 0);
    EXPECT_GT(hidden, signalled);
    EXPECT_GT(closed, hidden);
    EXPECT_FALSE(App::instance()->quitRequested());
}

// The two error roads: the default folder's notice, and the offer to choose another folder
// for one the user chose, answered each way. The main window never opens.
TEST_F(wndSplashTest, ErrorRoadsExplainAndQuit)
{
    const QString chosen = QDir(profile.root()).filePath("Chosen");
    const QString picked = QDir(profile.root()).filePath("Picked");
    QDir().mkpath(chosen);
    QDir().mkpath(picked);
    const QString relaunch = "Corvandel will now quit. If you wish to continue later, you may re-launch Corvandel.";
    struct Case {
        const char* what;
        QString folder;
        // Queues the replies in the order the dialogs will ask for them.
        std::function<void(ModalScript&)> answers;
        // One entry for each dialog in the order shown, the folder chooser included: "chosen, Yes,
        // cancelled" gives three replies and expects three texts.
        QStringList texts;
        QString resourcePath; // the setting afterwards: the default the splash read, or the pick
    };
    const Case cases[] = {
        {"default folder", profile.resourceFolder(), [](ModalScript& s) { s.press("OK"); },
         {"No maps are available yet. Corvandel draws its maps from your Ultima Online Classic files. Please relaunch "
          "Corvandel and choose your Ultima Online Classic folder when asked."},
         profile.resourceFolder()},
        {"chosen, No", chosen, [](ModalScript& s) { s.press("No").press("OK"); },
         {"It looks like your resource directory is invalid, would you like to select it now?", relaunch}, profile.resourceFolder()},
        {"chosen, Yes, cancelled", chosen, [](ModalScript& s) { s.press("Yes").cancelFolder().press("OK"); },
         {"It looks like your resource directory is invalid, would you like to select it now?", "", relaunch}, profile.resourceFolder()},
        {"chosen, Yes, picked", chosen, [&](ModalScript& s) { s.press("Yes").chooseFolder(picked).press("OK"); },
         {"It looks like your resource directory is invalid, would you like to select it now?", "",
          "Corvandel will now quit. Please restart for your changes to take effect."},
         picked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the request left by the previous case would satisfy the quitRequested check
        // below.
        App::instance()->resetQuitRequest();
        // Set before the next splash opens, since the folder decides whether the user gets the
        // plain notice or the offer to choose.
        App::instance()->setResource(c.folder);
        ModalScript script;
        // The dialogs open while qWaitFor runs, when this function cannot answer them, so the
        // replies are queued beforehand.
        c.answers(script);
        wndSplash::instance()->Loader().RefreshFacetList = facetList(profile.temporary(), false);
        ASSERT_TRUE(QTest::qWaitFor(splashGone, 10000));
        QStringList texts;
        for (const auto& shown : script.shown)
            texts << shown.text;
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(script.unexpected, 0);
        EXPECT_TRUE(App::instance()->quitRequested());
        EXPECT_EQ(wndMain::existing(), nullptr);
        EXPECT_EQ(App::instance()->mySettings->GetText("ResourcePath", ""), c.resourcePath);
        // The last case leaves the picked folder in the setting; putting the default back keeps
        // one case's choice out of whatever runs next.
        App::instance()->mySettings->SetValue("ResourcePath", profile.resourceFolder());
    }
}

TEST_F(wndSplashTest, ClosingWhileTheLoaderRunsStopsAndWaitsForIt)
{
    // Atomic, because the loader's thread writes the flags while the test's thread reads them.
    std::atomic<bool> inFacetList{false};
    std::atomic<bool> finished{false};
    wndSplash* splash = wndSplash::instance();
    splash->Loader().RefreshFacetList = [&] {
        inFacetList = true;
        // Holds the loader inside the callback long enough for the delete to arrive meanwhile. As
        // `finished` is set only after the sleep, it is true after the delete only if the
        // destructor waited.
        QThread::msleep(300);
        finished = true;
    };
    // Starts the load at once instead of after the timer's 500 ms.
    splash->tmrLoad_Action();
    // Deleting before the callback has begun could stop the loader ahead of it, and `finished`
    // would then say nothing about waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inFacetList.load(); }, 5000));
    delete splash;
    EXPECT_TRUE(finished); // the window waited for the thread before it went
    // Markers found here would mean that loading had carried on in spite of the close.
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
}

} // namespace
