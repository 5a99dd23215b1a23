#pragma once

#include "navigation/NavHeap.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <atomic>
#include <vector>

// A facet's route grid in memory: for every tile the heights a character can stand at (its
// standing levels, at most 8), each with a cost class and a climb allowance, and for every
// 8 x 8 cell a summary byte with the links to its four neighbours.
//
// The buffers keep the byte layout of the grid file (see NavGridFile) and are decoded where
// they are read:
// - `Tiles`: one 16-bit tile word per tile, row-major (index y x Width + x): bits 0-7 the z of
//   level 0 (signed), 8-9 its cost class, 10 walkable, 11 more levels, 12-15 its climb allowance;
// - `BlockOffsets`: per 8 x 8 block, numbered column by column (block (x / 8) x (Height / 8) +
//   y / 8), the index of its first extra level record, unsigned 32-bit, and a closing entry;
// - `Extras`: 4 bytes per extra level record (levels 1 and up): the tile's place in its block
//   ((y mod 8) x 8 + x mod 8), z (signed), class in bits 0-1 and climb allowance in bits 4-7, 0;
// - `Cells`: one byte per cell, row-major: links north, east, south, west in bits 0-3, the
//   cell's cost class in bits 4-5, "has walkable tiles" in bit 6.
//
// Load fills every field; the route-grid builder sets up Width, Height, Tiles, BlockOffsets
// and Extras itself for its link stage. After that the data is only read.
//
// The path search (FindPath) works on two levels: tiles in a box around both ends when they lie
// close, else a coarse path over the cells with a waypoint every tenth cell and the tiles
// searched leg by leg between them. Its working buffers live on the grid and are reused, so one
// grid serves one search at a time. Costs are in tenths of a step: entering a road level costs
// 10, a normal one 25, a rough one 40, and a diagonal step 14/10 of that.
class NavGrid {
public:
    // Tile word bits.
    static constexpr quint16 kWalkable = 0x0400;
    static constexpr quint16 kMoreLevels = 0x0800;
    // Cell byte bits.
    static constexpr quint8 kLinkNorth = 0x01;
    static constexpr quint8 kLinkEast = 0x02;
    static constexpr quint8 kLinkSouth = 0x04;
    static constexpr quint8 kLinkWest = 0x08;
    static constexpr quint8 kHasWalkable = 0x40;
    /// The cost of entering a level by its cost class (3 counts as rough), in tenths of a step.
    static constexpr qint64 kClassCost[4] = {10, 25, 40, 40};
    /// How far above its height a step may climb, before the target level's climb allowance.
    static constexpr qint64 kStepUp = 4;
    /// The largest width or height Load accepts, in tiles.
    static constexpr qint64 kMaxSide = 16384;

    qint64 Width = 0;
    qint64 Height = 0;
    qint64 CellsWide = 0;
    qint64 CellsHigh = 0;
    QByteArray Tiles;
    QByteArray BlockOffsets;
    QByteArray Extras;
    QByteArray Cells;

    /// Reads a grid file into this grid. False when the file cannot be opened or read, or
    /// NavGridFile::ReadLayout refuses it (magic, version, width and height from 1 to
    /// kMaxSide, the block count, record offsets that never decrease and stay within the
    /// record count, a file shorter than its sections), or memory runs out. Bytes after the
    /// cell bytes are not read. Never throws; after false the fields are not to be used.
    bool Load(const QString& file);

    /// True when (x, y) lies on the grid and has at least one standing level.
    bool IsWalkable(qint64 x, qint64 y) const;
    /// The number of standing levels of (x, y); 0 off the grid or on a tile that is not walkable.
    qint64 LevelCount(qint64 x, qint64 y) const;
    /// The z of an existing level of (x, y); level 0 comes from the tile word.
    qint64 LevelZ(qint64 x, qint64 y, qint64 level) const;
    /// The step cost of entering an existing level of (x, y): 10 road, 25 normal, 40 rough.
    qint64 LevelCost(qint64 x, qint64 y, qint64 level) const;
    /// The highest level of (x, y) that a step from height fromZ reaches (its z minus its
    /// climb allowance at most fromZ + 4), or -1: also off the grid and on unwalkable tiles.
    qint64 StepLevel(qint64 fromZ, qint64 x, qint64 y) const;
    /// Where the extra level records of (x, y) lie: first (-1 for none) and count.
    void FindExtras(qint64 x, qint64 y, qint64& first, qint64& count) const;

    // ---- The path search ----

    /// Ends this far apart or closer on both axes are first searched in one box.
    static constexpr qint64 kDirectReach = 96;
    /// The margin around the ends of a box search; the wider one is tried when a leg fails.
    static constexpr qint64 kMargin = 24;
    static constexpr qint64 kWideMargin = 72;
    /// The most nodes (8 per tile of its box, on the grid) a leg may search: a box that would
    /// hold more, as after many skipped waypoints, is not searched, so that a leg's memory and
    /// work stay bounded whatever its length. About 9 bytes of working buffers per node.
    static constexpr qint64 kMostLegNodes = 4 * 1024 * 1024;
    qint64 MostLegNodes = kMostLegNodes;

    /// How many threads FindPath may use for the legs of a long route (the calling thread and
    /// helpers, never more than the processors): legs whose start is known beforehand are
    /// searched side by side, which gives the same route as one leg after the other.
    int SearchThreads = DefaultSearchThreads();
    static constexpr int kMostSearchThreads = 4;
    static int DefaultSearchThreads();

