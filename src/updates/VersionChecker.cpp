#include "updates/VersionChecker.h"

#include "core/ui/Prompts.h"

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
    // The updater is not part of this build: nothing is asked. The silent start-up check says
    // nothing; a check the user asked for is told why it found nothing.
    if (silent)
        return;
    core::ui::ShowMessage(QStringLiteral("Couldn't check for updates: ") + NotAvailableReason());
}

QString VersionChecker::NotAvailableReason()
{
    return QStringLiteral("this build has no update service.");
}
