/*
 * Checks how a start behaves when another instance may hold the lock named "corvandel". The
 * SingleInstanceTest cases swap in a fake lock service and drive App::Event_Opening within this
 * process. The process tests use the real service and, where a second party is needed, start this
 * same executable again with a role in its environment. A second start asks whether to go on, or
 * hands its marker link over through a file and quits. The child reports by printing lines, which
 * the parent searches.
 */
#include "TestProfile.h"

#include "MessageBoxAnswer.h"
#include "core/app/App.h"
#include "core/links/HandOverFile.h"
#include "platform/InstanceLocks.h"
#include "platform/fake/FakeInstanceLocks.h"
#include "startup/wndSplash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace core::app;
using namespace core::links;

namespace {

using platform::FakeInstanceLocks;
using platform::InstanceLocks;

const char* const kQuestion = "You already have an instance of Corvandel running.\n"
                              "Running multiple instances is not supported.\n\n"
                              "Do you wish to continue?";

class SingleInstanceTest : public ProfileTest {
protected:
    void TearDown() override { delete wndSplash::existing(); }

    // Returns the log lines without their leading bracketed stamp, so that "[stamp] Quitting."
    // compares equal to "Quitting.". The loop variable is a copy because remove() changes the
    // string in place.
    QStringList log() const
    {
        static const QRegularExpression stamp(QStringLiteral("^\\[[^\\]]+\\] "));
        QStringList lines;
        for (QString line : readLines(profile.logFile()))
            lines << line.remove(stamp);
        return lines;
    }

    // Replaces the lock service for the tests of this fixture. The process tests below are plain
    // TESTs and so get the real one.
    platform::ScopedService<InstanceLocks, FakeInstanceLocks> locks;
};

TEST_F(SingleInstanceTest, TheFirstInstanceHoldsTheLockUntilItCloses)
{
    // Holding Alt at the start switches the log on, and the checks below read it.
    profile.keyboard().alt = true;
    App* app = App::instance();
    app->Event_Opening();
    EXPECT_FALSE(app->quitRequested());
    ASSERT_TRUE(app->myMutex);
    EXPECT_TRUE(app->myMutex->isLocked());
    EXPECT_EQ(locks->held.count("corvandel"), 1u);
    const QStringList lines = log();
    const int at = lines.indexOf("Checking Admin");
    ASSERT_GE(at, 0);
    // The two mutex lines must follow the admin check directly, so the lock is tried only after
    // the elevation step.
    EXPECT_EQ(lines.mid(at + 1, 2), QStringList({"Attempting to create application Mutex", "Attempting to enter mutex"}));
    app->Event_Closing();
    EXPECT_EQ(locks->held.count("corvandel"), 0u);
}

TEST_F(SingleInstanceTest, ASecondStartWithoutALinkAsks)
{
    struct Case {
        int key;
        bool quits;
        const char* logged;
    };
    for (const Case& c : {Case{Qt::Key_Escape, true, "Quitting."}, Case{Qt::Key_Return, false, "Continuing."}}) {
        // Makes the fake treat the name as held by another process.
        locks->heldElsewhere = {"corvandel"};
        profile.keyboard().alt = true;
        // The key is the user's answer to the box: Escape quits and Return continues.
        MessageBoxAnswer answer(c.key);
        App* app = App::instance();
        app->Event_Opening();
        EXPECT_EQ(app->quitRequested(), c.quits);
        ASSERT_EQ(answer.seen.size(), 1);
        EXPECT_EQ(answer.seen[0].text, kQuestion);
        EXPECT_EQ(answer.seen[0].title, "Corvandel");
        EXPECT_TRUE(log().contains("Application is already running."));
        EXPECT_TRUE(log().contains(c.logged));
        // One that goes on runs without the lock.
        ASSERT_TRUE(app->myMutex);
        EXPECT_FALSE(app->myMutex->isLocked());
        delete wndSplash::existing();
        TestProfile::resetApplicationState();
    }
}

TEST_F(SingleInstanceTest, ASecondStartWithAMarkerLinkHandsItOverAndQuits)
{
    locks->heldElsewhere = {"corvandel"};
    App* app = App::instance();
    profile.commandLine().args = {"zvmarker://name=Moongate&x=1&y=2&facet=1"};
    MessageBoxAnswer answer;
    app->Event_Opening();
    EXPECT_TRUE(app->quitRequested());
    EXPECT_TRUE(answer.seen.isEmpty());
    // The file holds the link in quotes and ends with CR LF, the form the running instance reads.
    EXPECT_EQ(readFile(HandOverFile::Path()), QByteArray("\"zvmarker://name=Moongate&x=1&y=2&facet=1\"\r\n"));
    EXPECT_EQ(wndSplash::existing(), nullptr);
}

// The two processes below share one application-data folder through this variable; the
// second is this test program itself, started on the disabled test that plays its part.
const char* const kSharedFolder = "CORVANDEL_TEST_SHARED_APPDATA";
// "crash" makes the child take the lock and abort. Another value, such as "second", makes it run a
// normal start.
const char* const kChildRole = "CORVANDEL_TEST_ROLE";

// Runs the child to its end and returns what it printed. The exit code is -1 if the child crashed,
// so a crash cannot pass for a clean exit. The offscreen platform lets it show its boxes without a
// display.
QString runChild(const QString& sharedFolder, const char* role, int* exitCode)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kSharedFolder, sharedFolder);
    env.insert(kChildRole, role);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // The DISABLED_ prefix keeps the child's part out of normal runs, so the child needs the extra
    // flag or it would run no test at all.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=SecondProcess.DISABLED_PlaysItsPart"});
    // Waits up to two minutes, as the time is in milliseconds.
    EXPECT_TRUE(child.waitForFinished(120000));
    *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return QString::fromUtf8(child.readAllStandardOutput());
}

