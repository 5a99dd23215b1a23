/*
 * Drives VersionChecker through the parts that need no running update service. A blank service
 * address must end CheckForNewVersion with a message, the stage must select the manifest address,
 * and ready-made status and body pairs go straight into HandleAnswer. MessageBoxAnswer gathers the
 * boxes shown, and a counter put in OfferUpdate stands in for the offer itself.
 */
#include "updates/VersionChecker.h"

#include "core/app/App.h"

#include "MessageBoxAnswer.h"
#include "TestProfile.h"

#include <gtest/gtest.h>

namespace {

// A build that names no update service asks nobody: the check the user asked for says so, the
// silent start-up check only logs it.
TEST(VersionCheckerWithoutService, SaysNoServiceIsConfigured)
{
    const QString text = QStringLiteral("Couldn't check for updates: no update service is configured.");
    for (const bool silent : {false, true}) {
        TestProfile profile;
        // Comes before the check, because this folder is where the log read back below is written.
        profile.useResourceFolder();
        core::app::App::instance()->LogAll = true;
        MessageBoxAnswer answer;
        VersionChecker(QStringLiteral("Corvandel"), QString(), QImage()).CheckForNewVersion(silent);
        // An assertion rather than an expectation: without a box, reading seen[0] below would run
        // past the end.
        ASSERT_EQ(answer.seen.size(), silent ? 0 : 1) << silent;
        if (!silent)
            EXPECT_EQ(answer.seen[0].text, text);
        EXPECT_TRUE(profile.logMessages().contains(text)) << silent;
    }
}

} // namespace

namespace {

TEST(VersionCheckerManifest, ABetaBuildAsksTheBetaManifest)
{
    using core::app::Version::StageBeta;
    using core::app::Version::StageFinal;
    // Stage 1 must get the same address as StageFinal, so being other than final is not enough to
    // be sent to the beta folder.
    for (const auto& [stage, address] : {std::pair{StageFinal, "https://127.0.0.1:4443/updater/applications.xml"},
                                         std::pair{StageBeta, "https://127.0.0.1:4443/updater/beta/applications.xml"},
                                         std::pair{1, "https://127.0.0.1:4443/updater/applications.xml"}})
        EXPECT_EQ(VersionChecker("Corvandel", "https://127.0.0.1:4443/updater", QImage(), stage).ManifestAddress(),
                  address);
}

// What the service's answer makes the check show, after "Check for Updates" and at the start.
TEST(VersionCheckerAnswer, ShowsWhatTheAnswerSays)
{
    // The expected results hold while 162 is not newer than the program's own build and 170 is; a
    // change of that build can call for new numbers here.
    const QByteArray equal = "<a><b AppName=\"Corvandel\"><CurrentBuildVersion>162</CurrentBuildVersion></b></a>";
    const QByteArray newer = "<a><b AppName=\"Corvandel\"><CurrentBuildVersion>170</CurrentBuildVersion></b></a>";
    // The second name is in lower case, so the two offers expected below also show that names
    // match whatever their case.
    const QByteArray two = "<a><b AppName=\"Corvandel\"><CurrentBuildVersion>170</CurrentBuildVersion></b>"
                           "<b AppName=\"corvandel\"><Changes>x</Changes></b></a>";
    const QString mostRecent = "You have the most recent version of Corvandel.";
    const QString notListed = "Couldn't check for updates: the update service does not list Corvandel.";
    struct Case {
        const char* what;
        int status;
        QByteArray body;
        QStringList shown;
        // Expected in both passes: a silent check holds back messages, not offers.
        int offers;
    };
    // The 404 row has the same body as "no entries at all", which shows notListed with status 200,
    // so the status must be judged before the body.
    const Case cases[] = {
        {"404", 404, "<a/>", {"Couldn't check for updates (the server answered 404)."}, 0},
        {"empty 200", 200, "", {"Couldn't check for updates: the answer could not be read."}, 0},
        {"HTML 200", 200, "<html><p>Hello<br></html>", {"Couldn't check for updates: the answer could not be read."}, 0},
        {"equal", 200, equal, {mostRecent}, 0},
        {"newer", 200, newer, {}, 1},
        // A check the user asked for always ends with a message; the start-up check stays silent.
        {"none for us", 200, "<a><b AppName=\"Other\"><CurrentBuildVersion>999</CurrentBuildVersion></b></a>",
         {notListed}, 0},
        {"no entries at all", 200, "<a/>", {notListed}, 0},
        // Both entries are handled: the second keeps the first's build and offers it again.
        {"two entries", 200, two, {}, 2},
    };
    for (const Case& c : cases) {
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (silent ? ", silent" : ""));
            TestProfile profile;
            MessageBoxAnswer answer;
            VersionChecker checker("Corvandel", "https://127.0.0.1:4443/updater", QImage());
            int offers = 0;
            // Set before HandleAnswer, which must make its offers before it returns: the count is
            // read right after.
            checker.OfferUpdate = [&offers](const UpdateManifest::EntryReading&) { ++offers; };
            checker.HandleAnswer(c.status, c.body, silent);
            QStringList shown;
            for (const auto& box : answer.seen)
                shown << box.text;
            EXPECT_EQ(shown, silent ? QStringList() : c.shown);
            EXPECT_EQ(offers, c.offers);
        }
    }
}

} // namespace
