// How long the updater window takes to appear (built, shown and painted once) with change notes
// of a given length in one line without a break. The window shows at most
// UpdaterWindow::kMostChangesCharacters of them, so that a million characters cost no more than
// the bound does.
#include "AppBenchMain.h"
#include "updates/UpdaterWindow.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

void BM_UpdaterWindowAppears(benchmark::State& state)
{
    const QString changes(qsizetype(state.range(0)), u'a');
    for (auto _ : state) {
        UpdaterWindow window(QStringLiteral("3.0.6 (BUILD 170)"), changes,
                             QStringLiteral("https://127.0.0.1:1/files/Setup.exe"), QStringLiteral("Corvandel"), QImage(),
                             QString(), true, false, 0);
        window.show();
        benchmark::DoNotOptimize(window.grab()); // lays the notes out and paints them
    }
}
BENCHMARK(BM_UpdaterWindowAppears)
    ->Arg(1000)
    ->Arg(UpdaterWindow::kMostChangesCharacters)
    ->Arg(1000 * 1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
