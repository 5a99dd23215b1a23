/*
 * Runs App::Event_Opening from a prepared profile and checks what a start leaves behind: log
 * lines, settings, the resource folder, stored networks, message boxes and the splash. The tests
 * write settings, keys held or command-line arguments into the profile first, because the start
 * reads them as it runs. Boxes block until answered, so MessageBoxAnswer or ModalScript must exist
 * before the start is called. Two more tests cover the logo given to the update check and the
 * lookup of marker IDs.
 */
#include "MessageBoxAnswer.h"
#include "ModalScript.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/model/NetworkList.h"
#include "core/settings/AppSettings.h"
#include "groupserver/records/ServerInfo.h"
#include "mainwindow/ProgramParts.h"
#include "platform/DataProtection.h"
#include "platform/InstanceLocks.h"
#include "platform/Services.h"
#include "platform/ResourcePictures.h"
#include "platform/fake/FakeResourcePictures.h"
#include "startup/wndSplash.h"
#include "updates/VersionChecker.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QTimer>

using namespace core::app;
using namespace core::settings;

namespace {

class StartupTest : public ProfileTest {
protected:
    // The splash stays open after a successful start, so it is deleted here to keep it out of the
    // next test.
    void TearDown() override
    {
        if (wndSplash* splash = wndSplash::existing())
            delete splash;
    }

    // Places the elements in the file as they are, so a caller has to pass valid, escaped XML.
    // Call it before the start, which loads this file.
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
    // Asserted rather than expected, since the next lines index into the list.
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
    // Position of the last line found; -1 lets the first search begin at index 0.
    int at = -1;
    for (const QString& line : inOrder) {
        // The search begins after the previous hit, so a line that appears only earlier counts as
        // missing. A missing line gives -1 and fails, and max() then keeps the old position so
        // that the remaining lines are still checked in order.
        const int found = log.indexOf(line, at + 1);
        EXPECT_GT(found, at) << line.toStdString();
        at = std::max(at, found);
    }
    EXPECT_TRUE(log.contains("ResourcePath = " + profile.resourceFolder()));
    // Searches the raw file for the value and for the name, so the setting must be left out
    // altogether, not just masked.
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
    // Without Alt there would be no log, and the missing line would prove nothing. The font line
    // below shows that the log was written and the start got past the update step.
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
    // The path must also reach the file on disk, not just the settings in memory.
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
    // The default folder is used for this run, while the user's own value stays in the settings.
    EXPECT_EQ(App::instance()->mySettings->GetText("ResourcePath", ""), "relative/folder");
}

// A first start on a new machine, from a server link: no resource folder yet, so the network
// list has nowhere to go until the start makes the folder.
TEST_F(StartupTest, AFirstStartFromAServerLinkMakesTheFolderAndStoresTheNetworkProtected)
{
    // The w value is the password in two layers: cHc%3D is percent-decoded to "cHc=", which is
    // Base64 for "pw".
    profile.commandLine().args = {"zvserver://n=Test&a=host.example&p=12000&w=cHc%3D"};
    ASSERT_FALSE(QFileInfo::exists(profile.resourceFolder()));
    ModalScript dialogs;
    // Yes accepts the network and OK closes the message that it was added, so shown[1] below is
    // that message.
    dialogs.press("Yes").press("OK");
    EXPECT_NO_THROW(App::instance()->Event_Opening());
    EXPECT_FALSE(App::instance()->quitRequested());
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].text, "Network 'Test' added.");
    EXPECT_EQ(dialogs.unexpected, 0);

    // Stored protected: the attribute is neither the password nor its Base64, and it opens to
    // the password. (The block's random bytes may spell "cHc=" anywhere in it by chance.)
    QDomDocument networksFile;
    ASSERT_TRUE(networksFile.setContent(readFile(QDir(profile.resourceFolder()).filePath("networks.xml"))));
    QStringList stored;
    // Collects the password of every entry named Test, so the size check below also catches an
    // entry stored twice.
    for (QDomElement e = networksFile.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.attribute("name") == "Test")
            stored << e.attribute("password");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_NE(stored[0], "pw");
    // Whitespace is removed first, so plain Base64 broken up by spaces or line breaks would still
    // be recognised.
    EXPECT_NE(stored[0].simplified().remove(' '), "cHc=");
    // Reverses the storage steps: Base64 to bytes, then unprotect. The optional must hold "pw", so
    // a failed unprotect cannot pass.
    EXPECT_EQ(platform::service<platform::DataProtection>().unprotect(
                  QByteArray::fromBase64(stored[0].toLatin1()).toStdString()),
              std::optional<std::string>("pw"));
    // After the one the older settings give (none here, so an empty one).
    const auto networks = core::model::LoadNetworks(App::instance()->fResource(), App::instance()->mySettings.get(), App::instance()->SelectedNetwork);
    // Index 0 is the empty entry from the older settings, which puts the new network at index 1.
    ASSERT_EQ(networks.size(), 2);
    EXPECT_EQ(networks[1]->Name, "Test");
    EXPECT_EQ(networks[1]->Address, "host.example");
    EXPECT_EQ(networks[1]->Port, 12000);
    EXPECT_EQ(networks[1]->Password, "pw");
    EXPECT_TRUE(wndSplash::existing() && wndSplash::existing()->isVisible());
}

