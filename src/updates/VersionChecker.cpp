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

QString VersionChecker::ManifestAddress() const
{
    const bool beta = mStage == core::app::Version::StageBeta;
    return mServiceAddress + (beta ? QStringLiteral("/beta/applications.xml") : QStringLiteral("/applications.xml"));
}

void VersionChecker::HandleAnswer(int status, const QByteArray& body, bool silent)
{
    if (status != 200) {
        reportFailure(QStringLiteral("Couldn't check for updates (the server answered %1).").arg(status), silent);
        return;
    }
    const UpdateManifest::Reading reading =
        UpdateManifest::Read(body, mApplicationName, core::app::Version::NonReleaseVersion);
    if (!reading.readable) {
        reportFailure(QStringLiteral("Couldn't check for updates: the answer could not be read."), silent);
        return;
    }
    for (const UpdateManifest::EntryReading& entry : reading.entries) {
        if (!entry.newer) {
            tell(QStringLiteral("You have the most recent version of ") + mApplicationName + QStringLiteral("."), silent);
            continue;
        }
        core::log::LogMessage(QStringLiteral("Update offered: ") + entry.VersionText());
        if (OfferUpdate)
            OfferUpdate(entry);
    }
}

void VersionChecker::tell(const QString& text, bool silent)
{
    if (!silent)
        core::ui::ShowMessage(text);
}

void VersionChecker::reportFailure(const QString& text, bool silent) const
{
    core::log::LogMessage(text);
    tell(text, silent);
}
