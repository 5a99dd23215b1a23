// The kit's date and time picker: one full repaint of a 227 by 226 picker on its days page
// (each pointer move inside it costs one), at scale factors 1 and 2, with nothing selected and
// with a range of a hundred years selected (at most 1 ms at 1, 3 ms at 2); and one pointer
// move over the days (the move's hit test and its repaint).
#include "core/app/App.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"

#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace core::app;

namespace {

std::unique_ptr<VexlinDateTimePicker> makePicker(double scale, bool hundredYears)
{
    auto picker = std::make_unique<VexlinDateTimePicker>();
    picker->UseLayoutDefaults();
    picker->resize(227, 226);
    picker->setScaleFactorOverride(scale);
    picker->ShowDate(QDateTime(QDate(2026, 3, 9), QTime(9, 0), Qt::LocalTime), VexlinDateTimePicker::Days);
    if (hundredYears) {
        for (QDate day(1970, 1, 1); day < QDate(2070, 1, 1); day = day.addDays(1))
            picker->SelectValue(QDateTime(day, QTime(9, 0), Qt::LocalTime));
    }
    picker->show();
    // A move repaints only a picker the window system has shown.
    while (!picker->testAttribute(Qt::WA_Mapped))
        QCoreApplication::processEvents();
    return picker;
}

void BM_FullRepaint(benchmark::State& state)
{
    const double scale = double(state.range(0));
    auto picker = makePicker(scale, state.range(1) != 0);
    QImage target(QSize(227, 226) * scale, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(scale);
    for (auto _ : state) {
        QPainter p(&target);
        picker->render(&p);
    }
    state.counters["selected"] = double(picker->Values().size());
    state.counters["cells"] = double(picker->positionMatrix().size());
}
BENCHMARK(BM_FullRepaint)
    ->ArgNames({"scale", "hundredYears"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_PointerMoveOverTheDays(benchmark::State& state)
{
    auto picker = makePicker(1, true);
    picker->renderAt(1);
    const QImage& buffer = picker->Buffer();
    const uchar* before = buffer.constBits();
    int step = 0;
    for (auto _ : state) {
        const QPointF at(20 + (step++ % 180), 120);
        QMouseEvent move(QEvent::MouseMove, at, picker->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picker.get(), &move);
    }
    state.counters["hovered"] = picker->pointer().HoverDate ? 1 : 0;
    state.counters["sameBuffer"] = picker->Buffer().constBits() == before ? 1 : 0;
}
BENCHMARK(BM_PointerMoveOverTheDays)->Unit(benchmark::kMicrosecond);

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
