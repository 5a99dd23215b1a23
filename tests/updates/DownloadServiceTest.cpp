// The installer's download and the updater window against our update service
// (tools/update-service) on loopback.
#include "updates/InstallerDownload.h"

#include "core/app/App.h"
#include "platform/Services.h"
#include "platform/fake/FakeInstallers.h"
#include "updates/OKCancelControl.h"
#include "updates/UpdaterWindow.h"
#include "SilentFirstConnection.h"
#include "TestProfile.h"
#include "UpdateService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>
#include <memory>

using core::app::App;
using namespace std::chrono_literals;
using Verdict = platform::Installers::Verdict;
using Launch = platform::Installers::LaunchResult;

namespace {

const QString kDownloadError = "Error locating download file.";
const QString kQuitUpdate = "Corvandel will quit and automatically start the installer when the download is complete.";
constexpr int kWaitMs = 15000;
// A limit that an answer the service gives at once always meets: its connection, handshake and
// header on loopback take a few hundred milliseconds at most even on a machine loaded far beyond
// a parallel test run. A limit near that would race the machine's load: a timely answer could
// come late, and the test would see a failure other than the one it sets up.
constexpr std::chrono::milliseconds kTimely = 5s;

/// The service's file bytes: byte i is i % 251.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What one download reported.
struct Outcome {
    bool ended = false;
    int status = 0;
    QString path;
    QString error;
    InstallerDownload::Failure kind = InstallerDownload::Failure::Other;
    qint64 lastReceived = -1;
    qint64 lastTotal = -2;
};

class DownloadServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.start()); }

    /// Downloads `path` of the service as `name` and waits for the end.
    Outcome download(InstallerDownload& download, const QString& path, const QString& name = "Setup.exe")
    {
        return downloadFrom(download, service.address(path), name);
    }
    Outcome downloadFrom(InstallerDownload& download, const QString& address, const QString& name = "Setup.exe")
    {
        Outcome outcome;
        download.setSslConfiguration(service.trust());
        QObject::connect(&download, &InstallerDownload::ReceivingProgressed, [&](qint64 received, qint64 total) {
            outcome.lastReceived = received;
            outcome.lastTotal = total;
        });
        QObject::connect(&download, &InstallerDownload::FileReceived, [&](const QString&, int status, const QString& p) {
            outcome.ended = true;
            outcome.status = status;
            outcome.path = p;
        });
        QObject::connect(&download, &InstallerDownload::Error,
                         [&](const QString& message, InstallerDownload::Failure kind) {
                             outcome.ended = true;
                             outcome.error = message;
                             outcome.kind = kind;
                         });
        EXPECT_TRUE(download.Start(address, name));
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.ended; }, kWaitMs)) << address.toStdString();
        download.disconnect();
        return outcome;
    }

    /// Lets the service's paused downloads go on.
    void releasePauses()
    {
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(service.address("/control/release"))};
        request.setSslConfiguration(service.trust());
        QNetworkReply* reply = network.get(request);
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        delete reply;
    }

    /// What is left in the temporary folder the downloads are made in.
    QStringList leftInTemporary() const
    {
        return QDir(profile.temporary()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QStringList requestedPaths()
    {
        QStringList paths;
        for (const QJsonObject& line : service.process().lines())
            if (line.value("event").toString() == "request")
                paths << line.value("path").toString();
        return paths;
    }

    UpdateService service;
    TestProfile profile;
};

TEST_F(DownloadServiceTest, SavesTheWholeFileInAPrivateFolderOfItsOwn)
{
    for (const char* kind : {"sized", "unsized"}) {
        SCOPED_TRACE(kind);
        InstallerDownload first;
        InstallerDownload second;
        const Outcome a = download(first, QStringLiteral("/files/%1/Setup.exe").arg(kind));
        const Outcome b = download(second, QStringLiteral("/files/%1/Setup.exe").arg(kind));
        ASSERT_EQ(a.status, 200) << a.error.toStdString();
        ASSERT_EQ(b.status, 200) << b.error.toStdString();
        EXPECT_EQ(contents(a.path), pattern(2048));
        EXPECT_EQ(QFileInfo(a.path).fileName(), "Setup.exe");
        // Each download has a new folder only its user may enter, in the temporary folder.
        const QFileInfo folder(QFileInfo(a.path).path());
        EXPECT_EQ(folder.dir().absolutePath(), QDir(profile.temporary()).absolutePath());
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(folder.filePath()).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_NE(QFileInfo(a.path).path(), QFileInfo(b.path).path());
        EXPECT_EQ(a.lastReceived, 2048);
        EXPECT_EQ(a.lastTotal, QByteArray(kind) == "sized" ? 2048 : -1);
    }
    // Let go without being kept, the files and their folders go.
    EXPECT_EQ(leftInTemporary(), QStringList());
}

// A refusal is the server's answer, reported with its status: nothing is written or kept, and
// a redirect is not followed.
TEST_F(DownloadServiceTest, ARefusalIsReportedWithItsStatusAndLeavesNothing)
{
    for (const auto& [path, status] : {std::pair{"/files/missing/Setup.exe", 404},
                                       std::pair{"/files/redirect/Setup.exe", 302},
                                       std::pair{"/nothing-here/Setup.exe", 404}}) {
        SCOPED_TRACE(path);
        InstallerDownload installer;
        const Outcome outcome = download(installer, path);
        EXPECT_EQ(outcome.status, status);
        EXPECT_TRUE(outcome.path.isEmpty());
        EXPECT_TRUE(outcome.error.isEmpty());
        EXPECT_EQ(leftInTemporary(), QStringList());
    }
    EXPECT_FALSE(requestedPaths().contains("/updater/files/sized/Setup.exe"));
}

TEST_F(DownloadServiceTest, AFailureLeavesNothing)
{
    struct Case {
        const char* what;
        QString path;
        std::chrono::milliseconds silence;
        qint64 byteLimit;
    };
    const Case cases[] = {
        {"dropped mid-body", "/files/drop/Setup.exe", 60s, qint64(1) << 30},
        {"silent too long", "/files/pause-3000/Setup.exe", 300ms, qint64(1) << 30},
        {"longer than the limit, said in advance", "/files/sized/Setup.exe", 60s, 2047},
        {"longer than the limit, found out", "/files/unsized/Setup.exe", 60s, 2047},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallerDownload installer;
        installer.setSilenceLimit(c.silence);
        installer.setByteLimit(c.byteLimit);
        const Outcome outcome = download(installer, c.path);
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_EQ(outcome.status, 0);
        EXPECT_FALSE(installer.IsRunning());
        EXPECT_EQ(leftInTemporary(), QStringList());
    }
    // A limit the file just meets is no failure.
    InstallerDownload installer;
    installer.setByteLimit(2048);
    EXPECT_EQ(download(installer, "/files/unsized/Setup.exe").status, 200);
}

// A server that sends its header a byte at a time is never silent for long: the whole header
// has its own deadline (InstallerDownload::kHeaderDeadline, here a short one), which the body
// that follows a timely header does not count against.
TEST_F(DownloadServiceTest, TheHeaderHasADeadlineOfItsOwn)
{
    InstallerDownload trickled;
    trickled.setHeaderDeadline(1s); // the silence limit stays at its 60 s
    const Outcome outcome = download(trickled, "/files/trickle-head/Setup.exe");
    EXPECT_EQ(outcome.error, "the server did not send its whole header within 1 s");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(trickled.IsRunning());
    EXPECT_EQ(leftInTemporary(), QStringList());

    // The header comes at once, the body's rest a second after the deadline has passed.
    InstallerDownload slowBody;
    slowBody.setHeaderDeadline(kTimely);
    const QString slowPath = QStringLiteral("/files/pause-%1/Setup.exe").arg((kTimely + 1s).count());
    EXPECT_EQ(download(slowBody, slowPath).status, 200);
}

// A download the request's own transfer time-out ends says that the server did not answer in
// time, and how: the transfer time-out counts only the body, so a header that trickles in runs
// into it at the silence limit (here shorter than the header's deadline, as the two 60 s
// defaults come out when the time-out fires first), and a body silent too long is told as such.
// The silence is counted from the start, so a body's silence is told only once the header came
// within the limit: that limit is a timely one, and the service holds the body's rest back
// until it is released, which this test never does.
TEST_F(DownloadServiceTest, ATimeOutSaysTheServerDidNotAnswerInTime)
{
    using Failure = InstallerDownload::Failure;
    const struct {
        const char* what;
        QString path;
        std::chrono::milliseconds silence;
        std::chrono::milliseconds headerDeadline;
        QString error;
        Failure kind;
    } cases[] = {
        {"a header trickling past the silence limit", "/files/trickle-head/Setup.exe", 500ms, 60s,
         "the server did not send its whole header within 0.5 s", Failure::ServerLate},
        {"a header trickling past its deadline", "/files/trickle-head/Setup.exe", 60s, 500ms,
         "the server did not send its whole header within 0.5 s", Failure::ServerLate},
        {"a body silent past the limit", "/files/pause/Setup.exe", kTimely, 60s, "the server sent nothing for 5 s",
         Failure::ServerLate},
        {"a body cut short", "/files/drop/Setup.exe", 60s, 60s, "", Failure::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallerDownload installer;
        installer.setSilenceLimit(c.silence);
        installer.setHeaderDeadline(c.headerDeadline);
        const Outcome outcome = download(installer, c.path);
        if (!c.error.isEmpty())
            EXPECT_EQ(outcome.error, c.error);
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(leftInTemporary(), QStringList());
    }
}

// However a download ends, it lets go of its connection: a service that hung on one
// connection is asked anew by the next download, and gives it the file once it answers again.
// Left in the download's pool, the hung connection would hold every later download.
TEST_F(DownloadServiceTest, AnEndedDownloadLetsGoOfItsConnection)
{
    const QString file = "/files/sized/Setup.exe";
    const struct {
        const char* what;
        std::chrono::milliseconds silence;
        std::chrono::milliseconds headerDeadline;
        QString error; // empty: the download is ended by its owner
    } cases[] = {
        {"past the header's deadline", 60s, 500ms, "the server did not send its whole header within 0.5 s"},
        {"silent past the limit", 500ms, 60s, "the server did not send its whole header within 0.5 s"},
        {"cancelled", 60s, 60s, ""},
        {"let go", 60s, 60s, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SilentFirstConnection door(service);
        ASSERT_TRUE(door.isListening());
        auto installer = std::make_unique<InstallerDownload>();
        installer->setSilenceLimit(c.silence);
        installer->setHeaderDeadline(c.headerDeadline);
        if (!c.error.isEmpty()) {
            const Outcome late = downloadFrom(*installer, door.address(file));
            EXPECT_EQ(late.error, c.error);
            EXPECT_EQ(late.kind, InstallerDownload::Failure::ServerLate);
        } else {
            ASSERT_TRUE(installer->Start(door.address(file), "Setup.exe"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return door.firstIsOpen(); }, kWaitMs));
            if (QByteArray(c.what) == "cancelled")
                installer->Cancel();
            else
                installer = std::make_unique<InstallerDownload>();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return door.firstWasClosed(); }, 5000));

        // (Limits short enough that a try held on the old connection fails soon.)
        installer->setSilenceLimit(kTimely);
        installer->setHeaderDeadline(kTimely);
        const Outcome again = downloadFrom(*installer, door.address(file));
        EXPECT_EQ(again.status, 200) << again.error.toStdString();
        EXPECT_TRUE(contents(again.path) == pattern(2048));
        EXPECT_EQ(door.connections(), 2);
    }
}

