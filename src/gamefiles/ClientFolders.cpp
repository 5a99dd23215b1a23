/*
 * Finds, checks and remembers the folders of the classic and the Enhanced Client. Each search
 * tries the remembered folder first, then a list of likely places in order of preference, and
 * takes the first that passes the client's own test for map files. The classic search can end by
 * asking the user, which happens once until ResetUOFolderPrompt clears the mark. All results go
 * through the application's settings store, and an empty string stands for "no folder" throughout.
 */
#include "gamefiles/modFacets.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/Prompts.h"
#include "gamefiles/GameFileKeys.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

using namespace core::app;
using namespace core::settings;

// The settings store is locked, so a folder found on the loader thread is stored safely while
// the UI thread uses the store.
namespace modFacets {
namespace {


// The application object and its settings must exist before any search or store here, as both
// pointers are followed unchecked.
AppSettings& settings()
{
    return *App::instance()->mySettings;
}

// An empty folder gives an empty result instead of a bare relative name, so an unknown base folder
// stays recognisable through nested calls. The path is joined with forward slashes, which QDir
// expects, and handed back in the platform's form.
QString child(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(folder)).filePath(name));
}

// The folders named by the key's "InstallDir" and "ExePath": a value that names no existing
// folder (a program file, a missing path) stands for its parent folder.
void appendRegistryCandidates(QList<QString>& candidates, const char* keyPath)
{
    const auto key = platform::service<platform::Registry>().openKey(keyPath);
    if (!key)
        return;
    for (const char* valueName : {"InstallDir", "ExePath"}) {
        const auto text = key->text(valueName);
        if (!text)
            continue;
        QString folder = FolderFromPath(QString::fromStdString(*text));
        if (folder.isEmpty())
            continue;
        // With "ExePath" holding C:\Games\UO\client.exe, the test fails because that is a file,
        // and C:\Games\UO becomes the candidate. An existing folder is kept as it is.
        if (!QFileInfo(folder).isDir())
            folder = QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(folder)).path());
        if (!folder.isEmpty())
            candidates << folder;
    }
}

// The applications folder's "Electronic Arts\<client>", when the applications folder is known.
void appendApplicationsCandidate(QList<QString>& candidates, const QString& client)
{
    const QString electronicArts =
        child(QString::fromStdString(platform::service<platform::SpecialFolders>().applications()),
              QStringLiteral("Electronic Arts"));
    if (!electronicArts.isEmpty())
        candidates << child(electronicArts, client);
}

// Stays empty when no desktop folder is known, and so do the candidates built from it.
QString desktopInstall()
{
    return child(QString::fromStdString(platform::service<platform::SpecialFolders>().desktop()),
                 QStringLiteral("UOInstall"));
}

// Ignoring an empty folder means a failed search can't wipe a stored one; it also means the
// setters can't be used to clear a setting. The store is saved at once, so the choice doesn't wait
// for a later save.
void storeFolder(const SettingOption& option, const QString& folder)
{
    if (folder.isEmpty())
        return;
    option.write(settings(), folder);
    settings().Save();
}

// The folder remembered as `remembered` while `accepts` still takes it, else empty.
QString rememberedFolder(const QString& remembered, bool (*accepts)(const QString&))
{
    if (remembered.isEmpty())
        return {};
    // The stored text is normalised and tested anew at each search, since the folder may have been
    // moved or emptied after it was stored.
    const QString folder = FolderFromPath(remembered);
    return accepts(folder) ? folder : QString();
}

// The list's order is the preference: later candidates aren't even tested once one passes.
// Duplicates and empty entries in the list cost only another test.
QString firstAccepted(const QList<QString>& candidates, bool (*accepts)(const QString&))
{
    for (const QString& candidate : candidates) {
        if (accepts(candidate))
            return candidate;
    }
    return {};
}

} // namespace

// Turns a path as stored or typed into one this machine can open: blanks at the ends go, the
// registry service maps it to a native path, and the separators follow the platform. Blank text
// gives an empty string.
QString FolderFromPath(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    const std::string native = platform::service<platform::Registry>().nativePath(trimmed.toStdString());
    return QDir::toNativeSeparators(QString::fromStdString(native));
}

