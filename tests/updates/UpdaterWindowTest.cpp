#include "updates/UpdaterWindow.h"

#include "core/app/App.h"
#include "platform/Services.h"
#include "platform/fake/FakeInstallers.h"
#include "updates/InstallerDownload.h"
#include "updates/OKCancelControl.h"
#include "TestProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

using core::app::App;
using Verdict = platform::Installers::Verdict;
using Launch = platform::Installers::LaunchResult;

namespace {

const QString kQuitUpdate = "Corvandel will quit and automatically start the installer when the download is complete.";
const QString kDownloadError = "Error locating download file.";

std::unique_ptr<UpdaterWindow> makeWindow(const QString& address = "https://127.0.0.1:1/files/Setup.exe",
                                          const QImage& logo = QImage(), bool isMaps = false)
{
    return std::make_unique<UpdaterWindow>("3.0.6 (BUILD 170)", "Faster <b>maps</b>\nand & more", address,
                                           "Corvandel", logo, QString(), true, isMaps, 4711);
}

class UpdaterWindowTest : public ::testing::Test {
protected:
    void show(UpdaterWindow& window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QPushButton& download(UpdaterWindow& window) { return *window.OKCancelControl1->LeftButton; }

    TestProfile profile;
    platform::ScopedService<platform::Installers, platform::FakeInstallers> installers;
};

TEST_F(UpdaterWindowTest, OffersTheNewVersionWithTheRunningOneAndThePlainChangeNotes)
{
    const auto window = makeWindow();
    EXPECT_EQ(window->windowTitle(), "Update Information");
    EXPECT_EQ(window->size(), QSize(600, 408));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->UpdateLabel->text(), "There is an update available for Corvandel.");
    EXPECT_TRUE(window->UpdateLabel->font().bold());
    EXPECT_EQ(window->StaticText2->text(), "Your Version:");
    EXPECT_EQ(window->StaticText3->text(), "New Version:");
    EXPECT_EQ(window->CurrentVersionText->text(), "3.0.4 (BUILD 162)");
    EXPECT_EQ(window->NewVersionText->text(), "3.0.6 (BUILD 170)");
    // The notes are plain text: no markup is read.
    EXPECT_EQ(window->ChangesArea->toPlainText(), "Faster <b>maps</b>\nand & more");
    EXPECT_TRUE(window->ChangesArea->isReadOnly());
    EXPECT_EQ(window->ChangesArea->geometry(), QRect(20, 95, 560, 181));
    EXPECT_EQ(window->InfoLabel->text(), "If you are not ready to update now, you can check again later by clicking "
                                         "the \"File\" menu and selecting \"Check for Updates\"");
    EXPECT_EQ(window->DownloadLabel->text(), kQuitUpdate);
    EXPECT_EQ(window->OKCancelControl1->geometry(), QRect(388, 353, 212, 55));

    show(*window);
    EXPECT_FALSE(window->DownloadLabel->isVisible());
    EXPECT_FALSE(window->DownloadProgress->isVisible());
    EXPECT_EQ(window->DownloadProgress->maximum(), 100);
    EXPECT_EQ(download(*window).text(), "Download");
    EXPECT_TRUE(download(*window).isEnabled());
    EXPECT_EQ(window->OKCancelControl1->RightButton->text(), "Cancel");
}

// Change notes come from the service: at most UpdaterWindow::kMostChangesCharacters of them
// are shown, the rest cut with an ellipsis, never through a character. One long line of the
// whole answer would hold the window for a minute before it appears.
TEST_F(UpdaterWindowTest, ShowsABoundedStretchOfTheChangeNotes)
{
    constexpr qsizetype kMost = UpdaterWindow::kMostChangesCharacters;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const QChar ellipsis(0x2026);
    const struct {
        const char* what;
        QString changes;
        QString shown;
    } cases[] = {
        {"at the bound", QString(kMost, 'a'), QString(kMost, 'a')},
        {"one past it", QString(kMost + 1, 'a'), QString(kMost - 1, 'a') + ellipsis},
        {"a million characters in one line", QString(1000 * 1000, 'a'), QString(kMost - 1, 'a') + ellipsis},
        {"a character across the cut", QString(kMost - 2, 'a') + emoji + "tail", QString(kMost - 2, 'a') + ellipsis},
        {"many lines", QString("First.\n").repeated(kMost),
         QString("First.\n").repeated(kMost).left(kMost - 1) + ellipsis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdaterWindow window("3.0.6 (BUILD 170)", c.changes, "https://127.0.0.1:1/files/Setup.exe", "Corvandel",
                             QImage(), QString(), true, false, 0);
        const QString shown = window.ChangesArea->toPlainText();
        EXPECT_EQ(shown.size(), c.shown.size());
        EXPECT_TRUE(shown == c.shown); // (not printed: a million characters)
    }
}

TEST_F(UpdaterWindowTest, VersionTexts)
{
    EXPECT_EQ(UpdaterWindow::FullVersion(), "3.0.4 BUILD(162)");
    EXPECT_EQ(makeWindow("https://h/x", QImage(), true)->CurrentVersionText->text(), "4711");
}

// A translation with the name twice: only the first is filled in, in whatever case it is.
class TwiceNamed : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "UpdaterWindow" && QByteArray(source) == "UpdaterWindow.kUpdateMessage")
            return "%appname% for %AppName%";
        return QString();
    }
    bool isEmpty() const override { return false; }
};

