/*
 * Checks the reading of UOP containers, from the hash that stands for an entry's name up to the
 * joined data. The tests build containers in memory, give each record the hash of a numbered name
 * and pass the bytes through load(), which has the loader find the entries by the same hashes and
 * join them from number 0 upwards. errorOf() turns a refusal into text, so that damaged containers
 * can be compared in a table. The last test reads from disk through the functions that take a
 * path.
 */
#include "GameFileWriters.h"
#include "TestProfile.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/UOPContainer.h"

#include <QDir>
#include <QtEndian>

#include <limits>

#include <gtest/gtest.h>

using namespace core::app;

using GameFileWriters::UOPRecord;

namespace {

// The published test vectors of lookup3's own driver: hashlittle2 over a text with seeds (c, b).
TEST(HashLittle2Test, MatchesLookup3sPublishedVectors)
{
    struct Case {
        const char* text;
        quint32 c, b, expectedC, expectedB;
    };
    const Case cases[] = {
        {"", 0, 0, 0xdeadbeef, 0xdeadbeef},
        {"", 0, 0xdeadbeef, 0xbd5b7dde, 0xdeadbeef},
        {"", 0xdeadbeef, 0xdeadbeef, 0x9c093ccd, 0xbd5b7dde},
        {"Four score and seven years ago", 0, 0, 0x17770551, 0xce7226e6},
        {"Four score and seven years ago", 0, 1, 0xe3607cae, 0xbd371de4},
        {"Four score and seven years ago", 1, 0, 0xcd628161, 0x6cbea4b3},
    };
    for (const Case& k : cases) {
        // The two variables carry the seeds in and the results out, so each case works on copies
        // and the table keeps its seeds for the failure message.
        quint32 c = k.c, b = k.b;
        UOFiles::HashLittle2(QByteArray(k.text), c, b);
        EXPECT_EQ(c, k.expectedC) << k.text << " seeds " << k.c << "," << k.b;
        EXPECT_EQ(b, k.expectedB) << k.text << " seeds " << k.c << "," << k.b;
    }
}

TEST(HashLittle2Test, KeyPutsTheSecondaryResultHigh)
{
    // The same text with both seeds 0 gives c = 0x17770551 and b = 0xce7226e6 in the table above;
    // the key holds b in its upper 32 bits and c in its lower.
    EXPECT_EQ(UOFiles::HashLittle2(QStringLiteral("Four score and seven years ago")), 0xce7226e617770551ull);
    // Every tail length from 1 to 12 bytes, and exactly 12 and 24, takes its own path.
    QSet<quint64> keys;
    // Lengths 0 to 25 make 26 strings, so a set with fewer than 26 keys means that two of them
    // hashed alike, for example because a tail byte was left out.
    for (int length = 0; length <= 25; ++length)
        keys.insert(UOFiles::HashLittle2(QString(length, QLatin1Char('a'))));
    EXPECT_EQ(keys.size(), 26);
    // Rotating left by 4 moves the lowest bit to 0x10 and brings the top bit round to 0x08,
    // together 0x18. A plain shift would lose the top bit and give 0x10.
    EXPECT_EQ(UOFiles::Rot32(0x80000001u, 4), 0x18u);
    EXPECT_EQ(UOFiles::EntryName("map0legacymul", 1, ".dat"), QStringLiteral("build/map0legacymul/00000001.dat"));
}

// Numbers the pieces, so that joined data shows which entries were taken and in which order:
// chunks("d", 3) joins to "d0d1d2".
QList<QByteArray> chunks(const char* tag, int count)
{
    QList<QByteArray> list;
    for (int i = 0; i < count; ++i)
        list.append(QByteArray(tag) + QByteArray::number(i));
    return list;
}

// The hash is made from the name that EntryName builds, which is how the loader's lookup and the
// record meet; the container itself holds no name in text.
UOPRecord entry(const QString& prefix, int number, const QByteArray& data)
{
    return UOPRecord{UOFiles::HashLittle2(UOFiles::EntryName(prefix, number, ".dat")), data};
}

std::optional<QByteArray> load(const QByteArray& container, const QStringList& prefixes = {"map0legacymul"})
{
    return UOFiles::LoadUOPBytes(container, "map0LegacyMUL.uop", prefixes, ".dat");
}

QString errorOf(const QByteArray& container)
{
    // The type name is part of the text, so a refusal with the wrong exception type fails the
    // comparison too. Without an exception the result is empty and matches none of the expected
    // messages.
    try {
        load(container);
    } catch (const RuntimeException& e) {
        return e.typeName() + ": " + e.message();
    }
    return {};
}

TEST(LoadUOPTest, NoBlocksGiveNothing)
{
    EXPECT_FALSE(load(GameFileWriters::BuildUOP({})));
}

TEST(LoadUOPTest, TakesTheRunFromEntryZeroAcrossChainedBlocksAndUnusedRecords)
{
    // The unused record carries the hash of entry 3. If the loader counted it, the run would go on
    // to entry 4; as it is, 3 is missing, the run ends after 2 and "four|" stays out.
    UOPRecord unused;
    unused.Unused = true;
    unused.Hash = UOFiles::HashLittle2(UOFiles::EntryName("map0legacymul", 3, ".dat"));
    // Entry 1 is stored before entry 0, and entry 2 is in the next block, so the order of the
    // result has to come from the numbers and not from the positions.
    QList<UOPRecord> first{entry("map0legacymul", 1, "one|"), unused, entry("map0legacymul", 0, "zero|")};
    // The header length is skipped: the data begins that many bytes after the entry's offset.
    first[0].HeaderLength = 5;
    QList<UOPRecord> second{entry("map0legacymul", 2, "two|"), entry("map0legacymul", 4, "four|")};
    EXPECT_EQ(load(GameFileWriters::BuildUOP({first, second})), QByteArray("zero|one|two|"));
}

TEST(LoadUOPTest, ALaterDuplicateHashReplacesTheEarlierOne)
{
    const QByteArray container = GameFileWriters::BuildUOP(
        {{entry("map0legacymul", 0, "old")}, {entry("map0legacymul", 0, "new")}});
    EXPECT_EQ(load(container), QByteArray("new"));
}

TEST(LoadUOPTest, TheFirstPrefixWithEntryZeroSuppliesTheData)
{
    // The order of the prefixes decides. With only the second one present the data is "p0p1"; once
    // the first has an entry 0 it supplies everything, and the result is "x0" with nothing added
    // from the other.
    const QStringList prefixes{"map0xlegacymul", "map0legacymul"};
    const auto plain = GameFileWriters::NumberedEntries("map0legacymul", ".dat", chunks("p", 2));
    const auto alternative = GameFileWriters::NumberedEntries("map0xlegacymul", ".dat", chunks("x", 1));
    EXPECT_EQ(load(GameFileWriters::BuildUOP({plain}), prefixes), QByteArray("p0p1"));
    EXPECT_EQ(load(GameFileWriters::BuildUOP({plain + alternative}), prefixes), QByteArray("x0"));
    // Entries 1 to 5 without an entry 0 are no run.
    auto noZero = GameFileWriters::NumberedEntries("map0legacymul", ".dat", chunks("n", 6));
    noZero.removeFirst();
    EXPECT_FALSE(load(GameFileWriters::BuildUOP({noZero})));
}

TEST(LoadUOPTest, OnlyARequestedCompressedEntryIsRefused)
{
    auto records = GameFileWriters::NumberedEntries("map0legacymul", ".dat", chunks("d", 2));
    // This compressed entry belongs to a prefix that was not asked for, so it must not stop the
    // load.
    UOPRecord other = entry("map1legacymul", 0, "packed");
    other.Compression = 1;
    EXPECT_EQ(load(GameFileWriters::BuildUOP({records + QList<UOPRecord>{other}})), QByteArray("d0d1"));
    // Entry 1 is now compressed within the requested run. The whole load is refused; entry 0 is
    // not returned alone.
    records[1].Compression = 1;
    EXPECT_EQ(errorOf(GameFileWriters::BuildUOP({records})),
              "UnsupportedFormatException: map0LegacyMUL.uop uses compressed entries, which aren't supported.");
}

// The container with a little-endian value written over the bytes at `offset`.
template <typename T> QByteArray patched(QByteArray container, qint64 offset, T value)
{
    // The container is taken by value and data() detaches it, so the caller's bytes stay as they
    // were. T sets how many bytes are overwritten, 8 for qint64 and 4 for qint32, which is why the
    // calls name it.
    qToLittleEndian<T>(value, container.data() + offset);
    return container;
}

TEST(LoadUOPTest, DamagedContainersAreRefusedNamingTheFile)
{
    const QByteArray good = GameFileWriters::BuildUOP({GameFileWriters::NumberedEntries("map0legacymul", ".dat", chunks("d", 2))});
    // The first block starts at 28, after the file header. Its own head takes 12 bytes, a 4-byte
    // count and the 8-byte offset of the next block, and each record takes 34, so the records
    // start at 40 and 74.
    constexpr qint64 block = 28, record0 = block + 12, record1 = record0 + 34;
    const QString damaged = "UnsupportedFormatException: map0LegacyMUL.uop is damaged: ";
    // The first text becomes three bytes, since a QByteArray made from a plain literal stops at
    // the zero; the second gives its length to keep it. An entry here has 2 bytes of data, so an
    // offset one byte before the end already runs over. With the offset at the largest qint64
    // minus 1, adding those 2 bytes would overflow, so the range check must not rely on that sum.
    const std::pair<QByteArray, QString> cases[] = {
        {"MYQ\0", "UnsupportedFormatException: Not a UOP file: map0LegacyMUL.uop"},
        {QByteArray("MYP\0", 4), damaged + "its header is cut short."},
        {patched<qint64>(good, 12, good.size() - 4), damaged + "a block lies outside the file."},
        {patched<qint64>(good, 12, -28), damaged + "a block lies outside the file."},
        {patched<qint32>(good, block, 1000), damaged + "a block's entries lie outside the file."},
        {patched<qint32>(good, block, -1), damaged + "a block's entries lie outside the file."},
        {patched<qint64>(good, record1, good.size() - 1), damaged + "an entry lies outside the file."},
        {patched<qint32>(good, record1 + 12, -2), damaged + "an entry lies outside the file."},
        {patched<qint32>(good, record1 + 8, -1), damaged + "an entry lies outside the file."},
        {patched<qint64>(good, record1, std::numeric_limits<qint64>::max() - 1), damaged + "an entry lies outside the file."},
        {patched<qint32>(good, record0 + 12, 0x7FFFFFFF), damaged + "an entry lies outside the file."},
        {good.left(good.size() - 1), damaged + "an entry lies outside the file."},
    };
    for (const auto& [container, expected] : cases)
        EXPECT_EQ(errorOf(container), expected);
}

TEST(LoadUOPTest, AChainThatLoopsEnds)
{
    // With one record per block, the second block starts at 28 + 12 + 34 = 74, and its "next"
    // follows the 4-byte count at 78. The result "ab" shows that each block's data is used once.
    QByteArray container = GameFileWriters::BuildUOP({{entry("map0legacymul", 0, "a")}, {entry("map0legacymul", 1, "b")}});
    // The second block's "next" leads back to the first.
    container = patched<qint64>(container, 28 + 12 + 34 + 4, 28);
    EXPECT_EQ(load(container), QByteArray("ab"));
}

class UOPFileTest : public ProfileTest {};

TEST_F(UOPFileTest, ReadersTellMissingFromEmptyAndReadContainersFromDisk)
{
    const QString folder = profile.temporary();
    // A path that is empty or leads to no file gives no value, while an existing file without
    // content gives a value of zero bytes; callers can tell the two apart. LoadUOP differs: for a
    // missing file it throws.
    EXPECT_FALSE(UOFiles::ReadAllBytes(QString()));
    EXPECT_FALSE(UOFiles::ReadAllBytes(QDir(folder).filePath("missing.mul")));
    writeFile(QDir(folder).filePath("empty.mul"), {});
    EXPECT_EQ(UOFiles::ReadAllBytes(QDir(folder).filePath("empty.mul")), QByteArray());
    writeFile(QDir(folder).filePath("map0LegacyMUL.uop"),
              GameFileWriters::BuildUOP({GameFileWriters::NumberedEntries("map0legacymul", ".dat", chunks("d", 3))}));
    EXPECT_EQ(UOFiles::LoadUOP(QDir(folder).filePath("map0LegacyMUL.uop"), {"map0legacymul"}, ".dat"), QByteArray("d0d1d2"));
    EXPECT_THROW(UOFiles::LoadUOP(QDir(folder).filePath("missing.uop"), {"map0legacymul"}, ".dat"), IOException);
}

} // namespace
