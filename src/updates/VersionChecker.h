#pragma once

#include "core/app/Version.h"
#include "updates/UpdateManifest.h"

#include <QByteArray>
#include <QImage>
#include <QSslConfiguration>
#include <QString>

#include <functional>

class QNetworkReply;

// The update check against the update service.
class VersionChecker {
public:
    /// `stage` is the running build's release stage; a beta build asks the beta manifest.
    /// `trust` names the certificate authorities that the service's certificate must chain to
    /// (by default the system's); the certificate is always checked.
    VersionChecker(const QString& applicationName, const QString& serviceAddress, const QImage& logo,
                   int stage = core::app::Version::StageCode,
                   const QSslConfiguration& trust = QSslConfiguration::defaultConfiguration());

    /// The whole exchange with the service ends after this long.
    static constexpr int kTimeoutMs = 5000;
    /// A longer answer is no manifest of ours; the check stops reading it.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    /// The update service's base address this build was configured with (the CMake setting
    /// CORVANDEL_UPDATE_SERVICE); empty when the build names no service, the default.
    static QString ConfiguredServiceAddress();

    /// Asks the service for a newer build and returns when the check is over (the request is
    /// waited on here, the user interface running meanwhile). In silent mode nothing is shown,
    /// only logged; otherwise a failed check is told, "Couldn't check for updates: " and why.
    /// A check asked for while another one runs is refused.
    void CheckForNewVersion(bool silent);

    /// The manifest's address under the service's: the beta manifest for a beta build.
    QString ManifestAddress() const;
    /// Tells what the service's answer (`status`, `body`) says: a status other than 200, a body
    /// that is no XML document and a manifest without this application are told as failures;
    /// each entry of this application offers its build when it is newer, else tells that this
    /// is the most recent version. In silent mode nothing is shown.
    void HandleAnswer(int status, const QByteArray& body, bool silent);
    /// Shows a newer build that an entry offers; without it the offer is only logged.
    std::function<void(const UpdateManifest::EntryReading&)> OfferUpdate;

    /// The picture the checker shows beside what it tells the user.
    const QImage& Logo() const { return mLogo; }
    const QString& ServiceAddress() const { return mServiceAddress; }
    int Stage() const { return mStage; }

    bool UseActualFilename = false;

private:
    /// What the service answered: its status, or why there is no usable answer.
    struct Answer {
        int status = 0;
        QByteArray body;
        /// Why the exchange failed; empty when `status` and `body` hold the answer.
        QString failure;
    };
    /// Asks the manifest's address and waits for the whole answer, at most kTimeoutMs.
    Answer fetchManifest() const;
    /// How the exchange ended: the whole answer came, or the check stopped it.
    enum class Ending { Whole, TimedOut, TooLong };
    /// What a finished `reply` tells: the status comes before Qt's error, so that a 404 is
    /// told as the server's answer.
    static Answer answerOf(const QNetworkReply& reply, Ending ending, const QByteArray& body);

    /// Tells the user why the check ended without an answer: a message box, or in silent mode
    /// only the debug log.
    void reportFailure(const QString& text, bool silent) const;
    /// Shows `text` unless `silent`.
    static void tell(const QString& text, bool silent);

    QString mApplicationName;
    QString mServiceAddress;
    QImage mLogo;
    int mStage;
    QSslConfiguration mTrust;
};
