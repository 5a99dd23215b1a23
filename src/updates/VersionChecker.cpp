#include "updates/VersionChecker.h"

VersionChecker::VersionChecker(const QString& applicationName, const QString& serviceAddress, const QImage& logo)
    : mApplicationName(applicationName), mServiceAddress(serviceAddress), mLogo(logo)
{
}

QString VersionChecker::DefaultServiceAddress()
{
    return QStringLiteral("https://updates.corvandel.example/updater");
}

void VersionChecker::CheckForNewVersion(bool silent)
{
    // The silent start-up check asks nothing yet: the updater is not part of this build.
    if (silent)
        return;
}
