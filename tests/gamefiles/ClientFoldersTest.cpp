/*
 * Checks how modFacets finds, recognises, remembers and asks for the Classic and Enhanced Client
 * folders. Each test runs in a temporary profile whose registry, desktop, applications folder and
 * Windows drive are set up by the test, so the search sees just what was put there. Candidates
 * come from the registry first, then from fixed install places, then from the desktop. When asking
 * is allowed and the search fails, a question and a folder picker follow; ModalScript answers
 * these dialogs in order and records what was shown. Results are checked in the settings object
 * and, where saving matters, in the settings file itself.
 */
#include "ModalScript.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/modFacets.h"

#include <QDir>
#include <QAbstractButton>
#include <QMessageBox>

using namespace core::app;
using namespace core::settings;

namespace {

// The order is the search order: the tests use the indices to place a folder earlier or later
// among the candidates.
const char* const kClassicKeys[] = {
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Electronic Arts\\EA Games\\Ultima Online Classic",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Electronic Arts\\EA Games\\Ultima Online Classic",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Origin Worlds Online\\Ultima Online\\1.0",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0",
};
const char* const kECKeys[] = {
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Electronic Arts\\EA Games\\Ultima Online Enhanced",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Electronic Arts\\EA Games\\Ultima Online Enhanced",
};

// Compared with the shown text as a whole, so a change of wording, spacing or line breaks in the
// dialog has to be made here too.
const QString kAskedText = QStringLiteral(
    "Corvandel draws its maps from your Ultima Online client files, but couldn't find them.\n\n"
    "Please choose the folder where Ultima Online (Classic or Enhanced Client) is installed. "
    "You can change this later in Settings.");
const QString kNoMapFilesText = QStringLiteral(
    "That folder doesn't contain Ultima Online map files (facet00.mul, map0LegacyMUL.uop or facet00.dds).\n\n"
    "Do you want to choose a different folder?");

class ClientFoldersTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        App::instance()->LogAll = true;
        settings = &profile.loadSettings();
        // Stands in for the root of a Windows installation: a path such as C:\UO is expected at
        // drive_c/UO below this folder.
        prefix = QDir(profile.root()).filePath("wine");
        profile.registry().prefixRoot = prefix.toStdString();
    }

    QString path(const QString& relative) const { return QDir::toNativeSeparators(QDir(profile.root()).filePath(relative)); }
    QString driveC(const QString& relative) const
    {
        // cleanPath drops the trailing slash, so driveC("") gives the drive folder in the same
        // form as the search returns it.
        return QDir::toNativeSeparators(QDir::cleanPath(QDir(prefix).filePath("drive_c/" + relative)));
    }
    QString desktop(const QString& relative) const { return path("Desktop/" + relative); }
    QString applications(const QString& relative) const { return path("Applications/" + relative); }

    /// Makes `folder` with empty files of the given names and returns it.
    static QString withFiles(const QString& folder, const QStringList& files)
    {
        // An empty file list still makes the folder, which gives the tests a folder that exists
        // but does not qualify.
        QDir().mkpath(folder);
        for (const QString& file : files)
            writeFile(QDir(folder).filePath(file), "x");
        return folder;
    }
    QString classicFolder(const QString& folder) { return withFiles(folder, {"map0.mul"}); }
    QString ecFolder(const QString& folder) { return withFiles(folder, {"facet00.dds"}); }

    // A key that was never set reads as empty, so the tests can check "nothing stored" with
    // isEmpty().
    QString setting(const char* key) { return settings->GetText(key, QString()); }
    // Reads the file from disk, so a test can tell a saved value from one held in memory.
    QByteArray settingsFile() const { return readFile(AppSettings::SettingsFilePath()); }

    AppSettings* settings = nullptr;
    QString prefix;
};

