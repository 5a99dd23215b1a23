// The main window's UI timers: the repaint gate and the travel menu's availability, the global
// hot keys through the fake keyboard, and stay-on-top following a simulated foreground window.
#include "FakeTrackedCharacter.h"
#include "StandInUOAssist.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "core/settings/AppSettings.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "platform/SimulatedDesktop.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeOwnWindows.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOA_API.h"

#include <QTest>
#include <QTimer>

using namespace core::settings;

namespace {

// The fakes are members, so they are in place before SetUp() runs and still there when TearDown()
// deletes the window. A test stores its settings first, then calls start(), and from there on it
// calls the timer actions itself and moves time with the fake clock.
class wndMainTimersTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        core::app::App::instance()->LogAll = true;
        store = &profile.loadSettings();
        store->SetValue("CenterOnPlayer", false);
    }
    void TearDown() override { delete wndMain::existing(); }

    // Whatever matters as the window opens, such as the stored "OnTop" or a held Control key, must
    // be set before this call. It also fills window, which addCharacter() and topMost() use
    // unchecked, so it has to come before them.
    wndMain& start()
    {
        window = wndMain::instance();
        // The tests drive the timers themselves.
        for (QTimer* timer : {window->tmrUpdate, window->tmrOnTop, window->tmrHotkeys, window->tmrPoll})
            timer->stop();
        window->setIsReady(true);
        return *window;
    }

    // The first character added is followed at once; a later one just joins the list until
    // FollowClient() or the hot key picks it.
    std::shared_ptr<FakeTrackedCharacter> addCharacter(const QString& name, bool enhanced = false)
    {
        auto character = std::make_shared<FakeTrackedCharacter>(name, enhanced);
        window->EnsureClientSelector().AddBrowserCharacter(character);
        return character;
    }

    // Reads the state the fake window service holds for the main window, not a flag of the real
    // window.
    bool topMost() const { return windows->state(*window).topmost; }

    AppSettings* store = nullptr;
    wndMain* window = nullptr;
    platform::ScopedService<platform::OwnWindows, platform::FakeOwnWindows> windows;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
};

// --- The repaint gate and the travel menu ---------------------------------------------------

TEST_F(wndMainTimersTest, TheMapIsRepaintedOnlyWhenAPositionChangedAndNotWhileMinimised)
{
    wndMain& w = start();
    // Set by hand in place of a real move. The flag stands for a repaint still owed, and a tick
    // that does the repaint clears it, so the test reads the flag instead of counting paints.
    w.posChanged = true;
    w.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.isMinimized());
    w.tmrUpdate_Action();
    EXPECT_TRUE(w.posChanged) << "kept for the first tick after the restore";
    w.showNormal();
    QCoreApplication::processEvents();
    w.tmrUpdate_Action();
    EXPECT_FALSE(w.posChanged);
    w.tmrUpdate_Action();
    EXPECT_FALSE(w.posChanged);
}

TEST_F(wndMainTimersTest, TheTravelMenuIsAvailableForAnEnhancedClientOnly)
{
    wndMain& w = start();
    w.tmrUpdate_Action();
    EXPECT_FALSE(w.GoAvailable()) << "the idle link knows no character";
    addCharacter("Ann");
    w.tmrUpdate_Action();
    EXPECT_FALSE(w.GoAvailable()) << "a loopback character is no game client";
    auto enhanced = addCharacter("Bea", true);
    // Bea has only been added: Ann, who came first, is still the one followed, so "Go" stays out
    // of the menu until FollowClient() and the tick after it.
    EXPECT_FALSE(w.MainMenuTitles().contains("Go"));
    w.FollowClient(enhanced);
    w.tmrUpdate_Action();
    EXPECT_TRUE(w.GoAvailable());
    EXPECT_EQ(w.MainMenuTitles(), QStringList({"File", "Find", "Markers", "View", "Go"}));
}

