/*
 * Checks what App::Event_UnhandledException shows, logs and opens when an error reaches it. The
 * tests throw or pass a StackedError with a known stack, while a timer in the fixture reads and
 * closes the message boxes that block the handler. The resulting texts are compared with
 * expectedReport, which builds the same layout from the same frame names. Log checks need
 * useResourceFolder() first, because without that folder there is just the box.
 */
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/log/DebugLog.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace core::app;

namespace {

// An IOException whose stack is frame1 to frameN instead of a real one, so that reports can be
// compared word for word.
class StackedError : public IOException {
public:
    StackedError(const QString& message, int number, int stackSize) : IOException(message, number)
    {
        QStringList stack;
        for (int i = 1; i <= stackSize; ++i)
            stack << QStringLiteral("frame%1").arg(i);
        setStack(stack);
    }
};

class UnhandledErrorTest : public ProfileTest {
protected:
    // Reads each box the handler shows and closes it, as the user would.
    void SetUp() override
    {
        // The handler does not return while its box is open, so the box has to be closed from a
        // timer running in the box's own event loop.
        QObject::connect(&boxReader, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    boxTexts << box->text();
                    box->close();
                }
        });
        boxReader.start(5);
    }

    // Returns once the timer has closed the box, so boxTexts is complete when the caller looks at
    // it.
    bool report(const RuntimeException& error) { return App::instance()->Event_UnhandledException(error); }

    QStringList logMessages() const
    {
        static const QRegularExpression stamp(QStringLiteral("^\\[[^\\]]+\\] "));
        QStringList result;
        for (QString line : readLines(profile.logFile()))
            result << line.remove(stamp);
        return result;
    }

    QTimer boxReader;
    QStringList boxTexts;
};

// The message line must bring its own line break; an empty string leaves the line out. With 0
// entries the text ends in "Stack: ".
QString expectedReport(const QString& messageLine, int entries)
{
    QStringList stack;
    for (int i = 1; i <= entries; ++i)
        stack << QStringLiteral("frame%1").arg(i);
    return "An error occured.\nType: IOException\nNumber: -7\n" + messageLine + "Stack: " + stack.join('\n');
}

TEST_F(UnhandledErrorTest, BoxAndLogShowAtMostSixStackEntries)
{
    const struct {
        // 10 is cut to 6, 6 is the edge that still fits, and 3 and 0 are shown as they are.
        int stackSize, shown;
    } cases[] = {{10, 6}, {6, 6}, {3, 3}, {0, 0}};
    profile.useResourceFolder();
    for (const auto& c : cases) {
        boxTexts.clear();
        EXPECT_TRUE(report(StackedError("disk full", -7, c.stackSize)));
        const QString expected = expectedReport("Message: disk full\n", c.shown);
        ASSERT_EQ(boxTexts.size(), 1) << c.stackSize;
        EXPECT_EQ(boxTexts[0], expected) << c.stackSize;
        EXPECT_TRUE(QString::fromUtf8(readFile(profile.logFile())).contains(expected)) << c.stackSize;
    }
}

TEST_F(UnhandledErrorTest, ReplacesAnEarlierLogWithTheReportAndOpensTheFolder)
{
    profile.useResourceFolder();
    writeFile(profile.logFile(), "an earlier run\n");
    // With an empty message the report has no Message line, though the log's Exception line keeps
    // its empty "Message: ".
    report(StackedError(QString(), -7, 2));

    EXPECT_EQ(boxTexts, QStringList{expectedReport(QString(), 2)});
    const QStringList log = logMessages();
    // Two version lines, the exception line, the begin mark, five report lines and the end mark
    // make 10. The earlier line is not among them, so the file was replaced and not appended to.
    ASSERT_EQ(log.size(), 10);
    EXPECT_TRUE(log[0].startsWith("Corvandel Version: "));
    EXPECT_TRUE(log[1].startsWith("Windows Version: "));
    EXPECT_EQ(log[2], "Exception: IOException(-7); Message: ");
    EXPECT_EQ(log[3], "------------------Begin Stack Trace-------------------");
    EXPECT_EQ(log.mid(4, 5).join('\n'), expectedReport(QString(), 2));
    EXPECT_EQ(log[9], "------------------End Stack Trace-------------------");
    EXPECT_EQ(profile.desktopServices().openedFolders, std::vector<std::string>{profile.resourceFolder().toStdString()});
}

TEST_F(UnhandledErrorTest, LoggingStaysOffAfterwards)
{
    profile.useResourceFolder();
    // Switched on first, so that the false below can only come from the handler.
    App::instance()->LogAll = true;
    report(StackedError("x", 1, 1));
    EXPECT_FALSE(App::instance()->LogAll);
    core::log::LogMessage("after the report");
    EXPECT_FALSE(logMessages().contains("after the report"));
}

TEST_F(UnhandledErrorTest, WithoutAResourceFolderOnlyTheBoxShows)
{
    // No resource folder is set up here, so there is nowhere to write a log and no folder to open.
    EXPECT_TRUE(report(StackedError("early", 1, 1)));
    EXPECT_EQ(boxTexts.size(), 1);
    EXPECT_TRUE(profile.desktopServices().openedFolders.empty());
}

TEST_F(UnhandledErrorTest, ExceptionEscapingAnEventHandlerIsReported)
{
    profile.useResourceFolder();
    QTimer timer;
    timer.setSingleShot(true);
    // Thrown out of a slot while the event loop runs, so the report must come about without the
    // test calling the handler.
    QObject::connect(&timer, &QTimer::timeout, [] { throw StackedError("from a handler", 3, 1); });
    timer.start(0);
    // Waits in steps of 10 ms, at most 5 seconds, and stops as soon as a box has been read.
    for (int wait = 0; wait < 500 && boxTexts.isEmpty(); ++wait)
        QTest::qWait(10);
    ASSERT_EQ(boxTexts.size(), 1);
    EXPECT_TRUE(boxTexts[0].contains("Message: from a handler"));
}

} // namespace
