// What storing markers by hand costs against a user pack of 10,000 and of 100,000 markers: one
// added marker, one edited marker (replaced in one write), one deleted marker, and a bulk of 500
// rows stored together.
#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "startup/MarkerPackWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using core::app::App;
using namespace core::model;

namespace {

constexpr int kPackMarkers = 10000;
constexpr int kLargePackMarkers = 100000;

std::shared_ptr<MapMarker> marker(int i, const QString& name = QStringLiteral("Camp"))
{
    auto made = std::make_shared<MapMarker>(100 + i % 4000, 200 + i / 4000, MarkerFacet(1), QStringLiteral("OTHER"),
                                            name + QString::number(i), QStringLiteral("Camps"), MarkerIconList());
    made->UserFile = true;
    return made;
}

// A resource folder whose user pack holds `count` markers, which the map's list holds too.
class Pack {
public:
    explicit Pack(int count = kPackMarkers)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Markers"));
        App::instance()->setResource(QDir::toNativeSeparators(dir.path()));
        // As the program writes the pack.
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n";
        App::instance()->Markers.clear();
        for (int i = 0; i < count; ++i) {
            const auto m = marker(i);
            App::instance()->Markers << m;
            text += "  <Marker Name=\"" + m->Description.toUtf8() + "\" X=\"" + QByteArray::number(m->X) + "\" Y=\""
                    + QByteArray::number(m->Y) + "\" Icon=\"OTHER\" Facet=\"1\" Identifier=\"Camps\"/>\n";
        }
        text += "</Pack>\n";
        QFile file(dir.filePath(QStringLiteral("Markers/user.xml")));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    QTemporaryDir dir;
};

void BM_AddOne(benchmark::State& state)
{
    Pack pack(int(state.range(0)));
    int next = int(state.range(0));
    for (auto _ : state) {
        if (!modGlobal::AddMarkerToFileNew(QStringLiteral("Camps"), marker(next++)))
            state.SkipWithError("add failed");
    }
}
BENCHMARK(BM_AddOne)->Arg(kPackMarkers)->Arg(kLargePackMarkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditOne(benchmark::State& state)
{
    Pack pack(int(state.range(0)));
    int next = 0;
    for (auto _ : state) {
        // Each edit replaces a marker in the middle of the pack.
        const auto old = App::instance()->Markers.at(state.range(0) / 2);
        if (!modGlobal::ReplaceMarkerInFileNew(old, marker(next++, QStringLiteral("Edited"))))
            state.SkipWithError("edit failed");
    }
}
BENCHMARK(BM_EditOne)->Arg(kPackMarkers)->Arg(kLargePackMarkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeleteOne(benchmark::State& state)
{
    Pack pack(int(state.range(0)));
    for (auto _ : state) {
        // Each deletion takes a marker from the middle of the pack.
        const auto gone = App::instance()->Markers.at(App::instance()->Markers.size() / 2);
        if (!modGlobal::RemoveMarkerFromFileNew(gone->Identifier, gone))
            state.SkipWithError("delete failed");
    }
}
BENCHMARK(BM_DeleteOne)->Arg(kPackMarkers)->Arg(kLargePackMarkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Bulk500(benchmark::State& state)
{
    Pack pack;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::copy(pack.dir.filePath(QStringLiteral("Markers/user.xml")), pack.dir.filePath(QStringLiteral("keep")));
        QList<std::shared_ptr<MapMarker>> rows;
        for (int i = 0; i < 500; ++i)
            rows << marker(i, QStringLiteral("Bulk"));
        state.ResumeTiming();
        if (!modGlobal::AddMarkersToFileNew(QStringLiteral("Camps"), rows))
            state.SkipWithError("bulk failed");
        state.PauseTiming();
        // Back to 10,000 markers for the next round.
        QFile::remove(pack.dir.filePath(QStringLiteral("Markers/user.xml")));
        QFile::rename(pack.dir.filePath(QStringLiteral("keep")), pack.dir.filePath(QStringLiteral("Markers/user.xml")));
        App::instance()->Markers.resize(kPackMarkers);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Bulk500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
