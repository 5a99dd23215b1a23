#pragma once

#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <chrono>
#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryDir;
class QTimer;

// Downloads an installer over HTTPS into a folder of its own: a new private temporary folder
// (0700) made for each download, so that nobody else can place or swap the file between the
// download, its check and its start. Redirects are not followed (a redirect ends the download
// with its status), the server's certificate is checked against the configuration's
// authorities, and the body is written only under status 200, up to a byte limit. The folder
// and the file go when the download fails, is refused, cancelled or let go, unless the owner
// kept the file. UI thread only.
class InstallerDownload : public QObject {
    Q_OBJECT
public:
    /// What ended a failed download: the server did not answer in time (its header not whole
    /// by its deadline, or silence beyond the limit), or anything else.
    enum class Failure { Other, ServerLate };

    explicit InstallerDownload(QObject* parent = nullptr);
    ~InstallerDownload() override;

    /// The fixed name of a downloaded installer, and the name used for addresses whose own name
    /// cannot be a file's.
    static QString FixedFileName() { return QStringLiteral("WindowsInstaller.exe"); }
    /// The file name for `address`: with `useActualFilename` the last segment of the address's
    /// path, decoded, without the query; FixedFileName() when that is empty, "." or "..", holds
    /// a "/", "\" or a control character, or when `useActualFilename` is false.
    static QString FileNameFor(const QString& address, bool useActualFilename);
    /// True for an address this download asks: an https address with a host.
    static bool IsDownloadAddress(const QString& address);
    /// The progress bar's value: `received` of `total` in percent; 0 when the total is unknown
    /// (below 1).
    static int ProgressPercent(qint64 received, qint64 total);

    /// The certificate authorities and protocol settings the server is checked against; the
    /// system's by default.
    void setSslConfiguration(const QSslConfiguration& configuration) { mSslConfiguration = configuration; }
    /// How long the server may send nothing before the download fails; 60 s by default.
    void setSilenceLimit(std::chrono::milliseconds limit) { mSilenceLimit = limit; }
    /// How long the server may take, from the start, for its whole header: the connection, the
    /// handshake and the status and header lines. A server that sends them a byte at a time is
    /// never silent for long, so the silence limit alone would wait for it without end.
    static constexpr std::chrono::milliseconds kHeaderDeadline{60000};
    /// The header's deadline for the next Start; kHeaderDeadline by default.
    void setHeaderDeadline(std::chrono::milliseconds deadline) { mHeaderDeadline = deadline; }
    /// The largest body written; a longer one fails the download. 1 GiB by default.
    void setByteLimit(qint64 bytes) { mByteLimit = bytes; }
    /// The folder the private download folder is made in; the system's temporary folder when
    /// empty, the default.
    void setParentFolder(const QString& folder) { mParentFolder = folder; }

    /// Starts the download of `address` as `fileName`, abandoning any running one. False, with
    /// nothing sent, when the address is no download address or the folder cannot be made.
    bool Start(const QString& address, const QString& fileName);
    /// Abandons a running download: its file goes and nothing more is reported.
    void Cancel();
    bool IsRunning() const { return mReply != nullptr; }

    /// The downloaded file's path after FileReceived with status 200; empty otherwise.
    QString FilePath() const { return mFilePath; }
    /// Keeps the downloaded file and its folder after this object goes.
    void KeepFile();
    /// Removes the downloaded file and its folder now.
    void DiscardFile();

signals:
    /// Bytes of the body received so far, and the whole body's length (below 1 when unknown).
    void ReceivingProgressed(qint64 received, qint64 total);
    /// The server answered: `status` and, under 200, the whole file at `path` (otherwise
    /// `path` is empty and nothing was kept).
    void FileReceived(const QString& address, int status, const QString& path);
    /// The download failed: no connection, a refused certificate, silence beyond the limit, a
    /// header not whole by its deadline, a body cut short or too long, or a file that could not
    /// be written. `kind` tells a server that did not answer in time from the other failures.
    void Error(const QString& message, InstallerDownload::Failure kind);

private:
    void onMetaData();
    void onHeaderLate();
    void onReadyRead();
    void tellProgress();
    void onFinished();
    /// Ends the running download with an error: the reply is abandoned and the file removed.
    void fail(const QString& message, Failure kind = Failure::Other);
    /// The message of a reply the request's own transfer time-out ended.
    QString timedOutMessage() const;
    void dropReply();
    int status() const;

    /// The running download's own manager, made by Start and let go with its reply.
    QNetworkAccessManager* mNetwork = nullptr;
    QNetworkReply* mReply = nullptr;
    std::unique_ptr<QTemporaryDir> mFolder;
    std::unique_ptr<QFile> mFile;
    QString mAddress;
    QString mFilePath;
    QSslConfiguration mSslConfiguration = QSslConfiguration::defaultConfiguration();
    std::chrono::milliseconds mSilenceLimit{60000};
    std::chrono::milliseconds mHeaderDeadline = kHeaderDeadline;
    /// Runs from the start until the header has come.
    QTimer* mHeaderTimer = nullptr;
    qint64 mByteLimit = qint64(1) << 30;
    qint64 mWritten = 0;
    QString mParentFolder;
};
