#include "MessageBoxAnswer.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "startup/wndSplash.h"

#include <QTimer>

using namespace core::app;
using namespace core::settings;

namespace {

class StartupTest : public ProfileTest {
protected:
    void TearDown() override
    {
        if (wndSplash* splash = wndSplash::existing())
            delete splash;
    }

    void writeSettings(const QByteArray& elements)
    {
        writeFile(profile.settingsFile(),
                  "<?xml version=\"1.0\"?><settings>" + elements + "</settings>");
    }
};

TEST_F(StartupTest, AltHeldLogsTheStartAndTheSettingsWithoutThePassword)
{
    writeSettings("<setting namestring=\"ConnectPass\" valuestring=\"hunter2\"/>"
                  "<setting namestring=\"UpdateCheck\" valuestring=\"True\"/>");
    profile.keyboard().alt = true;
    App::instance()->Event_Opening();

    const QStringList log = profile.logMessages();
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log[0].startsWith("Corvandel Version: "));
    EXPECT_TRUE(log[1].startsWith("Windows Version: "));
    // The resource folder is resolved after the settings are loaded; what came before is gone.
    EXPECT_FALSE(log.contains("Loading application settings."));
    const QStringList inOrder{"Checking for Command-Line Parameters",
                              "---------------Start Application Settings---------------",
                              "UpdateCheck = True",
                              "---------------End Application Settings---------------",
                              "Checking for App Updates.",
                              "Validating system default font",
                              "Checking UO map files."};
    int at = -1;
    for (const QString& line : inOrder) {
        const int found = log.indexOf(line, at + 1);
        EXPECT_GT(found, at) << line.toStdString();
        at = std::max(at, found);
    }
    EXPECT_TRUE(log.contains("ResourcePath = " + profile.resourceFolder()));
    EXPECT_FALSE(readFile(profile.logFile()).contains("hunter2"));
    EXPECT_FALSE(readFile(profile.logFile()).contains("ConnectPass"));
}

TEST_F(StartupTest, CtrlHeldSwitchesPreloadingOffInTheFile)
{
    profile.keyboard().control = true;
    App::instance()->Event_Opening();
    EXPECT_TRUE(readFile(profile.settingsFile()).contains("namestring=\"PreloadMaps\" valuestring=\"False\""));
}

TEST_F(StartupTest, NoUpdateLineWhenTheCheckIsOff)
{
    writeSettings("<setting namestring=\"UpdateCheck\" valuestring=\"False\"/>");
    profile.keyboard().alt = true;
    App::instance()->Event_Opening();
    EXPECT_FALSE(profile.logMessages().contains("Checking for App Updates."));
    EXPECT_TRUE(profile.logMessages().contains("Validating system default font"));
}

TEST_F(StartupTest, RecordsTheProgramPathAndTheDefaultResourceFolder)
{
    profile.systemInfo().exePath = "/opt/test/corvandel";
    App::instance()->Event_Opening();
    App* app = App::instance();
    EXPECT_EQ(app->fResource(), profile.resourceFolder());
    EXPECT_EQ(app->mySettings->GetText("CorvandelPath", ""), "/opt/test/corvandel");
    EXPECT_TRUE(readFile(profile.settingsFile()).contains("valuestring=\"/opt/test/corvandel\""));
    ASSERT_NE(wndSplash::existing(), nullptr);
    EXPECT_TRUE(wndSplash::existing()->isVisible());
}

TEST_F(StartupTest, UnusableResourcePathFallsBackWithoutChangingTheSetting)
{
    writeSettings("<setting namestring=\"ResourcePath\" valuestring=\"relative/folder\"/>");
    // The message boxes would wait for the user; answer each as soon as it shows. The splash
    // says the same as the start once more while it opens.
    MessageBoxAnswer answer;
    App::instance()->Event_Opening();
    ASSERT_EQ(answer.seen.size(), 2);
    EXPECT_EQ(answer.seen[0].text, "Error locating resource directory. Resetting to default.");
    EXPECT_EQ(answer.seen[1].text, "Error locating resource directory. Resetting to default.");
    EXPECT_EQ(App::instance()->fResource(), profile.resourceFolder());
    EXPECT_EQ(App::instance()->mySettings->GetText("ResourcePath", ""), "relative/folder");
}

TEST(HasIdTest, IgnoresLetterCase)
{
    TestProfile profile;
    App* app = App::instance();
    EXPECT_FALSE(app->HasID("Dungeons"));
    app->MarkerIDs = std::make_shared<TextDictionary<QString>>();
    app->MarkerIDs->insert("Dungeons", "dungeons.xml");
    EXPECT_TRUE(app->HasID("dUNGEONS"));
    EXPECT_FALSE(app->HasID("Towns"));
}

} // namespace
