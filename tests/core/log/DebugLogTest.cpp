/*
 * Checks when the debug log starts, what its first lines are and how entries from two threads
 * share it. An entry reaches the file only while LogAll is on and the resource folder is known, so
 * the fixture switches logging on and the tests choose when to set the folder. The first entry
 * that gets through replaces the log of an earlier run and puts two lines about version and system
 * ahead of itself, which is why the tests count from index 2.
 */
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"

#include <QFileInfo>

#include <thread>

using namespace core::app;

namespace {

class DebugLogTest : public ProfileTest {
protected:
    void SetUp() override { App::instance()->LogAll = true; }

};

TEST_F(DebugLogTest, FirstEntryStartsWithTheVersionAndSystemLines)
{
    profile.useResourceFolder();
    writeFile(profile.logFile(), "an earlier run\n");
    core::log::LogMessage("First step");
    const QStringList expected{"Corvandel Version: 3.0.4 (BUILD 162)",
                               "Windows Version: Test OS 10.0.19045 ", "First step"};
    EXPECT_EQ(profile.logMessages(), expected);
    const QString first = readLines(profile.logFile()).value(0);
    EXPECT_TRUE(first.startsWith('[')) << first.toStdString();
}

// The dropped entry must not use up the two opening lines: they still come with the first entry
// that is written, leaving "Known now" at index 2.
TEST_F(DebugLogTest, EntriesBeforeTheResourceFolderIsKnownAreDropped)
{
    core::log::LogMessage("Loading application settings.");
    profile.useResourceFolder();
    core::log::LogMessage("Known now");
    EXPECT_FALSE(profile.logMessages().contains("Loading application settings."));
    EXPECT_EQ(profile.logMessages().value(2), "Known now");
}

TEST_F(DebugLogTest, NothingIsWrittenWhileLoggingIsOffOrForAnEmptyMessage)
{
    profile.useResourceFolder();
    writeFile(profile.logFile(), "an earlier run\n");
    // The empty message is tried while logging is still on, so each condition is tested by itself.
    // The old text staying in place shows that neither call starts a new log.
    core::log::LogMessage("");
    App::instance()->LogAll = false;
    core::log::LogMessage("hidden");
    EXPECT_EQ(readFile(profile.logFile()), QByteArray("an earlier run\n"));
}

TEST_F(DebugLogTest, MissingResourceFolderIsCreated)
{
    App::instance()->setResource(profile.resourceFolder() + "/deeper");
    core::log::LogMessage("made it");
    EXPECT_TRUE(QFileInfo::exists(profile.resourceFolder() + "/deeper/debug.log"));
}

TEST_F(DebugLogTest, EmbeddedLineEndGivesOneStampAndTwoLines)
{
    profile.useResourceFolder();
    core::log::LogMessage("one\ntwo");
    const QStringList lines = readLines(profile.logFile());
    // Two opening lines plus the two halves of the message; the second half has no stamp of its
    // own.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].endsWith("] one"));
    EXPECT_EQ(lines[3], "two");
}

TEST_F(DebugLogTest, TwoThreadsNeverInterleaveTheirLines)
{
    profile.useResourceFolder();
    constexpr int perThread = 2000;
    auto writer = [](char tag) {
        // One letter repeated 120 times makes damage visible: a line with mixed letters or another
        // length can only come from two entries running into each other.
        const QString line = QString(120, QLatin1Char(tag));
        for (int i = 0; i < perThread; ++i)
            core::log::LogMessage(line);
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    const QStringList all = profile.logMessages();
    // The two opening lines may appear just once, although both threads race to write the first
    // entry: 2 + 2 * 2000 = 4002.
    ASSERT_EQ(all.size(), 2 + 2 * perThread);
    for (int i = 2; i < all.size(); ++i) {
        const QString& m = all[i];
        ASSERT_TRUE(m == QString(120, 'a') || m == QString(120, 'b')) << m.toStdString();
    }
}

} // namespace