// InstallDir comes before ExePath within a key, and a folder named by both is listed twice.
// ExePath names a file, so its folder is taken. Spaces around a value are trimmed. The last key
// adds no entry, since its InstallDir is empty and the value named Other is not read.
TEST_F(ClientFoldersTest, ClassicCandidatesInSearchOrder)
{
    QDir().mkpath(path("installed"));
    writeFile(path("installed/client.exe"), "x");
    profile.registry().setValue(kClassicKeys[0], "InstallDir", path("installed").toStdString());
    profile.registry().setValue(kClassicKeys[0], "ExePath", path("installed/client.exe").toStdString());
    QDir().mkpath(driveC("Games/UO"));
    profile.registry().setValue(kClassicKeys[1], "InstallDir", "  C:\\Games\\UO  ");
    profile.registry().setValue(kClassicKeys[2], "InstallDir", "C:\\Games\\Gone");
    profile.registry().setValue(kClassicKeys[3], "InstallDir", "");
    profile.registry().setValue(kClassicKeys[3], "Other", "C:\\Games\\UO");

    EXPECT_EQ(modFacets::CandidateUOFolders(),
              (QList<QString>{path("installed"), path("installed"), driveC("Games/UO"),
                              driveC("Games"), // a missing folder stands for its parent
                              applications("Electronic Arts/Ultima Online Classic"),
                              driveC("Program Files (x86)/Electronic Arts/Ultima Online Classic"),
                              driveC("Program Files/Electronic Arts/Ultima Online Classic"), desktop("UOInstall/CC"),
                              desktop("UOInstall")}));
}

TEST_F(ClientFoldersTest, EnhancedClientCandidatesInSearchOrder)
{
    // Neither path exists in this profile, so each stands for its parent: the program file gives
    // drive_c/EC, and C:\EC2 gives drive_c itself.
    profile.registry().setValue(kECKeys[0], "ExePath", "C:\\EC\\UOSA.exe");
    profile.registry().setValue(kECKeys[1], "InstallDir", "C:\\EC2");
    EXPECT_EQ(modFacets::CandidateECFolders(),
              (QList<QString>{driveC("EC"), driveC(""), applications("Electronic Arts/Ultima Online Enhanced"),
                              driveC("Program Files (x86)/Electronic Arts/Ultima Online Enhanced"),
                              driveC("Program Files/Electronic Arts/Ultima Online Enhanced"), desktop("UOInstall/EC")}));
}

// With no applications folder and no Windows drive, the three fixed places before the desktop
// shrink to two empty strings. Those must not count as a match: with nothing on the desktop
// either, both searches return an empty string.
TEST_F(ClientFoldersTest, WithoutAnInstallationTheSearchEndsOnTheDesktop)
{
    profile.folders().applicationsPath.clear();
    profile.registry().prefixRoot.clear();
    EXPECT_EQ(modFacets::CandidateUOFolders(), (QList<QString>{QString(), QString(), desktop("UOInstall/CC"), desktop("UOInstall")}));
    EXPECT_TRUE(modFacets::FindUOFolder(false).isEmpty());
    EXPECT_TRUE(modFacets::FindECFolder().isEmpty());
}

// The path need not exist: C:\UO comes back as UO itself, so falling back to the parent belongs to
// the candidate search and not to this conversion. Relative and blank text gives an empty string.
TEST_F(ClientFoldersTest, FolderFromPathTrimsAndMapsWindowsPaths)
{
    EXPECT_EQ(modFacets::FolderFromPath("  C:\\UO\\  "), driveC("UO"));
    EXPECT_EQ(modFacets::FolderFromPath(" /srv/uo "), "/srv/uo");
    for (const char* refused : {"", "   ", "relative"})
        EXPECT_TRUE(modFacets::FolderFromPath(refused).isEmpty()) << refused;
}

// One map file is enough and need not be number 0, and upper-case file names count as well. A
// statics file alone does not make a Classic folder.
TEST_F(ClientFoldersTest, ClientFoldersAreRecognisedByTheirSourceFiles)
{
    EXPECT_TRUE(modFacets::IsUOFolder(withFiles(path("cc"), {"map1.mul"})));
    EXPECT_FALSE(modFacets::IsUOFolder(withFiles(path("none"), {"statics0.mul"})));
    EXPECT_FALSE(modFacets::IsUOFolder(QString()));
    EXPECT_TRUE(modFacets::IsECFolder(withFiles(path("ec"), {"FACET02.DDS"})));
    EXPECT_FALSE(modFacets::IsECFolder(path("cc")));
}

