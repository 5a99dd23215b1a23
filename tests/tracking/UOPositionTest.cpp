#include "SelectorEvents.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/fake/FakeClock.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOPosition.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace core::app;
using namespace core::model;

namespace {

// An Enhanced Client folder with its "logs" folder, the desktop its windows open on, a clock
// that moves when the test moves it, and a reader whose position reports are recorded as
// "x,y f<facet> h<health>" with " battle" and " dead".
class UOPositionTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.loadSettings();
        QDir().mkpath(logs());
        reader = std::make_shared<UOPosition>([this] {
            ++folderLookups;
            return ecFolder;
        });
        QObject::connect(reader.get(), &UOPosition::PositionChanged,
                         [this](const PositionReport& r) {
                             reports << QStringLiteral("%1,%2 f%3 h%4%5%6").arg(r.x).arg(r.y).arg(r.facet).arg(r.health)
                                            .arg(r.inBattle ? " battle" : "").arg(r.dead ? " dead" : "");
                         });
    }

    QString logs() const { return QDir(profile.root()).filePath("Enhanced Client/logs"); }
    QString logFile(const char* name) const { return QDir(logs()).filePath(name); }

    /// Writes the log file, modified at `modified` seconds after 10:00:00.
    void writeLog(const char* name, const QByteArray& content, int modified = 0)
    {
        writeFile(logFile(name), content);
        QFile file(logFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(tenOClock.addSecs(modified), QFileDevice::FileModificationTime));
    }

    /// Runs the reader's next read, 100 ms after the last one.
    void nextRead()
    {
        clock->advanceMilliseconds(UOPosition::ReadIntervalMilliseconds);
        reader->Resume();
    }
    void start()
    {
        reader->Start();
        reader->Resume();
    }
    QStringList take() { return std::exchange(reports, {}); }

    const QDateTime tenOClock = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0));
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    QString ecFolder = QDir(profile.root()).filePath("Enhanced Client");
    int folderLookups = 0;
    std::shared_ptr<UOPosition> reader;
    QStringList reports;
};

TEST_F(UOPositionTest, TheExampleLineGivesAliceSmithInBattle)
{
    writeLog("corvandelpos.log", "[a][b]XY:  v2,1,1500,2100,87,1,0,x,Alice, Smith!\r\nsecond line\n");
    start();
    EXPECT_EQ(take(), QStringList({"1500,2100 f1 h87 battle"}));
    EXPECT_EQ(reader->CharacterName(), "Alice, Smith");
    EXPECT_EQ(reader->CharacterPosition(), (MapPoint{1500, 2100}));
    EXPECT_EQ(reader->CharacterFacet(), 1);
    EXPECT_TRUE(reader->IsEnhancedClient());
}

TEST_F(UOPositionTest, Pos2IsReadOnlyWhenMoreThanTwoSecondsNewerOrAlone)
{
    struct Case {
        int corvandelpos; // modified, seconds after 10:00:00; -1: missing
        int pos2;
        const char* read;
    };
    const Case cases[] = {
        {0, 2, "corvandelpos"}, {0, 3, "pos2"}, {0, -1, "corvandelpos"},
        {-1, 0, "pos2"},        {5, 0, "corvandelpos"},
    };
    int x = 100;
    for (const Case& c : cases) {
        QFile::remove(logFile("corvandelpos.log"));
        QFile::remove(logFile("pos2.log"));
        ++x; // a new position for each case, so each read reports
        if (c.corvandelpos >= 0)
            writeLog("corvandelpos.log", QStringLiteral("[][]1,%1,1\n").arg(x).toUtf8(), c.corvandelpos);
        if (c.pos2 >= 0)
            writeLog("pos2.log", QStringLiteral("[][]2,%1,2\n").arg(x).toUtf8(), c.pos2);
        if (!reader->IsRunning())
            start();
        else
            nextRead();
        const QString expected = QString(c.read) == "pos2" ? QStringLiteral("%1,2 f2 h0").arg(x)
                                                             : QStringLiteral("%1,1 f1 h0").arg(x);
        EXPECT_EQ(take(), QStringList({expected})) << c.corvandelpos << " " << c.pos2;
    }
}

