/*
 * Turns map blocks, statics and radar colours into a bitmap of three bytes per pixel.
 * RenderMapData loads the files, settles the height and passes both to Draw, which builds the
 * palette once and lets threads take block columns from a shared counter. A column writes only its
 * own pixels, so the bitmap needs no lock. Cancellation travels between the threads through one
 * stop flag.
 */
#include "gamefiles/MapRenderer.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/ConverterFeedback.h"
#include "gamefiles/FacetNames.h"
#include "gamefiles/FacetSourceFiles.h"
#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/UOPContainer.h"
#include "gamefiles/WorkerGroup.h"

#include <QDir>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace core::app;

namespace {

constexpr qint64 kBlockBytes = UOFiles::MapBlockBytes;
constexpr qint64 kIndexBytes = 12;
constexpr qint64 kStaticBytes = 7;
constexpr qint64 kStaticBase = 16384;

// Every radar colour widened to blue, green, red once; entries past the table draw black.
struct RadarPalette {
    std::vector<quint32> bgr; // blue in the low byte
    explicit RadarPalette(const QByteArray& colours)
    {
        const auto& lookup = FacetBitmap::ColorLookup();
        // Two bytes make one colour; an odd byte at the end is ignored.
        const qint64 count = colours.size() / 2;
        bgr.resize(size_t(count));
        const auto* data = reinterpret_cast<const uchar*>(colours.constData());
        for (qint64 i = 0; i < count; ++i) {
            const quint16 v = qFromLittleEndian<quint16>(data + 2 * i);
            // The divisions by 32 and 1024 move the green and red fields down to the low five
            // bits, and the lookup widens each field to a byte. 0x7C00, for instance, gives red 31
            // with green and blue 0.
            bgr[size_t(i)] = quint32(lookup[v & 31]) | quint32(lookup[(v / 32) & 31]) << 8
                | quint32(lookup[(v / 1024) & 31]) << 16;
        }
    }
    qint64 count() const { return qint64(bgr.size()); }
    quint32 at(qint64 entry) const { return entry < count() ? bgr[size_t(entry)] : 0; }
};

QByteArray readOrEmpty(const QString& folder, const QString& name)
{
    // A read that yields no value becomes an empty array, so callers test for a missing and an
    // empty file with one isEmpty.
    return UOFiles::ReadAllBytes(UOFiles::ChildPath(folder, name)).value_or(QByteArray());
}

// Lays the statics of block `b` over its cells: the highest wins, the later one on a tie, and
// only when at least as high as what is there.
void applyStatics(const MapRenderer::Sources& sources, const RadarPalette& palette, qint64 b,
                  qint8 altitude[64], quint32 colour[64])
{
    // An index too short to hold this block's entry means the block has no statics.
    if (sources.StaticIndex.size() < b * kIndexBytes + kIndexBytes)
        return;
    const auto* index = reinterpret_cast<const uchar*>(sources.StaticIndex.constData()) + b * kIndexBytes;
    const qint64 offset = qFromLittleEndian<qint32>(index);
    const qint64 length = qFromLittleEndian<qint32>(index + 4);
    // The fields are read as signed, so an offset of 0xFFFFFFFF arrives as -1 and is skipped. The
    // sum is taken in 64 bits and can't overflow, which keeps the reads below inside the buffer.
    if (offset < 0 || length < 1 || offset + length > sources.Statics.size())
        return;
    const auto* statics = reinterpret_cast<const uchar*>(sources.Statics.constData());
    // Stops where a whole record no longer fits: a length of 20 gives records at 0 and 7, and the
    // last 6 bytes are ignored.
    for (qint64 at = offset; at <= offset + length - kStaticBytes; at += kStaticBytes) {
        const uchar* record = statics + at;
        const uchar x = record[2];
        const uchar y = record[3];
        if (x > 7 || y > 7)
            continue;
        const int cell = y * 8 + x;
        const qint8 z = qint8(record[4]);
        const qint64 entry = kStaticBase + qFromLittleEndian<quint16>(record);
        // A static without a palette entry leaves the altitude alone too, so a lower static in the
        // same cell can still show.
        if (z >= altitude[cell] && entry < palette.count()) {
            altitude[cell] = z;
            colour[cell] = palette.at(entry);
        }
    }
}

} // namespace

