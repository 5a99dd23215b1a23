/*
 * Checks the reader that loads marker files on a worker thread and hands the markers to its owner
 * through signals. LoadFiles takes a list and returns at once; MarkerFound then comes per marker
 * and Finished once per list, after the markers of that list. Delivery needs a running event loop,
 * so the tests wait with Qt's wait functions and then compare the recorded order. The rest covers
 * lines that are no markers, unreadable files, large files and a reader destroyed while it is
 * still working.
 */
#include "TestProfile.h"
#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerReader.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

using namespace core::app;
using namespace core::model;

namespace {

// What the reader's owner sees, in order: "M <description>" per marker, "F" per Finished.
class MarkerReaderTest : public ProfileTest {
protected:
    MarkerReaderTest()
    {
        // These handlers have no context object, so they run in the thread that raises the signal.
        // The lists have no lock and rely on the reader raising its signals in the test's own
        // thread.
        QObject::connect(&reader, &MarkerReader::MarkerFound, [this](std::shared_ptr<MapMarker> m) {
            events << QStringLiteral("M ") + m->Description;
            markers.push_back(m);
        });
        QObject::connect(&reader, &MarkerReader::Failed, [this](const QString& message) { failures << message; });
        QObject::connect(&reader, &MarkerReader::Finished, [this] {
            events << QStringLiteral("F");
            ++finished;
        });
    }

    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(profile.temporary()).filePath(name);
        writeFile(path, content);
        return path;
    }

    // The count is the total since the fixture was made, not since the last call, so a test with a
    // second list waits for 2. The wait runs the event loop and gives up after 20 seconds.
    bool waitForFinished(int count) { return QTest::qWaitFor([&] { return finished >= count; }, 20000); }

    MarkerReader reader{MarkerIconList()};
    QStringList events;
    QStringList failures;
    std::vector<std::shared_ptr<MapMarker>> markers;
    int finished = 0;
};

TEST_F(MarkerReaderTest, DeliversEveryMarkerOfTwoFilesInOrderThenFinished)
{
    // Just two of these lines are markers: the number, the heading, the empty line and the line
    // with five fields are passed over. The line end "\r\n" must not stay in the identifier, hence
    // the check for "Cities".
    const QString a = file("a.txt", "4\n"
                                    "bank\t1\t2\t1\ta1\tCities\r\n"
                                    "header line without marks\n"
                                    "\n"
                                    "bank\t1\t2\t1\tshort\n"
                                    "+bank: 3 4 2 a2 with blanks\n");
    // The file begins with a UTF-8 byte order mark, which must not become part of the icon name
    // "gate". Its upper-case name still makes its markers user markers.
    const QString b = file("USER.XML", "\xef\xbb\xbf" "gate\t5\t6\t3\tb1 \xc3\xbc\tMine\n");
    reader.LoadFiles({a, QString(), b});
    ASSERT_TRUE(waitForFinished(1));
    // Further events get a moment to arrive, so that a marker or a second Finished coming too late
    // would show up in the list.
    QTest::qWait(20);
    EXPECT_EQ(events, QStringList({"M a1", "M a2 with blanks", "M b1 ü", "F"}));
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0]->Identifier, "Cities");
    EXPECT_FALSE(markers[0]->UserFile);
    EXPECT_FALSE(markers[1]->UserFile);
    EXPECT_EQ(markers[2]->strIcon(), "gate");
    EXPECT_TRUE(markers[2]->UserFile);
}

TEST_F(MarkerReaderTest, LinesThatAreNoMarkersAreCountedInTheLog)
{
    profile.useResourceFolder();
    App::instance()->LogAll = true;
    const QString path = file("guilds.txt", "Markers of the guilds\n"
                                            "-point of interest: 1967 946 0 North Gate\n"
                                            "-merchants guild: 2000 557 1 Guildhall\n"
                                            "+note: see the map\n"
                                            "bank\t1\t2\n"
                                            "+bank: 3 4 2 Bank\n");
    reader.LoadFiles({path});
    ASSERT_TRUE(waitForFinished(1));
    QTest::qWait(20);
    EXPECT_EQ(events, QStringList({"M North Gate", "M Guildhall", "M Bank", "F"}));
    EXPECT_EQ(markers[0]->strIcon(), "point of interest");
    EXPECT_EQ(markers[1]->X, 2000);
    // Three lines are no markers but the count is 2: the note and the line with three fields are
    // counted, the heading is not.
    EXPECT_TRUE(profile.logMessages().contains("Skipped 2 lines of " + path + " that are no markers."));
}

