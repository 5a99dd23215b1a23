#include "updates/VersionChecker.h"

#include "core/log/DebugLog.h"
#include "core/ui/Prompts.h"

VersionChecker::VersionChecker(const QString& applicationName, const QString& serviceAddress, const QImage& logo,
                               int stage)
    : mApplicationName(applicationName), mServiceAddress(serviceAddress), mLogo(logo), mStage(stage)
{
}

void VersionChecker::CheckForNewVersion(bool silent)
{
    if (mServiceAddress.isEmpty()) {
        // A build that names no update service asks nobody.
        reportFailure(QStringLiteral("Couldn't check for updates: no update service is configured."), silent);
        return;
    }
    // Asking the service is not part of this build yet.
    reportFailure(QStringLiteral("Couldn't check for updates: this build does not ask the update service yet."),
                  silent);
}

void VersionChecker::reportFailure(const QString& text, bool silent) const
{
    core::log::LogMessage(text);
    if (!silent)
        core::ui::ShowMessage(text);
}
