#include "NavFixtures.h"

#include "navigation/RouteThread.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace NavFixtures;
using GameFileWriters::Cell;

namespace {

class RouteThreadTest : public GridTest {
protected:
    // Builds an open 64 x 64 facet into gridFile().
    void buildOpen()
    {
        Facet facet;
        facet.width = facet.height = 64;
        build(facet);
    }
    // Runs one search to its Finished; the grid handed in, if any.
    void search(RouteThread& thread, std::shared_ptr<NavGrid> grid, QPoint from, QPoint to)
    {
        thread.NavFile = gridFile();
        thread.Facet = 3;
        thread.Grid = std::move(grid);
        thread.FromX = from.x();
        thread.FromY = from.y();
        thread.ToX = to.x();
        thread.ToY = to.y();
        QObject::connect(&thread, &RouteThread::Finished, [this](RouteThread* t) {
            finished << t;
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        });
        thread.Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
        QCoreApplication::processEvents(); // a second Finished would come now
        EXPECT_FALSE(thread.IsRunning());
    }

    QList<RouteThread*> finished;
    bool onUiThread = true;
};

TEST_F(RouteThreadTest, ASearchLoadsTheGridOnceAndFinishesOnceWithTheRoute)
{
    buildOpen();
    RouteThread first;
    search(first, nullptr, {1, 1}, {40, 1});
    ASSERT_EQ(finished, QList<RouteThread*>({&first}));
    EXPECT_TRUE(onUiThread);
    EXPECT_EQ(first.Facet, 3);
    EXPECT_EQ(first.Result, QList<QPoint>({{1, 1}, {40, 1}}));
    ASSERT_TRUE(first.Grid);

    // The grid that came back serves the next search: the file is not read again, even when
    // it has gone meanwhile.
    QFile::remove(gridFile());
    finished.clear();
    RouteThread second;
    search(second, first.Grid, {1, 1}, {1, 1});
    EXPECT_EQ(finished, QList<RouteThread*>({&second}));
    EXPECT_EQ(second.Result, QList<QPoint>({{1, 1}}));
    EXPECT_EQ(second.Grid, first.Grid);
}

TEST_F(RouteThreadTest, AGridThatCannotBeHadGivesAnEmptyResultAndStillFinishes)
{
    const struct {
        const char* name;
        QByteArray file; // empty for no file
    } cases[] = {{"no file", {}}, {"wrong magic", "NVZV\x03\x00 and more"}, {"old version", QByteArray("ZVNV\x02\x00", 6)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(gridFile());
        if (!c.file.isEmpty()) {
            QFile file(gridFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        finished.clear();
        RouteThread thread;
        search(thread, nullptr, {1, 1}, {5, 5});
        EXPECT_EQ(finished.size(), 1);
        EXPECT_TRUE(thread.Result.isEmpty());
        EXPECT_FALSE(thread.Grid);
    }
}

TEST_F(RouteThreadTest, NoRouteIsAnEmptyResult)
{
    Facet split;
    split.width = split.height = 32;
    split.land = [](qint64 x, qint64) { return Cell{x == 16 ? Void : Grass, 0}; };
    build(split);
    RouteThread thread;
    search(thread, nullptr, {2, 2}, {30, 2});
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(thread.Result.isEmpty());
    EXPECT_TRUE(thread.Grid); // the grid loaded and is kept for later searches
}

TEST_F(RouteThreadTest, AnOwnerThatGoesStopsItsSearchAndHearsNothing)
{
    buildOpen();
    // The search is held before it searches, certainly still running, until it is cancelled
    // (a minute at most). The state is shared: a search left running must not touch the test's.
    struct Hold {
        std::atomic<bool> reached{false};
        std::atomic<bool> sawCancel{false};
    };
    auto hold = std::make_shared<Hold>();
    auto* thread = new RouteThread();
    thread->NavFile = gridFile();
    thread->FromX = thread->FromY = 1;
    thread->ToX = 40;
    thread->ToY = 1;
    thread->BeforeSearch = [hold](const std::atomic<bool>& cancel) {
        hold->reached = true;
        QDeadlineTimer deadline(60000);
        while (!cancel && !deadline.hasExpired())
            QThread::msleep(1);
        hold->sawCancel = cancel.load();
    };
    int heard = 0;
    QObject::connect(thread, &RouteThread::Finished, [&heard](RouteThread*) { ++heard; });
    thread->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold->reached.load(); }, 30000));
    EXPECT_TRUE(thread->IsRunning());
    delete thread;
    EXPECT_TRUE(hold->sawCancel);
    // The search has ended and let go of all it held (the hold among it) before the owner went.
    EXPECT_EQ(hold.use_count(), 1);
    QCoreApplication::processEvents(); // a Finished it had sent would come now
    EXPECT_EQ(heard, 0);
}

} // namespace
