#include "updates/VersionChecker.h"

#include "core/log/DebugLog.h"
#include "core/ui/Prompts.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// The check waits in an event loop of its own, so the user can ask for another one meanwhile;
// one check at a time, whichever checker runs it.
bool checkRunning = false;

// How much of the answer Qt holds before the check has read it.
constexpr qint64 kReadBufferBytes = 64 * 1024;

const QString kCouldNotCheck = QStringLiteral("Couldn't check for updates: ");

} // namespace

VersionChecker::Answer VersionChecker::answerOf(const QNetworkReply& reply, Ending ending, const QByteArray& body)
{
    Answer answer;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (ending == Ending::TimedOut)
        answer.failure = QStringLiteral("the update service did not answer within %1 seconds.").arg(kTimeoutMs / 1000);
    else if (status.isValid() && status.toInt() != 200)
        answer.status = status.toInt(); // told from the status, whatever error Qt or the body's length make of it
    else if (ending == Ending::TooLong)
        answer.failure = QStringLiteral("the answer is longer than %1 KiB.").arg(kMaxAnswerBytes / 1024);
    else if (reply.error() != QNetworkReply::NoError)
        answer.failure = reply.errorString();
    else {
        answer.status = status.toInt();
        answer.body = body;
    }
    return answer;
}

VersionChecker::VersionChecker(const QString& applicationName, const QString& serviceAddress, const QImage& logo,
                               int stage, const QSslConfiguration& trust)
    : mApplicationName(applicationName), mServiceAddress(serviceAddress), mLogo(logo), mStage(stage), mTrust(trust)
{
}

void VersionChecker::CheckForNewVersion(bool silent)
{
    if (mServiceAddress.isEmpty()) {
        // A build that names no update service asks nobody.
        reportFailure(kCouldNotCheck + QStringLiteral("no update service is configured."), silent);
        return;
    }
    if (checkRunning) {
        reportFailure(kCouldNotCheck + QStringLiteral("a check is already running."), silent);
        return;
    }
    checkRunning = true;
    struct Finish {
        ~Finish() { checkRunning = false; }
    } finish;

    const Answer answer = fetchManifest();
    if (!answer.failure.isEmpty()) {
        reportFailure(kCouldNotCheck + answer.failure, silent);
        return;
    }
    HandleAnswer(answer.status, answer.body, silent);
}

VersionChecker::Answer VersionChecker::fetchManifest() const
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(ManifestAddress())};
    request.setSslConfiguration(mTrust);
    QNetworkReply* reply = manager.get(request);
    reply->setReadBufferSize(kReadBufferBytes);

    QByteArray body;
    Ending ending = Ending::Whole;
    const auto stop = [&](Ending why) {
        ending = why;
        reply->abort();
    };
    const auto readSome = [&] {
        const QByteArray bytes = reply->readAll();
        if (body.size() + bytes.size() > kMaxAnswerBytes)
            return stop(Ending::TooLong);
        body += bytes;
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        // A length announced beyond the bound is refused before any of it comes.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxAnswerBytes)
            stop(Ending::TooLong);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, readSome);

    // Qt's own transfer time-out counts only silence; a trickle of bytes would outlast it.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer); // a coarse timer may end the check 5 % early
    QObject::connect(&deadline, &QTimer::timeout, [&] { stop(Ending::TimedOut); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(kTimeoutMs);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    if (ending == Ending::Whole)
        readSome();

    return answerOf(*reply, ending, body);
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
        reportFailure(kCouldNotCheck + QStringLiteral("the answer could not be read."), silent);
        return;
    }
    if (reading.entries.isEmpty()) {
        // The service knows nothing of this program: a check the user asked for still ends
        // with a word.
        reportFailure(kCouldNotCheck + QStringLiteral("the update service does not list ") + mApplicationName
                          + QStringLiteral("."),
                      silent);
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