QString MapRenderer::StaticsSuffix(qint64 facet, const QString& mapFileName)
{
    // The "x" must directly follow the number, which keeps facet 1 from matching "map10x.mul":
    // that name begins with "map10", not "map1x".
    return mapFileName.toLower().startsWith(QStringLiteral("map") + QString::number(facet) + QLatin1Char('x'))
        ? QStringLiteral("x") : QString();
}

std::optional<FacetBitmap> MapRenderer::RenderMapData(qint64 facet, const Settings& settings,
                                                      ConverterFeedback& feedback, QString& fileName)
{
    const QString word = UOFiles::FacetName(facet);
    const QString folder = QDir::toNativeSeparators(settings.UOFolder);
    feedback.PostUpdate(facet, 0, QStringLiteral("Loading ") + word + QStringLiteral(" map data..."), -1);

    Sources sources;
    // The load also fills fileName, which decides below which statics family belongs to this map.
    sources.Map = UOFiles::LoadMapData(settings.UOFolder, facet, settings.PreferXFiles, fileName).value_or(QByteArray());
    if (sources.Map.isEmpty())
        throw IOException(QStringLiteral("No map") + QString::number(facet) + QStringLiteral(" file found in ") + folder);
    sources.RadarColors = readOrEmpty(settings.UOFolder, UOFiles::RadarColorsFileName);
    if (sources.RadarColors.isEmpty())
        throw IOException(UOFiles::RadarColorsFileName + QStringLiteral(" not found in ") + folder);
    if (settings.IncludeStatics) {
        const QString family = QString::number(facet) + StaticsSuffix(facet, fileName) + QStringLiteral(".mul");
        // Statics are optional, unlike the map and the colours: if either file is missing its
        // buffer stays empty and Draw shows land only.
        sources.StaticIndex = readOrEmpty(settings.UOFolder, UOFiles::StaticIndexPrefix + family);
        sources.Statics = readOrEmpty(settings.UOFolder, UOFiles::StaticsPrefix + family);
    }

    const qint64 blocks = sources.Map.size() / kBlockBytes;
    // Zero stands for an unknown height in both steps. The facet number is tried first, then the
    // number of blocks in the data.
    qint64 height = UOFiles::FacetHeight(facet);
    if (height == 0)
        height = UOFiles::GuessFacetHeight(blocks);
    if (height == 0)
        throw UnsupportedFormatException(QStringLiteral("Couldn't work out the size of ") + fileName + QLatin1Char('.'));
    return Draw(facet, sources, height, fileName, &feedback);
}

namespace {

// Draws block column bx of the map into the bitmap.
void drawColumn(const MapRenderer::Sources& sources, const RadarPalette& palette, bool withStatics,
                qint64 bx, qint64 blockRows, FacetBitmap& bitmap)
{
    uchar* pixels = reinterpret_cast<uchar*>(bitmap.Data.data());
    const auto* map = reinterpret_cast<const uchar*>(sources.Map.constData());
    qint8 altitude[64];
    quint32 colour[64];
    for (qint64 by = 0; by < blockRows; ++by) {
        // Blocks are stored column by column, so with 512 block rows the block at column 2, row 3
        // is number 2 * 512 + 3 = 1027.
        const qint64 b = bx * blockRows + by;
        // Skips the block's first 4 bytes. The 64 cells that follow take 3 bytes each, a 16-bit
        // tile number and a signed altitude, which makes 4 + 192 = 196.
        const uchar* cells = map + b * kBlockBytes + 4;
        for (int c = 0; c < 64; ++c) {
            altitude[c] = qint8(cells[c * 3 + 2]);
            // The mask keeps the entry within 0 to 16383, the land part of the palette, so a land
            // tile can't pick up a static's colour.
            colour[c] = palette.at(qFromLittleEndian<quint16>(cells + c * 3) & 0x3FFF);
        }
        // Runs after the land is in place, because a static is compared with the altitude already
        // in its cell.
        if (withStatics)
            applyStatics(sources, palette, b, altitude, colour);
        for (int y = 0; y < 8; ++y) {
            uchar* out = pixels + bitmap.PixelOffset(bx * 8, by * 8 + y);
            for (int x = 0; x < 8; ++x, out += 3) {
                const quint32 v = colour[y * 8 + x];
                out[0] = uchar(v);
                out[1] = uchar(v >> 8);
                out[2] = uchar(v >> 16);
            }
        }
    }
}

} // namespace