TEST_F(UOPositionTest, OnlyAChangeIsReported)
{
    writeLog("corvandelpos.log", "[][]XY:  v2,1,10,20,90,0,0,x,Alice\n");
    start();
    nextRead(); // the same line
    writeLog("corvandelpos.log", "[][]XY:  v2,1,10,20,90,0,0,x,ALICE\n");
    nextRead(); // only the name's letter case
    EXPECT_EQ(take(), QStringList({"10,20 f1 h90"}));
    EXPECT_EQ(reader->CharacterName(), "Alice");

    writeLog("corvandelpos.log", "[][]0,0,0,90,0,0\n");
    nextRead(); // (0, 0) is no position
    writeLog("corvandelpos.log", "[][]2,11,20\n");
    nextRead(); // a legacy line keeps the name
    writeLog("corvandelpos.log", "[][]v2,2,11,20,0,0,1,x,Bob\n");
    nextRead(); // the name alone may change too
    EXPECT_EQ(take(), QStringList({"11,20 f2 h0", "11,20 f2 h0 dead"}));
    EXPECT_EQ(reader->CharacterName(), "Bob");
}

TEST_F(UOPositionTest, AFirstLineStillBeingWrittenIsReadAgainLater)
{
    writeLog("corvandelpos.log", "[][]XY:  v2,1,15"); // the writer has got this far
    start();
    writeLog("corvandelpos.log", "[][]XY:  v2,1,1500,2100,87,1,0,x,Ali");
    nextRead();
    EXPECT_TRUE(take().isEmpty());
    writeLog("corvandelpos.log", "[][]XY:  v2,1,1500,2100,87,1,0,x,Alice\n");
    nextRead();
    EXPECT_EQ(take(), QStringList({"1500,2100 f1 h87 battle"}));
    EXPECT_EQ(reader->CharacterName(), "Alice");

    // A line that never gets a line end counts once it stays as it is.
    writeLog("corvandelpos.log", "[][]1,1600,2100");
    nextRead();
    EXPECT_TRUE(take().isEmpty());
    nextRead();
    EXPECT_EQ(take(), QStringList({"1600,2100 f1 h0"}));
}

// A first line longer than UOPosition::LongestLineBytes is no position, however it ends; a
// line up to the bound reads as before. Each case moves to a new x, so each read that counts
// reports.
TEST_F(UOPositionTest, AFirstLineOverTheBoundIsNoPosition)
{
    constexpr qint64 kLongest = UOPosition::LongestLineBytes;
    const auto padded = [](int x, qint64 length) {
        QByteArray line = QStringLiteral("[][]1,%1,10").arg(x).toUtf8();
        return line + QByteArray(length - line.size(), ' ');
    };
    const struct {
        const char* name;
        QByteArray content;
        bool read;
    } cases[] = {
        {"at the bound, ended", padded(101, kLongest) + "\n", true},
        {"one past it, ended", padded(102, kLongest + 1) + "\r\n", false},
        {"at the bound, the whole file", padded(103, kLongest), true},
        {"one past it, the whole file", padded(104, kLongest + 1), false},
        {"8 MiB without a line end", padded(105, 8 * 1024 * 1024), false},
        {"short, before an 8 MiB line", "[][]1,106,10\n" + QByteArray(8 * 1024 * 1024, 'x'), true},
    };
    start();
    for (const auto& c : cases) {
        writeLog("corvandelpos.log", c.content);
        nextRead();
        nextRead(); // a line without its line end counts on the second read
        const QStringList reports = take();
        EXPECT_EQ(!reports.isEmpty(), c.read) << c.name;
    }
    EXPECT_EQ(reader->CharacterPosition(), (MapPoint{106, 10}));
}

TEST_F(UOPositionTest, MissingFilesAndFoldersAreNoError)
{
    start(); // no log file yet
    writeLog("corvandelpos.log", "[][]1,10,10\n");
    nextRead();
    QFile::remove(logFile("corvandelpos.log"));
    nextRead(); // it went between two reads
    QDir(logs()).removeRecursively();
    nextRead();
    EXPECT_EQ(take(), QStringList({"10,10 f1 h0"}));
    EXPECT_EQ(reader->CharacterPosition(), (MapPoint{10, 10})); // kept
    EXPECT_TRUE(reader->IsRunning());
}