// The registry offers a second folder that would qualify too, so the result shows that the
// remembered one comes first. The file is read after the setting is made, so a later difference
// could come only from the search.
TEST_F(ClientFoldersTest, ARememberedClassicFolderThatQualifiesIsTakenSilently)
{
    const QString remembered = classicFolder(path("remembered"));
    settings->SetValue("UOClassicPath", remembered);
    profile.registry().setValue(kClassicKeys[0], "InstallDir", classicFolder(path("registry")).toStdString());
    const QByteArray before = settingsFile();

    EXPECT_EQ(modFacets::FindUOFolder(false), remembered);
    EXPECT_EQ(settingsFile(), before);
    EXPECT_FALSE(profile.logMessages().join('\n').contains("Found Ultima Online Classic folder"));
}

// The search passes over the remembered folder and the first registry folder, as neither holds map
// files, and stops at drive_c/Games/UO from the third key. The desktop folder would qualify as
// well but comes later. The folder beside the desktop is no candidate at all.
TEST_F(ClientFoldersTest, AClassicFolderThatNoLongerQualifiesIsReplacedByTheFirstCandidate)
{
    settings->SetValue("UOClassicPath", withFiles(path("emptied"), {}));
    withFiles(path("UOInstall-not-used"), {"map0.mul"});
    QDir().mkpath(path("registry-empty"));
    profile.registry().setValue(kClassicKeys[0], "InstallDir", path("registry-empty").toStdString());
    const QString found = classicFolder(driveC("Games/UO"));
    profile.registry().setValue(kClassicKeys[2], "ExePath", "C:\\Games\\UO\\client.exe");
    classicFolder(desktop("UOInstall"));

    EXPECT_EQ(modFacets::FindUOFolder(false), found);
    EXPECT_EQ(setting("UOClassicPath"), found);
    EXPECT_TRUE(profile.logMessages().contains("Found Ultima Online Classic folder: " + found));
}

// UOInstall is the last Classic candidate, after UOInstall/CC, so both clients can be found below
// one desktop folder.
TEST_F(ClientFoldersTest, TheDesktopInstallFolderItselfMayHoldTheClassicFiles)
{
    const QString found = classicFolder(desktop("UOInstall"));
    ecFolder(desktop("UOInstall/EC"));
    EXPECT_EQ(modFacets::FindUOFolder(false), found);
    EXPECT_EQ(modFacets::FindECFolder(), desktop("UOInstall/EC"));
}

// Unlike the Classic setting, a stored Enhanced Client folder that no longer qualifies is kept:
// the search returns the folder it found but leaves the setting alone.
TEST_F(ClientFoldersTest, TheEnhancedClientFolderIsRememberedOnlyWhileNoneIs)
{
    const QString found = ecFolder(desktop("UOInstall/EC"));
    EXPECT_EQ(modFacets::FindECFolder(), found);
    EXPECT_EQ(setting("ECPath"), found);

    const QString stale = withFiles(path("stale-ec"), {});
    settings->SetValue("ECPath", stale);
    EXPECT_EQ(modFacets::FindECFolder(), found);
    EXPECT_EQ(setting("ECPath"), stale);
}

TEST_F(ClientFoldersTest, SettingAnEmptyFolderChangesNothing)
{
    const QByteArray before = settingsFile();
    modFacets::SetUOFolder(QString());
    modFacets::SetECFolder(QString());
    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(setting("UOClassicPath").isEmpty());
    EXPECT_TRUE(setting("ECPath").isEmpty());
}

