/*
 * Builds the game's binary formats in memory and hands back the bytes; nothing is written to disk
 * here. The writers share no state and can be called in any order. Content of varying length goes
 * through append, while tile data and the DDS header start as zero-filled buffers that put patches
 * at fixed byte offsets. The image writers convert the picture to 32-bit RGB first and then reduce
 * its colours to 15 or 16 bits.
 */
#include "GameFileWriters.h"

#include "gamefiles/UOPContainer.h"

#include <QtEndian>

#include <algorithm>

namespace GameFileWriters {

namespace {

// T alone decides how many bytes are written, so callers name it explicitly; a type deduced from
// an int expression could change the record size.
template <typename T> void append(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

// Overwrites bytes that already exist and never grows the buffer, so offset + sizeof(T) must stay
// within out.
template <typename T> void put(QByteArray& out, qint64 offset, T value)
{
    qToLittleEndian<T>(value, out.data() + offset);
}

quint16 to15(QRgb c) { return Colour15(qRed(c) >> 3, qGreen(c) >> 3, qBlue(c) >> 3); }

quint16 to565(QRgb c) { return quint16(((qRed(c) >> 3) << 11) | ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3)); }

// Scales each channel so that its maximum comes back as exactly 255; a five-bit 16 gives 16 * 255
// / 31 = 131.
QRgb from565(quint16 c)
{
    return qRgb(((c >> 11) & 31) * 255 / 31, ((c >> 5) & 63) * 255 / 63, (c & 31) * 255 / 31);
}

// The squared distance is enough because results are only compared with each other.
int distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

} // namespace

// The record tables have a known total size, so each data offset can be computed while the tables
// are being written. Entry data gathers in a second buffer that is joined on at the end.
QByteArray BuildUOP(const QList<QList<UOPRecord>>& blocks)
{
    // These must match the bytes appended below: the file header, a block's count and next offset,
    // and one record. One block of two records puts the data at 28 + 12 + 2 * 34 = 108.
    constexpr qint64 header = 28, blockHeader = 12, record = 34;
    qint64 dataStart = header;
    for (const auto& block : blocks)
        dataStart += blockHeader + record * block.size();
    QByteArray out;
    append<quint32>(out, 0x0050594D);
    append<quint32>(out, 5);
    append<quint32>(out, 0xFD23EC43);
    append<qint64>(out, blocks.isEmpty() ? 0 : header);
    append<quint32>(out, blocks.isEmpty() ? 0 : quint32(blocks.first().size()));
    qint64 total = 0;
    for (const auto& block : blocks)
        total += block.size();
    append<quint32>(out, quint32(total));

    QByteArray data;
    qint64 blockOffset = header;
    for (int b = 0; b < blocks.size(); ++b) {
        const auto& block = blocks[b];
        // Blocks lie back to back, so the next one starts after this block's records; 0 on the
        // last block ends the chain.
        const qint64 next = b + 1 < blocks.size() ? blockOffset + blockHeader + record * block.size() : 0;
        append<qint32>(out, qint32(block.size()));
        append<qint64>(out, next);
        for (const UOPRecord& entry : block) {
            // Taken before this entry is appended to data, so it points at the entry's own header,
            // with the content HeaderLength bytes later.
            const qint64 offset = entry.Unused ? 0 : dataStart + data.size();
            append<qint64>(out, offset);
            append<qint32>(out, entry.HeaderLength);
            append<qint32>(out, qint32(entry.Data.size()));
            append<qint32>(out, qint32(entry.Data.size()));
            append<quint64>(out, entry.Hash);
            append<quint32>(out, 0);
            append<qint16>(out, entry.Compression);
            if (!entry.Unused)
                data.append(QByteArray(entry.HeaderLength, '\xEE')).append(entry.Data);
        }
        blockOffset = next;
    }
    return out + data;
}

QList<UOPRecord> NumberedEntries(const QString& prefix, const QString& suffix, const QList<QByteArray>& chunks)
{
    QList<UOPRecord> records;
    for (int i = 0; i < chunks.size(); ++i) {
        UOPRecord entry;
        // The position in the list is the entry number, so leaving out a chunk renames every one
        // after it.
        entry.Hash = UOFiles::HashLittle2(UOFiles::EntryName(prefix, i, suffix));
        entry.Data = chunks[i];
        records.append(entry);
    }
    return records;
}

QByteArray MapBlocks(qint64 width, qint64 height, const std::function<Cell(qint64, qint64)>& cell)
{
    const qint64 columns = width / 8, rows = height / 8;
    QByteArray out(columns * rows * 196, '\0');
    char* p = out.data();
    for (qint64 bx = 0; bx < columns; ++bx)
        for (qint64 by = 0; by < rows; ++by) {
            // Steps over the block's first four bytes, which stay zero; with 64 cells of 3 bytes
            // they make up the 196.
            p += 4;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x, p += 3) {
                    const Cell c = cell(bx * 8 + x, by * 8 + y);
                    qToLittleEndian<quint16>(c.Tile, p);
                    p[2] = char(c.Altitude);
                }
        }
    return out;
}

void StaticsFiles(const QList<QList<StaticObject>>& perBlock, QByteArray& index, QByteArray& statics)
{
    index.clear();
    statics.clear();
    index.reserve(perBlock.size() * 12);
    for (const auto& objects : perBlock) {
        // The offset is the size of statics before this block's objects go in. Blocks of 2, 0 and
        // 1 objects give offset and length pairs 0 and 14, -1 and -1, 14 and 7.
        append<qint32>(index, objects.isEmpty() ? -1 : qint32(statics.size()));
        append<qint32>(index, objects.isEmpty() ? -1 : qint32(objects.size() * 7));
        append<qint32>(index, 0);
        for (const StaticObject& o : objects) {
            append<quint16>(statics, o.Object);
            statics.append(char(o.X)).append(char(o.Y)).append(char(o.Altitude));
            append<quint16>(statics, 0);
        }
    }
}