TEST(SingleInstanceProcessTest, ASecondProcessMeetsTheLockAndEscapeQuits)
{
    TestProfile profile;
    // This lock must stay in scope while the child runs, because the child is meant to find it
    // held.
    auto lock = platform::service<InstanceLocks>().create("corvandel");
    ASSERT_TRUE(lock->tryLock());
    int exitCode = 0;
    const QString output = runChild(profile.applicationData(), "second", &exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("asked: You already have an instance of Corvandel running.")) << output.toStdString();
    EXPECT_TRUE(output.contains("quit: 1")) << output.toStdString();
    // The child's attempt must not have taken the lock away from this process.
    EXPECT_TRUE(lock->isLocked());
}

TEST(SingleInstanceProcessTest, ALockLeftByACrashedProcessIsFreeAgain)
{
    TestProfile profile;
    int exitCode = 0;
    // The child aborts while holding the lock, so no destructor releases it. The attempt below
    // succeeds only if such a leftover is recognised as free.
    const QString output = runChild(profile.applicationData(), "crash", &exitCode);
    EXPECT_TRUE(output.contains("locked")) << output.toStdString();
    EXPECT_NE(exitCode, 0);
    auto lock = platform::service<InstanceLocks>().create("corvandel");
    EXPECT_TRUE(lock->tryLock());
}

// What a power cut right after a start can leave: a lock file whose owner cannot be read, or
// one that names an owner no longer running. A start, here one with a marker link, takes the
// lock over instead of handing its link to nobody.
TEST(SingleInstanceProcessTest, ALockFileWithoutALivingOwnerIsTakenOver)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", ""},
        {"garbage", "\x01\x02\xff not a lock\n"},
        {"an owner on a machine of another name", "999999999\ncorvandel\nsome-other-machine\n"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        TestProfile profile;
        const QString lockFile = QDir(profile.applicationData()).filePath("corvandel.lock");
        writeFile(lockFile, content);
        profile.commandLine().args = {"zvmarker://name=Moongate&x=1&y=2&facet=1"};
        MessageBoxAnswer answer;
        App* app = App::instance();
        app->Event_Opening();
        EXPECT_FALSE(app->quitRequested());
        EXPECT_TRUE(answer.seen.isEmpty());
        ASSERT_TRUE(app->myMutex);
        EXPECT_TRUE(app->myMutex->isLocked());
        // No hand-over file may exist: this start became the first instance and keeps its link for
        // itself.
        EXPECT_FALSE(QFileInfo::exists(HandOverFile::Path()));
        delete wndSplash::existing();
        // Closing releases the lock, which also removes the lock file that the case began with.
        app->Event_Closing();
        EXPECT_FALSE(QFileInfo::exists(lockFile));
    }
}

TEST(SecondProcess, DISABLED_PlaysItsPart)
{
    const QString shared = qEnvironmentVariable(kSharedFolder);
    const QString role = qEnvironmentVariable(kChildRole);
    // Keeps the part harmless when someone runs the disabled tests without a parent process.
    if (shared.isEmpty())
        GTEST_SKIP() << "only run by SingleInstanceProcessTest";
    TestProfile profile;
    // Points this profile at the parent's folder, so both processes use the same lock file. It has
    // to come before the lock is created or the start is run.
    profile.folders().applicationDataPath = shared.toStdString();
    if (role == "crash") {
        auto lock = platform::service<InstanceLocks>().create("corvandel");
        if (lock->tryLock())
            std::printf("locked\n");
        // abort() need not flush stdio buffers, so without this the parent might not see "locked".
        std::fflush(stdout);
        std::abort();
    }
    // Escape answers the question about the running instance, so the parent expects "quit: 1".
    MessageBoxAnswer answer(Qt::Key_Escape);
    App::instance()->Event_Opening();
    for (const auto& seen : answer.seen)
        std::printf("asked: %s\n", seen.text.toUtf8().constData());
    std::printf("quit: %d\n", App::instance()->quitRequested() ? 1 : 0);
    std::fflush(stdout);
    delete wndSplash::existing();
}

} // namespace
