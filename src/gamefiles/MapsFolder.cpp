/*
 * Locates the Maps folder under the resource folder and creates it when absent. If the resource
 * folder is a custom one, EnsureMapsFolder first asks the user, who can pick another folder,
 * accept the default or quit. UseResourceFolder stores the choice in both the running App and the
 * settings, and MapsFolder works its path out anew on each call, so it follows the change.
 */
#include "gamefiles/modFacets.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/Prompts.h"
#include "gamefiles/FacetSourceNames.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

using namespace core::app;
using namespace core::settings;

namespace modFacets {
namespace {

// Separators, redundant parts and case are evened out first, so "D:/Data/" and "d:/data" count as
// the same folder. If either path is empty the folder is not custom, and the user is not asked.
bool isCustomResourceFolder(const QString& resource, const QString& defaultFolder)
{
    return !resource.isEmpty() && !defaultFolder.isEmpty()
        && QDir::cleanPath(QDir::fromNativeSeparators(resource))
               .compare(QDir::cleanPath(QDir::fromNativeSeparators(defaultFolder)), Qt::CaseInsensitive) != 0;
}

// Lets the user choose the resource folder again, or take the default; false when the user
// chose to quit.
bool askForResourceFolder(const QString& defaultFolder)
{
    const QString documents = QString::fromStdString(platform::service<platform::SpecialFolders>().documents());
    core::ui::ShowMessage(QStringLiteral("Corvandel couldn't find its Maps folder in your resource folder:\n")
                           + App::instance()->fResource()
                           + QStringLiteral("\n\nPlease select your Corvandel resource folder."));
    // An empty result means no folder was picked; the default is then offered, and only refusing
    // that as well makes the function return false.
    const QString chosen = core::ui::SelectFolder(nullptr, QStringLiteral("Select your Corvandel resource folder"), documents);
    if (!chosen.isEmpty()) {
        UseResourceFolder(chosen);
        return true;
    }
    if (core::ui::AskYesNo(QStringLiteral("Corvandel will now generate its map files in this directory:\n")
                                + defaultFolder + QStringLiteral("\n\nDo you wish to continue?"),
                            QStringLiteral("Corvandel"), false)) {
        UseResourceFolder(defaultFolder);
        return true;
    }
    return false;
}

// Creates `folder` with any missing parents; false with `error` set when that fails.
bool createFolder(const QString& folder, QString& error)
{
    // An empty or existing path counts as success, so calling this again does nothing.
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return true;
    if (QDir().mkpath(QDir::fromNativeSeparators(folder)))
        return true;
    error = QStringLiteral("Cannot create the folder ") + folder;
    return false;
}

} // namespace

QString MapsFolder()
{
    return UOFiles::ChildPath(App::instance()->fResource(), QStringLiteral("Maps"));
}

void EnsureMapsFolder()
{
    const QString defaultFolder = App::DefaultResourcePath();
    const QString maps = MapsFolder();
    if (!maps.isEmpty() && QFileInfo::exists(maps))
        return;
    // The short circuit keeps the question from appearing for a default or empty resource folder.
    // The return below keeps folders from being created once the user has chosen to quit.
    if (isCustomResourceFolder(App::instance()->fResource(), defaultFolder) && !askForResourceFolder(defaultFolder)) {
        App::instance()->Quit();
        return;
    }
    QString error;
    // Both paths are fetched again, because the answer may have changed the resource folder and
    // left `maps` out of date. Maps is tried only when its parent succeeded, and a failure is
    // logged without stopping the program.
    if (!createFolder(App::instance()->fResource(), error) || !createFolder(MapsFolder(), error))
        core::log::LogMessage(QStringLiteral("Couldn't create the Maps folder: ") + error);
}

void UseResourceFolder(const QString& folder)
{
    // The running program switches at once; writing the option and saving it make the choice last
    // until the next start.
    App::instance()->setResource(folder);
    AppSettings& settings = *App::instance()->mySettings;
    core::settings::CoreOptions::ResourcePath.write(settings, folder);
    settings.Save();
    core::log::LogMessage(QStringLiteral("Resource folder set to ") + folder);
}

} // namespace modFacets
