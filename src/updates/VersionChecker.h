#pragma once

#include "core/app/Version.h"

#include <QImage>
#include <QString>

// The update check against the update service.
class VersionChecker {
public:
    /// `stage` is the running build's release stage; a beta build asks the beta manifest.
    VersionChecker(const QString& applicationName, const QString& serviceAddress, const QImage& logo,
                   int stage = core::app::Version::StageCode);

    /// The update service's base address this build was configured with (the CMake setting
    /// CORVANDEL_UPDATE_SERVICE); empty when the build names no service, the default.
    static QString ConfiguredServiceAddress();

    /// Asks the service for a newer build. In silent mode nothing is shown, only logged;
    /// otherwise a failed check is told, "Couldn't check for updates: " and why.
    void CheckForNewVersion(bool silent);

    /// The picture the checker shows beside what it tells the user.
    const QImage& Logo() const { return mLogo; }
    const QString& ServiceAddress() const { return mServiceAddress; }
    int Stage() const { return mStage; }

    bool UseActualFilename = false;

private:
    /// Tells the user why the check ended without an answer: a message box, or in silent mode
    /// only the debug log.
    void reportFailure(const QString& text, bool silent) const;

    QString mApplicationName;
    QString mServiceAddress;
    QImage mLogo;
    int mStage;
};
