/*
 * Reads UOP archives and joins their numbered entries into one run of bytes. readEntryTable walks
 * the chain of blocks into a table keyed by name hash; usableEntries looks up the hashes of the
 * names EntryName generates and checks the hits; loadEntries copies the data in number order. The
 * public loaders differ in the device they open, a file or a buffer in memory. Entries are matched
 * by hash alone, so a change to EntryName or HashLittle2 would make lookups miss.
 */
#include "gamefiles/UOPContainer.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/LargeBuffer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QtEndian>

#include <limits>

using namespace core::app;

namespace UOFiles {

namespace {

constexpr quint32 kMagic = 0x0050594D; // "MYP" and a zero byte
constexpr qint64 kHeaderSize = 28;
constexpr qint64 kBlockHeaderSize = 12;
constexpr qint64 kRecordSize = 34;
// Far above any map the game ships (the largest is about 90 MB); a container that asks for more
// is damaged, and allocating it would only fail later.
constexpr qint64 kMaxDataSize = qint64(1) << 30;

// k must lie from 1 to 31, since shifting a 32-bit value by 32 is undefined; the rounds below use
// 4 to 25.
quint32 rot(quint32 x, int k) { return (x << k) | (x >> (32 - k)); }

// The statements feed one another, so their order is part of the hash, and the sums rely on
// unsigned wrap-around.
void mix(quint32& a, quint32& b, quint32& c)
{
    a -= c; a ^= rot(c, 4);  c += b;
    b -= a; b ^= rot(a, 6);  a += c;
    c -= b; c ^= rot(b, 8);  b += a;
    a -= c; a ^= rot(c, 16); c += b;
    b -= a; b ^= rot(a, 19); a += c;
    c -= b; c ^= rot(b, 4);  b += a;
}

void finalMix(quint32& a, quint32& b, quint32& c)
{
    c ^= b; c -= rot(b, 14);
    a ^= c; a -= rot(c, 11);
    b ^= a; b -= rot(a, 25);
    c ^= b; c -= rot(b, 16);
    a ^= c; a -= rot(c, 4);
    b ^= a; b -= rot(a, 14);
    c ^= b; c -= rot(b, 24);
}

// Little-endian word of up to four bytes starting at p.
quint32 word(const uchar* p, int count)
{
    // Bytes not supplied stay zero at the top: 0x34, 0x12 with a count of 2 gives 0x1234. Building
    // the word byte by byte needs no alignment and gives the same value on any byte order.
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value |= quint32(p[i]) << (8 * i);
    return value;
}

template <typename T> T readLE(const char* p) { return qFromLittleEndian<T>(p); }

[[noreturn]] void damaged(const QString& fileName, const QString& what)
{
    throw UnsupportedFormatException(fileName + QStringLiteral(" is damaged: ") + what);
}

// Reads exactly `length` bytes at `offset`, which the caller has checked to lie in the file.
QByteArray readAt(QIODevice& device, qint64 offset, qint64 length, const QString& fileName)
{
    QByteArray bytes;
    if (!device.seek(offset) || (bytes = device.read(length)).size() != length)
        throw IOException(QStringLiteral("Couldn't read ") + fileName);
    return bytes;
}

bool inside(qint64 offset, qint64 length, qint64 size)
{
    // Subtracting instead of adding keeps a huge offset from overflowing. In a file of 100 bytes,
    // offset 90 with length 10 passes and length 11 fails; the -1 that readEntryTable stores for a
    // bad offset fails too.
    return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

QHash<quint64, UOPEntry> readEntryTable(QIODevice& device, const QString& fileName)
{
    const qint64 size = device.size();
    // Asking for no more than the file holds lets a short file reach the checks below: under four
    // bytes it is not a UOP file, while one with the magic but fewer than 28 bytes is damaged.
    const QByteArray header = readAt(device, 0, qMin<qint64>(kHeaderSize, size), fileName);
    if (header.size() < 4 || readLE<quint32>(header.constData()) != kMagic)
        throw UnsupportedFormatException(QStringLiteral("Not a UOP file: ") + fileName);
    if (header.size() < kHeaderSize)
        damaged(fileName, QStringLiteral("its header is cut short."));

    QHash<quint64, UOPEntry> table;
    QSet<qint64> visited;
    qint64 blockOffset = readLE<qint64>(header.constData() + 12);
    // A chain that leads back to a block already read would never end; it ends there.
    while (blockOffset != 0 && !visited.contains(blockOffset)) {
        visited.insert(blockOffset);
        if (!inside(blockOffset, kBlockHeaderSize, size))
            damaged(fileName, QStringLiteral("a block lies outside the file."));
        const QByteArray blockHeader = readAt(device, blockOffset, kBlockHeaderSize, fileName);
        const qint64 count = readLE<qint32>(blockHeader.constData());
        const qint64 next = readLE<qint64>(blockHeader.constData() + 4);
        // A negative count fails here too, as its length is negative. A block of 100 entries needs
        // 100 * 34 = 3400 bytes after its 12-byte header.
        if (!inside(blockOffset + kBlockHeaderSize, count * kRecordSize, size))
            damaged(fileName, QStringLiteral("a block's entries lie outside the file."));
        const QByteArray records = readAt(device, blockOffset + kBlockHeaderSize, count * kRecordSize, fileName);
        for (qint64 i = 0; i < count; ++i) {
            const char* record = records.constData() + i * kRecordSize;
            const qint64 offset = readLE<qint64>(record);
            if (offset == 0)
                continue;
            const qint64 headerLength = readLE<qint32>(record + 8);
            UOPEntry entry;
            entry.Length = readLE<qint32>(record + 12);
            entry.CompressionFlag = readLE<qint16>(record + 32);
            // Checked where the entry is used: a damaged entry nobody asks for does no harm.
            const bool outside = headerLength < 0 || offset < 0 || offset > std::numeric_limits<qint64>::max() - headerLength;
            // The data follows the entry's own header, so an offset of 1000 with a header of 136
            // bytes gives 1136.
            entry.DataOffset = outside ? -1 : offset + headerLength;
            table.insert(readLE<quint64>(record + 20), entry);
        }
        blockOffset = next;
    }
    return table;
}

// The entries of the first prefix that has an entry 0, each checked to lie in the file and to
// be stored plain; `total` receives their length together. Empty when no prefix has entry 0.
QList<UOPEntry> usableEntries(QIODevice& device, const QString& fileName, const QStringList& prefixes,
                              const QString& suffix, qint64& total)
{
    const QHash<quint64, UOPEntry> table = readEntryTable(device, fileName);
    QList<UOPEntry> entries;
    total = 0;
    for (const QString& prefix : prefixes) {
        // Numbers run until the first gap: entries 0, 1 and 3 yield 0 and 1. Later prefixes are
        // tried just while nothing has been found, so data of two prefixes isn't mixed.
        for (qint64 number = 0;; ++number) {
            const auto found = table.constFind(HashLittle2(EntryName(prefix, number, suffix)));
            if (found == table.constEnd())
                break;
            const UOPEntry& entry = *found;
            if (entry.CompressionFlag != 0)
                throw UnsupportedFormatException(
                    fileName + QStringLiteral(" uses compressed entries, which aren't supported."));
            // Tested before the sum, so a negative length can't lower the total; the total is then
            // held to 2^30 bytes before loadEntries allocates it.
            if (!inside(entry.DataOffset, entry.Length, device.size()))
                damaged(fileName, QStringLiteral("an entry lies outside the file."));
            total += entry.Length;
            if (total > kMaxDataSize)
                damaged(fileName, QStringLiteral("its entries add up to more than a map can hold."));
            entries.append(entry);
        }
        if (!entries.isEmpty())
            break;
    }
    return entries;
}

std::optional<QByteArray> loadEntries(QIODevice& device, const QString& fileName,
                                      const QStringList& prefixes, const QString& suffix)
{
    qint64 total = 0;
    const QList<UOPEntry> entries = usableEntries(device, fileName, prefixes, suffix, total);
    // Null means no prefix has an entry 0; entries that exist but hold no bytes give an empty
    // array instead.
    if (entries.isEmpty())
        return std::nullopt;

    // Sized once from the total, so entries are read straight into place: lengths 100 and 50 land
    // at 0 and 100.
    QByteArray data = LargeBuffer::Bytes(total, false);
    qint64 position = 0;
    for (const UOPEntry& entry : entries) {
        if (!device.seek(entry.DataOffset)
            || device.read(data.data() + position, entry.Length) != entry.Length)
            throw IOException(QStringLiteral("Couldn't read ") + fileName);
        position += entry.Length;
    }
    return data;
}

} // namespace

void HashLittle2(const QByteArray& bytes, quint32& primary, quint32& secondary)
{
    qint64 length = bytes.size();
    const auto* k = reinterpret_cast<const uchar*>(bytes.constData());
    quint32 a = 0xdeadbeef + quint32(length) + primary;
    quint32 b = a;
    quint32 c = a + secondary;
    // Stops at twelve or fewer, so the last bytes go through finalMix instead of mix: 24 bytes
    // make one round and leave 12, 25 make two and leave 1.
    while (length > 12) {
        a += word(k, 4);
        b += word(k + 4, 4);
        c += word(k + 8, 4);
        mix(a, b, c);
        length -= 12;
        k += 12;
    }
    // Reached just for empty input, as the loop leaves at least one byte of anything longer;
    // finalMix is skipped.
    if (length == 0) {
        primary = c;
        secondary = b;
        return;
    }
    // The last one to twelve bytes fill a, then b, then c from their low byte up.
    a += word(k, int(qMin<qint64>(length, 4)));
    if (length > 4)
        b += word(k + 4, int(qMin<qint64>(length - 4, 4)));
    if (length > 8)
        c += word(k + 8, int(length - 8));
    finalMix(a, b, c);
    primary = c;
    secondary = b;
}

quint64 HashLittle2(const QString& name)
{
    quint32 primary = 0;
    quint32 secondary = 0;
    HashLittle2(name.toLatin1(), primary, secondary);
    return (quint64(secondary) << 32) | primary;
}

quint64 Rot32(quint64 x, qint64 k)
{
    // x is 64 bits wide, so the left shift can spill past bit 31 and the mask drops it: 0x80000001
    // rotated by 1 becomes 3.
    return ((x << k) | (x >> (32 - k))) & 0xFFFFFFFFu;
}

QString EntryName(const QString& prefix, qint64 number, const QString& suffix)
{
    // The zero padding matters because the name is hashed: number 7 must become 00000007.
    return QStringLiteral("build/") + prefix + QLatin1Char('/')
        + QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')) + suffix;
}

namespace {

void openContainer(QFile& device, const QString& fileName)
{
    if (!device.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Couldn't open ") + fileName + QStringLiteral(": ") + device.errorString());
}

} // namespace

std::optional<QByteArray> LoadUOP(const QString& file, const QStringList& prefixes, const QString& suffix)
{
    const QString fileName = QFileInfo(file).fileName();
    QFile device(file);
    openContainer(device, fileName);
    return loadEntries(device, fileName, prefixes, suffix);
}

std::optional<qint64> UOPDataLength(const QString& file, const QStringList& prefixes, const QString& suffix)
{
    const QString fileName = QFileInfo(file).fileName();
    QFile device(file);
    openContainer(device, fileName);
    qint64 total = 0;
    if (usableEntries(device, fileName, prefixes, suffix, total).isEmpty())
        return std::nullopt;
    return total;
}

std::optional<QByteArray> LoadUOPBytes(const QByteArray& container, const QString& fileName,
                                       const QStringList& prefixes, const QString& suffix)
{
    QBuffer device;
    // The data must be set before opening, since QBuffer ignores setData once open.
    device.setData(container);
    device.open(QIODevice::ReadOnly);
    return loadEntries(device, fileName, prefixes, suffix);
}

std::optional<QByteArray> ReadAllBytes(const QString& file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return std::nullopt;
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Couldn't open ") + QFileInfo(file).fileName()
                          + QStringLiteral(": ") + device.errorString());
    // The size is fixed here, so a file that shrinks before the read throws, and bytes appended
    // later are left out.
    const qint64 size = device.size();
    QByteArray bytes = LargeBuffer::Bytes(size, false);
    if (device.read(bytes.data(), size) != size)
        throw IOException(QStringLiteral("Couldn't read ") + QFileInfo(file).fileName());
    return bytes;
}

} // namespace UOFiles
