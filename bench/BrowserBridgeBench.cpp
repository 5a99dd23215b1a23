// How long one position message takes through the loopback position bridge: read by the
// WebSocket from a real loopback connection, unmasked, checked, listed with the client
// selector and handed to the routing. The clock moves 100 ms per message so that none is
// dropped by the rate limit.
#include "core/app/App.h"
#include "mainwindow/BrowserBridge.h"
#include "platform/Services.h"
#include "platform/fake/FakeClock.h"
#include "tracking/ClientSelect.h"
#include "tracking/WebSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QDeadlineTimer>

#include <benchmark/benchmark.h>

using namespace core::app;
using namespace core::model;

namespace {

/// Runs the event loop until `done` holds or the time is up.
template <class Done>
bool runUntil(Done done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more, so a condition met during the last pass of events counts even if the time
    // has run out by then.
    return done();
}

// Gives `count` text frames, masked as a WebSocket client must mask what it sends, and built ahead
// of the measured part. x runs from 1000 to 1499 and starts over, so message 500 stands at 1000
// again and neighbouring messages differ in position.
QByteArray positionFrames(int count)
{
    QByteArray frames;
    for (int i = 0; i < count; ++i) {
        const QByteArray message = "{\"version\": 1, \"character\": {\"serial\": 77, \"name\": \"Bench\", \"x\": "
            + QByteArray::number(1000 + i % 500) + ", \"y\": 1500, \"facet\": 0, \"hits\": 30, \"maxHits\": 40}}";
        frames += WebSocket::frame(message, 1, QByteArray("\x0a\x0b\x0c\x0d", 4));
    }
    return frames;
}

void BM_PositionMessagesThroughTheBridge(benchmark::State& state)
{
    const int count = int(state.range(0));
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    App::instance()->enabledMaps = {0};
    ClientSelect selector;
    qint64 moved = 0;
    BrowserBridge bridge([&] { return &selector; },
        [&](const std::shared_ptr<BrowserTrackedCharacter>&, const PositionReport&) {
            ++moved;
            clock->advanceMilliseconds(100);
        });
    // With port 0 the system picks a free port, so the peer has to ask for it with ListeningPort
    // after the start.
    bridge.setPort(0);
    bridge.StartBrowserBridge();
    const QByteArray frames = positionFrames(count);
    double totalSeconds = 0;

    for (auto _ : state) {
        QTcpSocket peer;
        peer.connectToHost(QStringLiteral("127.0.0.1"), bridge.ListeningPort());
        peer.waitForConnected(5000);
        peer.write("GET /position HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        // This wait turns the event loop instead of blocking on the peer, so that the bridge, made
        // in the same thread, can answer the upgrade request.
        runUntil([&] { return peer.bytesAvailable() > 0; }, 5000);
        peer.readAll();
        moved = 0;
        clock->advanceMilliseconds(1000);
        QElapsedTimer elapsed;
        elapsed.start();
        // The bytes are only queued here; they travel while the loop below runs, so the time
        // covers both ends.
        peer.write(frames);
        runUntil([&] { return moved == count; }, 60000);
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        totalSeconds += seconds;
        state.SetIterationTime(seconds);
        if (moved != count)
            state.SkipWithError("not every message reached the routing");
        peer.abort();
        // The condition never holds, so this is a plain 20 ms of event processing in which the
        // bridge can notice the dropped connection before the next peer comes.
        runUntil([] { return false; }, 20);
    }
    // The mean over all rounds: 0.25 s for 5 rounds of 10,000 messages makes 250,000 / 50,000 = 5
    // microseconds each.
    state.counters["us_per_message"] = totalSeconds * 1e6 / (double(count) * double(state.iterations()));
    bridge.StopBrowserBridge();
}
BENCHMARK(BM_PositionMessagesThroughTheBridge)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
