// One full-size facet (7168 x 4096 tiles, drawn from a sample world made here) converted the
// way the map converter does it: map data drawn, the picture turned 45 degrees, both JPEG files
// written. Beside it, libjpeg-turbo alone encodes the same two pictures at quality 90, one after
// the other. Prints both times, their ratio and the conversion's peak memory.

#include "PeakMemory.h"
#include "SampleWorld.h"
#include "SilentFeedback.h"

#include "gamefiles/FacetBitmap.h"
#include "gamefiles/FacetPictureWriter.h"
#include "gamefiles/MapRenderer.h"
#include "gamefiles/RotatedPicture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include <jpeglib.h>

namespace {

// Both benchmarks work from one set of facet files, written once to a temporary folder. The
// conversion is timed from drawing the map data to writing the pictures; the baseline draws and
// turns its pictures before the clock starts, so only encoding counts. Each leaves its fastest
// pass in figures, and main compares the two at the end.
constexpr qint64 kWidth = 7168;
constexpr qint64 kHeight = 4096;
constexpr int kQuality = 90;

struct Figures {
    // The largest double stands for "not run": the first pass replaces it through std::min, and
    // main looks for it before printing.
    double conversion = std::numeric_limits<double>::max();
    double baseline = std::numeric_limits<double>::max();
    double peakMB = 0;
} figures;

QTemporaryDir& folder()
{
    // Created on first use and removed with its files when the program ends, so all calls share
    // one folder.
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// The classic client files of one full-size facet, made once.
void makeFacetFiles()
{
    // Both benchmarks call this, and either may run alone; the flag lets the first call do the
    // work.
    static bool made = false;
    if (made)
        return;
    made = true;
    const QDir dir(folder().path());
    const SampleWorld world(kWidth, kHeight, 1001);
    writeFile(dir.filePath("map0.mul"), world.mapData());
    QByteArray index, statics;
    world.staticsFiles(index, statics);
    writeFile(dir.filePath("staidx0.mul"), index);
    writeFile(dir.filePath("statics0.mul"), statics);
    writeFile(dir.filePath("radarcol.mul"), SampleWorld::radarColours());
}

QImage flatPicture()
{
    SilentFeedback feedback;
    QString fileName;
    MapRenderer::Settings settings;
    settings.UOFolder = folder().path();
    // Reads the files in the folder, so makeFacetFiles has to run first; index 0 goes with the 0
    // in their names.
    auto bitmap = MapRenderer::RenderMapData(0, settings, feedback, fileName);
    return FacetBitmap::ToPicture(std::move(bitmap->Data));
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ConvertFacet(benchmark::State& state)
{
    makeFacetFiles();
    const QDir dir(folder().path());
    for (auto _ : state) {
        PeakMemory::reset();
        const auto start = std::chrono::steady_clock::now();
        {
            SilentFeedback feedback;
            FacetPictureWriter::Job job;
            job.FlatFile = dir.filePath("Felucca.jpg");
            job.RotatedFile = dir.filePath("Felucca_rot.jpg");
            job.Quality = kQuality;
            // flatPicture() is called here, inside the timed span, so drawing the map data counts
            // towards the conversion.
            FacetPictureWriter::Write(0, "Felucca", flatPicture(), job, feedback);
        }
        const double elapsed = seconds(start);
        state.SetIterationTime(elapsed);
        figures.conversion = std::min(figures.conversion, elapsed);
        // Time keeps the best pass and memory the worst, so the two figures may come from
        // different passes.
        figures.peakMB = std::max(figures.peakMB, PeakMemory::megabytes());
    }
    state.counters["peak_MB"] = figures.peakMB;
}

// libjpeg-turbo's plain use: default settings at the quality, rows fed in order.
void encodeAlone(const QImage& picture, const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Set before jpeg_create_compress, which already reports errors through it. The standard
    // handler ends the program on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = 3;
    // Rows are passed as they lie in memory, three bytes a pixel; any format but BGR888 is taken
    // as RGB.
    info.in_color_space = picture.format() == QImage::Format_BGR888 ? JCS_EXT_BGR : JCS_EXT_RGB;
    // Needs the input colour space set above, and would undo a quality set before it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // constScanLine allows for row padding: 7,965 pixels take 23,895 bytes, which QImage
        // rounds up to 23,896. The library only reads the row, hence the cast.
        JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void BM_EncodeTwoPicturesAlone(benchmark::State& state)
{
    makeFacetFiles();
    const QDir dir(folder().path());
    const QImage flat = flatPicture();
    const QImage rotated = RotatedPicture::RotatePicture45(flat);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        encodeAlone(flat, dir.filePath("alone.jpg"));
        encodeAlone(rotated, dir.filePath("alone_rot.jpg"));
        const double elapsed = seconds(start);
        state.SetIterationTime(elapsed);
        figures.baseline = std::min(figures.baseline, elapsed);
    }
}

BENCHMARK(BM_ConvertFacet)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeTwoPicturesAlone)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter may leave one figure unset, and then nothing is printed. Times of 1.5 s
    // and 1.2 s would give a ratio of 1.25. The bounds are only printed; the exit code does not
    // depend on them.
    if (figures.conversion < std::numeric_limits<double>::max() && figures.baseline < std::numeric_limits<double>::max())
        std::printf("Facet 7168 x 4096: conversion %.0f ms, libjpeg-turbo alone %.0f ms, ratio %.2f (at most 1.50), "
                    "peak memory %.0f MB (below 450)\n",
                    figures.conversion * 1000, figures.baseline * 1000, figures.conversion / figures.baseline,
                    figures.peakMB);
    return 0;
}