TEST_F(UpdaterWindowTest, FillsInTheFirstApplicationNameOfATranslation)
{
    TwiceNamed translator;
    QCoreApplication::installTranslator(&translator);
    const auto window = makeWindow();
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(window->UpdateLabel->text(), "Corvandel for %AppName%");
}

TEST_F(UpdaterWindowTest, DrawsTheLogoIntoItsCanvas)
{
    QImage logo(16, 16, QImage::Format_ARGB32);
    logo.fill(QColor(10, 200, 30));
    const auto window = makeWindow("https://h/x", logo);
    show(*window);
    const QImage picture = window->AppIcon->grab().toImage();
    ASSERT_EQ(picture.size(), QSize(64, 64));
    for (const QPoint at : {QPoint(0, 0), QPoint(32, 32), QPoint(63, 63)})
        EXPECT_EQ(picture.pixelColor(at), QColor(10, 200, 30));
}

TEST_F(UpdaterWindowTest, ProgressIsAShareOfAKnownLengthAndZeroOtherwise)
{
    struct Case {
        qint64 received, total;
        int percent;
    };
    const Case cases[] = {{512, 2048, 25}, {0, 2048, 0}, {2048, 2048, 100}, {2047, 2048, 99},
                          {512, -1, 0},    {512, 0, 0},  {3000, 2048, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(InstallerDownload::ProgressPercent(c.received, c.total), c.percent) << c.received << "/" << c.total;

    const auto window = makeWindow();
    window->DownloadSocket_ReceivingProgressed(512, 2048);
    EXPECT_EQ(window->DownloadProgress->value(), 25);
    window->DownloadSocket_ReceivingProgressed(700, -1);
    EXPECT_EQ(window->DownloadProgress->value(), 0);
}

TEST_F(UpdaterWindowTest, AnAddressThatIsNotHttpsIsNotAsked)
{
    for (const char* address : {"http://127.0.0.1:1/Setup.exe", "file:///tmp/Setup.exe", "", "Setup.exe"}) {
        SCOPED_TRACE(address);
        const auto window = makeWindow(address);
        show(*window);
        QTest::mouseClick(&download(*window), Qt::LeftButton);
        EXPECT_FALSE(window->IsDownloading());
        EXPECT_FALSE(window->DownloadSocket().IsRunning());
        EXPECT_TRUE(window->DownloadLabel->isVisible());
        EXPECT_EQ(window->DownloadLabel->text(), kDownloadError);
        EXPECT_FALSE(download(*window).isEnabled());
    }
}

// A refusal (any status but 200) leaves only "Cancel"; a failure lets "Download" try again.
TEST_F(UpdaterWindowTest, ARefusalKeepsDownloadDisabledAndAFailureEnablesIt)
{
    for (const int status : {404, 302, 500}) {
        const auto window = makeWindow();
        window->OKCancelControl1_OKAction();
        EXPECT_FALSE(download(*window).isEnabled());
        window->DownloadSocket_FileReceived("https://127.0.0.1:1/files/Setup.exe", status, QString());
        EXPECT_EQ(window->DownloadLabel->text(), kDownloadError) << status;
        EXPECT_FALSE(download(*window).isEnabled()) << status;
        EXPECT_FALSE(window->IsDownloading());
    }
    using Failure = InstallerDownload::Failure;
    for (const auto& [kind, told] : {std::pair{Failure::Other, kDownloadError},
                                     std::pair{Failure::ServerLate, QString("The server sent nothing for 60 s.")}}) {
        SCOPED_TRACE(told.toStdString());
        const auto window = makeWindow();
        window->OKCancelControl1_OKAction();
        window->DownloadSocket_ReceivingProgressed(512, 2048);
        window->DownloadSocket_Error(kind == Failure::Other ? "Connection refused" : "the server sent nothing for 60 s",
                                     kind);
        EXPECT_EQ(window->DownloadLabel->text(), told);
        EXPECT_TRUE(download(*window).isEnabled());
        // The new try no longer shows the last one's failure; the bar keeps its value until it reports.
        window->OKCancelControl1_OKAction();
        EXPECT_TRUE(window->IsDownloading());
        EXPECT_EQ(window->DownloadLabel->text(), kQuitUpdate);
        EXPECT_EQ(window->DownloadProgress->value(), 25);
    }
    EXPECT_TRUE(installers->verified.empty());
}

// Cancel, Escape and the close box abandon a running download; what still arrives changes
// nothing: nothing is checked or started and the program does not quit.
TEST_F(UpdaterWindowTest, CancellingADownloadIgnoresItsLateEvents)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("Setup.exe");
    QFile(file).open(QIODevice::WriteOnly);
    const std::function<void(UpdaterWindow&)> closers[] = {
        [](UpdaterWindow& w) { QTest::mouseClick(w.OKCancelControl1->RightButton, Qt::LeftButton); },
        [](UpdaterWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](UpdaterWindow& w) { w.close(); },
    };
    for (const auto& close : closers) {
        const auto window = makeWindow();
        show(*window);
        QTest::mouseClick(&download(*window), Qt::LeftButton);
        ASSERT_TRUE(window->IsDownloading());
        close(*window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->canceled);
        EXPECT_FALSE(window->DownloadSocket().IsRunning());
        window->DownloadSocket_FileReceived("https://127.0.0.1:1/files/Setup.exe", 200, file);
        window->DownloadSocket_Error("late");
        EXPECT_EQ(window->DownloadLabel->text(), kQuitUpdate);
        EXPECT_FALSE(download(*window).isEnabled());
    }
    EXPECT_TRUE(installers->verified.empty());
    EXPECT_TRUE(installers->launched.empty());
    EXPECT_FALSE(App::instance()->quitRequested());
}

TEST_F(UpdaterWindowTest, CancelWithoutADownloadOnlyCloses)
{
    const auto window = makeWindow();
    show(*window);
    QTest::mouseClick(window->OKCancelControl1->RightButton, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->canceled);
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

// What a downloaded file becomes: only a file whose signature holds is started, the file
// started is the file checked, and only a real start lets the program quit.
TEST_F(UpdaterWindowTest, StartsOnlyAVerifiedInstallerAndQuitsOnlyWhenItStarted)
{
    const QString started = "started";
    struct Case {
        const char* name;
        Verdict verdict;
        Launch launch;
        bool verified;
        bool launched;
        QString label; // "" : unchanged
        bool quits;
    };
    const Case cases[] = {
        {"Setup.exe", Verdict::Valid, Launch::Started, true, true, "", true},
        {"Setup.exe", Verdict::Valid, Launch::Declined, true, true, "", false},
        {"Setup.exe", Verdict::Valid, Launch::Failed, true, true, kDownloadError, false},
        {"Setup.exe", Verdict::Valid, Launch::NotHere, true, true, "not here", false},
        {"Setup.exe", Verdict::Unsigned, Launch::Started, true, false, kDownloadError, false},
        {"Setup.exe", Verdict::Invalid, Launch::Started, true, false, kDownloadError, false},
        {"Setup.exe", Verdict::OtherPublisher, Launch::Started, true, false, kDownloadError, false},
        // A zip file carries no signature: refused unchecked, whatever its case, and "foozip"
        // ends in the same three letters.
        {"Setup.zip", Verdict::Valid, Launch::Started, false, false, kDownloadError, false},
        {"SETUP.ZIP", Verdict::Valid, Launch::Started, false, false, kDownloadError, false},
        {"Setup.Zip", Verdict::Valid, Launch::Started, false, false, kDownloadError, false},
        {"foozip", Verdict::Valid, Launch::Started, false, false, kDownloadError, false},
        {"zip.exe", Verdict::Valid, Launch::Started, true, true, "", true},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(c.verdict)) + " " + std::to_string(int(c.launch)));
        App::instance()->resetQuitRequest();
        App::instance()->isQuitting = false;
        platform::ScopedService<platform::Installers, platform::FakeInstallers> fake;
        fake->verdict = c.verdict;
        fake->launchResult = c.launch;
        const QString path = folder.filePath(c.name);
        QFile(path).open(QIODevice::WriteOnly);
        const auto window = makeWindow();
        show(*window);
        window->OKCancelControl1_OKAction();
        window->DownloadSocket_FileReceived("https://127.0.0.1:1/files/Setup.exe", 200, path);

        const std::string native = QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
        EXPECT_EQ(fake->verified, c.verified ? std::vector{native} : std::vector<std::string>{});
        EXPECT_EQ(fake->launched, c.launched ? std::vector{native} : std::vector<std::string>{});
        const QString label = c.label.isEmpty() ? kQuitUpdate
                              : c.label == "not here" ? UpdaterWindow::NotStartedHere(QDir::toNativeSeparators(path))
                                                      : c.label;
        EXPECT_EQ(window->DownloadLabel->text(), label);
        EXPECT_EQ(App::instance()->quitRequested(), c.quits);
        EXPECT_EQ(window->isVisible(), !c.quits);
        EXPECT_FALSE(download(*window).isEnabled());
    }
    EXPECT_EQ(UpdaterWindow::NotStartedHere("/tmp/x/Setup.exe"),
              "Downloaded and verified; this system does not start installers: /tmp/x/Setup.exe");
}

// Enter is "Download" and Escape "Cancel", also while the change notes have the focus.
TEST_F(UpdaterWindowTest, EnterDownloadsAndEscapeCancelsFromTheChangeNotes)
{
    const auto window = makeWindow();
    show(*window);
    window->ChangesArea->setFocus();
    QTest::keyClick(window->ChangesArea, Qt::Key_Return);
    EXPECT_TRUE(window->IsDownloading());
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window->ChangesArea, Qt::Key_Escape);
    EXPECT_TRUE(window->canceled);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
