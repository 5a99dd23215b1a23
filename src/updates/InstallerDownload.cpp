#include "updates/InstallerDownload.h"

#include "core/log/DebugLog.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// The reply's buffer, and so the memory a fast server can fill while the disk catches up.
constexpr qint64 kReadBufferBytes = qint64(4) << 20;

QString seconds(std::chrono::milliseconds span) { return QString::number(double(span.count()) / 1000.0); }

QString headerLateMessage(std::chrono::milliseconds deadline)
{
    return QStringLiteral("the server did not send its whole header within %1 s").arg(seconds(deadline));
}

bool isUnfitName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return true;
    return std::any_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}

} // namespace

InstallerDownload::InstallerDownload(QObject* parent)
    : QObject(parent), mHeaderTimer(new QTimer(this))
{
    mHeaderTimer->setSingleShot(true);
    mHeaderTimer->setTimerType(Qt::PreciseTimer);
    connect(mHeaderTimer, &QTimer::timeout, this, &InstallerDownload::onHeaderLate);
}

InstallerDownload::~InstallerDownload()
{
    Cancel();
}

QString InstallerDownload::FileNameFor(const QString& address, bool useActualFilename)
{
    if (!useActualFilename)
        return FixedFileName();
    // The segment is cut from the encoded path, so that an encoded "/" stays in the name
    // (and so gives the fixed name) rather than cutting it.
    const QString path = QUrl(address).path(QUrl::FullyEncoded);
    const QByteArray segment = path.mid(path.lastIndexOf(u'/') + 1).toUtf8();
    const QString name = QUrl::fromPercentEncoding(segment);
    return isUnfitName(name) ? FixedFileName() : name;
}

bool InstallerDownload::IsDownloadAddress(const QString& address)
{
    const QUrl url(address);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

int InstallerDownload::ProgressPercent(qint64 received, qint64 total)
{
    if (total < 1)
        return 0;
    return std::clamp(int(double(received) / double(total) * 100.0), 0, 100);
}

bool InstallerDownload::Start(const QString& address, const QString& fileName)
{
    Cancel();
    if (!IsDownloadAddress(address) || isUnfitName(fileName))
        return false;
    const QString parent = mParentFolder.isEmpty()
                               ? QString::fromStdString(platform::service<platform::SpecialFolders>().temporary())
                               : mParentFolder;
    mFolder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("Corvandel-update-XXXXXX")));
    if (!mFolder->isValid()) {
        core::log::LogMessage(QStringLiteral("Download folder could not be made: ") + mFolder->errorString());
        mFolder.reset();
        return false;
    }
    QFile::setPermissions(mFolder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    mFile = std::make_unique<QFile>(mFolder->filePath(fileName));
    mAddress = address;
    mWritten = 0;

    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(mSilenceLimit.count()));
    request.setSslConfiguration(mSslConfiguration);
    mNetwork = new QNetworkAccessManager(this);
    mReply = mNetwork->get(request);
    mReply->setReadBufferSize(kReadBufferBytes);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &InstallerDownload::onMetaData);
    connect(mReply, &QNetworkReply::readyRead, this, &InstallerDownload::onReadyRead);
    connect(mReply, &QNetworkReply::finished, this, &InstallerDownload::onFinished);
    mHeaderTimer->start(mHeaderDeadline);
    return true;
}

void InstallerDownload::Cancel()
{
    dropReply();
    DiscardFile();
}

void InstallerDownload::KeepFile()
{
    if (mFolder)
        mFolder->setAutoRemove(false);
}

void InstallerDownload::DiscardFile()
{
    mFile.reset();
    mFolder.reset();
    mFilePath.clear();
}

int InstallerDownload::status() const
{
    return mReply ? mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

void InstallerDownload::onMetaData()
{
    mHeaderTimer->stop(); // the header is whole
    if (status() != 200)
        return;
    const qint64 length = mReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (length > mByteLimit)
        fail(QStringLiteral("the file is larger than %1 bytes").arg(mByteLimit));
}

void InstallerDownload::onHeaderLate()
{
    fail(headerLateMessage(mHeaderDeadline), Failure::ServerLate);
}

// The request's transfer time-out counts only the body's bytes, so a header that trickles in
// runs into it too, at the silence limit: the header had that long.
QString InstallerDownload::timedOutMessage() const
{
    if (mHeaderTimer->isActive())
        return headerLateMessage(std::min(mSilenceLimit, mHeaderDeadline));
    return QStringLiteral("the server sent nothing for %1 s").arg(seconds(mSilenceLimit));
}

void InstallerDownload::onReadyRead()
{
    if (status() != 200) {
        // Another answer's body is not the file: it is read to keep the buffer small, and dropped.
        mReply->readAll();
        return;
    }
    if (!mFile->isOpen() && !mFile->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fail(QStringLiteral("the file could not be made: ") + mFile->errorString());
        return;
    }
    const QByteArray chunk = mReply->readAll();
    if (mWritten + chunk.size() > mByteLimit) {
        fail(QStringLiteral("the file is larger than %1 bytes").arg(mByteLimit));
        return;
    }
    if (mFile->write(chunk) != chunk.size()) {
        fail(QStringLiteral("the file could not be written: ") + mFile->errorString());
        return;
    }
    mWritten += chunk.size();
    if (!chunk.isEmpty())
        tellProgress();
}

// Told after each piece written, not through the reply's progress signal, which Qt holds back
// to one in 100 ms (a first piece that comes quickly would go untold until the next), and
// with the length the server gave, not the one Qt makes up at the end when it gave none.
void InstallerDownload::tellProgress()
{
    const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
    emit ReceivingProgressed(mWritten, length.isValid() ? length.toLongLong() : -1);
}

void InstallerDownload::onFinished()
{
    // The status counts before the reply's error: a 404 or a redirect is the server's answer.
    const int answered = status();
    if (answered > 0 && answered != 200) {
        const QString address = mAddress;
        dropReply();
        DiscardFile();
        emit FileReceived(address, answered, QString());
        return;
    }
    // Only the transfer time-out cancels a reply still held: Cancel lets go of it first.
    if (mReply->error() == QNetworkReply::OperationCanceledError) {
        fail(timedOutMessage(), Failure::ServerLate);
        return;
    }
    if (answered != 200 || mReply->error() != QNetworkReply::NoError) {
        fail(mReply->errorString());
        return;
    }
    onReadyRead();
    if (!mReply)
        return; // the last bytes failed the download (an empty body still made the file)
    if (!mFile->flush()) {
        fail(QStringLiteral("the file could not be written: ") + mFile->errorString());
        return;
    }
    mFile->close();
    mFilePath = mFile->fileName();
    const QString address = mAddress;
    dropReply();
    emit FileReceived(address, 200, mFilePath);
}

void InstallerDownload::fail(const QString& message, Failure kind)
{
    core::log::LogMessage(QStringLiteral("Download of ") + mAddress + QStringLiteral(" failed: ") + message);
    dropReply();
    DiscardFile();
    emit Error(message, kind);
}

// The manager goes with its reply. An aborted reply leaves its connection in the manager's pool,
// and one still in its handshake stays open there: the next download would be queued behind it
// and wait on a server that hung, however often it is tried. The manager's end closes it.
void InstallerDownload::dropReply()
{
    mHeaderTimer->stop();
    if (!mReply)
        return;
    QNetworkReply* reply = mReply;
    mReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    mNetwork->deleteLater(); // and its reply with it
    mNetwork = nullptr;
}