TEST_F(ClientFoldersTest, TheQuestionIsMarkedAskedBeforeItIsShownAndAskedOnlyOnce)
{
    ModalScript script;
    bool askedWhenShown = false;
    // The flag is checked while the box is open, both in memory and on disk, so a program that
    // ended at this point would already have the question marked as asked. askedWhenShown starts
    // false, so the test also fails if no box appears.
    script.then([&](QWidget* box) {
        askedWhenShown = AppSettings::ToBoolean(App::instance()->mySettings->GetValue("UOClassicPathAsked", "False"))
            && settingsFile().contains("UOClassicPathAsked\" valuestring=\"True\"");
        // The callback has to press the button itself; the script then goes on to cancel the
        // folder picker.
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    script.cancelFolder();

    EXPECT_FALSE(modFacets::AskForClientFolder());
    EXPECT_TRUE(askedWhenShown);
    ASSERT_EQ(script.shown.size(), 2);
    EXPECT_EQ(script.shown[0].text, kAskedText);
    EXPECT_EQ(script.shown[0].title, "Corvandel");
    EXPECT_EQ(script.shown[1].kind, "folder");
    EXPECT_EQ(script.shown[1].title, "Choose your Ultima Online folder");

    // The second call returns false without a dialog: the count stays at 2 and no unexpected one
    // is recorded.
    EXPECT_FALSE(modFacets::AskForClientFolder());
    EXPECT_EQ(script.shown.size(), 2);
    EXPECT_EQ(script.unexpected, 0);

    modFacets::ResetUOFolderPrompt();
    EXPECT_TRUE(settingsFile().contains("UOClassicPathAsked\" valuestring=\"False\""));
}

// The four dialogs are the question, the first picker, the message about missing map files and the
// second picker, hence the indices 2 and 3 below.
TEST_F(ClientFoldersTest, AFolderWithoutMapFilesCanBeChosenAgain)
{
    const QString empty = withFiles(path("nothing here"), {"readme.txt"});
    const QString classic = classicFolder(path("classic"));
    ModalScript script;
    script.press("OK").chooseFolder(empty).press("Yes").chooseFolder(classic);

    EXPECT_TRUE(modFacets::AskForClientFolder());
    ASSERT_EQ(script.shown.size(), 4);
    EXPECT_EQ(script.shown[2].text, kNoMapFilesText);
    EXPECT_EQ(script.shown[2].title, "Corvandel");
    EXPECT_EQ(script.shown[3].kind, "folder");
    EXPECT_EQ(setting("UOClassicPath"), classic);
}

TEST_F(ClientFoldersTest, GivingUpOnTheQuestionStoresNothing)
{
    ModalScript script;
    script.press("OK").chooseFolder(withFiles(path("nothing here"), {})).press("No");
    EXPECT_FALSE(modFacets::AskForClientFolder());
    // No steps left means that the "No" was really used, so the empty settings come from giving up
    // and not from a dialog that never came.
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_TRUE(setting("UOClassicPath").isEmpty());
    EXPECT_TRUE(setting("ECPath").isEmpty());
}

TEST_F(ClientFoldersTest, AChosenFolderIsStoredAsTheKindItIs)
{
    struct Case {
        QStringList files;
        bool classic;
        bool ec;
    };
    // A folder with just facet00.dds goes to ECPath. One that holds both kinds of file counts as
    // Classic, and ECPath stays empty.
    const Case cases[] = {{{"facet00.dds"}, false, true}, {{"map0.mul", "facet00.dds"}, true, false}};
    int n = 0;
    for (const Case& c : cases) {
        // Without this reset the second case would return false at once, because the first has
        // already marked the question as asked.
        settings->SetValue("UOClassicPathAsked", false);
        settings->SetValue("UOClassicPath", QString());
        settings->SetValue("ECPath", QString());
        // The counter gives each case its own folder, chosen0 and chosen1, so files from an
        // earlier case can't affect how the next is recognised.
        const QString chosen = withFiles(path("chosen" + QString::number(n++)), c.files);
        ModalScript script;
        script.press("OK").chooseFolder(chosen);
        EXPECT_TRUE(modFacets::AskForClientFolder());
        EXPECT_EQ(setting("UOClassicPath"), c.classic ? chosen : QString());
        EXPECT_EQ(setting("ECPath"), c.ec ? chosen : QString());
    }
}

// The folder lies at no place the search looks, so it can be returned only because the answer to
// the question supplied it.
TEST_F(ClientFoldersTest, FindingWithTheQuestionSearchesAgainAfterAnAnswer)
{
    const QString classic = classicFolder(path("classic"));
    ModalScript script;
    script.press("OK").chooseFolder(classic);
    EXPECT_EQ(modFacets::FindUOFolder(true), classic);
    EXPECT_EQ(script.stepsLeft(), 0);
}

} // namespace
