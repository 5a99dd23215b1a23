#include "updates/ProgramUpdateCheck.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/ui/NamedPictures.h"
#include "updates/InstallerDownload.h"
#include "updates/UpdaterWindow.h"

#include <QSslCertificate>

namespace ProgramUpdateCheck {

QSslConfiguration ServiceTrust(const QByteArray& authorityPem)
{
    QSslConfiguration trust = QSslConfiguration::defaultConfiguration();
    if (authorityPem.isEmpty())
        return trust;
    // Setting the list also stops Qt from loading the system's authorities on demand, so the
    // named authority is pinned rather than added.
    trust.setCaCertificates(QSslCertificate::fromData(authorityPem, QSsl::Pem));
    return trust;
}

VersionChecker MakeChecker()
{
    return MakeChecker(VersionChecker::ConfiguredServiceAddress(), ServiceTrust(ConfiguredServiceAuthority()));
}

VersionChecker MakeChecker(const QString& serviceAddress, const QSslConfiguration& trust)
{
    const QString name = core::app::Version::ProductName();
    const QImage logo = core::ui::NamedPictures::logo_64x64();
    VersionChecker checker(name, serviceAddress, logo, core::app::Version::StageCode, trust);
    checker.UseActualFilename = true;
    checker.OfferUpdate = [name, logo, trust](const UpdateManifest::EntryReading& entry) {
        // Once an installer has started the program is on its way out (at start-up no event
        // loop has run yet to end it): a later entry opens no window.
        const auto* app = core::app::App::instance();
        if (app && app->quitRequested())
            return;
        ShowUpdaterWindow(entry, name, logo, true, trust);
    };
    return checker;
}

void ShowUpdaterWindow(const UpdateManifest::EntryReading& entry, const QString& applicationName,
                       const QImage& logo, bool useActualFilename, const QSslConfiguration& trust)
{
    // No download folder: the installer goes to a private folder of its own under the system's
    // temporary folder. The update check offers no map versions.
    UpdaterWindow window(entry.VersionText(), entry.changes, entry.downloadAddress, applicationName, logo, QString(),
                         useActualFilename, false, 0);
    window.DownloadSocket().setSslConfiguration(trust);
    window.exec();
}

} // namespace ProgramUpdateCheck
