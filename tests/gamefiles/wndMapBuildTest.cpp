/*
 * Drives the map drawing window and the start-up check that opens it, mostly with real converter
 * runs over small facet files. The fixture's build() opens the window, the tests press its
 * controls or call its slots, and closes() waits until the window has deleted itself; the splash,
 * settings, log and maps folder then show what the run left. Where the timing of the converter's
 * thread matters, a fake thread maker installed as a service holds it back or refuses it. The
 * start-up tests add stored signatures and scripted dialog answers.
 */
#include "FakeClientFolderPrompt.h"
#include "GameFolderFixture.h"
#include "ModalScript.h"

#include "gamefiles/ConverterThreads.h"
#include "gamefiles/UOMapConverter.h"
#include "gamefiles/modFacets.h"
#include "gamefiles/wndMapBuild.h"
#include "platform/Services.h"
#include "startup/wndSplash.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <system_error>
#include <thread>

using namespace core::app;

namespace {

// The converter's thread, made by the test's call.
class FakeConverterThreads final : public ConverterThreads {
public:
    using Maker = std::function<std::thread(std::function<void()>)>;
    explicit FakeConverterThreads(Maker make) : mMake(std::move(make)) {}
    // The maker decides what becomes of the body: the cancel tests wrap it in a wait, and the test
    // without a thread throws here, as the constructor of std::thread can.
    std::thread Start(std::function<void()> body) override { return mMake(std::move(body)); }

private:
    Maker mMake;
};

class wndMapBuildTest : public GameFolderTest {
protected:
    void SetUp() override
    {
        GameFolderTest::SetUp();
        // Several tests look for messages in the log, so logging is on for all of them; the test
        // with the lost resource folder turns it off again.
        App::instance()->LogAll = true;
        useClassic();
        put(classic(), "facet00.mul", facetImage());
        put(classic(), "facet01.mul", facetImage());
    }
    void TearDown() override
    {
        // Covers tests that end with the window still open. A window that has already deleted
        // itself leaves the QPointer null, and deleting null does nothing.
        delete window.data();
        delete wndSplash::existing();
    }

