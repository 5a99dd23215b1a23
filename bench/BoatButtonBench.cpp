// One paint of a boat window's command button at 30 by 30 (at most 0.1 ms): the ground, the
// masked face, the icon scaled from a 32 by 32 picture and the outline, at rest and with the
// pointer over it.
#include "core/app/App.h"
#include "platform/Services.h"
#include "platform/fake/FakeResourcePictures.h"
#include "travel/BoatButton.h"

#include <QEnterEvent>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A glyph of the size the build draws: a 32 by 32 square on a clear ground.
QImage glyph(QColor colour)
{
    QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(8, 8, 16, 16, colour);
    return picture;
}

void BM_BoatButtonPaint(benchmark::State& state)
{
    platform::ScopedService<platform::ResourcePictures, platform::FakeResourcePictures> pictures;
    pictures->pictures["stop.png"] = glyph(Qt::white);
    pictures->pictures["stop_over.png"] = glyph(Qt::yellow);
    BoatButton button;
    button.setType(10);
    button.resize(30, 30);
    if (state.range(0)) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&button, &enter);
    }
    QImage target(30, 30, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        button.render(&target);
    state.SetLabel(state.range(0) ? "hovered" : "at rest");
}
BENCHMARK(BM_BoatButtonPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    core::app::App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
