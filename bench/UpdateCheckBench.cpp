// How long one whole update check takes against our update service on loopback: a new
// connection, the TLS handshake with the service's test certificate, the manifest's request,
// its reading and the answer's handling (silent, so nothing is shown). Starts
// tools/update-service itself.
#include "AppBenchMain.h"
#include "BenchUpdateService.h"
#include "updates/VersionChecker.h"


#include <benchmark/benchmark.h>

namespace {


void BM_LoopbackUpdateCheck(benchmark::State& state)
{
    BenchUpdateService service;
    QString why;
    if (!service.start(why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const QString address = service.address();
    for (auto _ : state)
        VersionChecker(QStringLiteral("Corvandel"), address, QImage(), core::app::Version::StageCode, service.trust)
            .CheckForNewVersion(true);
}
BENCHMARK(BM_LoopbackUpdateCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
