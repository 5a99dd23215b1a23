/*
 * Runs App::Event_Opening against a fake elevation service and checks when the program restarts
 * itself as administrator. The tests seed the attempt counter in the settings file, set what the
 * fake reports, run the start and read the counter back from disk. A launch that works adds one, a
 * failed launch leaves the counter alone, and a start that is already elevated sets it to 0. Loops
 * reset the application state after a pass because App::instance() is shared between passes.
 */
#include "TestProfile.h"

#include "MessageBoxAnswer.h"
#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "platform/Elevation.h"
#include "platform/fake/FakeElevation.h"
#include "startup/wndSplash.h"

#include <gtest/gtest.h>

using namespace core::app;
using namespace core::settings;

namespace {

using platform::Elevation;
using platform::FakeElevation;

const char* const kGiveUp = "Corvandel was unable to restart itself as Administrator.\n"
                            "Please re-run Corvandel as Administrator by right-clicking the Corvandel shortcut.";

class ElevationTest : public ProfileTest {
protected:
    // Deleting a null pointer does nothing, so this also suits starts that quit before a splash
    // existed.
    void TearDown() override { delete wndSplash::existing(); }

    void storeAttempts(const char* value)
    {
        writeFile(profile.settingsFile(), QByteArray("<?xml version=\"1.0\"?><settings><setting namestring="
                                                     "\"adminRelaunchAttempts\" valuestring=\"")
                                              + value + "\"/></settings>");
    }
    // Loads a fresh AppSettings, so the result is what the start saved to disk, not what App holds
    // in memory. The default of -1 tells a missing setting from a stored 0.
    qint64 storedAttempts()
    {
        AppSettings settings;
        settings.Load();
        return settings.GetInteger("adminRelaunchAttempts", "-1");
    }

    platform::ScopedService<Elevation, FakeElevation> elevation;
};

TEST_F(ElevationTest, AStandardUserRelaunchesElevatedWithTheSameLinkAndCounts)
{
    struct Case {
        const char* stored;
        qint64 after;
    };
    // 5 is the highest stored value that still launches. It becomes 6, the value at which a later
    // start gives up.
    for (const Case& c : {Case{"0", 1}, Case{"5", 6}}) {
        storeAttempts(c.stored);
        // The fake lives as long as the test, so without this the second pass would count two
        // launches.
        elevation->launches.clear();
        App* app = App::instance();
        profile.commandLine().args = {"zvmarker://name=Moongate&x=1&y=2&facet=1"};
        profile.systemInfo().exePath = "/opt/test/corvandel";
        MessageBoxAnswer answer;
        app->Event_Opening();
        EXPECT_TRUE(app->quitRequested());
        EXPECT_TRUE(answer.seen.isEmpty());
        ASSERT_EQ(elevation->launches.size(), 1u);
        EXPECT_EQ(elevation->launches[0].program, "/opt/test/corvandel");
        // The link is passed on in quotes, which keeps it one argument for the new process.
        EXPECT_EQ(elevation->launches[0].parameters, "\"zvmarker://name=Moongate&x=1&y=2&facet=1\"");
        EXPECT_EQ(storedAttempts(), c.after) << c.stored;
        EXPECT_EQ(wndSplash::existing(), nullptr);
        TestProfile::resetApplicationState();
    }
}

// Every shell result of 32 or less is a failed launch, not only a refusal (5).
TEST_F(ElevationTest, AFailedOrRefusedLaunchTellsTheUserAndKeepsTheCounter)
{
    for (const std::int64_t result : {5, 2, 31, 32}) {
        storeAttempts("2");
        elevation->result = result;
        MessageBoxAnswer answer;
        App::instance()->Event_Opening();
        EXPECT_TRUE(App::instance()->quitRequested());
        ASSERT_EQ(answer.seen.size(), 1) << result;
        EXPECT_EQ(answer.seen[0].text, kGiveUp);
        EXPECT_EQ(storedAttempts(), 2) << result;
        TestProfile::resetApplicationState();
    }
}

TEST_F(ElevationTest, AboveFiveAttemptsItGivesUpWithoutAPrompt)
{
    // 6 is the first value above the limit. The counter then stays at 6, so later standard-user
    // starts give up too.
    storeAttempts("6");
    MessageBoxAnswer answer;
    App::instance()->Event_Opening();
    EXPECT_TRUE(App::instance()->quitRequested());
    EXPECT_TRUE(elevation->launches.empty());
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_EQ(answer.seen[0].text, kGiveUp);
    EXPECT_EQ(storedAttempts(), 6);
}

TEST_F(ElevationTest, AnElevatedRunResetsTheCounter)
{
    storeAttempts("4");
    elevation->admin = true;
    App::instance()->Event_Opening();
    EXPECT_FALSE(App::instance()->quitRequested());
    EXPECT_TRUE(elevation->launches.empty());
    EXPECT_EQ(storedAttempts(), 0);
}

} // namespace
