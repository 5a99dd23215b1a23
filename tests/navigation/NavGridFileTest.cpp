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
    bool loads(const QByteArray& bytes)
    {
        const QString path = gridFile("damaged.nav");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        NavGrid grid;
        return grid.Load(path);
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
        {"width not a multiple of 8", withUInt32(6, 12)},
        {"width 0", withUInt32(6, 0)},
        {"an absurd width", withUInt32(6, 0x7FFFFFF8)},
        {"an absurd height", withUInt32(10, 0x40000000)},
        {"a block count not (W/8)(H/8)", withUInt32(p.offsetsAt - 4, 5)},
        {"offsets decreasing", withUInt32(p.offsetsAt + 4, 3)}, // the offsets are 0, 2, 2, 2, 3
        {"an offset beyond the records", withUInt32(p.offsetsAt + 4 * 4, 4)},
        {"more records than the file holds", withUInt32(recordCountAt, 4)},
        {"fewer records than the file holds", withUInt32(recordCountAt, 2)},
        {"a byte too many", sound + QByteArray(1, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(loads(c.bytes)) << c.name;
    EXPECT_TRUE(loads(sound));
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