TEST_F(StartupTest, AServerLinkWhoseFolderCannotBeMadeIsNotAddedAndTheStartGoesOn)
{
    // A plain file at this path keeps a folder of the same name from being created.
    writeFile(profile.resourceFolder(), "a file where the resource folder belongs");
    profile.commandLine().args = {"zvserver://n=Test&a=host.example&p=12000&w=cHc%3D"};
    ModalScript dialogs;
    // One answer is enough: the failure is reported straight away, without first asking whether to
    // add the network.
    dialogs.press("OK");
    EXPECT_NO_THROW(App::instance()->Event_Opening());
    ASSERT_EQ(dialogs.shown.size(), 1);
    // Only the start of the text is compared, since the reason after the colon may vary.
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Network 'Test' could not be added: ")) << dialogs.shown[0].text.toStdString();
    // The link's password must not leak into the error box, nor into the settings file checked
    // below.
    EXPECT_FALSE(dialogs.shown[0].text.contains("cHc"));
    EXPECT_EQ(dialogs.unexpected, 0);
    EXPECT_TRUE(App::instance()->Networks.isEmpty());
    EXPECT_FALSE(readFile(profile.settingsFile()).contains("cHc"));
    EXPECT_TRUE(wndSplash::existing() && wndSplash::existing()->isVisible());
}

// Single-instance locks that cannot be made at all: the error escapes the start-up step.
class BrokenLocks final : public platform::InstanceLocks {
public:
    // Throws instead of returning null, so the start meets an exception in the middle of its work.
    std::unique_ptr<platform::InstanceLock> create(const std::string&) override
    {
        throw IOException(QStringLiteral("The lock folder is gone."), -5);
    }
};

TEST_F(StartupTest, AnErrorThatEscapesTheStartIsReportedAndTheStartEnds)
{
    platform::ScopedService<platform::InstanceLocks, BrokenLocks> locks;
    // The error report needs the resource folder for its log; without one it shows just the box.
    profile.useResourceFolder();
    MessageBoxAnswer answer;
    EXPECT_NO_THROW(App::instance()->Event_Opening());
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_TRUE(answer.seen[0].text.startsWith("An error occured.\nType: IOException\nNumber: -5\n"
                                               "Message: The lock folder is gone.\n"))
        << answer.seen[0].text.toStdString();
    EXPECT_TRUE(profile.logMessages().contains("Exception: IOException(-5); Message: The lock folder is gone."));
    // The error is not passed on to the caller, but the start still ends: quit is requested and no
    // splash is left.
    EXPECT_TRUE(App::instance()->quitRequested());
    EXPECT_EQ(wndSplash::existing(), nullptr);
}

TEST_F(StartupTest, TheUpdateCheckIsGivenTheLogo)
{
    platform::ScopedService<platform::ResourcePictures, platform::FakeResourcePictures> pictures;
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(qRgb(20, 90, 160));
    pictures->pictures["logo_64x64.png"] = logo;
    const VersionChecker checker = ProgramParts::StartupVersionChecker();
    // Two null images compare equal, so this check makes sure that the comparison below is between
    // real pictures.
    EXPECT_FALSE(checker.Logo().isNull());
    EXPECT_EQ(checker.Logo(), logo);
    EXPECT_TRUE(checker.UseActualFilename);
}

TEST(HasIdTest, IgnoresLetterCase)
{
    TestProfile profile;
    App* app = App::instance();
    // MarkerIDs has not been set yet, and the lookup must answer false rather than fail.
    EXPECT_FALSE(app->HasID("Dungeons"));
    app->MarkerIDs = std::make_shared<TextDictionary<QString>>();
    app->MarkerIDs->insert("Dungeons", "dungeons.xml");
    EXPECT_TRUE(app->HasID("dUNGEONS"));
    EXPECT_FALSE(app->HasID("Towns"));
}

} // namespace
