#pragma once

#include "updates/InstallerDownload.h"

#include <QDialog>
#include <QImage>
#include <QString>

class OKCancelControl;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

// Tells the user that a newer build exists, with the running and the new version and the
// change notes, and on "Download" fetches the installer, has its signature checked and starts
// it, after which the program quits. "Cancel", Escape and the close box abandon a running
// download (its late events change nothing) and close the window. The update check shows it
// modally with no parent. UI thread only.
class UpdaterWindow : public QDialog {
    Q_OBJECT
public:
    UpdaterWindow(const QString& newVersion, const QString& changes, const QString& downloadAddress,
                  const QString& applicationName, const QImage& logo, const QString& downloadFolder,
                  bool useActualFilename, bool isMaps, qint64 currentMapVersion, QWidget* parent = nullptr);
    ~UpdaterWindow() override;

    /// "3.0.4 BUILD(162)": the running build's version.
    static QString FullVersion();
    /// Has the downloaded file at `path` checked and started; true when the program may now
    /// quit. A zip file carries no signature and is refused; only a file whose signature holds
    /// for the build's publisher is started, and it is the file that was checked.
    bool LaunchInstaller(const QString& path);

    // The texts, in the user's language when a translation has them.
    static QString kUpdateMessage();
    static QString kYourVersion();
    static QString kNewVersion();
    static QString kUpdateAgain();
    static QString kQuitUpdate();
    static QString kDownloadError();
    /// What the download label says of a verified installer this system does not start.
    static QString NotStartedHere(const QString& nativePath);
    /// What the download label says when the server did not answer in time: the download's
    /// own account of the time-out, as a sentence.
    static QString ServerLate(const QString& message);

    /// The most characters of the change notes shown; the rest is cut and an ellipsis ("…")
    /// shown instead. Laying out one line of the service's whole answer would hold the window
    /// for a minute before it appears.
    static constexpr qsizetype kMostChangesCharacters = 16 * 1024;

    static constexpr int kWidth = 600;
    static constexpr int kHeight = 408;

    // The controls' events.
    void OKCancelControl1_CancelAction();
    void OKCancelControl1_OKAction();
    void OKCancelControl1_Opening();
    void DownloadSocket_ReceivingProgressed(qint64 received, qint64 total);
    void DownloadSocket_FileReceived(const QString& address, int status, const QString& path);
    void DownloadSocket_Error(const QString& message,
                              InstallerDownload::Failure kind = InstallerDownload::Failure::Other);

    QWidget* AppIcon = nullptr;
    QLabel* UpdateLabel = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* CurrentVersionText = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* NewVersionText = nullptr;
    QPlainTextEdit* ChangesArea = nullptr;
    QLabel* InfoLabel = nullptr;
    QLabel* DownloadLabel = nullptr;
    QProgressBar* DownloadProgress = nullptr;
    OKCancelControl* OKCancelControl1 = nullptr;
    /// The installer's download; tests and tools give it their certificate authority.
    InstallerDownload& DownloadSocket() { return *mDownloadSocket; }

    /// The user cancelled a running download; never reset.
    bool canceled = false;
    qint64 CurrentMapVersion = 0;
    bool IsDownloading() const { return downloading; }

public slots:
    /// Escape and the close box: the same as "Cancel".
    void reject() override;

private:
    QLabel* addLabel(const QString& text, QRect geometry);
    void buildControls();
    /// Gives up on the downloaded file: it is removed and the label says why.
    void refuseFile(const QString& why);
    void quitProgram();

    InstallerDownload* mDownloadSocket = nullptr;
    QString mDownloadURL;
    QString mDownloadLocation;
    QImage mLogo;
    /// What the download label says while a download runs: kQuitUpdate with the application name.
    QString mQuitUpdateText;
    bool mUseActualFilename = false;
    bool downloading = false;
    bool IsMaps = false;
    bool mClosing = false;
};
