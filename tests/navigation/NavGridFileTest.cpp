#include "NavFixtures.h"

#include "core/app/RuntimeException.h"
#include "navigation/NavGridFile.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace NavFixtures;
using namespace core::app;

namespace {

class NavGridFileTest : public GridTest {
protected:
    // A 16 x 16 facet with a few upper levels, so that every section has content.
    QByteArray soundFile()
    {
        Facet facet;
        facet.width = facet.height = 16;
        facet.statics = {{3, 3, Bridge, 20}, {3, 3, Floor, 60}, {12, 9, Stairs, 30}};
        build(facet);
        return ReadAll(gridFile());
    }
    QString written(const QByteArray& bytes, const QString& name = "damaged.nav")
    {
        const QString path = gridFile(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    /// The width and height a file's header names; empty for a file too short to have them.
    static QSize sizeInHeader(const QByteArray& bytes)
    {
        if (bytes.size() < NavGridFile::HeaderBytes)
            return {};
        return QSize(int(qFromLittleEndian<quint32>(bytes.constData() + 6)), int(qFromLittleEndian<quint32>(bytes.constData() + 10)));
    }
    bool loads(const QByteArray& bytes)
    {
        NavGrid grid;
        return grid.Load(written(bytes));
    }
    // A 12 x 8 grid, which the builder never writes but the reader takes: one whole block and
    // a partial column of 4 tiles. Every tile is normal ground; (2, 1) has a floor at 20 as
    // well, and (10, 3) in the partial column claims more levels, which no block can hold.
    static QByteArray partialBlockFile()
    {
        QByteArray file = NavGridFile::Header(12, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool more = (x == 2 && y == 1) || (x == 10 && y == 3);
                const quint16 word = NavGrid::kWalkable | (1 << 8) | (more ? NavGrid::kMoreLevels : 0);
                file += char(word & 0xFF);
                file += char(word >> 8);
            }
        const auto u32 = [&file](quint32 value) {
            char bytes[4];
            qToLittleEndian(value, bytes);
            file += QByteArray(bytes, 4);
        };
        u32(1);          // one block
        u32(0);          // its records begin at 0
        u32(1);          // and end at 1
        u32(1);          // one record
        file += QByteArray("\x0A\x14\x01\x00", 4); // (2, 1): z 20, normal
        file += char(0x40 | 0x10); // the cell: walkable tiles, normal, no links
        return file;
    }
};

TEST_F(NavGridFileTest, ALoadedGridHoldsTheSectionsAsStored)
{
    const QByteArray file = soundFile();
    GridFileLayout::Parsed parsed;
    ASSERT_TRUE(GridFileLayout::Problems(file, &parsed).isEmpty());
    EXPECT_EQ(parsed.records, 3);

    NavGrid grid;
    ASSERT_TRUE(grid.Load(gridFile()));
    EXPECT_EQ(grid.Width, 16);
    EXPECT_EQ(grid.Height, 16);
    EXPECT_EQ(grid.CellsWide, 2);
    EXPECT_EQ(grid.CellsHigh, 2);
    EXPECT_EQ(grid.Tiles, file.mid(parsed.tilesAt, 2 * 16 * 16));
    EXPECT_EQ(grid.BlockOffsets, file.mid(parsed.offsetsAt, 4 * 5));
    EXPECT_EQ(grid.Extras, file.mid(parsed.recordsAt, 4 * 3));
    EXPECT_EQ(grid.Cells, file.mid(parsed.cellsAt, 4));
}

TEST_F(NavGridFileTest, AGridWithoutUpperLevelsHasAnEmptyRecordSection)
{
    build(Facet());
    const QByteArray file = ReadAll(gridFile());
    EXPECT_EQ(file.size(), 26 + 2 * 64 + 5 + 0);
    EXPECT_EQ(file.mid(18 + 128, 8), QByteArray(8, '\0')); // both block offsets
    NavGrid grid;
    ASSERT_TRUE(grid.Load(gridFile()));
    EXPECT_EQ(grid.Extras, QByteArray(4, '\0'));
}

TEST_F(NavGridFileTest, TheHeaderDecidesTheFormat)
{
    QByteArray file = soundFile();
    file.replace(0, 4, "zvnv");
    EXPECT_TRUE(loads(file));
    for (const quint16 version : {2, 4}) {
        qToLittleEndian(version, file.data() + 4);
        EXPECT_FALSE(loads(file)) << version;
    }
    file.replace(0, 6, QByteArray("NVZV\x03\x00", 6));
    EXPECT_FALSE(loads(file));
    EXPECT_FALSE(NavGrid().Load(gridFile("missing.nav")));
}

TEST_F(NavGridFileTest, AFileWhoseSizesDoNotMatchItsHeaderIsRefused)
{
    const QByteArray sound = soundFile();
    GridFileLayout::Parsed p;
    GridFileLayout::Problems(sound, &p);
    auto withUInt32 = [&](qint64 at, quint32 value) {
        QByteArray bytes = sound;
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    const qint64 recordCountAt = p.recordsAt - 4;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a width the sections do not match", withUInt32(6, 12)},
        {"width 0", withUInt32(6, 0)},
        {"an absurd width", withUInt32(6, 0x7FFFFFF8)},
        {"an absurd height", withUInt32(10, 0x40000000)},
        {"a block count not (W/8)(H/8)", withUInt32(p.offsetsAt - 4, 5)},
        {"offsets decreasing", withUInt32(p.offsetsAt + 4, 3)}, // the offsets are 0, 2, 2, 2, 3
        {"an offset beyond the records", withUInt32(p.offsetsAt + 4 * 4, 4)},
        {"more records than the file holds", withUInt32(recordCountAt, 4)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(loads(c.bytes)) << c.name;
    EXPECT_TRUE(loads(sound));
}

// What the staleness check calls current the loader reads, and what the loader refuses the
// check calls stale, so that it is built again.
TEST_F(NavGridFileTest, TheStalenessCheckAndTheLoaderAgree)
{
    const QByteArray sound = soundFile();
    GridFileLayout::Parsed p;
    GridFileLayout::Problems(sound, &p);
    QByteArray decreasing = sound;
    qToLittleEndian<quint32>(3, decreasing.data() + p.offsetsAt + 4);
    QByteArray trammelHeader = NavGridFile::Header(7168, 4096);
    const struct {
        const char* name;
        QByteArray bytes;
        bool current;
    } cases[] = {
        {"a sound file", sound, true},
        {"bytes after the cell bytes", sound + QByteArray(100, '\x7F'), true},
        {"sides that are no multiple of 8", partialBlockFile(), true},
        {"cut short by a byte", sound.chopped(1), false},
        {"1,000 bytes claiming 7168 x 4096", trammelHeader + QByteArray(1000 - trammelHeader.size(), '\0'), false},
        {"4 KiB claiming 16384 x 16384", NavGridFile::Header(16384, 16384) + QByteArray(4096 - 14, '\0'), false},
        {"offsets decreasing", decreasing, false},
        {"fewer records than the file holds", [&] {
             QByteArray bytes = sound;
             qToLittleEndian<quint32>(2, bytes.data() + p.recordsAt - 4);
             return bytes;
         }(), false},
        {"version 2", sound.left(4) + QByteArray("\x02\x00", 2) + sound.mid(6), false},
    };
    for (const auto& c : cases) {
        const QString path = written(c.bytes);
        EXPECT_EQ(NavGridFile::IsCurrent(path, sizeInHeader(c.bytes)), c.current) << c.name;
        EXPECT_EQ(NavGrid().Load(path), c.current) << c.name;
    }

    // A sparse file of the full length of a 16384 x 16384 grid whose sections hold nothing:
    // both refuse it without reading its 512 MiB of tile words.
    const QString sparse = written(NavGridFile::Header(16384, 16384), "sparse.nav");
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(NavGridFile::FileSize(16384, 16384, 0)));
    }
    EXPECT_FALSE(NavGridFile::IsCurrent(sparse, QSize(16384, 16384)));
    EXPECT_FALSE(NavGrid().Load(sparse));
    QFile::remove(sparse);
    EXPECT_FALSE(NavGridFile::IsCurrent(gridFile("missing.nav"), QSize(8, 8)));
}

// A sound grid of other sides than the facet's is no grid of the facet: it is built again.
TEST_F(NavGridFileTest, AGridOfOtherSidesThanTheFacetsIsNotCurrent)
{
    const QByteArray sound = soundFile();
    const QSize own = sizeInHeader(sound);
    const QString path = written(sound);
    EXPECT_TRUE(NavGridFile::IsCurrent(path, own));
    for (const QSize other : {own + QSize(8, 0), own + QSize(0, 8), QSize(1448, 1448), QSize()})
        EXPECT_FALSE(NavGridFile::IsCurrent(path, other)) << other.width() << " x " << other.height();
}

TEST_F(NavGridFileTest, TheLastPartialCellsOfAGridHaveNoCellAndNoRecords)
{
    NavGrid grid;
    ASSERT_TRUE(grid.Load(written(partialBlockFile())));
    EXPECT_EQ(grid.CellsWide, 1);
    EXPECT_EQ(grid.CellsHigh, 1);
    EXPECT_EQ(grid.LevelCount(2, 1), 2);
    EXPECT_EQ(grid.LevelZ(2, 1, 1), 20);
    EXPECT_EQ(grid.LevelCount(10, 3), 1); // its block does not exist
    EXPECT_EQ(grid.StepLevel(0, 10, 3), 0);
    EXPECT_TRUE(grid.CoarsePath(0, 0, 10, 3).isEmpty()); // no cell holds (10, 3)
    EXPECT_EQ(grid.FindPath(0, 0, 11, 0), QList<QPoint>({{0, 0}, {11, 0}})); // the direct box
}

TEST_F(NavGridFileTest, ATruncatedFileIsRefusedWhereverItEnds)
{
    const QByteArray sound = soundFile();
    for (qint64 size = 0; size < sound.size(); ++size)
        ASSERT_FALSE(loads(sound.left(size))) << "cut at " << size;
}

TEST_F(NavGridFileTest, AFileThatCannotBeWrittenIsAnError)
{
    soundFile();
    NavGrid grid;
    ASSERT_TRUE(grid.Load(gridFile()));
    EXPECT_THROW(NavGridFile::Write(QDir(mFolder.path()).filePath("no folder/Felucca.nav"), grid), IOException);
    // The writer leaves no temporary file beside a grid it wrote.
    NavGridFile::Write(gridFile("copy.nav"), grid);
    EXPECT_EQ(ReadAll(gridFile("copy.nav")), ReadAll(gridFile()));
    EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::Files).size(), 2);
}

} // namespace
