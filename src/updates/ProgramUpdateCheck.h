#pragma once

#include "updates/UpdateManifest.h"
#include "updates/VersionChecker.h"

#include <QByteArray>
#include <QImage>
#include <QSslConfiguration>
#include <QString>

// The program's own update check, as the start-up and File > "Check for Updates" make it: this
// application's name, the service address and authority the build names, the logo, the
// installer saved under its own name, and each newer build shown in the updater window.
namespace ProgramUpdateCheck {

/// The PEM certificates of the update service's authority this build was configured with (the
/// CMake setting CORVANDEL_UPDATE_SERVICE_CA); empty when the build names none, the default.
QByteArray ConfiguredServiceAuthority();

/// What the update service's certificate must chain to: with no `authorityPem` the system's
/// default configuration; otherwise the certificates of `authorityPem` alone, the system's
/// authorities left out (a PEM that holds no certificate trusts nothing).
QSslConfiguration ServiceTrust(const QByteArray& authorityPem);

/// A checker for this program whose offers open the updater window, until one of them has
/// started an installer: the service and the trust the build names.
VersionChecker MakeChecker();
/// The same for the service at `serviceAddress`, the check and the installer's download both
/// trusting `trust`.
VersionChecker MakeChecker(const QString& serviceAddress, const QSslConfiguration& trust);

/// Shows the updater window for `entry` modally, with no parent, and returns when it closes;
/// its download trusts `trust`.
void ShowUpdaterWindow(const UpdateManifest::EntryReading& entry, const QString& applicationName,
                       const QImage& logo, bool useActualFilename, const QSslConfiguration& trust);

} // namespace ProgramUpdateCheck