// A UOAssist link makes the menu available only when it knows the character, the user id and
// the shard.
TEST_F(wndMainTimersTest, ForAUOAssistLinkTheUserAndTheShardMustBeKnown)
{
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    StandInUOAssist uoa(*desktop);
    uoa.setUserId(7);
    uoa.setShard("Shard One");
    wndMain& w = start();
    auto link = std::make_shared<UOA_API>();
    link->OverridehWnd = uoa.messageWindow();
    link->RequestTimeout = 5000;
    link->Start();
    link->Resume(); // registers with UOAssist and reads the game window's title
    ASSERT_TRUE(link->isActive());
    w.EnsureClientSelector().AddBrowserCharacter(link);
    w.FollowClient(link);
    ASSERT_EQ(&w.UOA_API1(), link.get());

    // The first row has everything known. Each later row changes one value and keeps the other, so
    // {0, "Shard One"} fails on the user id alone.
    const struct {
        qint64 userId;
        const char* shard;
        bool available;
    } cases[] = {{7, "Shard One", true}, {0, "Shard One", false}, {7, "", false}};
    for (const auto& c : cases) {
        uoa.setUserId(c.userId);
        uoa.setShard(c.shard);
        w.tmrUpdate_Action();
        EXPECT_EQ(w.GoAvailable(), c.available) << c.userId << " " << c.shard;
    }
    // The user id and the shard go back to their good values below, which leaves the missing name
    // as the one reason for the menu to be unavailable.
    link->currentCharacter.clear();
    uoa.setUserId(7);
    uoa.setShard("Shard One");
    w.tmrUpdate_Action();
    EXPECT_FALSE(w.GoAvailable()) << "no character name";
    w.EnsureClientSelector().StopAll();
}

// --- The hot keys ---------------------------------------------------------------------------

TEST_F(wndMainTimersTest, ThePanicChordRaisesTheOwnPanicOnceWithPanicEnabledByDefault)
{
    store->SetValue("PanicSoundLocal", true);
    wndMain& w = start();
    // Puts the first press well past the 500 ticks that must lie between two panics, as
    // lastPanic() is 0 until there has been one.
    clock->advanceTicks(1000);
    profile.keyboard().holdChord();
    profile.keyboard().hold('Z');
    w.tmrHotkeys_Action();
    EXPECT_EQ(w.cMap->panicPlayer(), w.cMap->Scene().UserMember);
    EXPECT_EQ(w.lastPanic(), clock->ticks());
    const auto& sounds = profile.soundPlayer();
    // The panic may be heard as a played sound or as a beep; the sum is 1 whichever it was, and 2
    // if it were raised twice.
    EXPECT_EQ(sounds.played.size() + std::size_t(sounds.beeps), 1u);
    // The first read of the absent key records it on, for every later reader too.
    EXPECT_EQ(store->GetText("EnablePanic", "unread"), "True");

    // Held on: no second panic until more than 500 ticks have passed.
    clock->advanceTicks(100);
    w.tmrHotkeys_Action();
    EXPECT_EQ(sounds.played.size() + std::size_t(sounds.beeps), 1u);
}

// The clock and the keys are as in the test before, so a null panicPlayer() and a lastPanic()
// still at 0 come from the stored setting.
TEST_F(wndMainTimersTest, WithPanicOffTheChordDoesNothing)
{
    store->SetValue("EnablePanic", "False");
    wndMain& w = start();
    clock->advanceTicks(1000);
    profile.keyboard().holdChord();
    profile.keyboard().hold('Z');
    w.tmrHotkeys_Action();
    EXPECT_EQ(w.cMap->panicPlayer(), nullptr);
    EXPECT_EQ(w.lastPanic(), 0);
}

TEST_F(wndMainTimersTest, TheNextCharacterChordStepsThroughTheCharacters)
{
    wndMain& w = start();
    auto ann = addCharacter("Ann");
    auto bob = addCharacter("Bob");
    ASSERT_EQ(w.ClientSelector()->Followed(), ann);
    clock->advanceTicks(1000);
    profile.keyboard().hold('X');
    profile.keyboard().shift = true;
    profile.keyboard().control = true;
    w.tmrHotkeys_Action(); // Shift+Ctrl+X without Alt
    EXPECT_EQ(w.ClientSelector()->Followed(), ann);

    // Alt completes the chord. The tick without it did not use up the wait between two steps, so
    // this one acts although the clock has not moved.
    profile.keyboard().alt = true;
    w.tmrHotkeys_Action();
    EXPECT_EQ(w.ClientSelector()->Followed(), bob);
    clock->advanceTicks(10);
    w.tmrHotkeys_Action();
    EXPECT_EQ(w.ClientSelector()->Followed(), bob) << "10 ticks are too few";
    // Now 11 ticks have passed since the step to Bob, and the chord, held all along, acts again.
    // Bob is the last of the two characters, so the step wraps round to Ann.
    clock->advanceTicks(1);
    w.tmrHotkeys_Action();
    EXPECT_EQ(w.ClientSelector()->Followed(), ann);
    // One message for each step taken, to Bob and back to Ann; the tick without Alt and the one
    // after 10 ticks logged none.
    EXPECT_EQ(profile.logMessages().count("Next Character from HotKey"), 2);
}

