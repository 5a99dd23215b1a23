/*
 * Builds small binary tile tables in memory and checks how NavTileData decodes them into flags,
 * classes, heights and road marks. Two layouts give the offsets; the address helpers turn an id
 * into a byte position, and tileData plants one land and one static record in a zeroed buffer. The
 * tests load that buffer and read the decoded tables, or call the static name and class functions
 * directly. Each buffer must be large enough for its land record, as only the static write is
 * checked against the size.
 */
#include "navigation/NavTileData.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The record layouts of the tile data, from their table: land record size, land name offset,
// land section size, static record size, static height offset, static name offset.
struct Layout {
    qint64 land, landName, landSection, statics, staticHeight, staticName;
};
// Both section sizes are 512 groups of 32 land records plus a 4-byte group header: 512 * (32 * 26
// + 4) = 428032 and 512 * (32 * 30 + 4) = 493568.
constexpr Layout kOlder{26, 6, 428032, 37, 16, 17};
constexpr Layout kNewer{30, 10, 493568, 41, 20, 21};

// Skips whole groups, then the header of its own group. Older id 16383 is record 31 of group 511:
// 511 * 836 + 31 * 26 + 4 = 428006, so its 26 bytes end exactly at the land section's end.
qint64 landAt(const Layout& l, qint64 id) { return (id / 32) * (32 * l.land + 4) + (id % 32) * l.land + 4; }
qint64 staticAt(const Layout& l, qint64 id)
{
    return (id / 32) * (32 * l.statics + 4) + l.landSection + (id % 32) * l.statics + 4;
}

// Copies at most 20 bytes and adds no terminator; a shorter name ends at a zero only because the
// buffer was zeroed.
void putName(QByteArray& data, qint64 at, const QByteArray& name)
{
    memcpy(data.data() + at, name.constData(), size_t(std::min<qsizetype>(name.size(), 20)));
}

// A tile-data buffer of `size` bytes with one land tile and one static tile filled in.
QByteArray tileData(const Layout& l, qint64 size, qint64 landId, quint32 landFlags, const QByteArray& landName,
                    qint64 staticId, quint32 staticFlags, quint8 height, const QByteArray& staticName)
{
    QByteArray data(size, '\0');
    qToLittleEndian(landFlags, data.data() + landAt(l, landId));
    data[landAt(l, landId) + 4] = char(0xFF); // the high flag bits of the newer layout, or the texture id
    putName(data, landAt(l, landId) + l.landName, landName);
    // A buffer too short for the static record keeps just its land tile, which lets the
    // short-buffer test use this helper.
    if (staticAt(l, staticId) + l.statics <= size) {
        qToLittleEndian(staticFlags, data.data() + staticAt(l, staticId));
        data[staticAt(l, staticId) + l.staticHeight] = char(height);
        putName(data, staticAt(l, staticId) + l.staticName, staticName);
    }
    return data;
}

