// How many small group-server frames a second the client takes apart, when the stream arrives
// split and merged at random: through the framing alone, and through the message socket over
// a loopback connection.
#include "groupserver/MessageFrame.h"
#include "groupserver/MessageSocket.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kFrames = 100'000;

// Member records and chat lines, as a busy network sends them.
QByteArray makeStream(int frames)
{
    QByteArray stream;
    for (int i = 0; i < frames; ++i) {
        // Nine member records, then one chat line. The length of 29 is given because the bytes
        // hold a NUL after the name, at which a plain C string would end; it also takes in the
        // closing NUL.
        if (i % 10 == 9)
            stream += MessageFrame::Encode(7, QByteArray("Brenna\0Anyone up for a hunt?", 29));
        else
            stream += MessageFrame::Encode(5, "Aldric|" + QByteArray::number(1000 + i % 500) + ",1624,1,100,0,0");
    }
    return stream;
}

// The stream cut into pieces of 1 to 300 bytes: frames split and merged at random.
QList<QByteArray> cutAtRandom(const QByteArray& stream)
{
    // The fixed seed gives the same cuts each time, so both benchmarks and repeated runs work on
    // equal pieces.
    std::mt19937 random(42);
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < stream.size();) {
        // The last piece is cut down to what is left, so the pieces joined in order give the
        // stream back exactly.
        const qsizetype size = std::min<qsizetype>(1 + random() % 300, stream.size() - at);
        pieces.append(stream.mid(at, size));
        at += size;
    }
    return pieces;
}

void BM_FrameReader(benchmark::State& state)
{
    const QList<QByteArray> pieces = cutAtRandom(makeStream(kFrames));
    qint64 frames = 0;
    for (auto _ : state) {
        MessageFrame::Reader reader;
        MessageFrame::Message message;
        for (const QByteArray& piece : pieces) {
            reader.append(piece);
            // One piece can complete several frames or none: the reader is emptied of whole
            // frames, and the start of an unfinished one stays in it until a later append
            // completes it.
            while (reader.next(message) == MessageFrame::Reader::Result::Message)
                ++frames;
        }
        benchmark::DoNotOptimize(message);
    }
    // Three rounds, for example, have to give 300,000 frames.
    if (frames != qint64(kFrames) * state.iterations())
        state.SkipWithError("frames went missing");
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameReader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MessageSocket(benchmark::State& state)
{
    const QList<QByteArray> pieces = cutAtRandom(makeStream(kFrames));
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    MessageSocket socket;
    socket.Address = QStringLiteral("127.0.0.1");
    socket.Port = server.serverPort();
    qint64 frames = 0, wanted = 0;
    QEventLoop loop;
    QObject::connect(&socket, &MessageSocket::ReceivedMessage, [&](qint32, const QByteArray&) {
        if (++frames == wanted)
            loop.quit();
    });
    socket.Connect();
    if (!server.waitForNewConnection(5000)) {
        state.SkipWithError("no connection");
        return;
    }
    QTcpSocket* peer = server.nextPendingConnection();
    for (auto _ : state) {
        // Neither count is reset between rounds: the loop is left at frame 100,000 in the first,
        // at 200,000 in the second and so on.
        wanted += kFrames;
        for (const QByteArray& piece : pieces)
            peer->write(piece);
        // Both ends are served by this one loop: it sends the queued pieces and takes the frames
        // in until the handler above quits it.
        loop.exec();
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MessageSocket)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
