/*
 * The window shows the two versions and the change notes, then takes the user from a press of
 * Download to a started installer. The press starts an InstallerDownload, whose signals come back
 * to the DownloadSocket_ handlers; a file received under status 200 goes to LaunchInstaller(),
 * which checks its signature before starting it, and a started installer makes the program quit.
 * Three flags steer this: downloading tells whether there is a transfer to stop, canceled silences
 * reports after a cancel, and mClosing lets the window close only once.
 */
#include "updates/UpdaterWindow.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/log/DebugLog.h"
#include "core/model/TextCut.h"
#include "platform/Installers.h"
#include "platform/Services.h"
#include "updates/InstallerDownload.h"
#include "updates/OKCancelControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace Version = core::app::Version;

namespace {

// The installed translators answer under the context "UpdaterWindow"; only the user's language
// is installed, so the code is not looked at.
QString lookup(const char* name, const QString& english)
{
    // translate() gives the key back when no translator knows it, so a result equal to the key
    // means the English text is used.
    const QByteArray key = QByteArray("UpdaterWindow.") + name;
    const QString translated = QCoreApplication::translate("UpdaterWindow", key.constData());
    return translated == QLatin1String(key) ? english : translated;
}

/// `text` with its first "%AppName%", in any case, replaced by `name`.
QString withApplicationName(QString text, const QString& name)
{
    const QString placeholder = QStringLiteral("%AppName%");
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, placeholder.size(), name);
    return text;
}

QFont smallFont(const QFont& font)
{
    QFont small = font;
    // A 12 point font becomes 10, an 8 point font stays at the floor of 7. A font sized in pixels
    // reports -1 points and gets 7 as well.
    small.setPointSizeF(std::max(7.0, font.pointSizeF() - 2.0));
    return small;
}

// The logo, drawn scaled into the whole canvas; nothing without one.
class LogoCanvas final : public QWidget {
public:
    LogoCanvas(const QImage& logo, QWidget* parent) : QWidget(parent), mLogo(logo)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (mLogo.isNull())
            return;
        QPainter g(this);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is stretched to the widget's rectangle, so a logo that is not square loses its
        // proportions in the 64 by 64 canvas.
        g.drawImage(rect(), mLogo);
    }

private:
    QImage mLogo;
};

} // namespace

// The text still holds the placeholder; the constructor puts the application's name in before
// showing it.
QString UpdaterWindow::kUpdateMessage()
{
    return lookup("kUpdateMessage", QStringLiteral("There is an update available for %AppName%."));
}
QString UpdaterWindow::kYourVersion() { return lookup("kYourVersion", QStringLiteral("Your Version:")); }
QString UpdaterWindow::kNewVersion() { return lookup("kNewVersion", QStringLiteral("New Version:")); }
QString UpdaterWindow::kUpdateAgain()
{
    return lookup("kUpdateAgain", QStringLiteral("If you are not ready to update now, you can check again later by "
                                                 "clicking the \"File\" menu and selecting \"Check for Updates\""));
}
QString UpdaterWindow::kQuitUpdate()
{
    return lookup("kQuitUpdate", QStringLiteral("%AppName% will quit and automatically start the installer when the "
                                                "download is complete."));
}
QString UpdaterWindow::kDownloadError()
{
    return lookup("kDownloadError", QStringLiteral("Error locating download file."));
}

QString UpdaterWindow::NotStartedHere(const QString& nativePath)
{
    return QStringLiteral("Downloaded and verified; this system does not start installers: ") + nativePath;
}

// Makes a sentence of the download's message: "no answer in time" becomes "No answer in time." The
// message must come without its own full stop.
QString UpdaterWindow::ServerLate(const QString& message)
{
    if (message.isEmpty())
        return kDownloadError();
    return message.left(1).toUpper() + message.mid(1) + QStringLiteral(".");
}

