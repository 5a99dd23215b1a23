/*
 * Walks the bytes of a grid file section by section: header, tile words, block offsets, level
 * records, cell bytes. Each section's position follows from the counts before it, so a fault that
 * makes later positions meaningless ends the check at once, while faults in the content are
 * collected. Once the size fits, the positions can be handed to the caller, which lets tests slice
 * or damage a chosen section. The content is then cross-checked: records against tile words, and
 * cell bytes against tile words.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

// An independent reading of the route-grid file's layout, written from its table alone (not
// from the reader): every way a file breaks the layout or its invariants, as readable texts.
// An empty list means the file is sound.
namespace GridFileLayout {

struct Parsed {
    qint64 width = 0, height = 0, blocks = 0, records = 0;
    qint64 tilesAt = 0, offsetsAt = 0, recordsAt = 0, cellsAt = 0;
};

// Neither reader checks bounds, so Problems() compares the file size with a section's end before
// reading there.
inline qint64 u16(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }
inline qint64 u32(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }

inline QStringList Problems(const QByteArray& file, Parsed* parsed = nullptr)
{
    QStringList problems;
    // Returns the whole list, so that "return fail(...)" keeps the problems found earlier.
    auto fail = [&](const QString& text) {
        problems << text;
        return problems;
    };
    // 26 bytes is a 0 x 0 grid: 14 of header, then a block count, one block offset and a record
    // count of 4 bytes each.
    if (file.size() < 26)
        return fail("shorter than the smallest file");
    if (file.left(4) != "ZVNV")
        return fail("magic is not ZVNV");
    if (u16(file, 4) != 3)
        return fail("version is not 3");
    Parsed p;
    p.width = u32(file, 6);
    p.height = u32(file, 10);
    // Does not end the check: the division below rounds down, so a 12 x 8 grid counts as one
    // block.
    if (p.width % 8 || p.height % 8)
        problems << "width or height not a multiple of 8";
    p.blocks = (p.width / 8) * (p.height / 8);
    p.tilesAt = 14;
    // For 16 x 16 tiles and 3 records: block count at 14 + 512 = 526, offsets at 530, record count
    // at 550, records at 554, cells at 566, end at 570.
    const qint64 blockCountAt = 14 + 2 * p.width * p.height;
    if (file.size() < blockCountAt + 4)
        return fail("ends inside the tile words");
    if (u32(file, blockCountAt) != p.blocks)
        return fail("block count is not (W/8)(H/8)");
    p.offsetsAt = blockCountAt + 4;
    const qint64 recordCountAt = p.offsetsAt + 4 * (p.blocks + 1);
    if (file.size() < recordCountAt + 4)
        return fail("ends inside the block offsets");
    p.records = u32(file, recordCountAt);
    p.recordsAt = recordCountAt + 4;
    p.cellsAt = p.recordsAt + 4 * p.records;
    // Exact equality, so surplus bytes at the end are a fault as well.
    if (file.size() != 26 + 2 * p.width * p.height + 5 * p.blocks + 4 * p.records)
        return fail("size is not 26 + 2WH + 5B + 4E");
    // Filled before the content is checked, so a caller gets the positions even when problems
    // follow. After an earlier return it is left untouched.
    if (parsed)
        *parsed = p;

    // Block offsets: from 0, never decreasing, ending at E.
    if (u32(file, p.offsetsAt) != 0)
        problems << "the first block offset is not 0";
    // Offsets b and b + 1 bound the records of block b, so equal neighbours mean a block without
    // records. A decrease ends the check because the ranges below depend on the order.
    for (qint64 b = 0; b < p.blocks; ++b)
        if (u32(file, p.offsetsAt + 4 * (b + 1)) < u32(file, p.offsetsAt + 4 * b))
            return fail(QString("block offset %1 decreases").arg(b + 1));
    if (u32(file, p.offsetsAt + 4 * p.blocks) != p.records)
        problems << "the last block offset is not E";

    // Records per block: ordered by tile, each tile's levels above its tile word's.
    const qint64 blocksHigh = p.height / 8;
    // The limit is tested between blocks, so one bad block can still push the list past 20.
    for (qint64 b = 0; b < p.blocks && problems.size() < 20; ++b) {
        // Blocks run down each column first: in a 16 x 16 grid block 1 covers x 0-7, y 8-15.
        const qint64 bx = b / blocksHigh, by = b % blocksHigh;
        int perTile[64] = {};
        // -1 matches no tile, so the first record is compared with its tile word even when it
        // belongs to tile 0.
        int lastTile = -1, lastZ = 0;
        for (qint64 r = u32(file, p.offsetsAt + 4 * b); r < u32(file, p.offsetsAt + 4 * (b + 1)); ++r) {
            const qint64 at = p.recordsAt + 4 * r;
            // Byte 0 is the tile within the block, row by row: 10 is x 2, y 1. Byte 1 is the
            // signed height, and the low two bits of byte 2 are the class.
            const int tile = uchar(file[at]);
            const int z = qint8(file[at + 1]);
            const uchar bits = uchar(file[at + 2]);
            if (tile > 63)
                problems << QString("record %1: tile byte %2").arg(r).arg(tile);
            if (tile < lastTile)
                problems << QString("record %1: tiles out of order").arg(r);
            if (bits & 0x0C)
                problems << QString("record %1: bits 2-3 set").arg(r);
            if ((bits & 3) == 3)
                problems << QString("record %1: class 3").arg(r);
            if (file[at + 3] != 0)
                problems << QString("record %1: byte 3 not 0").arg(r);
            if (z == -128)
                problems << QString("record %1: z -128").arg(r);
            // A larger number would index past perTile and name a tile outside the block.
            if (tile > 63)
                continue;
            const qint64 x = 8 * bx + tile % 8, y = 8 * by + tile / 8;
            const qint64 word = u16(file, p.tilesAt + 2 * (y * p.width + x));
            // The tile word holds the lowest level, so a tile's first record must lie above it and
            // each further one above the record before. With 0 in the word, 20 then 60 passes; 20
            // twice does not.
            const int below = tile == lastTile ? lastZ : qint8(word & 0xFF);
            if (z <= below)
                problems << QString("record %1: z %2 not above the level below (%3)").arg(r).arg(z).arg(below);
            ++perTile[tile];
            lastTile = tile;
            lastZ = z;
        }
        for (int tile = 0; tile < 64; ++tile) {
            const qint64 x = 8 * bx + tile % 8, y = 8 * by + tile / 8;
            const qint64 word = u16(file, p.tilesAt + 2 * (y * p.width + x));
            const bool walkable = word & 0x400, more = word & 0x800;
            if (perTile[tile] > 7)
                problems << QString("tile (%1, %2): more than 7 records").arg(x).arg(y);
            // Fails both ways: the bit without records, and records without the bit.
            if (more != (perTile[tile] > 0))
                problems << QString("tile (%1, %2): more-levels bit and records disagree").arg(x).arg(y);
            if (more && !walkable)
                problems << QString("tile (%1, %2): more levels but not walkable").arg(x).arg(y);
        }
    }

    // Tile words and cell bytes.
    for (qint64 y = 0; y < p.height && problems.size() < 20; ++y)
        for (qint64 x = 0; x < p.width; ++x) {
            const qint64 word = u16(file, p.tilesAt + 2 * (y * p.width + x));
            // A tile that cannot be walked must be zero throughout, with no height, class or
            // further bit left in it.
            if (!(word & 0x400) && word != 0)
                problems << QString("tile (%1, %2): not walkable but word %3").arg(x).arg(y).arg(word, 0, 16);
            if (((word >> 8) & 3) == 3)
                problems << QString("tile (%1, %2): class 3").arg(x).arg(y);
            if (qint8(word & 0xFF) == -128)
                problems << QString("tile (%1, %2): z -128").arg(x).arg(y);
        }
    // Cells run along each row first, unlike the blocks: in a 16 x 16 grid cell 1 covers x 8-15, y
    // 0-7.
    const qint64 cellsWide = p.width / 8;
    for (qint64 c = 0; c < p.blocks && problems.size() < 20; ++c) {
        const uchar cell = uchar(file[p.cellsAt + c]);
        bool anyWalkable = false;
        for (qint64 k = 0; k < 64; ++k) {
            const qint64 x = 8 * (c % cellsWide) + k % 8, y = 8 * (c / cellsWide) + k / 8;
            anyWalkable = anyWalkable || (u16(file, p.tilesAt + 2 * (y * p.width + x)) & 0x400);
        }
        if (cell & 0x80)
            problems << QString("cell %1: bit 7 set").arg(c);
        if (((cell >> 4) & 3) == 3)
            problems << QString("cell %1: class 3").arg(c);
        // Bit 6 must be set exactly when at least one of the cell's 64 tiles is walkable. A byte
        // of 0x50 thus needs such a tile and carries class 1 in bits 4-5.
        if (bool(cell & 0x40) != anyWalkable)
            problems << QString("cell %1: has-walkable bit and tiles disagree").arg(c);
        if (!anyWalkable && cell != 0)
            problems << QString("cell %1: no walkable tile but byte %2").arg(c).arg(cell);
    }
    return problems;
}

} // namespace GridFileLayout
