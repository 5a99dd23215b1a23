/*
 * Parses a Windows executable's headers to find its certificate table, then serves the signature
 * and the bytes its digest covers. The constructor does all the parsing: readHeaders follows the
 * offsets from header to header, and readCertificateEntry judges the table's place. The offsets
 * they store are used later by signedData and forEachDigestedChunk, which deliver nothing unless
 * the shape is Signed. Both move the position of the caller's file, so it must outlive this
 * object, stay open and not be used by two calls at once.
 */
#include "platform/PeImage.h"

#include <QFile>
#include <QtEndian>

namespace platform {
namespace {

constexpr qint64 kDosHeaderSize = 64;
constexpr qint64 kPeOffsetField = 0x3C;
constexpr qint64 kCoffHeaderSize = 20;
constexpr qint64 kOptionalSizeField = 16; // within the COFF header
constexpr quint16 kPe32Magic = 0x10B;
constexpr quint16 kPe32PlusMagic = 0x20B;
constexpr qint64 kChecksumField = 64;     // within the optional header, in both forms
// Counted from zero, so the entry lies at 96 + 4 * 8 = 128 in a PE32 optional header and at 144 in
// a PE32+ one.
constexpr qint64 kCertificateDirectory = 4;
constexpr qint64 kDirectoryEntrySize = 8;
constexpr qint64 kWinCertificateHeader = 8;
constexpr quint16 kWinCertRevision2 = 0x0200;
constexpr quint16 kWinCertTypePkcsSignedData = 0x0002;
constexpr qint64 kReadChunk = 64 * 1024;

// Neither this nor u32 checks bounds; callers first make sure that the bytes at `at` are there.
quint16 u16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Exactly `length` bytes at `offset`, or nothing.
QByteArray readAt(QFile& file, qint64 offset, qint64 length)
{
    if (!file.seek(offset))
        return {};
    QByteArray bytes = file.read(length);
    // A short read counts as failure, which also catches offsets beyond the end of the file.
    return bytes.size() == length ? bytes : QByteArray();
}

} // namespace

PeImage::PeImage(QFile& file)
    : mFile(file)
    , mFileSize(file.size())
{
    mShape = readHeaders();
}

PeImage::Shape PeImage::readHeaders()
{
    if (mFileSize < kDosHeaderSize || mFileSize > kMaxFileSize)
        return Shape::Malformed;
    const QByteArray dos = readAt(mFile, 0, kDosHeaderSize);
    if (dos.isEmpty() || !dos.startsWith("MZ"))
        return Shape::Malformed;

    const qint64 peOffset = u32(dos, kPeOffsetField);
    const QByteArray pe = readAt(mFile, peOffset, 4 + kCoffHeaderSize);
    // The literal keeps both zero bytes; a plain C string would end at the first and match "PE"
    // alone.
    if (pe.isEmpty() || !pe.startsWith(QByteArrayLiteral("PE\0\0")))
        return Shape::Malformed;
    const qint64 optionalOffset = peOffset + 4 + kCoffHeaderSize;
    const qint64 optionalSize = u16(pe, 4 + kOptionalSizeField);
    if (optionalSize < 2)
        return Shape::Malformed;
    const QByteArray optional = readAt(mFile, optionalOffset, optionalSize);
    if (optional.isEmpty())
        return Shape::Malformed;

    // Where the directories start, which differs between the two forms. Their count is the four
    // bytes just before, at 92 or 108.
    qint64 directories = 0;
    switch (u16(optional, 0)) {
    case kPe32Magic: directories = 96; break;
    case kPe32PlusMagic: directories = 112; break;
    default: return Shape::Malformed;
    }
    if (optionalSize < directories)
        return Shape::Malformed;
    // The count of directories must fit the optional header the file declares.
    const qint64 directoryCount = u32(optional, directories - 4);
    // With 16 directories, a PE32 header needs 96 + 16 * 8 = 224 bytes. The 64-bit arithmetic
    // holds even the largest 32-bit count.
    if (directories + directoryCount * kDirectoryEntrySize > optionalSize)
        return Shape::Malformed;

    mChecksumOffset = optionalOffset + kChecksumField;
    if (directoryCount <= kCertificateDirectory)
        return Shape::Unsigned;
    const qint64 entry = directories + kCertificateDirectory * kDirectoryEntrySize;
    mCertificateEntryOffset = optionalOffset + entry;
    // Unlike other directories' addresses, this one is a file offset and needs no mapping through
    // the sections.
    mTableOffset = u32(optional, entry);
    mTableSize = u32(optional, entry + 4);
    return readCertificateEntry(optionalOffset + optionalSize);
}

PeImage::Shape PeImage::readCertificateEntry(qint64 headersEnd)
{
    if (mTableSize == 0)
        return Shape::Unsigned;
    // The table follows the headers and ends the file: every other byte is digested.
    if (mTableOffset < headersEnd || mTableSize < kWinCertificateHeader
        || mTableSize > kMaxCertificateTable || mTableOffset + mTableSize != mFileSize)
        return Shape::Malformed;
    return Shape::Signed;
}

QByteArray PeImage::signedData() const
{
    if (mShape != Shape::Signed)
        return {};
    const QByteArray header = readAt(mFile, mTableOffset, kWinCertificateHeader);
    if (header.isEmpty())
        return {};
    // The length includes the 8-byte header: 1000 means 992 bytes of signature. Later entries in
    // the table are not looked at.
    const qint64 length = u32(header, 0);
    if (length <= kWinCertificateHeader || length > mTableSize || u16(header, 4) != kWinCertRevision2
        || u16(header, 6) != kWinCertTypePkcsSignedData)
        return {};
    return readAt(mFile, mTableOffset + kWinCertificateHeader, length - kWinCertificateHeader);
}

bool PeImage::forEachDigestedChunk(const std::function<void(QByteArrayView)>& feed) const
{
    if (mShape != Shape::Signed)
        return false;
    struct Range {
        qint64 begin;
        qint64 end;
    };
    // With the PE header at 128, the optional header starts at 152, the checksum at 216 and the
    // directory entry at 280. The ranges are then 0 to 216, 220 to 280, and 288 to the table.
    const Range ranges[] = {
        {0, mChecksumOffset},
        {mChecksumOffset + 4, mCertificateEntryOffset},
        {mCertificateEntryOffset + kDirectoryEntrySize, mTableOffset},
    };
    for (const Range& range : ranges) {
        if (!mFile.seek(range.begin))
            return false;
        for (qint64 at = range.begin; at < range.end;) {
            const QByteArray chunk = mFile.read(qMin(kReadChunk, range.end - at));
            // Earlier chunks have already been fed by now, so on false the caller must discard its
            // digest.
            if (chunk.isEmpty())
                return false;
            // The view is valid only during the call, as the chunk is released afterwards.
            feed(chunk);
            at += chunk.size();
        }
    }
    return true;
}

} // namespace platform
