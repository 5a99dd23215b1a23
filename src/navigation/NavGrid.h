#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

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

    /// Reads a grid file into this grid. False when the file cannot be opened or read, its
    /// magic or version differs, its sizes do not match its header exactly (width and height
    /// multiples of 8 up to kMaxSide, the block count, record offsets that never decrease and
    /// stay within the record count, the exact file size), or memory runs out. Never throws;
    /// after false the fields are not to be used.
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

    /// The tile word of a tile on the grid.
    quint16 TileWord(qint64 x, qint64 y) const
    {
        return qFromLittleEndian<quint16>(Tiles.constData() + 2 * (y * Width + x));
    }
    /// The cell byte of cell `cell` (row-major).
    quint8 CellByte(qint64 cell) const { return quint8(Cells.constData()[cell]); }

private:
    bool readFile(const QString& file);
    bool inside(qint64 x, qint64 y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    const uchar* extra(qint64 record) const { return reinterpret_cast<const uchar*>(Extras.constData()) + 4 * record; }
};
