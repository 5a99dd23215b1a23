// The marker file windows: a large file to a filled preview, an import into a large pack, a
// large file from the choice to the stored import, and an export of a large category.
#include "CanvasBenchSetup.h"
#include "PeakMemory.h"

#include "core/model/MapMarker.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/TextDictionary.h"
#include "kit/listbox/VexlinListbox.h"
#include "mapview/MapCanvas.h"
#include "markers/MarkerExportFile.h"
#include "markers/MarkerImport.h"
#include "markers/wndMarkerInOut.h"
#include "startup/MarkerPackWriter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

using core::app::App;
using namespace core::model;

namespace {

CanvasBenchSetup* setup = nullptr;
std::shared_ptr<MapFacet> facet;

QList<std::shared_ptr<MapMarker>> townMarkers(int count, const QString& category)
{
    QList<std::shared_ptr<MapMarker>> markers;
    for (int i = 0; i < count; ++i)
        markers << std::make_shared<MapMarker>(1000 + i % 4000, 500 + i / 4000, MarkerFacet(i % 7), "bank",
                                               "Bank of Britain " + QString::number(i), category, App::instance()->Icons);
    return markers;
}

void useResourceFolder()
{
    const QString resources = setup->folder.filePath("resources");
    QDir(resources + "/Markers").removeRecursively();
    QDir().mkpath(resources + "/Markers");
    App::instance()->setResource(resources);
    App::instance()->Markers.clear();
    App::instance()->MarkerIDs = std::make_shared<core::settings::TextDictionary<QString>>();
}

MapCanvas& canvas()
{
    static MapCanvas map(nullptr, [](qint64) { return facet; });
    map.Scene().myMarkers = &App::instance()->Markers;
    return map;
}

// Choosing a file of 10,000 lines until the preview holds every row (the 100 ms the window
// waits after the read included).
void BM_FileToFilledPreview(benchmark::State& state)
{
    useResourceFolder();
    const QString path = setup->folder.filePath("towns.txt");
    QFile(path).remove();
    QString error;
    MarkerExportFile::Write(path, townMarkers(int(state.range(0)), "Towns"), &error);
    for (auto _ : state) {
        wndMarkerInOut window(canvas());
        window.ChooseInFile = [path] { return path; };
        window.btnInFile_Pressed();
        while (!window.btnInFile->isEnabled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (window.lstIn->ListCount() != state.range(0))
            state.SkipWithError("rows went missing");
    }
}
BENCHMARK(BM_FileToFilledPreview)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 imported markers stored into a user's pack of 5,000.
void BM_ImportIntoLargePack(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        useResourceFolder();
        QString error;
        modGlobal::AddMarkersToFileNew("Old", townMarkers(5000, "Old"), &error);
        const auto imported = townMarkers(int(state.range(0)), "New");
        state.ResumeTiming();
        if (!MarkerImport::Store(canvas(), "New", imported).Stored)
            state.SkipWithError("the import failed");
    }
}
BENCHMARK(BM_ImportIntoLargePack)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest time the event loop of this thread went without a turn while it lives: a timer
// without interval fires at every turn.
class LongestStall {
public:
    LongestStall()
    {
        QObject::connect(&mTurn, &QTimer::timeout, [this] {
            mLongest = std::max(mLongest, mSince.restart());
        });
        mTurn.start(0);
        mSince.start();
    }
    qint64 milliseconds() const { return std::max(mLongest, mSince.elapsed()); }

private:
    QTimer mTurn;
    QElapsedTimer mSince;
    qint64 mLongest = 0;
};

// A marker file of `lines` marker lines, written as the export writes them.
QString largeMarkerFile(int lines)
{
    const QString path = setup->folder.filePath("large.txt");
    QFile file(path);
    if (file.exists() && file.size() > lines * 30LL)
        return path;
    file.open(QIODevice::WriteOnly);
    QByteArray text = "4\r\n";
    for (int i = 0; i < lines; ++i) {
        text += "bank\t" + QByteArray::number(1000 + i % 4000) + '\t' + QByteArray::number(500 + i / 4000) + '\t'
                + QByteArray::number(i % 7) + "\tBank of Britain " + QByteArray::number(i) + "\tTowns\r\n";
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
    return path;
}

// A file of 250,000 lines (about 10 MB) from its choice to the stored import: the preview
// filled, then Import until the status shows. Besides the time: the peak memory above what the
// process held before, the file's size and the longest time the window's events waited.
void BM_ImportLargeFile(benchmark::State& state)
{
    const QString path = largeMarkerFile(int(state.range(0)));
    double addedMB = 0;
    qint64 stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        useResourceFolder();
        const double before = PeakMemory::currentMegabytes();
        PeakMemory::reset();
        state.ResumeTiming();
        {
            LongestStall watch;
            wndMarkerInOut window(canvas());
            window.ChooseInFile = [path] { return path; };
            window.btnInFile_Pressed();
            while (!window.btnInFile->isEnabled())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            window.pmIdentifier->setEditText("Imported");
            window.btnImport_Pressed();
            while (window.lblStatus->isHidden())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (window.lblStatus->text() != "Complete!" || App::instance()->Markers.size() != state.range(0))
                state.SkipWithError("the import failed");
            stall = std::max(stall, watch.milliseconds());
        }
        state.PauseTiming();
        addedMB = std::max(addedMB, PeakMemory::megabytes() - before);
        App::instance()->Markers.clear();
        state.ResumeTiming();
    }
    state.counters["peak_added_MB"] = addedMB;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
    state.counters["longest_stall_ms"] = double(stall);
}
BENCHMARK(BM_ImportLargeFile)->Arg(250000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Export of a category of 10,000 markers, from the press to the written file.
void BM_ExportOfCategory(benchmark::State& state)
{
    useResourceFolder();
    App::instance()->MarkerIDs->insert("Towns", "Towns.xml");
    App::instance()->Markers = townMarkers(int(state.range(0)), "Towns");
    wndMarkerInOut window(canvas());
    window.pmExportID_SelectionChanged(0);
    const QString path = setup->folder.filePath("export.txt");
    window.ChooseOutFile = [path] { return path; };
    window.btnOutFile_Pressed();
    for (auto _ : state)
        window.btnExport_Pressed();
    if (QFile(path).size() < state.range(0) * 20)
        state.SkipWithError("the file is short");
}
BENCHMARK(BM_ExportOfCategory)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    CanvasBenchSetup benchSetup(argc, argv);
    setup = &benchSetup;
    facet = benchSetup.facet(QImage(64, 64, QImage::Format_RGB32), QImage(64, 64, QImage::Format_RGB32));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    App::instance()->Icons = {std::make_shared<MarkerIcon>("bank", "Bank", picture)};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