TEST_F(UOPositionTest, TheFolderIsLookedForAtMostEveryFiveSeconds)
{
    ecFolder.clear(); // not installed yet
    start();
    for (int i = 0; i < 49; ++i)
        nextRead();
    EXPECT_EQ(folderLookups, 1);
    ecFolder = QDir(profile.root()).filePath("Enhanced Client");
    writeLog("corvandelpos.log", "[][]1,10,10\n");
    nextRead(); // 5.0 s after the lookup: not yet
    EXPECT_TRUE(take().isEmpty());
    nextRead();
    EXPECT_EQ(folderLookups, 2);
    EXPECT_EQ(take(), QStringList({"10,10 f1 h0"}));
}

TEST_F(UOPositionTest, WithoutAFoundFolderTheECPathSettingNamesIt)
{
    App::instance()->mySettings->SetValue("ECPath", " " + QDir(profile.root()).filePath("Enhanced Client") + " ");
    ecFolder.clear();
    writeLog("corvandelpos.log", "[][]1,10,10\n");
    start();
    EXPECT_EQ(take(), QStringList({"10,10 f1 h0"}));
}

TEST_F(UOPositionTest, StopAndQuittingEndTheLoop)
{
    start();
    reader->StopTracking();
    nextRead();
    EXPECT_FALSE(reader->IsRunning());
    start();
    App::instance()->isQuitting = true;
    nextRead();
    EXPECT_FALSE(reader->IsRunning());
}

TEST_F(UOPositionTest, PresenceNeedsAPositionAndAnEnhancedClientWindow)
{
    const auto window = desktop->addWindow("UOWIN", "UOSA - Alice");
    desktop->addWindow("UOWIN", "Enhanced Client"); // not a character's window
    desktop->addWindow("Ultima Online", "UOSA - Classic");
    start();
    EXPECT_FALSE(reader->IsPresent()); // no position yet
    writeLog("corvandelpos.log", "[][]1,10,10\n");
    nextRead();
    EXPECT_TRUE(reader->IsPresent());
    EXPECT_EQ(reader->CharacterName(), "Alice"); // the only window names it
    EXPECT_EQ(reader->WindowHandle(), window);
    desktop->removeWindow(window);
    EXPECT_FALSE(reader->IsPresent());
    EXPECT_EQ(reader->CharacterName(), "");
    EXPECT_EQ(reader->WindowHandle(), 0);
}

TEST_F(UOPositionTest, TheWindowIsTheOneThatNamesTheCharacter)
{
    const auto older = desktop->addWindow("UOWIN", "UOSA - Bob");
    const auto front = desktop->addWindow("UOWIN", "uosa -  Alice ");
    EXPECT_EQ(reader->CharacterName(), ""); // two windows and no name in the log
    EXPECT_EQ(reader->WindowHandle(), front);
    writeLog("corvandelpos.log", "[][]v2,1,10,10,0,0,0,x,bob\n");
    start();
    EXPECT_EQ(reader->WindowHandle(), older);
}

TEST_F(UOPositionTest, TheSelectorListsTheReaderWhilePresent)
{
    ClientSelect selector;
    SelectorEvents events(selector);
    profile.useResourceFolder();
    App::instance()->LogAll = true;
    selector.setECClient(reader);
    const auto window = desktop->addWindow("UOWIN", "UOSA - Alice");
    desktop->addWindow("UOWIN", "UOSA - Bob");
    start();
    selector.FindClients(); // no position yet
    writeLog("corvandelpos.log", "[][]1,10,10\n");
    nextRead();
    selector.FindClients();
    selector.FindClients();
    EXPECT_EQ(events.take(), QStringList({"Added Enhanced Client", "Followed Enhanced Client"}));

    desktop->removeWindow(window);
    selector.FindClients(); // Bob's window is still open
    EXPECT_TRUE(events.take().isEmpty());
    desktop->removeWindow(desktop->findWindow("UOWIN"));
    selector.FindClients();
    EXPECT_EQ(events.take(), QStringList({"Removed Enhanced Client", "Followed none"}));
    EXPECT_TRUE(reader->IsRunning());
    const QStringList log = profile.logMessages();
    EXPECT_TRUE(log.contains("Enhanced Client character found."));
    EXPECT_TRUE(log.contains("Enhanced Client closed."));
}

} // namespace