TEST_F(DownloadServiceTest, HostileNamesGetTheFixedName)
{
    // (Names that the address itself resolves away, such as "%2E%2E", never reach the service;
    // the names' own table covers them.)
    for (const char* name : {"..%2F..%2Fevil.exe", "a%5Cb.exe", "%01.exe", "%00", ""}) {
        SCOPED_TRACE(name);
        const QString address = service.address(QStringLiteral("/files/sized/") + name);
        const QString fileName = InstallerDownload::FileNameFor(address, true);
        EXPECT_EQ(fileName, "WindowsInstaller.exe");
        InstallerDownload installer;
        const Outcome outcome = download(installer, QStringLiteral("/files/sized/") + name, fileName);
        ASSERT_EQ(outcome.status, 200);
        EXPECT_EQ(QFileInfo(outcome.path).fileName(), "WindowsInstaller.exe");
        EXPECT_EQ(QFileInfo(outcome.path).dir().absolutePath(), QFileInfo(outcome.path).absolutePath());
        EXPECT_EQ(QFileInfo(QFileInfo(outcome.path).path()).dir().absolutePath(),
                  QDir(profile.temporary()).absolutePath());
    }
    // The query is no part of the name.
    EXPECT_EQ(InstallerDownload::FileNameFor(service.address("/files/sized/Setup.exe?x=../y.exe"), true), "Setup.exe");
}

