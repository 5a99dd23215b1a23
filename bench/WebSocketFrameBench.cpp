// How fast one 8 MiB masked text frame is read: the header checks, the copy of the payload and
// its unmasking, as the server role does for every frame it receives.
#include "tracking/WebSocket.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ReadMaskedMessage(benchmark::State& state)
{
    const QByteArray payload(qsizetype(state.range(0)), 'p');
    const QByteArray frame = WebSocket::frame(payload, 1, QByteArray("\x37\xfa\x21\x3d", 4));
    const auto* bytes = reinterpret_cast<const uchar*>(frame.constData());
    for (auto _ : state) {
        const WebSocket::FrameHeader header = WebSocket::readFrameHeader(bytes, frame.size(), WebSocket::Roles::Server);
        QByteArray message(frame.constData() + header.headerSize, header.length);
        WebSocket::applyMask(message.data(), message.size(), bytes + header.headerSize - 4);
        benchmark::DoNotOptimize(message.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadMaskedMessage)->Arg(WebSocket::MaxMessageBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
