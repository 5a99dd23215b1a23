#include "updates/ProgramUpdateCheck.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/ui/NamedPictures.h"
#include "updates/UpdaterWindow.h"

namespace ProgramUpdateCheck {

VersionChecker MakeChecker()
{
    const QString name = core::app::Version::ProductName();
    const QImage logo = core::ui::NamedPictures::logo_64x64();
    VersionChecker checker(name, VersionChecker::ConfiguredServiceAddress(), logo);
    checker.UseActualFilename = true;
    checker.OfferUpdate = [name, logo](const UpdateManifest::EntryReading& entry) {
        // Once an installer has started the program is on its way out (at start-up no event
        // loop has run yet to end it): a later entry opens no window.
        const auto* app = core::app::App::instance();
        if (app && app->quitRequested())
            return;
        ShowUpdaterWindow(entry, name, logo, true);
    };
    return checker;
}

void ShowUpdaterWindow(const UpdateManifest::EntryReading& entry, const QString& applicationName,
                       const QImage& logo, bool useActualFilename)
{
    // No download folder: the installer goes to a private folder of its own under the system's
    // temporary folder. The update check offers no map versions.
    UpdaterWindow window(entry.VersionText(), entry.changes, entry.downloadAddress, applicationName, logo, QString(),
                         useActualFilename, false, 0);
    window.exec();
}

} // namespace ProgramUpdateCheck