TEST_F(MarkerReaderTest, EachListIsReadOnceAndFinishesAfterItsOwnMarkers)
{
    const QString a = file("a.txt", "i\t0\t0\t1\ta\tc\n");
    const QString b = file("b.txt", "i\t0\t0\t1\tb\tc\n");
    reader.LoadFiles({a});
    // The second list must wait its turn: its marker may not appear before the Finished of the
    // first.
    reader.LoadFiles({b}); // while the first may still be read
    ASSERT_TRUE(waitForFinished(2));
    reader.LoadFiles({b});
    ASSERT_TRUE(waitForFinished(3));
    QTest::qWait(20);
    EXPECT_EQ(events, QStringList({"M a", "F", "M b", "F", "M b", "F"}));
    EXPECT_EQ(reader.currFiles(), QStringList({b}));
}

TEST_F(MarkerReaderTest, AFileThatCannotBeReadIsLoggedAndStillFinishes)
{
    profile.useResourceFolder();
    App::instance()->LogAll = true;
    const QString missing = QDir(profile.temporary()).filePath("missing.txt");
    reader.LoadFiles({missing, file("later.txt", "i\t0\t0\t1\tlater\tc\n")});
    ASSERT_TRUE(waitForFinished(1));
    // The marker of later.txt is missing because a file that cannot be read ends the whole list,
    // yet Finished must still come or an owner waiting for it would hang.
    EXPECT_EQ(events, QStringList({"F"}));
    EXPECT_TRUE(readFile(profile.logFile()).contains("missing.txt"));
    ASSERT_EQ(failures.size(), 1); // reported to the reader's owner as well
    EXPECT_TRUE(failures.first().contains("missing.txt"));

    // A folder in place of a file fails the same way.
    reader.LoadFiles({profile.temporary()});
    EXPECT_TRUE(waitForFinished(2));
}

TEST_F(MarkerReaderTest, ALargeFileLeavesTheWindowFreeWhileItsMarkersArrive)
{
    QByteArray content;
    for (int i = 0; i < 20000; ++i)
        content += "bank\t" + QByteArray::number(i) + "\t2\t1\tm" + QByteArray::number(i) + "\tc\n";
    const QString big = file("big.txt", content);

    // A timer of the window ticks between the batches: never more than a batch's worth of
    // markers arrives between two ticks, even when the worker is far ahead of the window.
    std::size_t atLastTick = 0;
    std::size_t largestGap = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] {
        // Markers that came since the last tick form the gap; one large gap would mean that the
        // event loop was held up by a long run of markers.
        largestGap = std::max(largestGap, markers.size() - atLastTick);
        atLastTick = markers.size();
    });
    other.start(0);
    reader.LoadFiles({big});
    // While this thread sleeps it handles no events, so the worker can get far ahead. Delivery
    // must still be split into batches afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the window is busy meanwhile
    ASSERT_TRUE(waitForFinished(1));
    other.stop();
    EXPECT_LE(largestGap, 1024u);
    ASSERT_EQ(markers.size(), 20000u);
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(markers[i]->X, i);
    EXPECT_EQ(markers.back()->X, 19999);
}

TEST_F(MarkerReaderTest, AReaderThatGoesWhileReadingRaisesNothingMore)
{
    QByteArray content;
    for (int i = 0; i < 50000; ++i)
        content += "bank\t1\t2\t1\tm\tc\n";
    const QString big = file("big.txt", content);
    int found = 0;
    {
        MarkerReader shortLived{MarkerIconList()};
        QObject::connect(&shortLived, &MarkerReader::MarkerFound, [&](std::shared_ptr<MapMarker>) { ++found; });
        // The event loop does not run between this call and the end of the block, so the reader is
        // destroyed with its work still under way or its results undelivered.
        shortLived.LoadFiles({big});
    }
    const int atDestruction = found;
    // Running the event loop now would deliver anything left in the queue; the count must not move
    // once the reader is gone.
    QTest::qWait(50);
    EXPECT_EQ(found, atDestruction);
}

} // namespace