std::optional<FacetBitmap> MapRenderer::Draw(qint64 facet, const Sources& sources, qint64 height,
                                             const QString& fileName, ConverterFeedback* feedback, int threads)
{
    const qint64 blocks = sources.Map.size() / kBlockBytes;
    const qint64 blockRows = height / 8;
    // The division drops an incomplete last column, which keeps drawColumn from reading past the
    // map data: 1000 blocks at 512 rows give one column, 8 pixels wide.
    const qint64 blockColumns = blockRows > 0 ? blocks / blockRows : 0;
    const qint64 width = blockColumns * 8;
    if (width < 1)
        throw UnsupportedFormatException(fileName + QStringLiteral(" is too small to be a map file."));

    const bool withStatics = !sources.StaticIndex.isEmpty() && !sources.Statics.isEmpty();
    const RadarPalette palette(sources.RadarColors);
    const QString drawing = QStringLiteral("Drawing ") + UOFiles::FacetName(facet) + QStringLiteral("...");
    FacetBitmap bitmap = FacetBitmap::Make(width, height);
    // Must happen before the threads start. drawColumn calls the non-const data(), which would
    // copy a shared array, and several threads could do that at once. Once detached, each call
    // returns the same memory.
    bitmap.Data.detach();

    // Columns are handed out one at a time to the workers and this thread. Only this thread
    // reports, and it reports every whole percent in order as the columns get done, so the
    // records are those of drawing the columns one after the other.
    std::atomic<qint64> nextColumn{0};
    std::atomic<qint64> doneColumns{0};
    std::atomic<bool> stop{false};
    auto drawSome = [&](bool reporting, qint64& lastColumnReported, qint64& lastPercent) {
        for (;;) {
            // Looked at only between columns, so a column once begun is finished. Whichever thread
            // sees the cancel raises stop for the others.
            if (stop.load() || (feedback && feedback->IsCancelRequested())) {
                stop = true;
                return;
            }
            // The atomic add gives each column to exactly one thread. The counter runs past the
            // end as the threads finish, hence the test that follows.
            const qint64 bx = nextColumn.fetch_add(1);
            if (bx >= blockColumns)
                return;
            drawColumn(sources, palette, withStatics, bx, blockRows, bitmap);
            doneColumns.fetch_add(1);
            // Catches up on columns finished by any thread. The count is one more than the last
            // index to report: with 3 done, indexes 0, 1 and 2 are due.
            if (reporting && feedback)
                for (const qint64 done = doneColumns.load(); lastColumnReported + 1 < done;) {
                    // Several columns can share a percent and then give one record. With 896
                    // columns, indexes 0 to 8 give 0 and index 9 gives 900 / 896 = 1.
                    const qint64 p = ++lastColumnReported * 100 / blockColumns;
                    if (p != lastPercent) {
                        // The overall figure is scaled to 40 percent, so drawing at 50 reports 20.
                        // The last index stays below 100 percent, so the figure ends at 39 at
                        // most.
                        feedback->PostUpdate(facet, p * 40 / 100, drawing, p);
                        lastPercent = p;
                    }
                }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into one
    // thread.
    const int count = std::clamp<int>(threads > 0 ? threads : int(std::thread::hardware_concurrency()), 1, 64);
    qint64 lastColumnReported = -1;
    qint64 lastPercent = -1;
    // One is subtracted because the calling thread draws too, and there are no more threads than
    // columns: 8 threads for 3 columns makes 2 workers. The last callback raises stop, which ends
    // the column loops.
    WorkerGroup::Run(
        int(std::min<qint64>(count, blockColumns)) - 1,
        [&](bool caller) {
            // Each worker gets throwaway progress variables of its own, so the real ones are
            // touched by the calling thread alone and need no atomics.
            qint64 unusedColumn = 0, unusedPercent = 0;
            if (caller)
                drawSome(true, lastColumnReported, lastPercent);
            else
                drawSome(false, unusedColumn, unusedPercent);
        },
        [&] { stop = true; });
    // Once stop is raised some columns may be undrawn, so the bitmap is not returned.
    if (stop.load())
        return std::nullopt;
    // Goes on from the last column reported with the same percent test, so no percent is repeated
    // or left out.
    if (feedback)
        while (lastColumnReported + 1 < blockColumns) {
            const qint64 p = ++lastColumnReported * 100 / blockColumns;
            if (p != lastPercent) {
                feedback->PostUpdate(facet, p * 40 / 100, drawing, p);
                lastPercent = p;
            }
        }
    // The workers may have drawn the last columns before this thread reported them; a cancel
    // asked for during those reports still stops the drawing.
    if (feedback && feedback->IsCancelRequested())
        return std::nullopt;
    return bitmap;
}