// --- Stay on top ----------------------------------------------------------------------------

class wndMainOnTopTest : public wndMainTimersTest {
protected:
    // Both settings are stored before any start(), because the window restores its mode from them
    // as it opens. A test of the plain mode turns "SmartOnTop" off again before it calls start().
    void SetUp() override
    {
        wndMainTimersTest::SetUp();
        store->SetValue("OnTop", true);
        store->SetValue("SmartOnTop", true);
    }

    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
};

TEST_F(wndMainOnTopTest, SmartStayOnTopFollowsTheGameClientInTheForeground)
{
    wndMain& w = start();
    const platform::WindowHandle game = desktop->addWindow("Ultima Online", "UO - Ann");
    const platform::WindowHandle browser = desktop->addWindow("Browser", "News");
    auto ann = addCharacter("Ann");
    // This handle ties Ann to the game window: a tick compares the foreground window with the
    // window of the followed character.
    ann->window = game;

    // The expected states alternate, so from the second step on each tick has to change what the
    // one before it left.
    const struct {
        platform::WindowHandle foreground;
        bool topMost;
    } steps[] = {{game, true}, {browser, false}, {game, true}, {0, false}};
    w.setIsOnTop(true);
    for (const auto& step : steps) {
        desktop->setForegroundWindow(step.foreground);
        w.tmrOnTop_Action();
        EXPECT_EQ(topMost(), step.topMost) << step.foreground;
        EXPECT_TRUE(w.tmrOnTop->isActive());
    }

    // While three of the program's windows are open the stacking stays as it is.
    desktop->setForegroundWindow(game);
    // The last step left the window not topmost, and the game is in the foreground again. A tick
    // that acted would raise the window, so a false here shows that the tick held back.
    windows->openWindows = 3;
    w.tmrOnTop_Action();
    EXPECT_FALSE(topMost());
    windows->openWindows = 2;
    w.tmrOnTop_Action();
    EXPECT_TRUE(topMost());

    // Off: a normal window at once; the timer runs on, its ticks do nothing while "OnTop" is off.
    w.setIsOnTop(false);
    EXPECT_FALSE(topMost());
    EXPECT_TRUE(w.tmrOnTop->isActive());
    store->SetValue("OnTop", false);
    // The game is still in the foreground, so a tick that acted would make the window topmost
    // again.
    w.tmrOnTop_Action();
    EXPECT_FALSE(topMost());
}

TEST_F(wndMainOnTopTest, WithoutAFollowedGameWindowNothingChanges)
{
    wndMain& w = start();
    addCharacter("Ann"); // a loopback character: no game window
    const std::size_t before = windows->state(w).positions.size();
    // Stopped first, so that the last check can tell whether setIsOnTop() started it.
    w.tmrOnTop->stop();
    w.setIsOnTop(true);
    EXPECT_EQ(windows->state(w).positions.size(), before);
    EXPECT_FALSE(w.tmrOnTop->isActive());
}

TEST_F(wndMainOnTopTest, PlainStayOnTopIsTopMostWithTheTimerStopped)
{
    store->SetValue("SmartOnTop", false);
    wndMain& w = start();
    EXPECT_TRUE(w.IsOnTop()) << "restored from the settings";
    EXPECT_TRUE(topMost());
    EXPECT_FALSE(w.tmrOnTop->isActive());
    // Activating the window starts the timer again; its next tick stops it.
    w.Event_Activated();
    EXPECT_TRUE(w.tmrOnTop->isActive());
    // In plain mode there is no foreground window to follow, so one tick is enough: the window
    // stays topmost and the timer ends.
    w.tmrOnTop_Action();
    EXPECT_TRUE(topMost());
    EXPECT_FALSE(w.tmrOnTop->isActive());
}

TEST_F(wndMainOnTopTest, WithControlHeldAtTheStartTheWindowIsNotTopMost)
{
    store->SetValue("SmartOnTop", false);
    profile.keyboard().control = true;
    wndMain& w = start();
    // Control is let go before the tick, so the tick runs without the key and still must not bring
    // back the stored "OnTop".
    profile.keyboard().control = false;
    w.tmrOnTop_Action();
    EXPECT_FALSE(w.IsOnTop());
    EXPECT_FALSE(topMost());
}

} // namespace
