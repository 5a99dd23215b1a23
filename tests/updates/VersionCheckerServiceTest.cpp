#include "updates/VersionChecker.h"

#include "core/app/App.h"

#include "MessageBoxAnswer.h"
#include "TestProfile.h"
#include "UpdateService.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kMostRecent = QStringLiteral("You have the most recent version of Corvandel.");
const QString kCouldNotCheck = QStringLiteral("Couldn't check for updates: ");
const QString kNotListed = QStringLiteral("Couldn't check for updates: the update service does not list Corvandel.");
const QString kUnreadable = QStringLiteral("Couldn't check for updates: the answer could not be read.");
const QString kTooSlow = QStringLiteral("Couldn't check for updates: the update service did not answer within 5 seconds.");
const QString kTooLong = QStringLiteral("Couldn't check for updates: the answer is longer than 1024 KiB.");

// What one check showed and offered.
struct Outcome {
    QStringList shown;
    QStringList offers; // "VERSION | CHANGES | ADDRESS" for each offer
    QStringList log;
    qint64 elapsedMs = 0; // of the check alone
};

Outcome check(const UpdateService& service, const QString& path, bool silent,
              int stage = core::app::Version::StageCode, const QSslConfiguration* trust = nullptr)
{
    TestProfile profile;
    profile.useResourceFolder(); // where the log is written
    core::app::App::instance()->LogAll = true;
    MessageBoxAnswer answer;
    Outcome outcome;
    VersionChecker checker(QStringLiteral("Corvandel"), service.address(path), QImage(), stage,
                           trust ? *trust : service.trust());
    checker.OfferUpdate = [&](const UpdateManifest::EntryReading& entry) {
        outcome.offers << entry.VersionText() + " | " + entry.changes + " | " + entry.downloadAddress;
    };
    QElapsedTimer elapsed;
    elapsed.start();
    checker.CheckForNewVersion(silent);
    outcome.elapsedMs = elapsed.elapsed();
    for (const auto& box : answer.seen)
        outcome.shown << box.text;
    outcome.log = profile.logMessages();
    return outcome;
}

class VersionCheckerService : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        service = new UpdateService;
        if (!service->start())
            FAIL();
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }
    void SetUp() override { ASSERT_NE(service->port(), 0) << "the update service did not start"; }
    QString file(const QString& path) const { return service->address(QStringLiteral("/files/") + path); }

    static UpdateService* service;
};

UpdateService* VersionCheckerService::service = nullptr;

// Each answer of the service, after "Check for Updates" and in the silent start-up check, which
// shows nothing at all.
TEST_F(VersionCheckerService, ShowsAndOffersWhatTheServiceAnswers)
{
    const QString offer306 = "3.0.6 (BUILD 170) | Faster maps.\nFewer faults. | " + file("sized/Corvandel-3.0.6.exe");
    struct Case {
        const char* path;
        QStringList shown;
        QStringList offers;
    };
    const Case cases[] = {
        {"", {kMostRecent}, {}},
        {"/equal", {kMostRecent}, {}}, // a higher major version with the same build offers nothing
        {"/newer", {}, {offer306}},
        {"/none", {kNotListed}, {}},
        {"/fraction", {}, {"3.0.6 (BUILD 170) | Fraction. | " + file("sized/Corvandel-3.0.6.exe")}},
        {"/comment", {}, {offer306}},
        // Both entries are ours; the second names no build and keeps the first one's.
        {"/two",
         {},
         {"3.0.6 (BUILD 170) | First entry. | " + file("sized/first.exe"),
          "3.0.6 (BUILD 170) | Second entry. | " + file("sized/second.exe")}},
        {"/missing", {"Couldn't check for updates (the server answered 404)."}, {}},
        {"/empty", {kUnreadable}, {}},
        {"/html", {kUnreadable}, {}},
        // The address tells the whole file; only the status and the body count.
        {"/offer/dir/Setup.exe", {}, {"3.0.6 (BUILD 170) | Faster maps.\nFewer faults. | " + file("dir/Setup.exe")}},
    };
    for (const Case& c : cases) {
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(std::string(c.path) + (silent ? ", silent" : ""));
            const Outcome outcome = check(*service, QString::fromLatin1(c.path), silent);
            EXPECT_EQ(outcome.shown, silent ? QStringList() : c.shown);
            EXPECT_EQ(outcome.offers, c.offers);
        }
    }
}

TEST_F(VersionCheckerService, OnlyABetaBuildAsksTheBetaManifest)
{
    using core::app::Version::StageBeta;
    using core::app::Version::StageFinal;
    const Outcome beta = check(*service, QString(), false, StageBeta);
    EXPECT_EQ(beta.shown, QStringList());
    EXPECT_EQ(beta.offers,
              QStringList{"3.0.6 (BUILD 170) | The beta build. | " + file("sized/Corvandel-3.0.6-beta.exe")});
    for (const int stage : {StageFinal, 1})
        EXPECT_EQ(check(*service, QString(), false, stage).shown, QStringList{kMostRecent}) << stage;
}

