#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The game's UOP containers: little-endian archives whose entries are found through a 64-bit
// hash of their names. Also the plain whole-file reader that every game-file reader uses.
// Nothing here keeps state; every call opens its own file.
namespace UOFiles {

/// One usable entry of a container: where its data begins, how many bytes it holds, and its
/// compression flag (0 = stored plain).
struct UOPEntry {
    qint64 DataOffset = 0;
    qint64 Length = 0;
    qint64 CompressionFlag = 0;
};

/// The data of the first prefix that has an entry 0: its entries 0, 1, 2 … up to the first
/// missing number, joined. Nothing when no prefix has an entry 0. Throws IOException when the
/// file cannot be opened, UnsupportedFormatException (naming the file) for a file that is not a
/// container, a requested entry that is compressed, or a block or entry outside the file.
std::optional<QByteArray> LoadUOP(const QString& file, const QStringList& prefixes, const QString& suffix);

/// The length of what LoadUOP returns, read from the container's entry tables alone: no
/// entry's data is read. Throws as LoadUOP does.
std::optional<qint64> UOPDataLength(const QString& file, const QStringList& prefixes, const QString& suffix);

/// The same for a container already held in memory; `fileName` names it in errors.
std::optional<QByteArray> LoadUOPBytes(const QByteArray& container, const QString& fileName,
                                       const QStringList& prefixes, const QString& suffix);

/// The 64-bit key of an entry name: lookup3's hashlittle2 with both seeds 0, the secondary
/// result in the high half and the primary one in the low half.
quint64 HashLittle2(const QString& name);

/// lookup3's hashlittle2 over `bytes`: `primary` and `secondary` carry the seeds in and the two
/// results out.
void HashLittle2(const QByteArray& bytes, quint32& primary, quint32& secondary);

/// The 32-bit left rotation of a value below 2^32 by k bits (1 to 31).
quint64 Rot32(quint64 x, qint64 k);

/// The entry name: "build/" + prefix + "/" + eight-digit number + suffix.
QString EntryName(const QString& prefix, qint64 number, const QString& suffix);

/// The whole content of a file; nothing when the path is empty or the file does not exist.
/// Throws IOException when an existing file cannot be opened or read.
std::optional<QByteArray> ReadAllBytes(const QString& file);

} // namespace UOFiles