    /// The walking route from one tile to another: start first, destination last, only the
    /// ends and the turning points; empty when there is none. Both ends are first moved onto a
    /// walkable tile within 10 tiles (SnapToWalkable). A search asked to stop through `cancel`
    /// ends soon and gives the empty route. Never two searches on one grid at once.
    QList<QPoint> FindPath(qint64 fromX, qint64 fromY, qint64 toX, qint64 toY,
                           const std::atomic<bool>* cancel = nullptr);
    /// The tile search inside the box minX..maxX x minY..maxY (clamped to the grid), from a
    /// level of the start tile (`level`, or any when negative) to any level of the
    /// destination: one point per step, start first; empty when none. `level` becomes the
    /// level the path ended at.
    QList<QPoint> BoxPath(qint64 fromX, qint64 fromY, qint64& level, qint64 toX, qint64 toY, qint64 minX,
                          qint64 minY, qint64 maxX, qint64 maxY);
    /// A* over the nodes of a box that lies on the grid (8 per tile, one per level 0 to 7:
    /// node level x width x height + (y - minY) x width + x - minX), writing each reached
    /// node's cost and predecessor into the buffers (width x height x 8 entries; what the
    /// search did not reach is left unset). The destination node reached, with `level` set to
    /// its level, or -1.
    qint64 SearchBox(qint64 fromX, qint64 fromY, qint64& level, qint64 toX, qint64 toY, qint64 minX, qint64 minY,
                     qint64 maxX, qint64 maxY, qint32* scores, qint32* predecessors);
    /// A* over the cells along their links: the cells from the start's to the destination's,
    /// both included; empty when none.
    QList<qint64> CoarsePath(qint64 fromX, qint64 fromY, qint64 toX, qint64 toY);
    /// The walkable tile of a cell nearest its centre (the first in row order among equals).
    bool CellTile(qint64 cell, qint64& x, qint64& y) const;
    /// Moves (x, y) onto the nearest walkable tile within 10 rings, each ring scanned row by
    /// row from the top, west to east. False (x, y unchanged) when there is none.
    bool SnapToWalkable(qint64& x, qint64& y) const;
    /// The ends and the turning points of a path.
    static QList<QPoint> Simplify(const QList<QPoint>& points);

    /// The tile word of a tile on the grid.
    quint16 TileWord(qint64 x, qint64 y) const
    {
        return qFromLittleEndian<quint16>(Tiles.constData() + 2 * (y * Width + x));
    }
    /// The cell byte of cell `cell` (row-major).
    quint8 CellByte(qint64 cell) const { return quint8(Cells.constData()[cell]); }

private:
    bool readFile(const QString& file);
    /// StepLevel, also giving the cost class of the level it lands on. Inline: the search
    /// asks it for every neighbour, and most tiles have a single level.
    qint64 stepLevel(qint64 fromZ, qint64 x, qint64 y, int& costClass) const
    {
        if (!inside(x, y))
            return -1;
        const quint16 word = TileWord(x, y);
        if (!(word & kWalkable))
            return -1;
        if (word & kMoreLevels)
            return stepLevelOfMany(fromZ, x, y, word, costClass);
        if (qint8(word & 0xFF) - (word >> 12) > fromZ + kStepUp)
            return -1;
        costClass = (word >> 8) & 3;
        return 0;
    }
    qint64 stepLevelOfMany(qint64 fromZ, qint64 x, qint64 y, quint16 word, int& costClass) const;
    void findCellMoves();
    bool cancelled() const { return mCancel && mCancel->load(std::memory_order_relaxed); }
    bool inside(qint64 x, qint64 y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    const uchar* extra(qint64 record) const { return reinterpret_cast<const uchar*>(Extras.constData()) + 4 * record; }

    // The working buffers of one box search at a time.
    struct BoxScratch {
        std::vector<uchar> closed;        // per box node: closed
        std::vector<qint32> scores;       // per box node: cost so far (BoxPath's)
        std::vector<qint32> predecessors; // per box node (BoxPath's)
        NavHeap heap;                     // the open list
    };
    struct Leg;
    static constexpr qint64 kUnknownLevel = -2;

    QList<QPoint> boxPath(BoxScratch& scratch, qint64 fromX, qint64 fromY, qint64& level, qint64 toX, qint64 toY,
                          qint64 minX, qint64 minY, qint64 maxX, qint64 maxY);
    qint64 searchBox(BoxScratch& scratch, qint64 fromX, qint64 fromY, qint64& level, qint64 toX, qint64 toY,
                     qint64 minX, qint64 minY, qint64 maxX, qint64 maxY, qint32* scores, qint32* predecessors);
    void searchLeg(BoxScratch& scratch, QPoint from, qint64 level, QPoint to, Leg& leg);
    /// The nodes of the box minX..maxX x minY..maxY once clamped to the grid.
    qint64 boxNodes(qint64 minX, qint64 minY, qint64 maxX, qint64 maxY) const;
    void searchLegsAhead(const QList<QPoint>& starts, const QList<QPoint>& waypoints, std::vector<Leg>& legs);

    // Working buffers of the searches, kept from one search to the next.
    BoxScratch mScratch;                  // of the searching thread
    std::vector<BoxScratch> mHelperScratch; // of the helpers that search legs ahead
    // What the cell search reads and writes of a cell, side by side: one read brings it all.
    struct CoarseCell {
        qint32 score; // cost so far, -1 for none yet
        quint8 done;
        quint8 moves; // a bit per direction the cell search may step in (worked out once)
        quint8 cls;   // the cell's cost class (likewise)
        quint8 unused;
    };
    std::vector<CoarseCell> mCoarse;  // per cell
    std::vector<qint32> mCoarseFrom;  // per cell: predecessor
    const std::atomic<bool>* mCancel = nullptr; // during FindPath
};