TEST_F(DownloadServiceTest, RefusesServersItCannotTrust)
{
    for (const char* certificate : {"other-ca", "expired", "wrong-host"}) {
        SCOPED_TRACE(certificate);
        UpdateService untrusted;
        ASSERT_TRUE(untrusted.start(certificate));
        InstallerDownload installer;
        // Trusting the good service's test CA; the other service has its own.
        installer.setSslConfiguration(untrusted.trust());
        bool failed = false;
        bool received = false;
        QObject::connect(&installer, &InstallerDownload::Error, [&](const QString&) { failed = true; });
        QObject::connect(&installer, &InstallerDownload::FileReceived, [&] { received = true; });
        ASSERT_TRUE(installer.Start(untrusted.address("/files/sized/Setup.exe"), "Setup.exe"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return failed || received; }, kWaitMs));
        EXPECT_TRUE(failed);
        EXPECT_FALSE(received);
        EXPECT_EQ(leftInTemporary(), QStringList());
    }
}

// The updater window on the service: what the user sees and what is started.
class UpdaterServiceTest : public DownloadServiceTest {
protected:
    std::unique_ptr<UpdaterWindow> offer(const QString& filePath) { return offerAt(service.address(filePath)); }
    /// The offer of `address`, a service's or a door's to it.
    std::unique_ptr<UpdaterWindow> offerAt(const QString& address)
    {
        auto window = std::make_unique<UpdaterWindow>("3.0.6 (BUILD 170)", "Changes", address, "Corvandel", QImage(),
                                                      QString(), true, false, 0);
        window->DownloadSocket().setSslConfiguration(service.trust());
        window->show();
        return window;
    }
    static QPushButton& downloadButton(UpdaterWindow& window) { return *window.OKCancelControl1->LeftButton; }
    static void pressDownload(UpdaterWindow& window) { QTest::mouseClick(&downloadButton(window), Qt::LeftButton); }
    static bool waitForLabel(UpdaterWindow& window, const QString& text)
    {
        return QTest::qWaitFor([&] { return window.DownloadLabel->text() == text; }, kWaitMs);
    }