    void build(const QList<qint64>& facets)
    {
        // The window has no parent and deletes itself when it is done, so it is held through a
        // QPointer, which turns null at that moment and is what closes() waits for.
        window = new wndMapBuild();
        window->Build(facets, true);
    }
    template <class T>
    T* control(const char* name) const { return window->findChild<T*>(QLatin1String(name)); }
    // control() returns null for an unknown name and its callers use the result unchecked, so
    // renaming a control in the window means changing the names here too.
    QString caption() const { return control<QPushButton>("btnStart")->text(); }
    QString log() const { return control<QPlainTextEdit>("txtLog")->toPlainText(); }
    // Waits for the window to finish and go.
    bool closes()
    {
        return QTest::qWaitFor([this] {
            // processEvents() does not carry out deferred deletes, so they are sent by hand before
            // each look at the pointer.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        }, 60000);
    }
    bool splashShown() const { return wndSplash::existing() && wndSplash::existing()->isVisible(); }

    QPointer<wndMapBuild> window;
};

TEST_F(wndMapBuildTest, TheCountdownStartsTheDrawingAndTheSplashFollows)
{
    build({0, 1});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Corvandel - Drawing Maps");
    EXPECT_EQ(window->size(), QSize(560, 178));
    EXPECT_EQ(control<QLabel>("lblStatus")->text(), "Press Start to draw the maps.");
    // Each facet counts for 100 units of the bar, so two facets make 200.
    EXPECT_EQ(control<QProgressBar>("pbProgress")->maximum(), 200);
    EXPECT_EQ(caption(), "Start (10)");
    // The ticks are called directly, so the test need not wait ten seconds. No events are
    // processed between the calls, so the window's own timer cannot add a tick. Nine calls lead
    // from 9 to 1, and the tenth, below, starts the drawing.
    for (int left = 9; left >= 1; --left) {
        window->Countdown_Action();
        EXPECT_EQ(caption(), "Start (" + QString::number(left) + ")");
    }
    EXPECT_FALSE(window->converter()->IsRunning());
    window->Countdown_Action();
    EXPECT_EQ(caption(), "Start");
    EXPECT_FALSE(control<QPushButton>("btnStart")->isEnabled());
    EXPECT_TRUE(log().startsWith("0.0s  Started (maps and routes).")) << log().toStdString();
    window->Countdown_Action(); // a late tick starts nothing twice
    // The button is disabled by now, so click() has no effect. Together with the late tick above
    // it is covered by the count of 1 for the log message at the end.
    control<QPushButton>("btnStart")->click();

    ASSERT_TRUE(closes());
    EXPECT_TRUE(splashShown());
    EXPECT_TRUE(QFileInfo::exists(QDir(maps()).filePath("Trammel_rot.jpg")));
    EXPECT_EQ(settings().GetText("MapSource_0", ""), modFacets::SourceSignature(0));
    EXPECT_FALSE(settings().GetText("MapSource_1", "").isEmpty());
    EXPECT_EQ(profile.logMessages().count("Drawing maps for facets: 2"), 1);
}

TEST_F(wndMapBuildTest, FacetsWhosePicturesAreCurrentAreBuiltAsGridsOnly)
{
    for (const QString& name : {"Felucca.jpg", "Felucca_rot.jpg"})
        put(maps(), name);
    // Facet 0 has both pictures and a stored signature of its source file, while facet 1 has
    // neither, so just facet 0 is expected in the list. The drawing is never started; TearDown
    // removes the window.
    modFacets::SaveSignatures({0});
    build({0, 1});
    EXPECT_EQ(window->converter()->GridOnlyFacets, QList<qint64>({0}));
}

TEST_F(wndMapBuildTest, ChangingTheRouteOptionStopsTheCountdownUntilStart)
{
    build({0});
    control<QCheckBox>("chkRoutes")->click();
    EXPECT_EQ(caption(), "Start");
    // A timer marked for deletion remains a child of the window until its deferred delete is
    // handled, and findChild would still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<QTimer*>("mCountdownTimer"), nullptr);
    EXPECT_FALSE(readFile(profile.settingsFile()).contains("GenerateRoutes")); // stored only at the start
    control<QPushButton>("btnStart")->click();
    // The text of the settings file is checked rather than the value in memory, so the choice must
    // have reached the disk when Start was pressed.
    EXPECT_TRUE(readFile(profile.settingsFile()).contains("namestring=\"GenerateRoutes\" valuestring=\"False\""));
    EXPECT_FALSE(window->converter()->BuildRoutes);
    EXPECT_TRUE(log().contains("Started (maps only)."));
    ASSERT_TRUE(closes());
}

TEST_F(wndMapBuildTest, CancelBeforeTheStartDrawsNothing)
{
    build({0, 1});
    control<QPushButton>("btnCancel")->click();
    ASSERT_TRUE(closes());
    EXPECT_TRUE(splashShown());
    EXPECT_TRUE(QDir(maps()).isEmpty());
    // The splash follows although nothing was drawn, but no signature may be stored, or the facet
    // would later pass for drawn from this source.
    EXPECT_EQ(settings().GetText("MapSource_0", ""), "");
}

TEST_F(wndMapBuildTest, CancelWhileDrawingWaitsForTheConverter)
{
    // The converter's thread is held at its start until the cancel was pressed, so a busy
    // machine cannot let it draw both small facets before the press arrives.
    std::atomic<bool> released = false;
    platform::ScopedService<ConverterThreads, FakeConverterThreads> threads([&released](std::function<void()> body) {
        // The lambda refers to released, a local of the test, so the thread has to end before the
        // test returns; closes() waits for that.
        return std::thread([&released, body = std::move(body)] {
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            body();
        });
    });
    build({0, 1});
    control<QPushButton>("btnStart")->click();
    control<QPushButton>("btnCancel")->click();
    EXPECT_EQ(control<QLabel>("lblStatus")->text(), "Cancelling...");
    EXPECT_FALSE(control<QPushButton>("btnCancel")->isEnabled());
    // Set only after both presses, so the converter's body begins with the cancel already
    // requested.
    released = true;
    ASSERT_TRUE(closes());
    EXPECT_TRUE(splashShown());
    EXPECT_EQ(settings().GetText("MapSource_1", ""), ""); // at most what came before the cancel
}

TEST_F(wndMapBuildTest, ClosingWhileTheConverterRunsCancelsAndWaitsForIt)
{
    // The converter's thread is held at its start until the close asks it to cancel (a while at
    // most, so a close that never asks fails here rather than hangs), so it cannot end its
    // small facets before the close arrives.
    std::atomic<UOMapConverter*> running = nullptr;
    platform::ScopedService<ConverterThreads, FakeConverterThreads> threads([&running](std::function<void()> body) {
        return std::thread([&running, body = std::move(body)] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // The thread starts with the press of Start, before the test has stored the
            // converter's address below, so the pointer is null at first and must be checked
            // before use.
            while (!(running.load() && running.load()->CancelRequested()) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            body();
        });
    });
    build({0, 1});
    control<QPushButton>("btnStart")->click();
    // The QPointer shows whether the converter outlives close(); the ASSERT after it guards the
    // two calls that use the converter.
    QPointer<UOMapConverter> converter = window->converter();
    running = converter.data();
    // The test handles no events between this call and the checks, so close() itself must have
    // asked for the cancel and waited until the converter stopped.
    window->close();
    ASSERT_TRUE(converter);
    EXPECT_TRUE(converter->CancelRequested());
    EXPECT_FALSE(converter->IsRunning());
    ASSERT_TRUE(closes());
    EXPECT_FALSE(splashShown()); // closed from outside: nothing follows
}

TEST_F(wndMapBuildTest, FailedFacetsAreListedInOneBoxAtTheEnd)
{
    ModalScript dialogs;
    // The answer is queued before the run starts, because the box opens while closes() is waiting
    // and the test cannot press anything then.
    dialogs.press("OK");
    // The fixture writes files for facets 0 and 1 only, so 3 and 4 both fail, and one box must
    // name them both.
    build({0, 3, 4});
    control<QPushButton>("btnStart")->click();
    ASSERT_TRUE(closes());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Some maps could not be drawn:\n\n"
                                     "Malas: No map files for Malas in the Classic or Enhanced Client folders.\n"
                                     "Tokuno: No map files for Tokuno in the Classic or Enhanced Client folders.");
    EXPECT_TRUE(profile.logMessages().contains(
        "Map build failed for Malas: No map files for Malas in the Classic or Enhanced Client folders."));
    EXPECT_FALSE(settings().GetText("MapSource_0", "").isEmpty());
    // The default "unset" comes back only if nothing was stored, which tells a missing signature
    // from an empty one.
    EXPECT_EQ(settings().GetText("MapSource_3", "unset"), "unset");
    EXPECT_TRUE(splashShown());
}

TEST_F(wndMapBuildTest, AConverterWithoutAThreadEndsAsAFailedRun)
{
    // This is the error std::thread raises when the system cannot give another thread. No facet
    // was begun, so the message names none, and no signature is stored for facet 0 even though its
    // file is good.
    platform::ScopedService<ConverterThreads, FakeConverterThreads> threads([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    ModalScript dialogs;
    dialogs.press("OK");
    build({0, 1});
    control<QPushButton>("btnStart")->click();
    ASSERT_TRUE(closes());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Some maps could not be drawn:\n\nThe map converter could not start.");
    EXPECT_TRUE(profile.logMessages().contains("Map build failed: The map converter could not start."));
    EXPECT_TRUE(splashShown());
    EXPECT_EQ(settings().GetText("MapSource_0", "unset"), "unset");
}

TEST_F(wndMapBuildTest, ProgressMovesTheBarsHeadingAndLog)
{
    // The order 2, 1, 5 shows that the bar follows a facet's place in the list and not its number.
    // Facet 1 is second, so 40 percent gives 100 + 40 = 140; facet 5 is third and ends at 200 +
    // 100 = 300.
    build({2, 1, 5});
    auto* overall = control<QProgressBar>("pbProgress");
    auto* step = control<QProgressBar>("pbStep");
    EXPECT_EQ(overall->maximum(), 300);
    window->Converter_Progress(1, 40, "Saving Trammel.jpg...", -1);
    EXPECT_EQ(overall->value(), 140);
    EXPECT_EQ(control<QLabel>("lblTitle")->text(), "Drawing Trammel (2 of 3)");
    EXPECT_EQ(control<QLabel>("lblStatus")->text(), "Saving Trammel.jpg...");
    EXPECT_EQ(step->maximum(), 0); // no measure: indeterminate
    // A step above 100 is held at 100. The message differs from the previous one only in case, and
    // the count of one "Trammel: " line below shows that it is not logged again.
    window->Converter_Progress(1, 40, "SAVING TRAMMEL.JPG...", 250);
    EXPECT_EQ(step->maximum(), 100);
    EXPECT_EQ(step->value(), 100);
    window->Converter_Progress(5, 100, "Ter-Mur finished.", -1);
    EXPECT_EQ(overall->value(), 300);
    EXPECT_EQ(log().count("Trammel: "), 1);
    EXPECT_TRUE(log().contains("Ter Mur: Ter-Mur finished."));

    control<QPushButton>("btnLog")->click();
    // Showing the log adds 220 to the height of 178, and hiding it has to give exactly that back.
    EXPECT_EQ(window->height(), 398);
    EXPECT_EQ(control<QPushButton>("btnLog")->text(), "Hide Log");
    control<QPushButton>("btnLog")->click();
    EXPECT_EQ(window->height(), 178);
    EXPECT_EQ(control<QPushButton>("btnLog")->text(), "Show Log");
}

// The start-up check over the same folders: facets 0 and 1 drawn before, 1 changed since,
// 2 never drawn.
class StartupMapCheckTest : public wndMapBuildTest {
protected:
    void SetUp() override
    {
        wndMapBuildTest::SetUp();
        put(classic(), "facet02.mul", facetImage());
        for (const char* word : {"Felucca", "Trammel"}) {
            put(maps(), QString(word) + ".jpg");
            put(maps(), QString(word) + "_rot.jpg");
        }
        // Routes are off because the fixture puts no route grids beside the pictures; the tests
        // here are about the pictures alone.
        settings().SetValue("GenerateRoutes", false);
        settings().SetValue("MapSource_0", modFacets::SourceSignature(0));
        // Names the right file but does not match its current signature, which is what makes facet
        // 1 count as changed.
        settings().SetValue("MapSource_1", "facet01.mul:1:1");
    }
    wndMapBuild* openedWindow() const
    {
        // The check opens the window itself and hands nothing back, so it is looked up among the
        // top-level widgets. The visibility test passes over a window that is closed but not yet
        // deleted.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<wndMapBuild*>(widget); found && found->isVisible())
                return found;
        return nullptr;
    }
};

TEST_F(StartupMapCheckTest, ChangedFacetsAreRedrawnOnlyWhenTheUserAgrees)
{
    // Facet 2 has never been drawn, so it is in the list whatever the answer; the question
    // concerns only facet 1, whose pictures exist already.
    for (const auto& [answer, facets] : {std::pair{QString("Yes"), QList<qint64>{1, 2}}, std::pair{QString("No"), QList<qint64>{2}}}) {
        SCOPED_TRACE(answer.toStdString());
        ModalScript dialogs;
        dialogs.press(answer);
        modFacets::CheckMapsAtStartup();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].title, "Map Files Changed");
        EXPECT_EQ(dialogs.shown[0].text, "The Ultima Online map files have changed for: Trammel.\n\n"
                                         "Do you want to redraw these maps now?");
        // Kept in the fixture's member so that control(), closes() and TearDown work on this
        // window too.
        window = openedWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->converter()->Facets, facets);
        EXPECT_EQ(profile.logMessages().contains("User skipped redrawing changed maps."), answer == "No");
        // Cancelling before the start leaves the pictures and signatures as they were, so the
        // second answer meets the same state as the first.
        control<QPushButton>("btnCancel")->click();
        ASSERT_TRUE(closes());
    }
}

TEST_F(StartupMapCheckTest, UpToDateMapsLeadStraightToTheSplash)
{
    // Facet 1 gets its current signature, and facet 2 gets both pictures and a signature, so with
    // facet 0 all three are up to date and no question is due; no dialog is scripted here.
    settings().SetValue("MapSource_1", modFacets::SourceSignature(1));
    put(maps(), "Ilshenar.jpg");
    put(maps(), "Ilshenar_rot.jpg");
    settings().SetValue("MapSource_2", modFacets::SourceSignature(2));
    modFacets::CheckMapsAtStartup();
    EXPECT_EQ(openedWindow(), nullptr);
    EXPECT_TRUE(splashShown());
}

TEST_F(StartupMapCheckTest, WithoutAClientFolderTheExistingImagesAreUsed)
{
    settings().SetValue("UOClassicPath", QString());
    QDir(classic()).removeRecursively();
    int asked = 0;
    // The fake prompt counts its calls and returns false, as when the user names no folder. It
    // must be asked once, and the check then goes on to the splash.
    platform::ScopedService<ClientFolderPrompt, FakeClientFolderPrompt> prompt([&] { ++asked; return false; });
    modFacets::CheckMapsAtStartup();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(profile.logMessages().contains("No Ultima Online folder; using the existing map images."));
    EXPECT_EQ(openedWindow(), nullptr);
    EXPECT_TRUE(splashShown());
}

// The user declines every way back to a lost resource folder: the program quits there, and
// nothing of the check after it runs, with or without a known client folder.
TEST_F(StartupMapCheckTest, AQuitOnTheLostResourceFolderEndsTheCheck)
{
    App::instance()->LogAll = false; // the log would make the lost folder again
    for (const bool clientKnown : {true, false}) {
        SCOPED_TRACE(clientKnown ? "client folder known" : "no client folder");
        const QString lost = QDir(profile.root()).filePath("lost");
        App::instance()->setResource(lost);
        settings().SetValue("ResourcePath", lost);
        // The path is cleared in the second pass and not restored, so the pass with the known
        // client folder has to come first.
        if (!clientKnown)
            settings().SetValue("UOClassicPath", QString());
        int asked = 0;
        platform::ScopedService<ClientFolderPrompt, FakeClientFolderPrompt> prompt([&] { ++asked; return false; });
        ModalScript dialogs;
        // Three answers for three dialogs, given in the order they open: OK, a cancelled folder
        // choice and No. The checks below expect exactly three shown and none beyond the script.
        dialogs.press("OK").cancelFolder().press("No");

        modFacets::CheckMapsAtStartup();
        EXPECT_TRUE(App::instance()->quitRequested());
        EXPECT_EQ(dialogs.shown.size(), 3);
        EXPECT_EQ(dialogs.unexpected, 0);
        // Even in the pass without a client folder the prompt for it stays unasked, because the
        // quit comes first.
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(settings().GetText("UOClassicPathAsked", "unset"), "unset");
        EXPECT_EQ(openedWindow(), nullptr);
        EXPECT_FALSE(splashShown());
        EXPECT_FALSE(QFileInfo::exists(lost)); // so the next start still finds it lost
        // If the check wrongly went on, its window or splash would spill over into the next pass;
        // normally both pointers are null here and nothing happens.
        delete openedWindow();
        delete wndSplash::existing();
        QDir(lost).removeRecursively();
        // Without the reset the second pass would find the request of the first still set, and its
        // check would pass without a new quit.
        App::instance()->resetQuitRequest();
    }
}

} // namespace
