#include "navigation/NavGridFile.h"

#include "core/RuntimeException.h"
#include "navigation/NavGrid.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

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

void NavGridFile::Write(const QString& file, const NavGrid& grid)
{
    Writer writer(file, grid);
    writer.Finish(grid.Cells);
}

NavGridFile::Writer::Writer(const QString& file, const NavGrid& grid) : mPath(file), mOut(file)
{
    const qint64 blocks = (grid.Width / 8) * (grid.Height / 8);
    const quint32 records = qFromLittleEndian<quint32>(grid.BlockOffsets.constData() + 4 * blocks);
    mHeader = QByteArray(HeaderSize + 8, Qt::Uninitialized);
    memcpy(mHeader.data(), Magic, 4);
    qToLittleEndian(CurrentVersion, mHeader.data() + 4);
    qToLittleEndian(quint32(grid.Width), mHeader.data() + 6);
    qToLittleEndian(quint32(grid.Height), mHeader.data() + 10);
    mTiles = grid.Tiles;
    mBlockCount = uint32Bytes(quint32(blocks));
    mOffsets = grid.BlockOffsets;
    mRecordCount = uint32Bytes(records);
    mRecords = grid.Extras;
    mPieces = {mHeader, mTiles, mBlockCount, mOffsets, mRecordCount, QByteArrayView(mRecords.constData(), 4 * qint64(records))};

    QString error;
    check(mOut.open(&error), error);
}

void NavGridFile::Writer::check(bool written, const QString& error) const
{
    if (!written)
        throw IOException(QStringLiteral("Couldn't write ") + mPath + QStringLiteral(": ") + error);
}

bool NavGridFile::Writer::WriteSome(qint64 bytes)
{
    while (bytes > 0 && mPiece < mPieces.size()) {
        const QByteArrayView piece = mPieces[mPiece];
        const qint64 size = std::min(bytes, piece.size() - mWritten);
        QString error;
        check(mOut.write(piece.sliced(mWritten, size), &error), error);
        bytes -= size;
        mWritten += size;
        if (mWritten == piece.size()) {
            ++mPiece;
            mWritten = 0;
        }
    }
    return mPiece < mPieces.size();
}

void NavGridFile::Writer::Finish(const QByteArray& cells)
{
    while (WriteSome(std::numeric_limits<qint64>::max())) {
    }
    QString error;
    check(mOut.write(cells, &error), error);
    check(mOut.commit(&error), error);
}