    platform::ScopedService<platform::Installers, platform::FakeInstallers> installers;
};

TEST_F(UpdaterServiceTest, AVerifiedInstallerIsStartedFromTheFileThatWasCheckedAndTheProgramQuits)
{
    const auto window = offer("/files/pause/Corvandel-3.0.6.exe");
    pressDownload(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->DownloadProgress->value() == 25; }, kWaitMs));
    EXPECT_TRUE(window->IsDownloading());
    EXPECT_FALSE(downloadButton(*window).isEnabled());
    releasePauses();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kWaitMs));
    EXPECT_TRUE(App::instance()->quitRequested());
    ASSERT_EQ(installers->verified.size(), 1u);
    EXPECT_EQ(installers->launched, installers->verified);
    const QString path = QString::fromStdString(installers->launched[0]);
    EXPECT_EQ(QFileInfo(path).fileName(), "Corvandel-3.0.6.exe");
    // The started installer's file stays for it.
    EXPECT_EQ(contents(path), pattern(2048));
}

TEST_F(UpdaterServiceTest, WithoutALengthTheProgressStaysAtZero)
{
    installers->launchResult = Launch::Declined;
    const auto window = offer("/files/unsized/Setup.exe");
    window->DownloadProgress->setValue(40); // left from an earlier try
    pressDownload(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !installers->launched.empty(); }, kWaitMs));
    EXPECT_EQ(window->DownloadProgress->value(), 0);
    // Declined: the program runs on, the label still says what was to happen.
    EXPECT_FALSE(App::instance()->quitRequested());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->DownloadLabel->text(), kQuitUpdate);
    EXPECT_FALSE(downloadButton(*window).isEnabled());
}

TEST_F(UpdaterServiceTest, ARefusedOrUnverifiedFileIsNotStartedAndIsRemoved)
{
    struct Case {
        const char* path;
        Verdict verdict;
        bool verified;
    };
    const Case cases[] = {
        {"/files/missing/Setup.exe", Verdict::Valid, false},
        {"/files/redirect/Setup.exe", Verdict::Valid, false},
        {"/files/sized/Setup.zip", Verdict::Valid, false},
        {"/files/sized/foozip", Verdict::Valid, false},
        {"/files/sized/Setup.exe", Verdict::Unsigned, true},
        {"/files/sized/Setup.exe", Verdict::OtherPublisher, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        installers->verified.clear();
        installers->verdict = c.verdict;
        const auto window = offer(c.path);
        pressDownload(*window);
        ASSERT_TRUE(waitForLabel(*window, kDownloadError));
        EXPECT_EQ(installers->verified.size(), c.verified ? 1u : 0u);
        EXPECT_TRUE(installers->launched.empty());
        EXPECT_FALSE(downloadButton(*window).isEnabled());
        EXPECT_FALSE(App::instance()->quitRequested());
        EXPECT_EQ(leftInTemporary(), QStringList());
    }
}

TEST_F(UpdaterServiceTest, ABuildThatStartsNoInstallersSaysWhereTheVerifiedFileIs)
{
    installers->launchResult = Launch::NotHere;
    const auto window = offer("/files/sized/Setup.exe");
    pressDownload(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !installers->launched.empty(); }, kWaitMs));
    const QString path = QString::fromStdString(installers->launched[0]);
    EXPECT_EQ(window->DownloadLabel->text(), UpdaterWindow::NotStartedHere(path));
    EXPECT_EQ(contents(path), pattern(2048));
    EXPECT_FALSE(App::instance()->quitRequested());
    window->close();
    EXPECT_TRUE(QFileInfo::exists(path)); // kept for the user
    QDir(QFileInfo(path).path()).removeRecursively();
}