// The start-up check shows nothing but logs why it failed.
TEST_F(VersionCheckerService, TheSilentCheckLogsItsFailures)
{
    const Outcome outcome = check(*service, QStringLiteral("/missing"), true);
    EXPECT_TRUE(outcome.shown.isEmpty());
    EXPECT_TRUE(outcome.log.contains("Couldn't check for updates (the server answered 404).")) << outcome.log.join("\n").toStdString();
}

// An answer above 1 MiB is refused, whether its length is announced or it just goes on; one of
// exactly 1 MiB is read.
TEST_F(VersionCheckerService, ReadsAnAnswerOfAtMostOneMebibyte)
{
    const qint64 bound = VersionChecker::kMaxAnswerBytes;
    struct Case {
        const char* kind;
        qint64 size;
        QString shown;
    };
    const Case cases[] = {
        {"size-", bound, kMostRecent},
        {"size-", bound + 1, kTooLong},
        {"unsized-", bound, kMostRecent},
        {"unsized-", bound + 1, kTooLong},
        {"unsized-", 8 * bound, kTooLong},
    };
    for (const Case& c : cases) {
        const QString path = "/" + QString::fromLatin1(c.kind) + QString::number(c.size);
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(check(*service, path, false).shown, QStringList{c.shown});
    }
}

// A connection that breaks after the status 200 is a network error, not an answer to read.
TEST_F(VersionCheckerService, ABrokenAnswerIsANetworkError)
{
    const QStringList shown = check(*service, "/files/drop/x", false).shown;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(kCouldNotCheck)) << shown[0].toStdString();
    EXPECT_NE(shown[0], kUnreadable);
}

// Silence and a trickle of bytes both end the check within 5.5 s.
TEST_F(VersionCheckerService, EndsWithinFiveSeconds)
{
    for (const char* path : {"/slow", "/trickle"}) {
        SCOPED_TRACE(path);
        // Silent, so that no message box's time counts; the log tells why the check ended.
        const Outcome outcome = check(*service, QString::fromLatin1(path), true);
        EXPECT_LT(outcome.elapsedMs, 5500);
        EXPECT_GE(outcome.elapsedMs, VersionChecker::kTimeoutMs);
        EXPECT_TRUE(outcome.log.contains(kTooSlow)) << outcome.log.join("\n").toStdString();
        EXPECT_TRUE(outcome.offers.isEmpty());
    }
}

// A check asked for while one waits for its answer is refused; once it is over, the next runs.
TEST_F(VersionCheckerService, RefusesASecondCheckWhileOneRuns)
{
    QTimer::singleShot(300, [&] {
        VersionChecker(QStringLiteral("Corvandel"), service->address("/equal"), QImage(), core::app::Version::StageCode,
                       service->trust())
            .CheckForNewVersion(false);
    });
    // The service holds this answer back for 1.5 s, then sends no manifest.
    const Outcome first = check(*service, QStringLiteral("/files/pause-1500/x"), false);
    EXPECT_EQ(first.shown, (QStringList{"Couldn't check for updates: a check is already running.", kUnreadable}));
    EXPECT_EQ(check(*service, QStringLiteral("/equal"), false).shown, QStringList{kMostRecent});
}

// The service's certificate is checked: one of another CA, an expired one, one for another host,
// and the right one against the system's authorities alone are all refused before any request.
TEST(VersionCheckerTrust, RefusesACertificateItCannotTrust)
{
    struct Case {
        const char* certificate;
        bool systemTrust;
        const char* reason; // Qt's
    };
    const char* issuer = "The issuer certificate of a locally looked up certificate could not be found";
    for (const Case& c : {Case{"other-ca", false, issuer}, Case{"expired", false, "The certificate has expired"},
                          Case{"wrong-host", false, "The host name did not match any of the valid hosts for this certificate"},
                          Case{"good", true, issuer}}) {
        SCOPED_TRACE(c.certificate + std::string(c.systemTrust ? ", system trust" : ""));
        UpdateService service;
        ASSERT_TRUE(service.start(QString::fromLatin1(c.certificate)));
        const QSslConfiguration system = QSslConfiguration::defaultConfiguration();
        const Outcome outcome = check(service, QStringLiteral("/newer"), false, core::app::Version::StageCode,
                                      c.systemTrust ? &system : nullptr);
        ASSERT_EQ(outcome.shown.size(), 1);
        EXPECT_EQ(outcome.shown[0], kCouldNotCheck + "SSL handshake failed: " + c.reason);
        EXPECT_TRUE(outcome.offers.isEmpty());
        const bool asked = !service.process()
                                .waitForLine([](const QJsonObject& line) { return line.value("event") == "request"; }, 300)
                                .isEmpty();
        EXPECT_FALSE(asked);
    }
}

// Nobody listening is told with Qt's reason.
TEST(VersionCheckerTrust, TellsThatNobodyAnswers)
{
    quint16 port = 0;
    {
        UpdateService gone;
        ASSERT_TRUE(gone.start());
        port = gone.port();
    }
    const QString nobody = QStringLiteral("https://127.0.0.1:%1/updater").arg(port);
    TestProfile profile;
    MessageBoxAnswer answer;
    VersionChecker(QStringLiteral("Corvandel"), nobody, QImage()).CheckForNewVersion(false);
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_EQ(answer.seen[0].text, kCouldNotCheck + QStringLiteral("Connection refused"));
}

} // namespace
