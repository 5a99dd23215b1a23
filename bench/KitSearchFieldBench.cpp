// The kit's search field: one keystroke in the hosted field over 100,000 completion
// candidates, none of which matches, so that every candidate is looked at (at most 1 ms), and
// one paint of a 297 by 32 box at scale 2, a 594 by 64 buffer (at most 0.5 ms).
#include "core/app/App.h"
#include "kit/searchfield/SearchCompletion.h"
#include "kit/searchfield/VexlinSearchCanvas.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace core::app;

namespace {

void BM_Keystroke(benchmark::State& state)
{
    QWidget window;
    auto* box = new VexlinSearchCanvas(&window);
    box->setGeometry(10, 10, 297, 32);
    auto* field = new QLineEdit(&window);
    box->setAutoComplete(true);
    for (int i = 0; i < 100000; ++i)
        box->AutoCompleteValues << QStringLiteral("Marker %1").arg(i);
    box->setField(field);
    window.show();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
        QCoreApplication::sendEvent(field, &press);
        state.PauseTiming();
        field->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_Paint(benchmark::State& state)
{
    VexlinSearchCanvas box;
    box.resize(297, 32);
    box.setShowMagnifyingGlass(true);
    box.setScaleFactorOverride(2);
    QImage target(297, 32, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        box.render(&target);
    state.counters["buffer_w"] = box.Buffer().width();
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMicrosecond);

void BM_FindValue(benchmark::State& state)
{
    QStringList candidates;
    for (int i = 0; i < 100000; ++i)
        candidates << QStringLiteral("Marker %1").arg(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchCompletion::FindValue(candidates, QStringLiteral("q")));
}
BENCHMARK(BM_FindValue)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