// A failure lets "Download" try again; the new try no longer shows the last one's failure. The
// first try meets a connection that is never answered, so that it is late however loaded the
// machine; the door lets the second through to the service.
TEST_F(UpdaterServiceTest, AFailedDownloadCanBeTriedAgain)
{
    SilentFirstConnection door(service);
    ASSERT_TRUE(door.isListening());
    const auto window = offerAt(door.address("/files/sized/Setup.exe"));
    window->DownloadSocket().setHeaderDeadline(200ms);
    pressDownload(*window);
    const QString late = "The server did not send its whole header within 0.2 s.";
    ASSERT_TRUE(waitForLabel(*window, late)) << window->DownloadLabel->text().toStdString();
    EXPECT_TRUE(downloadButton(*window).isEnabled());
    EXPECT_EQ(leftInTemporary(), QStringList());

    window->DownloadSocket().setHeaderDeadline(InstallerDownload::kHeaderDeadline);
    pressDownload(*window);
    EXPECT_EQ(window->DownloadLabel->text(), kQuitUpdate);
    EXPECT_FALSE(downloadButton(*window).isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kWaitMs));
    ASSERT_EQ(installers->launched.size(), 1u);
    EXPECT_EQ(contents(QString::fromStdString(installers->launched[0])), pattern(2048));
    EXPECT_TRUE(App::instance()->quitRequested());
    EXPECT_EQ(door.connections(), 2);
}

// The window tells a server that did not answer in time, not a missing file, and lets the
// user try again.
TEST_F(UpdaterServiceTest, AServerThatDoesNotAnswerInTimeIsToldSo)
{
    const auto window = offer("/files/trickle-head/Setup.exe");
    window->DownloadSocket().setSilenceLimit(500ms);
    pressDownload(*window);
    ASSERT_TRUE(waitForLabel(*window, "The server did not send its whole header within 0.5 s."))
        << window->DownloadLabel->text().toStdString();
    EXPECT_TRUE(downloadButton(*window).isEnabled());
    EXPECT_EQ(leftInTemporary(), QStringList());
}

TEST_F(UpdaterServiceTest, ADroppedDownloadCanBeTriedAgain)
{
    const auto window = offer("/files/drop/Setup.exe");
    pressDownload(*window);
    ASSERT_TRUE(waitForLabel(*window, kDownloadError));
    EXPECT_TRUE(downloadButton(*window).isEnabled());
    EXPECT_TRUE(installers->verified.empty());
    EXPECT_EQ(leftInTemporary(), QStringList());
}

// Cancel, Escape or the close box during a download: the window closes at once, the rest of
// the file that still arrives is dropped, nothing is started and the program runs on.
TEST_F(UpdaterServiceTest, CancellingADownloadDropsWhatStillArrives)
{
    const std::function<void(UpdaterWindow&)> closers[] = {
        [](UpdaterWindow& w) { QTest::mouseClick(w.OKCancelControl1->RightButton, Qt::LeftButton); },
        [](UpdaterWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](UpdaterWindow& w) { w.close(); },
    };
    for (const auto& close : closers) {
        const auto window = offer("/files/pause/Setup.exe");
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        pressDownload(*window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->DownloadProgress->value() == 25; }, kWaitMs));
        close(*window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->canceled);
        releasePauses();
        QTest::qWait(300);
        EXPECT_EQ(leftInTemporary(), QStringList());
    }
    EXPECT_TRUE(installers->verified.empty());
    EXPECT_FALSE(App::instance()->quitRequested());
}

} // namespace
