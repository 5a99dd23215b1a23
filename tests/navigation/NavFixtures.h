#pragma once

#include "GameFileWriters.h"
#include "GridFileLayout.h"
#include "MapPointPrinting.h"
#include "RecordingFeedback.h"

#include "navigation/NavBuilder.h"
#include "navigation/NavGrid.h"

#include <QDir>
#include <QPoint>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>


// Small facets for the route-grid tests: land drawn by a function, statics placed by tile, the
// tile data below, built into a grid file in a folder of the test's own.
namespace NavFixtures {

// Land ids of the fixtures' tile data.
enum Land : quint16 { Grass = 1, Water = 2, Rock = 3, Cobbles = 4, Void = 5 };
// Static ids of the fixtures' tile data, with their heights.
enum Static : quint16 {
    Floor = 1,   // surface, height 0
    Wall = 2,    // impassable, height 20
    Bridge = 3,  // "wooden bridge": surface, bridge, road; height 10
    Stairs = 4,  // "stairs": surface, bridge; height 7
    Crate = 5,   // "crate": surface, height 3
    Plant = 6,   // "plant": no flag of interest, height 5
    Pool = 7,    // "pool": wet alone, blocking, height 2
    Tall = 8,    // "tower top": surface, height 200
    Ramp = 9,    // "ramp": surface, bridge; height 160
};

inline QByteArray TileData()
{
    using GameFileWriters::LandTile;
    using GameFileWriters::StaticTile;
    const QList<LandTile> land{{Grass, 0, "grass"}, {Water, 0x80, "water"}, {Rock, 0, "rock"},
                               {Cobbles, 0, "cobblestones"}, {Void, 0x40, "void"}};
    const QList<StaticTile> statics{{Floor, 0x200, 0, "floor"},        {Wall, 0x40, 20, "wall"},
                                    {Bridge, 0x600, 10, "wooden bridge"}, {Stairs, 0x600, 7, "stairs"},
                                    {Crate, 0x200, 3, "crate"},         {Plant, 0, 5, "plant"},
                                    {Pool, 0x80, 2, "pool"},            {Tall, 0x200, 200, "tower top"},
                                    {Ramp, 0x600, 160, "ramp"}};
    return GameFileWriters::TileData(land, statics, 1);
}

struct Placed {
    qint64 x, y;
    quint16 object;
    qint8 z;
};

struct Facet {
    qint64 width = 8, height = 8;
    std::function<GameFileWriters::Cell(qint64, qint64)> land = [](qint64, qint64) {
        return GameFileWriters::Cell{Grass, 0};
    };
    QList<Placed> statics;

    QByteArray map() const { return GameFileWriters::MapBlocks(width, height, land); }
    void staticsFiles(QByteArray& index, QByteArray& data) const
    {
        QList<QList<GameFileWriters::StaticObject>> perBlock((width / 8) * (height / 8));
        for (const Placed& s : statics)
            perBlock[(s.x / 8) * (height / 8) + s.y / 8].append(
                {s.object, quint8(s.x % 8), quint8(s.y % 8), s.z});
        GameFileWriters::StaticsFiles(perBlock, index, data);
    }
};

/// A silent converter that never cancels.
class Quiet : public RecordingFeedback {};

/// Reads a whole file.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A folder for the grid files of one test.
class GridTest : public ::testing::Test {
protected:
    QString gridFile(const QString& name = "Felucca.nav") const { return QDir(mFolder.path()).filePath(name); }

    /// Builds `facet` into gridFile(), checks the file's layout and loads it.
    NavGrid build(const Facet& facet, int workers = 8)
    {
        QByteArray index, statics;
        facet.staticsFiles(index, statics);
        return build(facet, index, statics, workers);
    }
    /// The same with statics files of the test's own.
    NavGrid build(const Facet& facet, const QByteArray& index, const QByteArray& statics, int workers = 8)
    {
        NavBuilder builder;
        builder.MaxWorkers = workers;
        Quiet quiet;
        EXPECT_TRUE(builder.Build(facet.map(), index, statics, TileData(), facet.width, facet.height, gridFile(),
                                  quiet, 0));
        const QStringList problems = GridFileLayout::Problems(ReadAll(gridFile()));
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        NavGrid grid;
        EXPECT_TRUE(grid.Load(gridFile()));
        return grid;
    }

    QTemporaryDir mFolder;
};

/// The levels of a tile as (z, class, climb allowance), lowest first, read from the buffers.
struct LevelInfo {
    qint64 z, cls, allowance;
    bool operator==(const LevelInfo& o) const { return z == o.z && cls == o.cls && allowance == o.allowance; }
    friend void PrintTo(const LevelInfo& l, std::ostream* out)
    {
        *out << "{z " << l.z << ", class " << l.cls << ", allowance " << l.allowance << "}";
    }
};

inline QList<LevelInfo> Levels(const NavGrid& grid, qint64 x, qint64 y)
{
    QList<LevelInfo> levels;
    const qint64 count = grid.LevelCount(x, y);
    if (count == 0)
        return levels;
    const quint16 word = grid.TileWord(x, y);
    levels.append({qint8(word & 0xFF), (word >> 8) & 3, word >> 12});
    qint64 first = 0, extras = 0;
    grid.FindExtras(x, y, first, extras);
    for (qint64 k = 0; k < extras; ++k) {
        const uchar* r = reinterpret_cast<const uchar*>(grid.Extras.constData()) + 4 * (first + k);
        levels.append({qint8(r[1]), r[2] & 3, r[2] >> 4});
    }
    return levels;
}

} // namespace NavFixtures