TEST(NavTileDataTest, TheLayoutFollowsTheSize)
{
    struct Case {
        const char* name;
        Layout layout;
        qint64 size, staticIds;
    };
    // The first size, 1036288, already exceeds the newer land section, so being larger than that
    // section cannot by itself mean the newer layout. In the third, 65536 bytes follow the older
    // land section: 55 whole groups of 1188, or 1760 ids.
    const Case cases[] = {
        {"older, 512 static groups", kOlder, 428032 + 512 * 1188, 16384},
        {"newer, 2048 static groups", kNewer, 493568 + 2048 * 1316, 65536},
        {"exactly the newer land section is older", kOlder, 493568, 1760},
        {"a partial group is dropped", kOlder, 428032 + 2 * 1188 + 500, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavTileData tables;
        tables.LoadTiledata(tileData(c.layout, c.size, 16383, 0x80, "water", 40, 0x600, 12, "Wooden Bridge"));
        EXPECT_EQ(tables.StaticCount(), c.staticIds);
        EXPECT_EQ(tables.LandFlags[16383], 0x80u);
        EXPECT_EQ(tables.LandClass[16383], 1);
        EXPECT_EQ(tables.StaticFlags[40], 0x600u);
        EXPECT_EQ(tables.StaticHeight[40], 12);
        EXPECT_TRUE(tables.StaticRoad[40]);
        EXPECT_FALSE(tables.StaticRoad[41]);
    }
}

// 1000 bytes hold land group 0 and part of group 1. Land 3 starts at byte 82, but land 200 would
// start at 5228 and keeps its defaults. With no statics, the byte tables still have one entry
// each.
TEST(NavTileDataTest, AShortBufferLeavesTheLandItCannotHoldWalkableRoad)
{
    NavTileData tables;
    tables.LoadTiledata(tileData(kOlder, 1000, 3, 0x40, "rock", 0, 0, 0, ""));
    EXPECT_EQ(tables.StaticCount(), 0);
    EXPECT_EQ(tables.LandFlags[3], 0x40u);
    EXPECT_EQ(tables.LandClass[3], 2);
    EXPECT_EQ(tables.LandFlags[200], 0u);
    EXPECT_EQ(tables.LandClass[200], 0);
    const NavTileData::ByteTables bytes = tables.Tables();
    EXPECT_EQ(bytes.StaticKind.size(), 1);
    EXPECT_EQ(bytes.StaticH.size(), 1);
    EXPECT_EQ(bytes.LandWalk[3], 0);
    EXPECT_EQ(bytes.LandWalk[200], 1);
}

TEST(NavTileDataTest, LandClassesByIdAndName)
{
    struct Case {
        qint64 id;
        const char* name;
        int expected;
    };
    // Ids on both sides of a range's edge come first, and there the id outranks the name: "rock"
    // is 0 at 0x442 but 2 at 100. Id 100 leaves the choice to the name, where "stone" counts only
    // as a separate word.
    const Case cases[] = {
        {9, "grass", 0},          {21, "grass", 0},        {22, "grass", 1},
        {0x442, "rock", 0},       {16372, "jungle", 0},    {16373, "jungle", 2},
        {16379, "", 0},           {16380, "", 1},
        {100, "decimated_cobblestones", 0},
        {100, "dirt path", 0},    {100, "footpath", 0},    {100, "flagstone", 0},
        {100, "marble floor", 0}, {100, "sand stone", 0},  {100, "sandstone", 2},
        {100, "stone", 0},        {100, "cave stone", 0},  {100, "stoneware", 1},
        {100, "tile roof", 0},    {100, "wooden floor", 0}, {100, "rock", 2},
        {100, "forest floor", 2}, {100, "snow drift", 2},  {100, "sand", 2},
        {100, "grass", 1},        {100, "decimated_grass", 1}, {100, "", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NavTileData::ClassForLand(c.id, c.name), c.expected) << c.id << " " << c.name;
}

TEST(NavTileDataTest, NamesAreCutAtTheFirstZeroReadAsWindows1252AndLowerCased)
{
    QByteArray data(30, '\0');
    // Byte 0x8C is a letter in Windows-1252 but a control code in Latin-1, so it tells the two
    // apart. The length 11 includes the literal's closing zero.
    putName(data, 2, QByteArray("Caf\xC9 \x8C" "uvre", 11));
    EXPECT_EQ(NavTileData::TileName(data, 2), QString::fromUtf8("café œuvre"));
    putName(data, 2, QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(NavTileData::TileName(data, 2), "abcdefghijklmnopqrst");
}

TEST(NavTileDataTest, StaticKindsFromFlagsAndNames)
{
    struct Case {
        quint32 flags;
        const char* name;
        quint8 expected;
    };
    using T = NavTileData;
    // Flag 0x40 blocks even beside 0x200, while 0x80 blocks only without it. The bridge kind
    // follows flag 0x400 and the road bit follows the name, so "bridgework" with 0x200 is road but
    // not bridge.
    const Case cases[] = {
        {0x200, "floor", T::kStandable},
        {0x240, "roof", T::kBlocking},
        {0x280, "dock", T::kStandable},
        {0x80, "water", T::kBlocking},
        {0x40, "wall", T::kBlocking},
        {0x600, "wooden bridge", T::kStandable | T::kBridgeKind | T::kRoad},
        {0x200, "cobblestone road", T::kStandable | T::kRoad},
        {0x200, "bridgework", T::kStandable | T::kRoad},
        {0, "plant", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavTileData tables;
        tables.LoadTiledata(tileData(kOlder, 428032 + 1188, 0, 0, "", 7, c.flags, 9, c.name));
        const NavTileData::ByteTables bytes = tables.Tables();
        EXPECT_EQ(quint8(bytes.StaticKind[7]), c.expected);
        EXPECT_EQ(quint8(bytes.StaticH[7]), 9);
    }
}

} // namespace
