// How long the splash's loader takes over a large resource folder: 500 marker icons, 150
// house pictures, 30 marker packs holding 20,000 markers together and 20 overlays; and over a
// user's pack of 250,000 markers (about 24 MB, what a large import leaves), with its peak memory.
#include "PeakMemory.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerIcon.h"
#include "core/model/Overlay.h"
#include "core/settings/AppSettings.h"
#include "platform/Services.h"
#include "platform/fake/FakeSpecialFolders.h"
#include "startup/ResourceLoader.h"
#include "startup/SplashProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace core::app;
using namespace core::settings;

namespace {

// Writes one file whole. QFile creates a file but not its missing parent folders, so those are
// made first; the file closes when it goes out of scope, before a loader opens it.
void writeText(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// Builds the resource folder out of generated files. BM_LoadResourceFolder compares what was
// loaded with the counts written here, so the two must change together.
void writeResourceFolder(const QDir& folder)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(40, 120, 200));
    // This also makes Icons and Icons/houses on the way. QImage::save creates no folders, so
    // without it the pictures would not be written.
    folder.mkpath("Icons/houses/custom");
    for (int i = 0; i < 500; ++i)
        icon.save(folder.filePath(QStringLiteral("Icons/icon%1.png").arg(i)));
    QImage house(28, 28, QImage::Format_ARGB32);
    house.fill(QColor(150, 140, 130));
    for (int i = 0; i < 150; ++i)
        house.save(folder.filePath(QStringLiteral("Icons/houses/%1.png").arg(5100 + i)));
    for (int p = 0; p < 30; ++p) {
        QByteArray pack = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"Pack" + QByteArray::number(p) + "\" Revision=\"1.0\">\n";
        // Twenty packs of 667 and ten of 666 make 13,340 + 6,660 markers.
        const int markers = p < 20 ? 667 : 666; // 20,000 together
        // The remainder keeps the icon names within icon0 to icon499, the files saved above:
        // marker 600 uses icon100.
        for (int m = 0; m < markers; ++m)
            pack += "  <Marker Name=\"Marker " + QByteArray::number(m) + "\" X=\"" + QByteArray::number(m * 7 % 7000) + "\" Y=\""
                    + QByteArray::number(m * 13 % 4000) + "\" Icon=\"icon" + QByteArray::number(m % 500) + "\" Facet=\"0\"/>\n";
        writeText(folder.filePath(QStringLiteral("Markers/pack%1.xml").arg(p)), pack + "</Pack>\n");
    }
    for (int o = 0; o < 20; ++o) {
        QByteArray overlay = "<Overlay Name=\"Overlay " + QByteArray::number(o) + "\">\n";
        for (int r = 0; r < 20; ++r)
            overlay += "  <rect x=\"" + QByteArray::number(r * 100) + "\" y=\"10\" w=\"50\" h=\"50\" facet=\"-1\"/>\n";
        writeText(folder.filePath(QStringLiteral("Overlays/overlay%1.xml").arg(o)), overlay + "</Overlay>\n");
    }
}

// Loads the same folder into the shared App in each pass. The files are written before the loop,
// so their cost is not timed.
void BM_LoadResourceFolder(benchmark::State& state)
{
    QTemporaryDir root;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> folders;
    // Both paths are set before the store is made below, so they already lead into the temporary
    // folder by then.
    folders->documentsPath = root.filePath("Documents").toStdString();
    folders->preferencesPath = root.filePath("Preferences").toStdString();
    QDir(root.path()).mkpath("Preferences");
    const QDir resource(root.filePath("Documents/Corvandel"));
    writeResourceFolder(resource);
    App& app = *App::instance();
    app.setResource(resource.path());
    app.mySettings = std::make_unique<AppSettings>();
    for (auto _ : state) {
        // The App keeps its lists between passes, so each pass empties them first; leftovers could
        // spoil the counts checked after the loop.
        app.Icons.clear();
        app.Markers.clear();
        app.AllOverlays.clear();
        app.MarkerIDs = std::make_shared<TextDictionary<QString>>();
        ResourceLoader loader(std::make_shared<SplashProgress>());
        loader.LoadHouses();
        loader.LoadIcons();
        loader.LoadMarkers();
        loader.LoadOverlays();
    }
    // The 150 house pictures are not expected in app.Icons, hence 500 and not 650. A wrong count
    // reports an error, so a partial load cannot pass for a fast one.
    if (app.Icons.size() != 500 || app.Markers.size() != 20000 || app.AllOverlays.size() != 20)
        state.SkipWithError("the folder did not load whole");
    state.counters["markers"] = double(app.Markers.size());
}
// Real time is used because waiting for the disk hardly shows in processor time.
BENCHMARK(BM_LoadResourceFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Writes one pack in which each marker has a place of its own: X runs from 1000 to 4999, then Y
// goes up by one. Marker 4001 gets X 1001, Y 501 and facet 4.
void writeLargeUserPack(const QDir& folder, int markers)
{
    QFile file(folder.filePath(QStringLiteral("Markers/user.xml")));
    QDir().mkpath(folder.filePath(QStringLiteral("Markers")));
    file.open(QIODevice::WriteOnly);
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n";
    for (int m = 0; m < markers; ++m) {
        text += "  <Marker Name=\"Bank of Britain " + QByteArray::number(m) + "\" X=\"" + QByteArray::number(1000 + m % 4000)
                + "\" Y=\"" + QByteArray::number(500 + m / 4000) + "\" Icon=\"bank\" Facet=\"" + QByteArray::number(m % 7)
                + "\" Identifier=\"Imported\"/>\n";
        // The text goes to the file whenever more than 1 MiB has gathered, so the generator does
        // not build all of it in memory.
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text + "</Pack>\n");
}

void BM_LoadLargeUserPack(benchmark::State& state)
{
    QTemporaryDir root;
    const QDir resource(root.filePath("Corvandel"));
    writeLargeUserPack(resource, int(state.range(0)));
    App& app = *App::instance();
    app.setResource(resource.path());
    app.mySettings = std::make_unique<AppSettings>();
    QImage bank(16, 16, QImage::Format_ARGB32);
    bank.fill(Qt::yellow);
    // The pack's markers all name the icon "bank", so this one icon replaces whatever an earlier
    // benchmark left in the list.
    app.Icons = {std::make_shared<core::model::MarkerIcon>("bank", "bank", bank)};
    double addedMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.Markers.clear();
        app.MarkerIDs = std::make_shared<TextDictionary<QString>>();
        // The level is read after the old markers are let go, and the peak is reset before the
        // load, so an earlier pass's peak does not count. From 200 MB with a peak of 290 MB, the
        // pass added 90 MB.
        const double before = PeakMemory::currentMegabytes();
        PeakMemory::reset();
        state.ResumeTiming();
        ResourceLoader(std::make_shared<SplashProgress>()).LoadMarkers();
        state.PauseTiming();
        // Keeps the largest growth of the passes. Where the system gives no figures, both readings
        // are 0 and so is the result.
        addedMB = std::max(addedMB, PeakMemory::megabytes() - before);
        state.ResumeTiming();
    }
    if (app.Markers.size() != state.range(0))
        state.SkipWithError("the pack did not load whole");
    state.counters["peak_added_MB"] = addedMB;
    state.counters["file_MB"] = double(QFileInfo(resource.filePath("Markers/user.xml")).size()) / (1024 * 1024);
    // The App outlives this benchmark, and would otherwise go on holding the markers.
    app.Markers.clear();
}
BENCHMARK(BM_LoadLargeUserPack)->Arg(250000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this must come before
    // App; no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