UpdaterWindow::UpdaterWindow(const QString& newVersion, const QString& changes, const QString& downloadAddress,
                             const QString& applicationName, const QImage& logo, const QString& downloadFolder,
                             bool useActualFilename, bool isMaps, qint64 currentMapVersion, QWidget* parent)
    : QDialog(parent), CurrentMapVersion(currentMapVersion), mDownloadURL(downloadAddress),
      mDownloadLocation(downloadFolder), mLogo(logo), mUseActualFilename(useActualFilename), IsMaps(isMaps)
{
    setWindowTitle(QStringLiteral("Update Information"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);

    // The controls must exist before the texts below are set, and mLogo before the controls,
    // because the logo canvas takes its copy while it is built.
    buildControls();
    CurrentVersionText->setText(IsMaps ? QString::number(CurrentMapVersion) : Version::LongText());
    NewVersionText->setText(newVersion);
    ChangesArea->setPlainText(core::model::TextCut::Shortened(changes, kMostChangesCharacters));
    UpdateLabel->setText(withApplicationName(kUpdateMessage(), applicationName));
    // Kept as a member because an error replaces the label's text and the next try has to put it
    // back.
    mQuitUpdateText = withApplicationName(kQuitUpdate(), applicationName);
    DownloadLabel->setText(mQuitUpdateText);

    // As a child of the window the download ends with it, and its file goes too unless KeepFile()
    // was called.
    mDownloadSocket = new InstallerDownload(this);
    mDownloadSocket->setParentFolder(mDownloadLocation);
    connect(mDownloadSocket, &InstallerDownload::ReceivingProgressed, this,
            &UpdaterWindow::DownloadSocket_ReceivingProgressed);
    connect(mDownloadSocket, &InstallerDownload::FileReceived, this, &UpdaterWindow::DownloadSocket_FileReceived);
    connect(mDownloadSocket, &InstallerDownload::Error, this, &UpdaterWindow::DownloadSocket_Error);
}

UpdaterWindow::~UpdaterWindow() = default;

void UpdaterWindow::buildControls()
{
    AppIcon = new LogoCanvas(mLogo, this);
    AppIcon->setGeometry(20, 14, 64, 64);

    UpdateLabel = addLabel(QString(), {170, 14, 410, 20});
    QFont bold = UpdateLabel->font();
    bold.setBold(true);
    UpdateLabel->setFont(bold);
    StaticText2 = addLabel(kYourVersion(), {170, 40, 100, 20});
    StaticText2->setAlignment(Qt::AlignCenter);
    // Only a first text: the constructor replaces it with the map version or the program's long
    // version text.
    CurrentVersionText = addLabel(FullVersion(), {291, 40, 289, 20});
    StaticText3 = addLabel(kNewVersion(), {170, 63, 100, 20});
    StaticText3->setAlignment(Qt::AlignCenter);
    NewVersionText = addLabel(QString(), {291, 63, 289, 20});

    ChangesArea = new QPlainTextEdit(this);
    ChangesArea->setGeometry(20, 95, 560, 181);
    ChangesArea->setReadOnly(true);
    ChangesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ChangesArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ChangesArea->setFrameShape(QFrame::StyledPanel);

    InfoLabel = addLabel(kUpdateAgain(), {20, 281, 560, 50});
    InfoLabel->setWordWrap(true);
    InfoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    InfoLabel->setFont(smallFont(InfoLabel->font()));
    DownloadLabel = addLabel(QString(), {20, 343, 356, 30});
    DownloadLabel->setWordWrap(true);
    DownloadLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DownloadLabel->setFont(smallFont(DownloadLabel->font()));
    DownloadLabel->hide();

    DownloadProgress = new QProgressBar(this);
    DownloadProgress->setGeometry(20, 378, 356, 20);
    DownloadProgress->setRange(0, 100);
    DownloadProgress->setValue(0);
    DownloadProgress->hide();

    // Placed as designed ("OK", "Cancel", the action button disabled); its opening turns them
    // into an enabled "Download".
    OKCancelControl1 = new OKCancelControl(this);
    OKCancelControl1->setGeometry(388, 353, OKCancelControl::kWidth, 55);
    OKCancelControl1->ActionButtonText = QStringLiteral("OK");
    OKCancelControl1->CancelButtonText = QStringLiteral("Cancel");
    OKCancelControl1->setActionButtonEnabled(false);
    // Connected before Open() below, which raises Opening at once and only the first time.
    // Connected later, the handler would never run and the button would stay a disabled "OK".
    connect(OKCancelControl1, &OKCancelControl::Opening, this, &UpdaterWindow::OKCancelControl1_Opening);
    connect(OKCancelControl1, &OKCancelControl::OKAction, this, &UpdaterWindow::OKCancelControl1_OKAction);
    connect(OKCancelControl1, &OKCancelControl::CancelAction, this, &UpdaterWindow::OKCancelControl1_CancelAction);
    OKCancelControl1->Open();
}

QLabel* UpdaterWindow::addLabel(const QString& text, QRect geometry)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(geometry);
    // Version texts from outside may hold markup characters; as plain text they are shown
    // literally and never interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QString UpdaterWindow::FullVersion()
{
    return QStringLiteral("%1.%2.%3 BUILD(%4)")
        .arg(Version::MajorVersion)
        .arg(Version::MinorVersion)
        .arg(Version::BugVersion)
        .arg(Version::NonReleaseVersion);
}

// Runs inside Open(), before the panel copies its captions to the buttons, so setting the
// caption's variable is enough here. The enabled state takes effect directly.
void UpdaterWindow::OKCancelControl1_Opening()
{
    OKCancelControl1->ActionButtonText = QStringLiteral("Download");
    OKCancelControl1->setActionButtonEnabled(true);
}

void UpdaterWindow::OKCancelControl1_OKAction()
{
    DownloadProgress->show();
    DownloadLabel->show();
    const QString fileName = InstallerDownload::FileNameFor(mDownloadURL, mUseActualFilename);
    // Disabled before the start, because a second press would make Start() abandon the running
    // transfer and begin again. DownloadSocket_Error() enables it for another try.
    OKCancelControl1->setActionButtonEnabled(false);
    if (!mDownloadSocket->Start(mDownloadURL, fileName)) {
        // Not an address this program downloads from (or no folder for it): nothing is asked.
        core::log::LogMessage(QStringLiteral("Not downloading the installer from ") + mDownloadURL);
        DownloadLabel->setText(kDownloadError());
        return;
    }
    // A new try: the last one's failure no longer holds.
    DownloadLabel->setText(mQuitUpdateText);
    // Set only once Start() has accepted the address, so that closing after a refused start has no
    // transfer to cancel.
    downloading = true;
}

void UpdaterWindow::DownloadSocket_ReceivingProgressed(qint64 received, qint64 total)
{
    DownloadProgress->setValue(InstallerDownload::ProgressPercent(received, total));
}

// Takes any answer the server gave, not only a good one. A redirect such as 302 also ends here,
// since the download does not follow it, and is shown as a download error.
void UpdaterWindow::DownloadSocket_FileReceived(const QString&, int status, const QString& path)
{
    downloading = false;
    // The user has already closed the window: no installer may start and no label changes.
    if (canceled)
        return;
    if (status != 200) {
        core::log::LogMessage(QStringLiteral("The installer's download was answered %1.").arg(status));
        DownloadLabel->setText(kDownloadError());
        return;
    }
    if (!path.isEmpty() && LaunchInstaller(path))
        quitProgram();
}

// The full message goes to the log in each case that was not cancelled; the user sees it only when
// the server was late.
void UpdaterWindow::DownloadSocket_Error(const QString& message, InstallerDownload::Failure kind)
{
    downloading = false;
    if (canceled)
        return;
    core::log::LogMessage(QStringLiteral("The installer's download failed: ") + message);
    // A server that did not answer in time is said as such: the file may well be there.
    DownloadLabel->setText(kind == InstallerDownload::Failure::ServerLate ? ServerLate(message) : kDownloadError());
    // Another press starts over with a new folder and puts the quit notice back in the label.
    OKCancelControl1->setActionButtonEnabled(true);
}

void UpdaterWindow::OKCancelControl1_CancelAction()
{
    if (downloading) {
        // Set before Cancel(), so that a report arriving during the cancel is already ignored by
        // the handlers.
        canceled = true;
        mDownloadSocket->Cancel();
    }
    mClosing = true;
    // The base class is called by name: the override below would only return, as mClosing is set,
    // and the window would stay open.
    QDialog::reject();
}

// QDialog sends Escape and the title bar's close button here, so these ways out stop a running
// transfer just as the cancel button does. With mClosing set a repeated call does nothing.
void UpdaterWindow::reject()
{
    if (!mClosing)
        OKCancelControl1_CancelAction();
}

// True only when the installer has started, which is the caller's sign to quit. Each named outcome
// also settles the file: it is kept when started or left for the user, and removed when refused,
// declined or failed.
bool UpdaterWindow::LaunchInstaller(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // A zip file carries no signature to check: it is neither opened nor run.
    if (name.right(3).compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0) {
        refuseFile(QStringLiteral("a zip file carries no signature"));
        return false;
    }
    const QString nativePath = QDir::toNativeSeparators(path);
    // The file checked is the file started: one path, in a folder only this user can write.
    const std::string file = QFile::encodeName(nativePath).toStdString();
    auto& installers = platform::service<platform::Installers>();
    using Verdict = platform::Installers::Verdict;
    using Launch = platform::Installers::LaunchResult;
    // Any verdict but Valid refuses the file, and this must stay ahead of launch(): nothing later
    // looks at the signature.
    if (installers.verify(file) != Verdict::Valid) {
        refuseFile(QStringLiteral("its signature does not hold for this program's publisher"));
        return false;
    }
    switch (installers.launch(file)) {
    case Launch::Started:
        // The installer runs from this file while the program quits; without this call the
        // download object would delete it on its way out.
        mDownloadSocket->KeepFile();
        return true;
    // A declined start is logged but not shown as a download error.
    case Launch::Declined:
        core::log::LogMessage(QStringLiteral("The installer's start was declined."));
        mDownloadSocket->DiscardFile();
        return false;
    case Launch::Failed:
        refuseFile(QStringLiteral("the system could not start it"));
        return false;
    case Launch::NotHere:
        // The file stays because the label gives the user its path. The result is false, so the
        // program keeps running.
        mDownloadSocket->KeepFile();
        DownloadLabel->setText(NotStartedHere(nativePath));
        return false;
    }
    // Reached only by a value outside the four above; the file is then left to the download
    // object.
    return false;
}

// `why` is a clause without a full stop and goes to the log alone; the user sees the general
// download error.
void UpdaterWindow::refuseFile(const QString& why)
{
    core::log::LogMessage(QStringLiteral("The downloaded installer is not started: ") + why + QStringLiteral("."));
    mDownloadSocket->DiscardFile();
    DownloadLabel->setText(kDownloadError());
}

void UpdaterWindow::quitProgram()
{
    // Set first, so that a reject() caused by the closing or by the quit does not run the cancel
    // path.
    mClosing = true;
    // The window closes before the quit is asked for, which ends the modal exec() its caller is
    // waiting in.
    QDialog::accept();
    // At start-up no event loop runs yet: the quit request ends the opening sequence.
    if (auto* app = core::app::App::instance())
        app->Quit();
}
