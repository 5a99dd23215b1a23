// The kit's property list: Reload of 1,000 child rows under 20 headers (at most 20 ms), a
// repaint of a 400 by 600 list (at most 2 ms) with the count of button pictures rebuilt over
// 1,000 paints of an unchanged key (counter "rebuilt", must stay 0), and one full rebuild of
// the button pictures after their key changed (at most 5 ms).
#include "core/app/App.h"
#include "kit/propertylist/VexlinPropertyList.h"

#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

using namespace core::app;
using namespace core::settings;
using Types = PropertyListChild::Types;

namespace {

std::unique_ptr<VexlinPropertyList> makeList(int headers, int childrenEach)
{
    auto list = std::make_unique<VexlinPropertyList>();
    list->resize(400, 600);
    const Types types[] = {Types::Text, Types::Integer, Types::Boolean, Types::Color, Types::Password, Types::PopupList};
    for (int h = 0; h < headers; ++h) {
        const PropertyListHeaderPtr header = PropertyListHeader::Make(QStringLiteral("Header %1").arg(h), *list, true);
        for (int c = 0; c < childrenEach; ++c) {
            const Types type = types[c % 6];
            const QString value = type == Types::Color     ? QStringLiteral("#2878C800")
                                  : type == Types::Boolean ? QStringLiteral("True")
                                                           : QString::number(c * 7);
            header->Children.push_back(
                std::make_shared<PropertyListChild>(QStringLiteral("Property %1").arg(c), value, type, true));
        }
    }
    list->show();
    QCoreApplication::processEvents();
    list->Reload();
    return list;
}

void BM_Reload1000Rows(benchmark::State& state)
{
    auto list = makeList(20, 50);
    for (auto _ : state)
        list->Reload();
    state.counters["rows"] = double(list->ListCount());
}
BENCHMARK(BM_Reload1000Rows)->Unit(benchmark::kMillisecond);

void BM_Repaint(benchmark::State& state)
{
    auto list = makeList(20, 50);
    QImage target(list->lbBody_()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    list->lbBody_()->viewport()->render(&target);
    const qint64 key = list->Button_Checked().cacheKey();
    int paints = 0;
    int rebuilt = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        list->lbBody_()->viewport()->render(&target);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        ++paints;
        rebuilt += list->Button_Checked().cacheKey() != key;
    }
    state.counters["paints"] = paints;
    state.counters["rebuilt"] = rebuilt;
}
BENCHMARK(BM_Repaint)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_FullPictureRebuild(benchmark::State& state)
{
    auto list = makeList(1, 10);
    int step = 0;
    for (auto _ : state) {
        // A new icon colour is a new key: every button and expander picture is made again.
        list->setIconColor(Colour(step & 0xff, 0, 0));
        ++step;
        list->Init_Buttons();
    }
}
BENCHMARK(BM_FullPictureRebuild)->Unit(benchmark::kMillisecond);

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
