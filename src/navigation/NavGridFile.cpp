#include "navigation/NavGridFile.h"

#include "core/app/RuntimeException.h"
#include "navigation/NavGrid.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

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

bool NavGridFile::HasCurrentHeader(const QString& file)
{
    if (file.isEmpty())
        return false;
    QFile stream(file);
    if (!stream.open(QIODevice::ReadOnly))
        return false;
    char header[HeaderSize];
    return stream.read(header, HeaderSize) == HeaderSize && IsCurrentHeader(header);
}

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

void NavGridFile::Writer::check(bool written, const QString& error) const
{
    if (!written)
        throw IOException(QStringLiteral("Couldn't write ") + mPath + QStringLiteral(": ") + error);
}

void NavGridFile::Writer::Append(QByteArrayView piece, const QByteArray& owner)
{
    mPieces.append(piece);
    mOwners.append(owner);
}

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

void NavGridFile::Writer::Finish()
{
    while (WriteSome(std::numeric_limits<qint64>::max())) {
    }
    QString error;
    check(mOut.commit(&error), error);
}
