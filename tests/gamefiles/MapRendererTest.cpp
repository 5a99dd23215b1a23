/*
 * Checks the drawing of a facet bitmap from map blocks, statics and radar colours. The first tests
 * hand MapRenderer::Draw sources built in memory and compare pixels, sizes and progress; the
 * RenderMapDataTest fixture goes through RenderMapData, which loads the files from a folder, works
 * out the height and then draws. Results must not depend on the number of worker threads. A cancel
 * gives no bitmap, while bad input or a failing progress post raises an exception.
 */
#include "GameFileWriters.h"
#include "RecordingFeedback.h"
#include "TestProfile.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/FacetBitmap.h"
#include "gamefiles/MapRenderer.h"

#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace core::app;

using GameFileWriters::Cell;
using GameFileWriters::Colour15;
using GameFileWriters::StaticObject;

namespace {

// Radar colours of the fixtures: land 1 green, land 2 white; statics 0 red, 1 blue, 2 grey.
// Entry 16384 + 3 is the table's end.
constexpr quint16 kGreen = Colour15(0, 31, 0), kWhite = 0x7FFF;
QByteArray radarColours()
{
    // Land colours fill entries 0 to 16383 and statics follow, so static n is entry 16384 + n.
    // With three static entries, static 3 is the first one past the end.
    QList<quint16> entries(16384 + 3, 0);
    entries[1] = kGreen;
    entries[2] = kWhite | 0x8000; // bit 15 is no colour
    entries[16384 + 0] = Colour15(31, 0, 0);
    entries[16384 + 1] = 0x001F;
    entries[16384 + 2] = Colour15(16, 16, 16);
    return GameFileWriters::RadarColours(entries);
}

// A map of two block columns and one block row, all land 1 at altitude 10.
MapRenderer::Sources twoBlocks(const QList<QList<StaticObject>>& statics)
{
    MapRenderer::Sources sources;
    sources.Map = GameFileWriters::MapBlocks(16, 8, [](qint64, qint64) { return Cell{1, 10}; });
    sources.RadarColors = radarColours();
    // Fills both the index and the statics data through its reference parameters, from one list of
    // objects per block.
    GameFileWriters::StaticsFiles(statics, sources.StaticIndex, sources.Statics);
    return sources;
}

// One tile that differs from the green land, with its colour in the byte order of the bitmap:
// blue, green, red.
struct Pixel {
    qint64 x, y;
    uchar blue, green, red;
};

// The bitmap the renderer must give: every tile green but the listed ones.
QByteArray expectedBitmap(qint64 width, qint64 height, const QList<Pixel>& others)
{
    FacetBitmap bitmap = FacetBitmap::Make(width, height);
    for (qint64 y = 0; y < height; ++y)
        for (qint64 x = 0; x < width; ++x)
            bitmap.Data[bitmap.PixelOffset(x, y) + 1] = char(255);
    // Positions go through PixelOffset, so the expectation does not assume how rows are laid out
    // in the data.
    for (const Pixel& p : others) {
        char* out = bitmap.Data.data() + bitmap.PixelOffset(p.x, p.y);
        out[0] = char(p.blue);
        out[1] = char(p.green);
        out[2] = char(p.red);
    }
    return bitmap.Data;
}

// Fixes the height at 8 tiles, one block row, so a map of two blocks becomes 16 x 8. Feedback may
// be null, as here.
QByteArray draw(const MapRenderer::Sources& sources, int threads = 0)
{
    return MapRenderer::Draw(0, sources, 8, "map0.mul", nullptr, threads)->Data;
}

TEST(MapRendererTest, TheHighestStaticAtLeastAsHighAsTheLandIsDrawn)
{
    const QList<QList<StaticObject>> statics{
        {
            {0, 1, 0, 10}, // red on land of the same altitude: drawn
            {1, 2, 0, 9},  // blue below the land: not drawn
            {0, 3, 0, 20}, {1, 3, 0, 20}, // a tie: the later one (blue)
            {1, 4, 0, 30}, {0, 4, 0, 25}, // the higher one (blue) whatever the order
            {0, 8, 0, 50}, {0, 0, 8, 50}, // outside the block: skipped
            {3, 5, 0, 50}, // its colour entry lies past the table: skipped, the land shows
        },
        {{2, 7, 7, -5}, {0, 0, 0, 10}}, // second block: one below the land, one on it
    };
    // Positions inside a block become map positions by adding the block's corner: the second block
    // starts at x = 8, so its object at 0, 0 is drawn there.
    const QByteArray expected = expectedBitmap(16, 8, {
        {1, 0, 0, 0, 255}, {3, 0, 255, 0, 0}, {4, 0, 255, 0, 0}, {8, 0, 0, 0, 255},
    });
    EXPECT_EQ(draw(twoBlocks(statics)).toHex(), expected.toHex());
}

TEST(MapRendererTest, BadIndexRecordsLeaveTheBlockWithoutStatics)
{
    const StaticObject red{0, 0, 0, 10};
    // Overwrites the first block's index record, with the offset in bytes 0 to 3 and the length in
    // bytes 4 to 7, both little endian. `cut` removes bytes from the end of the index, which
    // damages the last block's record instead.
    auto withIndex = [&](qint32 offset, qint32 length, int cut = 0) {
        MapRenderer::Sources sources = twoBlocks({{red}, {red}});
        qToLittleEndian<qint32>(offset, sources.StaticIndex.data());
        qToLittleEndian<qint32>(length, sources.StaticIndex.data() + 4);
        sources.StaticIndex.chop(cut);
        return sources;
    };
    const QList<Pixel> onlySecond{{8, 0, 0, 0, 255}};
    const QList<Pixel> both{{0, 0, 0, 0, 255}, {8, 0, 0, 0, 255}};
    const struct {
        MapRenderer::Sources sources;
        QList<Pixel> drawn;
        const char* what;
    } cases[] = {
        {withIndex(0, 7), both, "a good record"},
        {withIndex(-1, 7), onlySecond, "negative offset"},
        {withIndex(0, 0), onlySecond, "no length"},
        {withIndex(8, 7), onlySecond, "beyond the statics file"},
        {withIndex(0, 6), onlySecond, "a partial record only"},
        {withIndex(0, 13), both, "a trailing partial record is ignored"},
        {withIndex(0, 7, 1), {{0, 0, 0, 0, 255}}, "the second block's record is cut short"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(draw(c.sources).toHex(), expectedBitmap(16, 8, c.drawn).toHex()) << c.what;
}

TEST(MapRendererTest, LandColoursAndLandPastTheTable)
{
    MapRenderer::Sources sources;
    // Tile 2 is white; 16386 is tile 2 again (low 14 bits); 3 lies past a table of 3 land entries.
    const quint16 tiles[] = {2, 16386, 3, 1};
    sources.Map = GameFileWriters::MapBlocks(8, 8, [&](qint64 x, qint64) { return Cell{tiles[x % 4], 0}; });
    // Two bytes an entry, so 6 bytes keep land entries 0 to 2. Tile 3 then has no colour and comes
    // out black.
    sources.RadarColors = radarColours().left(6);
    const FacetBitmap bitmap = *MapRenderer::Draw(0, sources, 8, "map0.mul", nullptr);
    auto pixel = [&](qint64 x) { return bitmap.Data.mid(bitmap.PixelOffset(x, 3), 3).toHex(); };
    EXPECT_EQ(pixel(0), "ffffff");
    EXPECT_EQ(pixel(1), "ffffff");
    EXPECT_EQ(pixel(2), "000000");
    EXPECT_EQ(pixel(3), "00ff00");
}

TEST(MapRendererTest, TheSizeFollowsTheBlocksAndTheHeight)
{
    MapRenderer::Sources sources;
    sources.RadarColors = radarColours();
    // A block is 196 bytes. At height 16 a column needs two blocks, so three blocks give one
    // column, 8 tiles wide. At height 32 it needs four, no column is complete, and the file is
    // refused.
    sources.Map = QByteArray(196 * 3 + 100, '\0'); // three whole blocks and a trailing part
    const FacetBitmap bitmap = *MapRenderer::Draw(0, sources, 16, "map0.mul", nullptr);
    EXPECT_EQ(bitmap.Width, 8) << "the third block makes no whole column";
    EXPECT_EQ(bitmap.Height, 16);
    try {
        MapRenderer::Draw(0, sources, 32, "map0.mul", nullptr);
        FAIL() << "no error";
    } catch (const UnsupportedFormatException& e) {
        EXPECT_EQ(e.message(), "map0.mul is too small to be a map file.");
    }
}

TEST(MapRendererTest, ProgressAndPictureDoNotDependOnTheWorkers)
{
    MapRenderer::Sources sources;
    sources.RadarColors = radarColours();
    // The tile varies so that misplaced columns would show: moving one block column on adds 8 x 7
    // = 56, which is 2 modulo 3, so neighbouring columns never start with the same tile.
    sources.Map = GameFileWriters::MapBlocks(800, 8, [](qint64 x, qint64 y) { return Cell{quint16((x * 7 + y) % 3), 0}; });
    QList<qint64> percents, steps;
    QByteArray first;
    // The single-threaded run has to come first, since it supplies the bitmap and the steps the
    // run with six workers is compared with.
    for (int threads : {1, 6}) {
        RecordingFeedback feedback;
        const QByteArray bitmap = MapRenderer::Draw(3, sources, 8, "map3.mul", &feedback, threads)->Data;
        if (threads == 1) {
            first = bitmap;
            for (const auto& r : feedback.records) {
                percents << r.percent;
                steps << r.step;
                EXPECT_EQ(r.message, "Drawing Malas...");
            }
            continue;
        }
        EXPECT_EQ(bitmap, first);
        QList<qint64> otherSteps;
        for (const auto& r : feedback.records)
            otherSteps << r.step;
        EXPECT_EQ(otherSteps, steps);
    }
    // 100 block columns: steps 0 to 99 once each, percents 0, 0, 0, 1 … 39.
    ASSERT_EQ(steps.size(), 100);
    EXPECT_EQ(steps.first(), 0);
    EXPECT_EQ(steps.last(), 99);
    // The values fit step x 40 / 100 rounded down: steps 1 and 2 give 0, step 3 gives 1 and step
    // 99 gives 39. Drawing therefore stays below 40 percent.
    EXPECT_EQ(percents.mid(0, 4), (QList<qint64>{0, 0, 0, 1}));
    EXPECT_EQ(percents.last(), 39);
}

class RenderMapDataTest : public ProfileTest {
protected:
    QString folder() const { return profile.temporary(); }
    void put(const QString& name, const QByteArray& content) { writeFile(QDir(folder()).filePath(name), content); }
    // Returns the exception's type and message as one string, so a single comparison checks both;
    // empty when the drawing succeeds.
    QString errorOf(qint64 facet)
    {
        try {
            render(facet);
        } catch (const RuntimeException& e) {
            return e.typeName() + ": " + e.message();
        }
        return {};
    }
    std::optional<FacetBitmap> render(qint64 facet, bool statics = true, bool preferX = false)
    {
        // The settings take the "x" preference before the statics flag, the reverse of this
        // helper's parameters.
        MapRenderer::Settings settings{folder(), preferX, statics};
        return MapRenderer::RenderMapData(facet, settings, feedback, fileName);
    }
    RecordingFeedback feedback;
    QString fileName;
};

TEST_F(RenderMapDataTest, MissingFilesAndUnknownSizesAreNamed)
{
    const QString native = QDir::toNativeSeparators(folder());
    EXPECT_EQ(errorOf(9), "IOException: No map9 file found in " + native);
    // Each file added removes one error and uncovers the next: map, then radar colours, then size.
    // A count of 100 blocks fits no candidate height, which leads to the last message.
    put("map9.mul", QByteArray(196 * 100, '\0'));
    EXPECT_EQ(errorOf(9), "IOException: radarcol.mul not found in " + native);
    put("radarcol.mul", radarColours());
    EXPECT_EQ(errorOf(9), "UnsupportedFormatException: Couldn't work out the size of map9.mul.");
    EXPECT_EQ(feedback.records.first().message, "Loading Facet 9 map data...");
    // The loading message belongs to no block column and carries step -1.
    EXPECT_EQ(feedback.records.first().step, -1);
}

TEST_F(RenderMapDataTest, AFacetOfUnknownHeightIsGuessedFromItsBlocks)
{
    put("radarcol.mul", radarColours());
    // 57600 blocks fit 256 to a column, a height of 2048, which leaves 225 columns or 1800 tiles.
    put("map9.mul", QByteArray(196 * 57600, '\0'));
    const auto bitmap = render(9);
    EXPECT_EQ(bitmap->Width, 1800);
    EXPECT_EQ(bitmap->Height, 2048);
}

TEST_F(RenderMapDataTest, StaticsComeFromTheMapsFamilyAndOnlyWhenAsked)
{
    put("radarcol.mul", radarColours());
    const QByteArray map = GameFileWriters::MapBlocks(8, 1448, [](qint64, qint64) { return Cell{1, 0}; });
    // Found in spite of its upper case, and reported below with the spelling on disk.
    put("MAP4X.MUL", map);
    // A height of 1448 tiles is 181 blocks, and the map is one column wide, so the index needs 181
    // records.
    QList<QList<StaticObject>> blocks(181);
    blocks[0] = {{0, 0, 0, 5}};
    QByteArray index, statics;
    GameFileWriters::StaticsFiles(blocks, index, statics);
    put("staidx4x.mul", index);
    put("statics4x.mul", statics);
    auto topLeft = [](const FacetBitmap& b) { return b.Data.mid(b.PixelOffset(0, 0), 3).toHex(); };
    // The red static at altitude 5 covers the green land at 0; without statics the land shows.
    EXPECT_EQ(topLeft(*render(4, true, true)), "0000ff");
    EXPECT_EQ(fileName, "MAP4X.MUL");
    EXPECT_EQ(topLeft(*render(4, false, true)), "00ff00");
}

TEST_F(RenderMapDataTest, ACancelBeforeTheFirstColumnGivesNothing)
{
    put("radarcol.mul", radarColours());
    // Two whole columns of 181 blocks, so the size is valid and nothing but the cancel can stop
    // the drawing.
    put("map4.mul", QByteArray(196 * 181 * 2, '\0'));
    feedback.cancel = true;
    EXPECT_FALSE(render(4));
    ASSERT_EQ(feedback.records.size(), 1);
    EXPECT_EQ(feedback.records.first().message, "Loading Tokuno map data...");
}

} // namespace

// A progress post that fails (the converter's record queue out of memory, say) is an error of
// the drawing, raised to the converter, while the workers are still drawing: they must be
// stopped and joined, not left running or destroyed while they run.
TEST(MapRendererTest, AFailingProgressPostIsRaisedAfterTheWorkersHaveEnded)
{
    struct FailingFeedback : RecordingFeedback {
        void PostUpdate(qint64 facet, qint64 percent, const QString& message, qint64 step) override
        {
            // Step 0 is the first post of a drawing, so the failure comes while the other columns
            // are still to be reported.
            if (step == 0)
                throw IOException("queue full");
            RecordingFeedback::PostUpdate(facet, percent, message, step);
        }
    };
    MapRenderer::Sources sources;
    sources.RadarColors = radarColours();
    sources.Map = GameFileWriters::MapBlocks(800, 8, [](qint64, qint64) { return Cell{1, 0}; });
    for (int threads : {1, 6}) {
        FailingFeedback feedback;
        try {
            MapRenderer::Draw(3, sources, 8, "map3.mul", &feedback, threads);
            // ADD_FAILURE lets the loop go on to the other thread count, where FAIL would leave
            // the test.
            ADD_FAILURE() << threads << " threads: no error";
        } catch (const IOException& e) {
            EXPECT_EQ(e.message(), "queue full") << threads << " threads";
        }
        // Nothing was posted before step 0, and no later step may be posted after the failure.
        EXPECT_TRUE(feedback.records.isEmpty()) << threads << " threads";
    }
}