QByteArray RadarColours(const QList<quint16>& entries)
{
    QByteArray out;
    out.reserve(entries.size() * 2);
    for (quint16 v : entries)
        append<quint16>(out, v);
    return out;
}

QByteArray TileData(const QList<LandTile>& land, const QList<StaticTile>& statics, int staticGroups)
{
    constexpr qint64 landRecord = 26, staticRecord = 37, landSection = 512 * (32 * landRecord + 4);
    QByteArray out(landSection + staticGroups * (32 * staticRecord + 4), '\0');
    for (const LandTile& t : land) {
        // Each group of 32 records is preceded by 4 bytes. Id 33 is record 1 of group 1, at 836 +
        // 26 + 4 = 866. Land ids must be below 16384, where the 512 groups end.
        const qint64 at = (t.Id / 32) * (32 * landRecord + 4) + (t.Id % 32) * landRecord + 4;
        put<quint32>(out, at, t.Flags);
        // Names are cut at 20 bytes; shorter ones keep the buffer's zeros behind them, and one of
        // exactly 20 has no terminator.
        std::copy_n(t.Name.constData(), std::min<qsizetype>(t.Name.size(), 20), out.data() + at + 6);
    }
    for (const StaticTile& t : statics) {
        if (t.Id / 32 >= staticGroups)
            continue;
        const qint64 at = (t.Id / 32) * (32 * staticRecord + 4) + landSection + (t.Id % 32) * staticRecord + 4;
        put<quint32>(out, at, t.Flags);
        out[at + 16] = char(t.Height);
        std::copy_n(t.Name.constData(), std::min<qsizetype>(t.Name.size(), 20), out.data() + at + 17);
    }
    return out;
}

QByteArray RunLengthImage(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    append<qint16>(out, qint16(image.width()));
    append<qint16>(out, qint16(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The row is encoded apart because its byte length has to precede it.
        QByteArray runs;
        for (int x = 0; x < image.width();) {
            // Pixels are compared after reduction to 15 bits, so near-equal colours share a run.
            // The count must fit one byte: 300 equal pixels become runs of 255 and 45.
            const quint16 colour = to15(row[x]);
            int count = 1;
            while (x + count < image.width() && count < 255 && to15(row[x + count]) == colour)
                ++count;
            runs.append(char(count));
            append<quint16>(runs, colour);
            x += count;
        }
        append<qint32>(out, qint32(runs.size()));
        out.append(runs);
    }
    return out;
}

QByteArray DDSImage(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    QByteArray out(128, '\0');
    std::copy_n("DDS ", 4, out.data());
    put<quint32>(out, 4, 124);
    put<quint32>(out, 8, 0x81007);
    put<quint32>(out, 12, quint32(height));
    put<quint32>(out, 16, quint32(width));
    put<quint32>(out, 20, quint32(((width + 3) / 4) * ((height + 3) / 4) * 8));
    put<quint32>(out, 76, 32);
    put<quint32>(out, 80, 4);
    std::copy_n("DXT1", 4, out.data() + 84);
    put<quint32>(out, 108, 0x1000);
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < (width + 3) / 4; ++bx) {
            QRgb pixels[16];
            // Blocks that overhang the right or bottom edge repeat the last column or row, so
            // sizes need not be multiples of 4.
            for (int i = 0; i < 16; ++i)
                pixels[i] = image.pixel(std::min(bx * 4 + i % 4, width - 1), std::min(by * 4 + i / 4, height - 1));
            // The two ends: the darkest and the brightest pixel of the block.
            auto luma = [](QRgb c) { return qRed(c) * 3 + qGreen(c) * 6 + qBlue(c); };
            const auto [lo, hi] = std::minmax_element(pixels, pixels + 16,
                                                      [&](QRgb a, QRgb b) { return luma(a) < luma(b); });
            // DXT1 uses its four-colour mode only when the first end is the larger number, and
            // brightness does not ensure that: pure green is brighter than pure red here but packs
            // to 2016 against 63488.
            quint16 c0 = to565(*hi), c1 = to565(*lo);
            if (c0 < c1)
                std::swap(c0, c1);
            QRgb palette[4] = {from565(c0), from565(c1), 0, 0};
            const QRgb p0 = palette[0], p1 = palette[1];
            palette[2] = qRgb((2 * qRed(p0) + qRed(p1)) / 3, (2 * qGreen(p0) + qGreen(p1)) / 3, (2 * qBlue(p0) + qBlue(p1)) / 3);
            palette[3] = qRgb((qRed(p0) + 2 * qRed(p1)) / 3, (qGreen(p0) + 2 * qGreen(p1)) / 3, (qBlue(p0) + 2 * qBlue(p1)) / 3);
            // With equal ends the block is in three-colour mode, where index 3 means black, so
            // only index 0 is used.
            const int used = c0 == c1 ? 1 : 4;
            quint32 indices = 0;
            for (int i = 0; i < 16; ++i) {
                int best = 0;
                for (int k = 1; k < used; ++k)
                    if (distance(pixels[i], palette[k]) < distance(pixels[i], palette[best]))
                        best = k;
                // Pixel i takes bits 2i and 2i + 1, with the top left pixel lowest.
                indices |= quint32(best) << (2 * i);
            }
            append<quint16>(out, c0);
            append<quint16>(out, c1);
            append<quint32>(out, indices);
        }
    return out;
}

} // namespace GameFileWriters
