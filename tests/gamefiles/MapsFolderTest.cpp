/*
 * Drives modFacets::EnsureMapsFolder through the states a resource folder can be in: already
 * complete, the default one still missing, a custom one that is lost, and one where Maps cannot be
 * created. A test points App and the stored settings at a folder, queues the answers to the
 * expected dialogs in a ModalScript, and only then makes the call. It then compares the dialogs
 * shown, the folder App holds, the ResourcePath setting and the disk, since a change of folder has
 * to reach all of them.
 */
#include "ModalScript.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/modFacets.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

using namespace core::app;
using namespace core::settings;

namespace {

class MapsFolderTest : public ProfileTest {
protected:
    void SetUp() override
    {
        // Two tests read messages back from the log: the change of folder and the failed creation.
        App::instance()->LogAll = true;
        settings = &profile.loadSettings();
    }

    // Native separators, because these paths are compared as text with the stored values and the
    // dialog texts.
    QString path(const QString& relative) const { return QDir::toNativeSeparators(QDir(profile.root()).filePath(relative)); }
    QString defaultFolder() const { return QDir::toNativeSeparators(profile.resourceFolder()); }
    QByteArray settingsFile() const { return readFile(AppSettings::SettingsFilePath()); }
    // Sets the folder in both places that EnsureMapsFolder may change, so a test can check each
    // afterwards. The folder itself is not created, which is what makes a "lost" one.
    void useCustomFolder(const QString& folder)
    {
        App::instance()->setResource(folder);
        settings->SetValue("ResourcePath", folder);
    }
    static QString lostFolderText(const QString& folder)
    {
        return "Corvandel couldn't find its Maps folder in your resource folder:\n" + folder
            + "\n\nPlease select your Corvandel resource folder.";
    }

    // Borrowed from the profile; null until SetUp has loaded the settings.
    AppSettings* settings = nullptr;
};

TEST_F(MapsFolderTest, TheMapsFolderLiesInTheResourceFolder)
{
    // Has to come before setResource: with no resource folder the result is empty, not a bare
    // relative "Maps".
    EXPECT_TRUE(modFacets::MapsFolder().isEmpty());
    App::instance()->setResource(path("res"));
    EXPECT_EQ(modFacets::MapsFolder(), path("res/Maps"));
}

TEST_F(MapsFolderTest, AnExistingMapsFolderNeedsNothing)
{
    const QString custom = path("custom");
    useCustomFolder(custom);
    QDir().mkpath(QDir(custom).filePath("Maps"));
    // Taken after the custom folder is stored, so a difference later can only come from
    // EnsureMapsFolder.
    const QByteArray before = settingsFile();
    ModalScript script;
    modFacets::EnsureMapsFolder();
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_EQ(settingsFile(), before);
}

TEST_F(MapsFolderTest, TheDefaultFolderAndItsMapsAreCreatedSilently)
{
    for (const QString& resource : {defaultFolder(), defaultFolder().toUpper()}) {
        // Each round starts without the folder, or the second would find what the first created.
        QDir(profile.documents()).removeRecursively();
        App::instance()->setResource(resource);
        ModalScript script;
        modFacets::EnsureMapsFolder();
        EXPECT_TRUE(script.shown.isEmpty()) << resource.toStdString();
    }
    // The upper-case path counts as the default one; this file system keeps it apart.
    EXPECT_TRUE(QFileInfo(QDir(defaultFolder().toUpper()).filePath("Maps")).isDir());
    // The second round cleared the documents folder again, so the normally spelled folder has to
    // be created anew here.
    App::instance()->setResource(defaultFolder());
    modFacets::EnsureMapsFolder();
    EXPECT_TRUE(QFileInfo(QDir(defaultFolder()).filePath("Maps")).isDir());
}

TEST_F(MapsFolderTest, ALostCustomFolderIsChosenAgain)
{
    const QString lost = path("lost");
    const QString chosen = path("chosen");
    QDir().mkpath(chosen);
    useCustomFolder(lost);
    ModalScript script;
    // The answers are used in the order of the dialogs: first the message about the lost folder,
    // then the folder picker.
    script.press("OK").chooseFolder(chosen);

    modFacets::EnsureMapsFolder();
    ASSERT_EQ(script.shown.size(), 2);
    EXPECT_EQ(script.shown[0].text, lostFolderText(lost));
    EXPECT_EQ(script.shown[1].title, "Select your Corvandel resource folder");
    EXPECT_EQ(App::instance()->fResource(), chosen);
    EXPECT_EQ(settings->GetText("ResourcePath", ""), chosen);
    // The choice must be in the file on disk, not only in the settings in memory.
    EXPECT_TRUE(settingsFile().contains(chosen.toUtf8()));
    EXPECT_TRUE(QFileInfo(QDir(chosen).filePath("Maps")).isDir());
    EXPECT_FALSE(QFileInfo::exists(lost));
    // The log moved with the resource folder.
    EXPECT_TRUE(readLines(QDir(chosen).filePath("debug.log")).join('\n').contains("Resource folder set to " + chosen));
}

TEST_F(MapsFolderTest, CancellingOffersTheDefaultFolder)
{
    const QString lost = path("lost");
    useCustomFolder(lost);
    const QString question = "Corvandel will now generate its map files in this directory:\n" + defaultFolder()
        + "\n\nDo you wish to continue?";
    ModalScript script;
    script.press("OK").cancelFolder().press("Yes");

    modFacets::EnsureMapsFolder();
    ASSERT_EQ(script.shown.size(), 3);
    EXPECT_EQ(script.shown[2].text, question);
    EXPECT_EQ(script.shown[2].title, "Corvandel");
    EXPECT_EQ(App::instance()->fResource(), defaultFolder());
    EXPECT_EQ(settings->GetText("ResourcePath", ""), defaultFolder());
    EXPECT_TRUE(QFileInfo(QDir(defaultFolder()).filePath("Maps")).isDir());
    EXPECT_FALSE(App::instance()->quitRequested());
}

TEST_F(MapsFolderTest, DecliningTheDefaultFolderQuitsAndChangesNothing)
{
    const QString lost = path("lost");
    useCustomFolder(lost);
    ModalScript script;
    script.press("OK").cancelFolder().press("No");

    modFacets::EnsureMapsFolder();
    // No answer left over means that all three dialogs came up, the question about the default
    // folder included.
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_TRUE(App::instance()->quitRequested());
    // After a "No" both places keep the lost path, and neither that folder nor the default one
    // appears on disk.
    EXPECT_EQ(App::instance()->fResource(), lost);
    EXPECT_EQ(settings->GetText("ResourcePath", ""), lost);
    EXPECT_FALSE(QFileInfo::exists(lost));
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
}

TEST_F(MapsFolderTest, AMapsFolderThatCannotBeCreatedIsLoggedOnly)
{
    // "Maps" is a link to nowhere: it does not exist, and nothing can be created in its place.
    profile.useResourceFolder();
    const QString maps = QDir(defaultFolder()).filePath("Maps");
    // Without the link the Maps folder could simply be created and the checks below would test
    // nothing, hence the assert.
    ASSERT_TRUE(QFile::link(path("nowhere/at/all"), maps));
    ModalScript script;
    modFacets::EnsureMapsFolder();
    EXPECT_TRUE(script.shown.isEmpty());
    const QStringList log = profile.logMessages();
    ASSERT_EQ(log.filter("Couldn't create the Maps folder: ").size(), 1);
    EXPECT_EQ(log.filter("Couldn't create the Maps folder: ").first(),
              "Couldn't create the Maps folder: Cannot create the folder " + QDir::toNativeSeparators(maps));
}

} // namespace
