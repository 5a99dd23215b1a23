// How fast the marker reader turns a marker text file into markers on the owner's thread.
#include "core/model/MapMarker.h"
#include "core/model/MarkerReader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace core::model;

namespace {

// Lines alternate between two forms, so both parsing paths carry equal load: i = 0 gives a
// tab-separated line ending in a category, i = 1 the "+bank: 1 1600 1 ..." form without one.
QString writeMarkerFile(const QTemporaryDir& dir, int lines)
{
    const QString path = dir.filePath(QStringLiteral("markers.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("4\n");
    for (int i = 0; i < lines; ++i) {
        file.write(i % 2 ? "+bank: " + QByteArray::number(i) + " 1600 1 Bank of Britain\n"
                         : "bank\t" + QByteArray::number(i) + "\t1600\t1\tBank of Britain\tCities\n");
    }
    // The QFile destructor flushes and closes the file on return, before the reader opens it.
    return path;
}

void BM_MarkerReader(benchmark::State& state)
{
    const int lines = int(state.range(0));
    QTemporaryDir dir;
    const QString path = writeMarkerFile(dir, lines);
    MarkerReader reader{MarkerIconList()};
    qint64 found = 0;
    QEventLoop loop;
    QObject::connect(&reader, &MarkerReader::MarkerFound, [&](std::shared_ptr<MapMarker>) { ++found; });
    // quit() does nothing on a loop that is not running, so Finished must arrive after exec() has
    // started, or exec() would not return.
    QObject::connect(&reader, &MarkerReader::Finished, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        reader.LoadFiles({path});
        loop.exec();
    }
    // The count runs over all rounds: 3 rounds of 20,000 lines must give 60,000.
    if (found != qint64(lines) * state.iterations())
        state.SkipWithError("markers went missing");
    state.counters["markers/s"] = benchmark::Counter(double(found), benchmark::Counter::kIsRate);
}
// Wall time also counts the waits inside exec(), which CPU time would leave out.
BENCHMARK(BM_MarkerReader)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
