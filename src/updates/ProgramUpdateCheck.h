#pragma once

#include "updates/UpdateManifest.h"
#include "updates/VersionChecker.h"

#include <QImage>
#include <QString>

// The program's own update check, as the start-up and File > "Check for Updates" make it: this
// application's name, the service address the build names, the logo, the installer saved
// under its own name, and each newer build shown in the updater window.
namespace ProgramUpdateCheck {

/// A checker for this program whose offers open the updater window, until one of them has
/// started an installer.
VersionChecker MakeChecker();

/// Shows the updater window for `entry` modally, with no parent, and returns when it closes.
void ShowUpdaterWindow(const UpdateManifest::EntryReading& entry, const QString& applicationName,
                       const QImage& logo, bool useActualFilename);

} // namespace ProgramUpdateCheck
