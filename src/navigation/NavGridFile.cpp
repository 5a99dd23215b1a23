/*
 * Turns a route grid into its file bytes and checks such a file before it is used. The byte
 * arithmetic in FileSize is the base for the rest: ReadLayout holds a file's length against it,
 * and RecordsAt derives a section start from it. Writing goes through Writer, which queues views
 * of the grid's buffers and copies them out in queue order, so the order of the Append calls is
 * the file layout. Read problems come back as an empty result, write problems as IOException.
 */
#include "navigation/NavGridFile.h"

#include "core/app/RuntimeException.h"
#include "navigation/NavGrid.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

using core::app::IOException;

namespace {

QByteArray uint32Bytes(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

QString NavGridFile::FileName(const QString& word)
{
    return word + QStringLiteral(".nav");
}

bool NavGridFile::IsCurrentHeader(const char* header)
{
    return qstrnicmp(header, Magic, 4) == 0 && qFromLittleEndian<quint16>(header + 4) == CurrentVersion;
}

bool NavGridFile::IsCurrent(const QString& file, QSize facetSize)
{
    if (file.isEmpty())
        return false;
    QFile stream(file);
    if (!stream.open(QIODevice::ReadOnly))
        return false;
    const std::optional<Layout> layout = ReadLayout(stream);
    return layout && layout->width == facetSize.width() && layout->height == facetSize.height();
}

// The cell bytes, one per block, are the only section after the records, so the size without
// records less one byte per block is where the records start. For 16 x 8 tiles: 292 - 2 = 290.
qint64 NavGridFile::RecordsAt(qint64 width, qint64 height)
{
    return FileSize(width, height, 0) - (width / 8) * (height / 8);
}

std::optional<NavGridFile::Layout> NavGridFile::ReadLayout(QFile& stream)
{
    // The offset table can take about 16 MB at the largest sides, so its allocation may fail; that
    // counts as a refused file.
    try {
        const qint64 fileSize = stream.size();
        char header[HeaderBytes];
        if (!stream.seek(0) || stream.read(header, HeaderBytes) != HeaderBytes || !IsCurrentHeader(header))
            return std::nullopt;
        Layout layout;
        layout.width = qFromLittleEndian<quint32>(header + 6);
        layout.height = qFromLittleEndian<quint32>(header + 10);
        if (layout.width < 1 || layout.height < 1 || layout.width > NavGrid::kMaxSide || layout.height > NavGrid::kMaxSide)
            return std::nullopt;
        // Each side is divided before multiplying, so partial blocks drop out: 20 x 8 tiles give 2
        // blocks.
        layout.blocks = (layout.width / 8) * (layout.height / 8);
        // Every section but the records has a size fixed by the header: a shorter file is
        // refused before anything is read for it.
        if (fileSize < FileSize(layout.width, layout.height, 0))
            return std::nullopt;
        char count[4];
        if (!stream.seek(TilesAt + 2 * layout.width * layout.height) || stream.read(count, 4) != 4
            || qFromLittleEndian<quint32>(count) != quint64(layout.blocks))
            return std::nullopt;
        // The stream now stands just behind the block count, so the offsets and then the record
        // count follow without another seek.
        const qint64 offsetBytes = 4 * (layout.blocks + 1);
        layout.offsets = stream.read(offsetBytes);
        if (layout.offsets.size() != offsetBytes || stream.read(count, 4) != 4)
            return std::nullopt;
        layout.records = qFromLittleEndian<quint32>(count);
        if (fileSize < FileSize(layout.width, layout.height, layout.records))
            return std::nullopt;
        // The search reads a block's records by these offsets: they must stay inside the records.
        quint32 previous = 0;
        // The closing entry is checked too, hence `<=`. Equal neighbours pass: they mark a block
        // without extra records.
        for (qint64 b = 0; b <= layout.blocks; ++b) {
            const quint32 offset = qFromLittleEndian<quint32>(layout.offsets.constData() + 4 * b);
            if (offset < previous || offset > layout.records)
                return std::nullopt;
            previous = offset;
        }
        return layout;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// The 26 is the 14-byte header, the block count, the closing offset and the record count; each
// block adds a 4-byte offset and a cell byte.
qint64 NavGridFile::FileSize(qint64 width, qint64 height, qint64 records)
{
    const qint64 blocks = (width / 8) * (height / 8);
    return 26 + 2 * width * height + 5 * blocks + 4 * records;
}

QByteArray NavGridFile::Header(qint64 width, qint64 height)
{
    QByteArray header(HeaderBytes, Qt::Uninitialized);
    memcpy(header.data(), Magic, 4);
    qToLittleEndian(CurrentVersion, header.data() + 4);
    qToLittleEndian(quint32(width), header.data() + 6);
    qToLittleEndian(quint32(height), header.data() + 10);
    return header;
}

// The closing block offset supplies the record count, so BlockOffsets must be complete before this
// call. Extras may be longer than that count; the excess is not written.
void NavGridFile::AppendAfterTiles(Writer& file, const NavGrid& grid)
{
    const qint64 blocks = (grid.Width / 8) * (grid.Height / 8);
    const quint32 records = qFromLittleEndian<quint32>(grid.BlockOffsets.constData() + 4 * blocks);
    file.Append(uint32Bytes(quint32(blocks)));
    file.Append(grid.BlockOffsets);
    file.Append(uint32Bytes(records));
    file.Append(QByteArrayView(grid.Extras.constData(), 4 * qint64(records)), grid.Extras);
}

void NavGridFile::Write(const QString& file, const NavGrid& grid)
{
    Writer writer(file);
    writer.Append(Header(grid.Width, grid.Height));
    writer.Append(grid.Tiles);
    AppendAfterTiles(writer, grid);
    writer.Append(grid.Cells);
    writer.Finish();
}

NavGridFile::Writer::Writer(const QString& file) : mPath(file), mOut(file)
{
    QString error;
    check(mOut.open(&error), error);
}

// `error` is taken by reference, so callers can fill it in the same call expression that passes it
// here.
void NavGridFile::Writer::check(bool written, const QString& error) const
{
    if (!written)
        throw IOException(QStringLiteral("Couldn't write ") + mPath + QStringLiteral(": ") + error);
}

// The owner shares the piece's buffer, which keeps even a temporary such as the block count alive
// until it is written.
void NavGridFile::Writer::Append(QByteArrayView piece, const QByteArray& owner)
{
    mPieces.append(piece);
    mOwners.append(owner);
}

// With pieces of 14 and 100 bytes, WriteSome(50) writes 14 and then 36, and returns true; with a
// limit of 40 it stops after 26 of the second and returns false. An empty piece is stepped over,
// since its size equals mWritten at once.
bool NavGridFile::Writer::WriteSome(qint64 bytes, qint64 limit)
{
    const qint64 end = limit < 0 ? std::numeric_limits<qint64>::max() : limit;
    while (bytes > 0 && mPiece < mPieces.size() && mOffset < end) {
        const QByteArrayView piece = mPieces[mPiece];
        const qint64 size = std::min({bytes, piece.size() - mWritten, end - mOffset});
        QString error;
        check(mOut.write(piece.sliced(mWritten, size), &error), error);
        bytes -= size;
        mWritten += size;
        mOffset += size;
        if (mWritten == piece.size()) {
            ++mPiece;
            mWritten = 0;
        }
    }
    return mPiece < mPieces.size() && mOffset < end;
}

// No limit applies here, so every queued piece must have its final contents by now.
void NavGridFile::Writer::Finish()
{
    while (WriteSome(std::numeric_limits<qint64>::max())) {
    }
    QString error;
    check(mOut.commit(&error), error);
}
