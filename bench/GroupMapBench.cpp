// The group's members on a shown map. A MapCanvas of 1280 by 800 is shown offscreen over a
// generated facet of 4096 by 4096, its socket linked to a group server on the loopback that
// runs on a thread of its own, so that only the client's work lands on the UI thread. The
// socket's host stands in for the main window: a repaint it is asked for is an update of the
// canvas at once, and a position change marks the map for a 10 ms repaint timer, whose
// repaints are paced as the main window's (RepaintPacer).
//
// BM_MapTakesInGroup: the server announces N members of distinct names (the names beyond the
// member list's bound are dropped), then asks the first login question. The time is until
// the answer went out and the map painted once after it; the counters give the longest UI
// stall (a zero-timer's longest gap), the paints, and the members kept.
//
// BM_MapFullGroupMoving: a full group (MemberList::MostMembers) is taken in, then each member
// moves five times a second, the server's records spread evenly over the time, for four
// seconds. A 5 ms timer on the UI thread notes how late each of its ticks comes; the counters
// give the median, 95th percentile and longest lateness, the UI thread's share of one CPU, and
// the paints a second with their mean time.
#include "CanvasBenchSetup.h"
#include "StallWatch.h"

#include "core/model/MapMembers.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/ClientSocketHost.h"
#include "groupserver/MemberList.h"
#include "groupserver/MessageFrame.h"
#include "groupserver/ServerCommand.h"
#include "mapview/MapCanvas.h"
#include "mapview/RepaintPacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <future>
#include <thread>
#include <vector>

namespace {

const QSize kCanvasSize(1280, 800);
constexpr qint64 kCentre = 2048;
constexpr int kMovesPerSecond = 5;
constexpr double kMovingSeconds = 4;

// Member i stands on a grid of 100 columns about the map's centre, a little wider and taller
// than the view at zoom 1, so that most are drawn where they stand and the outer ones at the
// edges; `step` shifts the whole group.
QByteArray memberRecord(int i, int step)
{
    const qint64 x = kCentre - 700 + (i % 100) * 14 + step % 7;
    const qint64 y = kCentre - 450 + (i / 100) * 18 + step % 5;
    return "Member" + QByteArray::number(i) + '|' + QByteArray::number(x) + ',' + QByteArray::number(y)
           + ",0," + QByteArray::number(50 + i % 50) + ",0,0";
}

QByteArray announcement(int members)
{
    QByteArray stream;
    for (int i = 0; i < members; ++i)
        stream += MessageFrame::Encode(ServerCommand::Members, memberRecord(i, 0));
    stream += MessageFrame::Encode(ServerCommand::Version, QByteArray());
    return stream;
}

// The group server: on its own thread, it takes one client, sends the announcement, waits for
// the answer to its question and then, for a moving group, moves the members and ends with a
// second question; the link stays open until the server is let go of.
class GroupServerThread {
public:
    GroupServerThread(QByteArray announced, int movingMembers)
        : mAnnounced(std::move(announced)), mMovingMembers(movingMembers)
    {
        std::promise<quint16> listening;
        mPort = listening.get_future();
        mThread = std::thread([this, promise = std::move(listening)]() mutable { run(promise); });
    }
    ~GroupServerThread()
    {
        mStop = true;
        go();
        mThread.join();
    }
    quint16 port() { return mPort.valid() ? (mPortNumber = mPort.get()) : mPortNumber; }
    /// The members have made their last move.
    bool movesDone() const { return mMovesDone; }
    /// The server starts sending once the client is linked.
    void go()
    {
        if (!std::exchange(mGoSet, true))
            mGo.set_value();
    }

private:
    void run(std::promise<quint16>& listening)
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        listening.set_value(server.serverPort());
        mGo.get_future().wait();
        if (mStop || !server.waitForNewConnection(10'000))
            return;
        QTcpSocket* client = server.nextPendingConnection();
        writeAll(*client, mAnnounced);
        if (mMovingMembers > 0 && awaitAnswer(*client)) {
            move(*client);
            mMovesDone = true;
            writeAll(*client, MessageFrame::Encode(ServerCommand::Version, QByteArray()));
        }
        // The link stays open until the benchmark is done with it: its end would empty the list.
        while (!mStop && client->state() == QAbstractSocket::ConnectedState)
            client->waitForReadyRead(50);
    }

    void writeAll(QTcpSocket& client, const QByteArray& bytes)
    {
        client.write(bytes);
        while (!mStop && client.bytesToWrite() > 0 && client.state() == QAbstractSocket::ConnectedState)
            client.waitForBytesWritten(100);
    }

    bool awaitAnswer(QTcpSocket& client)
    {
        MessageFrame::Message answer;
        while (!mStop && client.state() == QAbstractSocket::ConnectedState) {
            while (mAnswers.next(answer) == MessageFrame::Reader::Result::Message)
                if (answer.command == ServerCommand::Version)
                    return true;
            if (client.waitForReadyRead(100))
                mAnswers.append(client.readAll());
        }
        return false;
    }

    // Every 10 ms the records of that share of the moves, each member in turn.
    void move(QTcpSocket& client)
    {
        using namespace std::chrono;
        const int perTick = mMovingMembers * kMovesPerSecond / 100;
        const auto start = steady_clock::now();
        auto due = start;
        int next = 0;
        while (!mStop && steady_clock::now() - start < duration<double>(kMovingSeconds)) {
            QByteArray tick;
            for (int n = 0; n < perTick; ++n, ++next)
                tick += MessageFrame::Encode(ServerCommand::Members,
                                             memberRecord(next % mMovingMembers, next / mMovingMembers + 1));
            // What the client does not take yet waits here: the moves keep their schedule.
            client.write(tick);
            client.waitForBytesWritten(0);
            due += milliseconds(10);
            std::this_thread::sleep_until(due);
        }
    }

    const QByteArray mAnnounced;
    const int mMovingMembers;
    std::future<quint16> mPort;
    quint16 mPortNumber = 0;
    std::promise<void> mGo;
    bool mGoSet = false; // UI thread only
    std::atomic<bool> mStop{false};
    std::atomic<bool> mMovesDone{false};
    MessageFrame::Reader mAnswers;
    std::thread mThread;
};

// The canvas, counting its paints and their time.
class WatchedCanvas : public MapCanvas {
public:
    using MapCanvas::MapCanvas;
    int paints = 0;
    double paintSeconds = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QElapsedTimer clock;
        clock.start();
        MapCanvas::paintEvent(event);
        paintSeconds += clock.nsecsElapsed() / 1e9;
        ++paints;
    }
};

// The main window's part as the socket's host; it also tells whether the map has painted
// since the last change it was told of.
class BenchHost : public ClientSocketHost {
public:
    BenchHost(WatchedCanvas& canvas, std::shared_ptr<core::model::MapMembers> own)
        : mCanvas(canvas), mOwn(std::move(own)),
          mRepaints([this] { mCanvas.update(); }, [this] { return mCanvas.LastPaint(); })
    {
        mRepaintTimer.setInterval(10);
        QObject::connect(&mRepaintTimer, &QTimer::timeout, [this] {
            if (std::exchange(mPosChanged, false))
                mRepaints.Request();
        });
        mRepaintTimer.start();
    }
    std::shared_ptr<core::model::MapMembers> UserMember() const override { return mOwn; }
    std::shared_ptr<core::model::MapMembers> FollowPlayer() const override { return nullptr; }
    void setPanicPlayer(const std::shared_ptr<core::model::MapMembers>&) override {}
    void RefreshMap() override
    {
        mPaintsAtChange = mCanvas.paints;
        mCanvas.update();
    }
    void setPosChanged() override
    {
        mPaintsAtChange = mCanvas.paints;
        mPosChanged = true;
    }
    bool GameTextActive() const override { return false; }
    void DisplayText(const QString&) override {}

