#pragma once

#include <QImage>
#include <QString>

// The update check against the update service.
class VersionChecker {
public:
    VersionChecker(const QString& applicationName, const QString& serviceAddress, const QImage& logo);

    /// The update service's base address; "/applications.xml" is asked below it.
    static QString DefaultServiceAddress();

    /// Asks the service for a newer build. In silent mode nothing is shown when there is none;
    /// otherwise a failed check is told, "Couldn't check for updates: " and why.
    void CheckForNewVersion(bool silent);
    /// Why a check finds nothing in this build.
    static QString NotAvailableReason();

    /// The picture the checker shows beside what it tells the user.
    const QImage& Logo() const { return mLogo; }

    bool UseActualFilename = false;

private:
    QString mApplicationName;
    QString mServiceAddress;
    QImage mLogo;
};