QList<QString> CandidateUOFolders()
{
    QList<QString> candidates;
    // Registry entries come before the fixed folders, because they can name an install in an
    // unusual place. Each key may add up to two candidates.
    for (const char* key : {"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Electronic Arts\\EA Games\\Ultima Online Classic",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Electronic Arts\\EA Games\\Ultima Online Classic",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Origin Worlds Online\\Ultima Online\\1.0",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0"})
        appendRegistryCandidates(candidates, key);
    appendApplicationsCandidate(candidates, QStringLiteral("Ultima Online Classic"));
    candidates << FolderFromPath(QStringLiteral("C:\\Program Files (x86)\\Electronic Arts\\Ultima Online Classic"));
    candidates << FolderFromPath(QStringLiteral("C:\\Program Files\\Electronic Arts\\Ultima Online Classic"));
    // The "CC" subfolder goes ahead of its parent, so it wins when both hold map files.
    candidates << child(desktopInstall(), QStringLiteral("CC"));
    candidates << desktopInstall();
    return candidates;
}

QList<QString> CandidateECFolders()
{
    QList<QString> candidates;
    for (const char* key : {"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Electronic Arts\\EA Games\\Ultima Online Enhanced",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Electronic Arts\\EA Games\\Ultima Online Enhanced"})
        appendRegistryCandidates(candidates, key);
    appendApplicationsCandidate(candidates, QStringLiteral("Ultima Online Enhanced"));
    candidates << FolderFromPath(QStringLiteral("C:\\Program Files (x86)\\Electronic Arts\\Ultima Online Enhanced"));
    candidates << FolderFromPath(QStringLiteral("C:\\Program Files\\Electronic Arts\\Ultima Online Enhanced"));
    candidates << child(desktopInstall(), QStringLiteral("EC"));
    return candidates;
}

// The empty test must come first, because an empty path would otherwise be handed on to the file
// checks. An existing folder counts only if at least one source facet is found in it.
bool IsUOFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(QDir::fromNativeSeparators(folder)).isDir() && !SourceFacetIDs(folder).isEmpty();
}

bool IsECFolder(const QString& folder)
{
    return !ECFacetIDs(folder).isEmpty();
}

// Returns the classic folder or an empty string. A stored folder that no longer qualifies is
// replaced by the first candidate that does, unlike in FindECFolder, which leaves the stored one
// alone.
QString FindUOFolder(bool ask)
{
    const QString folder = rememberedFolder(GameFileOptions::UOClassicPath.text(settings()), IsUOFolder);
    if (!folder.isEmpty())
        return folder;
    const QString found = firstAccepted(CandidateUOFolders(), IsUOFolder);
    if (!found.isEmpty()) {
        core::log::LogMessage(QStringLiteral("Found Ultima Online Classic folder: ") + found);
        SetUOFolder(found);
        return found;
    }
    // A true answer may mean an Enhanced Client folder was stored, so the classic search runs
    // again instead of assuming success and can still come back empty. Passing false keeps this to
    // one repeat.
    if (ask && AskForClientFolder())
        return FindUOFolder(false);
    return {};
}

QString FindECFolder()
{
    const QString remembered = GameFileOptions::ECPath.text(settings());
    const QString folder = rememberedFolder(remembered, IsECFolder);
    if (!folder.isEmpty())
        return folder;
    const QString found = firstAccepted(CandidateECFolders(), IsECFolder);
    // A remembered folder that no longer qualifies is the user's to change.
    if (!found.isEmpty() && remembered.isEmpty())
        SetECFolder(found);
    return found;
}

// True means one of the two folder settings was written. False covers a question already asked
// earlier, a cancelled folder choice and a refusal to try again.
bool AskForClientFolder()
{
    if (GameFileOptions::UOClassicPathAsked.boolean(settings()))
        return false;
    // Marked before anything is shown: whatever happens next, the question comes only once.
    GameFileOptions::UOClassicPathAsked.write(settings(), true);
    settings().Save();
    core::ui::ShowMessage(QStringLiteral("Corvandel draws its maps from your Ultima Online client files, but couldn't find them.\n\n"
                                          "Please choose the folder where Ultima Online (Classic or Enhanced Client) is installed. "
                                          "You can change this later in Settings."));
    for (;;) {
        const QString chosen = core::ui::SelectFolder(nullptr, QStringLiteral("Choose your Ultima Online folder"));
        if (chosen.isEmpty())
            return false;
        // The classic test comes first, so a folder that passes both tests is stored as the
        // classic one only.
        if (IsUOFolder(chosen)) {
            SetUOFolder(chosen);
            return true;
        }
        if (IsECFolder(chosen)) {
            SetECFolder(chosen);
            return true;
        }
        if (!core::ui::AskYesNo(QStringLiteral("That folder doesn't contain Ultima Online map files (facet00.mul, "
                                                "map0LegacyMUL.uop or facet00.dds).\n\n"
                                                "Do you want to choose a different folder?"),
                                 QString(), false))
            return false;
    }
}

void SetUOFolder(const QString& folder)
{
    storeFolder(GameFileOptions::UOClassicPath, folder);
}

void SetECFolder(const QString& folder)
{
    storeFolder(GameFileOptions::ECPath, folder);
}

// Lets the next AskForClientFolder show its question again; the stored folders stay as they are.
void ResetUOFolderPrompt()
{
    GameFileOptions::UOClassicPathAsked.write(settings(), false);
    settings().Save();
}

} // namespace modFacets