    bool MapUpToDate() const { return mCanvas.paints > mPaintsAtChange && !mCanvas.MembersPending(); }

private:
    WatchedCanvas& mCanvas;
    std::shared_ptr<core::model::MapMembers> mOwn;
    RepaintPacer mRepaints;
    QTimer mRepaintTimer;
    bool mPosChanged = false;
    int mPaintsAtChange = -1;
};

std::shared_ptr<MapFacet> benchFacet;

QImage landscape(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter g(&picture);
    for (int y = 0; y < size.height(); y += 64)
        for (int x = 0; x < size.width(); x += 64)
            g.fillRect(x, y, 64, 64, QColor((x / 64 * 37) % 256, (y / 64 * 53) % 256, ((x + y) / 64 * 17) % 256));
    return picture;
}

// A shown map linked to `server`, its first paint done.
struct ShownMap {
    explicit ShownMap(GroupServerThread& server)
        : canvas(nullptr, [](qint64) { return benchFacet; }),
          own(std::make_shared<core::model::MapMembers>(QStringLiteral("Runner|%1,%1,0,80,0,0").arg(kCentre),
                                                         core::app::App::instance()->mySettings.get())),
          host(canvas, own)
    {
        canvas.Scene().UserMember = own;
        canvas.Scene().mySocket = &socket;
        socket.Host = &host;
        canvas.resize(kCanvasSize);
        canvas.show();
        while (canvas.PicturesPending() || canvas.paints == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        socket.Address = QStringLiteral("127.0.0.1");
        socket.Port = server.port();
        socket.Connect();
        server.go();
    }

    WatchedCanvas canvas;
    ClientSocket socket;
    std::shared_ptr<core::model::MapMembers> own;
    BenchHost host;
};

// Runs the event loop until the socket has handed on a Version question and the map has
// painted what came before it; false after `seconds`. `whileWaiting` runs every millisecond.
bool runUntilAnswered(ShownMap& map, int seconds, const std::function<void()>& whileWaiting = {})
{
    QEventLoop loop;
    bool asked = false;
    const auto connection = QObject::connect(&map.socket, &MessageSocket::ReceivedMessage,
                                             [&](qint32 command, const QByteArray&) { asked = asked || command == ServerCommand::Version; });
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (whileWaiting)
            whileWaiting();
        if (asked && map.host.MapUpToDate())
            loop.quit();
    });
    poll.start();
    bool timedOut = false;
    QTimer::singleShot(seconds * 1000, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    QObject::disconnect(connection);
    return !timedOut;
}

void BM_MapTakesInGroup(benchmark::State& state)
{
    const int members = int(state.range(0));
    const QByteArray stream = announcement(members);
    double longestStall = 0;
    int paints = 0;
    qsizetype kept = 0;
    for (auto _ : state) {
        GroupServerThread server(stream, 0);
        ShownMap map(server);
        const int paintsBefore = map.canvas.paints;
        QElapsedTimer clock;
        clock.start();
        StallWatch watch;
        if (!runUntilAnswered(map, 120)) {
            state.SkipWithError("no answer within 120 s");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        longestStall = std::max(longestStall, watch.longestMilliseconds());
        paints = map.canvas.paints - paintsBefore;
        kept = map.socket.Clients.size();
    }
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["paints"] = paints;
    state.counters["members_kept"] = double(kept);
}
BENCHMARK(BM_MapTakesInGroup)
    ->Arg(MemberList::MostMembers)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// How late each tick of a 5 ms timer comes, while it runs.
class Lateness {
public:
    Lateness()
    {
        mTimer.setSingleShot(true);
        mTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            mLate.push_back(double(mSinceArmed.nsecsElapsed()) / 1e6 - kIntervalMs);
            arm();
        });
        arm();
    }
    /// The lateness at `share` (0 to 1) of the sorted ticks, in milliseconds.
    double at(double share)
    {
        if (mLate.empty())
            return 0;
        std::sort(mLate.begin(), mLate.end());
        return mLate[std::min(mLate.size() - 1, size_t(share * double(mLate.size())))];
    }

private:
    static constexpr int kIntervalMs = 5;
    void arm()
    {
        mSinceArmed.start();
        mTimer.start(kIntervalMs);
    }
    QTimer mTimer;
    QElapsedTimer mSinceArmed;
    std::vector<double> mLate;
};

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The figures are those of the four seconds the server moves the members; after them the
// client is given up to 60 s to take in what is left and paint it (catch_up_ms, -1 when it
// did not).
void BM_MapFullGroupMoving(benchmark::State& state)
{
    const int members = int(MemberList::MostMembers);
    for (auto _ : state) {
        GroupServerThread server(announcement(members), members);
        ShownMap map(server);
        if (!runUntilAnswered(map, 120)) {
            state.SkipWithError("the group was not taken in within 120 s");
            return;
        }
        auto lateness = std::make_unique<Lateness>();
        const int paintsBefore = map.canvas.paints;
        const double paintSecondsBefore = map.canvas.paintSeconds;
        const double cpuBefore = threadCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QElapsedTimer sinceMoves;
        const auto takeFigures = [&] {
            if (!server.movesDone() || sinceMoves.isValid())
                return;
            sinceMoves.start();
            const double seconds = wall.nsecsElapsed() / 1e9;
            const int paints = map.canvas.paints - paintsBefore;
            state.SetIterationTime(seconds);
            state.counters["ui_cpu_percent"] = (threadCpuSeconds() - cpuBefore) / seconds * 100;
            state.counters["paints_per_s"] = paints / seconds;
            state.counters["paint_ms"] = paints ? (map.canvas.paintSeconds - paintSecondsBefore) / paints * 1e3 : 0;
            state.counters["latency_median_ms"] = lateness->at(0.5);
            state.counters["latency_p95_ms"] = lateness->at(0.95);
            state.counters["latency_max_ms"] = lateness->at(1);
            lateness.reset();
        };
        const bool caughtUp = runUntilAnswered(map, 60 + int(kMovingSeconds), takeFigures);
        state.counters["catch_up_ms"] = caughtUp ? sinceMoves.nsecsElapsed() / 1e6 : -1;
    }
}
BENCHMARK(BM_MapFullGroupMoving)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    CanvasBenchSetup setup(argc, argv);
    benchFacet = setup.facet(landscape(QSize(4096, 4096)), landscape(QSize(4096, 4096)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchFacet.reset();
    return 0;
}
