/*
 * Works out the standing levels of one block at a time. SurveyBlock first sorts the block's
 * statics into per-tile lists, then goes through its 64 tiles: each tile offers its land and its
 * standable statics as candidates, which are checked for headroom and kept in rising order. The
 * lowest level goes into the shared tile words, the others into the record buffer. The static
 * lists and the level list are scratch space, refilled for each block and tile, so one instance
 * can't serve two threads.
 */
#include "navigation/NavLevelSurvey.h"

#include "gamefiles/FacetSourceNames.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr qint64 kBlockBytes = UOFiles::MapBlockBytes;
constexpr qint64 kIndexBytes = 12;
constexpr qint64 kStaticBytes = 7;
constexpr size_t kFirstRecordBytes = 65536;

// Half of a sum, rounded toward minus infinity (a sum of -3 gives -2).
int floorHalf(int sum)
{
    // Plain integer division rounds toward zero and would give -1 for -3; here (1 + 3) / 2 is 2,
    // negated to -2.
    return sum >= 0 ? sum / 2 : -((1 - sum) / 2);
}

const uchar* bytes(const QByteArray& buffer)
{
    return reinterpret_cast<const uchar*>(buffer.constData());
}

} // namespace

// Only pointers into the buffers are kept, so the map, statics, tables and tile words must outlive
// the survey. Statics count only when both the index and the records are present.
NavLevelSurvey::NavLevelSurvey(const Inputs& inputs, uchar* tiles)
    : mMap(bytes(inputs.Map)), mIndex(bytes(inputs.StaIdx)), mIndexSize(inputs.StaIdx.size()),
      mStatics(bytes(inputs.Statics)), mStaticsSize(inputs.Statics.size()),
      mUseStatics(!inputs.StaIdx.isEmpty() && !inputs.Statics.isEmpty()), mLandWalk(bytes(inputs.Tables.LandWalk)),
      mLandClass(bytes(inputs.Tables.LandClass)), mStaticKind(bytes(inputs.Tables.StaticKind)),
      mStaticH(bytes(inputs.Tables.StaticH)), mStaticCount(inputs.Tables.StaticCount), mWidth(inputs.Width),
      mBlocksWide(inputs.Width / 8), mBlocksHigh(inputs.Height / 8), mTiles(tiles),
      mRecorded(size_t(64 * kMostStatics)), mRecords(kFirstRecordBytes)
{
}

int NavLevelSurvey::landZ(qint64 block, int x, int y) const
{
    // A block is a 4-byte header and 64 cells of 3 bytes, row by row: a 16-bit land id, then the
    // height as a signed byte.
    return qint8(mMap[block * kBlockBytes + 4 + (y * 8 + x) * 3 + 2]);
}

bool NavLevelSurvey::recordStatics(qint64 block)
{
    // Cleared before any early return, since surveyTile reads the counts even for a block without
    // statics.
    std::fill(std::begin(mCounts), std::end(mCounts), 0);
    if (!mUseStatics || (block + 1) * kIndexBytes > mIndexSize)
        return false;
    const qint64 offset = qFromLittleEndian<qint32>(mIndex + block * kIndexBytes);
    const qint64 length = qFromLittleEndian<qint32>(mIndex + block * kIndexBytes + 4);
    if (offset < 0 || length < 1 || offset + length > mStaticsSize)
        return false;
    bool any = false;
    // A partial record at the end is ignored: with a length of 20, records are read at 0 and 7,
    // and 14 lies past the last start, 13.
    for (qint64 at = offset; at <= offset + length - kStaticBytes; at += kStaticBytes) {
        const uchar* record = mStatics + at;
        const qint64 id = qFromLittleEndian<quint16>(record);
        const int x = record[2], y = record[3];
        if (x > 7 || y > 7 || id >= mStaticCount)
            continue;
        const int kind = mStaticKind[id];
        const int tile = y * 8 + x;
        // Statics that neither carry nor block can't affect a level, so they take up none of the
        // tile's places.
        if (!(kind & (NavTileData::kStandable | NavTileData::kBlocking)) || mCounts[tile] >= kMostStatics)
            continue;
        const int z = qint8(record[4]);
        const int height = mStaticH[id];
        const int top = z + height;
        // A bridge is entered from half its height: at z 10 with height 5 its top is 15 and its
        // entry 12. Other statics are entered at their top.
        mRecorded[size_t(tile * kMostStatics + mCounts[tile]++)] = {
            z, top, (kind & NavTileData::kBridgeKind) ? z + height / 2 : top, kind};
        any = true;
    }
    return any;
}

int NavLevelSurvey::SurveyBlock(qint64 bx, qint64 by)
{
    // Blocks are numbered down each column, so the next block south is one further and the next
    // east a whole column further.
    const qint64 block = bx * mBlocksHigh + by;
    const bool anyStatic = recordStatics(block);
    if (!anyStatic) {
        bool anyWalkable = false;
        // Without recorded statics only walkable land can give a level. If no cell has any, the
        // eight rows of the block are zeroed directly, 16 bytes for 8 tile words each.
        for (int cell = 0; cell < 64 && !anyWalkable; ++cell)
            anyWalkable = mLandWalk[qFromLittleEndian<quint16>(mMap + block * kBlockBytes + 4 + cell * 3) & 0x3FFF];
        if (!anyWalkable) {
            for (int y = 0; y < 8; ++y)
                memset(mTiles + 2 * ((8 * by + y) * mWidth + 8 * bx), 0, 16);
            return 0;
        }
    }
    int records = 0;
    for (int tile = 0; tile < 64; ++tile)
        records += surveyTile(bx, by, tile);
    return records;
}

int NavLevelSurvey::landAverage(qint64 block, int x, int y, bool east, bool south) const
{
    // Heights of the tile and of its neighbours east, south and south-east, the last two rows
    // and columns coming from the blocks beyond; at the map's edges the tile's own height.
    const int own = landZ(block, x, y);
    const qint64 eastBlock = block + mBlocksHigh, southBlock = block + 1;
    const int e = x < 7 ? landZ(block, x + 1, y) : east ? landZ(eastBlock, 0, y) : own;
    const int s = y < 7 ? landZ(block, x, y + 1) : south ? landZ(southBlock, x, 0) : own;
    int se = own;
    if (x < 7 && y < 7)
        se = landZ(block, x + 1, y + 1);
    else if (x == 7 && y < 7)
        se = east ? landZ(eastBlock, 0, y + 1) : own;
    else if (x < 7 && y == 7)
        se = south ? landZ(southBlock, x + 1, 0) : own;
    else
        se = east && south ? landZ(eastBlock + 1, 0, 0) : own;
    // The diagonal that differs less gives the average.
    return std::abs(own - se) > std::abs(e - s) ? floorHalf(e + s) : floorHalf(own + se);
}

int NavLevelSurvey::surveyTile(qint64 bx, qint64 by, int tile)
{
    const qint64 block = bx * mBlocksHigh + by;
    const int x = tile % 8, y = tile / 8;
    const int id = qFromLittleEndian<quint16>(mMap + block * kBlockBytes + 4 + tile * 3) & 0x3FFF;
    const bool walkable = mLandWalk[id];
    const int landClass = mLandClass[id];
    const int average = landAverage(block, x, y, bx + 1 < mBlocksWide, by + 1 < mBlocksHigh);

    mLevelCount = 0;
    // The land has no entry in the static list, so -1 leaves every recorded static able to
    // obstruct it.
    if (walkable)
        consider(tile, -1, average, average, landClass);
    const Recorded* recorded = &mRecorded[size_t(tile * kMostStatics)];
    for (int i = 0; i < mCounts[tile]; ++i) {
        const Recorded& s = recorded[i];
        // A surface below the land's average height is no level; one exactly at it is, and merges
        // with the land's level if that was kept.
        if (!(s.kind & NavTileData::kStandable) || s.top < average)
            continue;
        // Statics cost 1 by default and roads 0. One at most 4 above walkable land takes the
        // land's class, so a low floor costs the same as the ground around it.
        int cls = 1;
        if (s.kind & NavTileData::kRoad)
            cls = 0;
        else if (walkable && s.top - average <= 4)
            cls = landClass;
        consider(tile, i, s.top, s.entry, cls);
    }
    const qint64 at = 2 * ((8 * by + y) * mWidth + 8 * bx + x);
    if (mLevelCount == 0) {
        mTiles[at] = mTiles[at + 1] = 0;
        return 0;
    }

    for (int i = 0; i < mLevelCount; ++i) {
        const Level& level = mLevels[i];
        // Tops can exceed a signed byte, as a static's height adds up to 255 to its z, so the
        // height is limited before it is stored.
        const int z = std::clamp(level.z, -127, 127);
        const int allowance = std::clamp(z - level.entry, 0, 15);
        // The high four bits hold how far below the level it can be entered, the low bits the
        // class. Height 15, entry 12 and class 1 give 3 * 16 + 1 = 49.
        const quint8 classByte = quint8(allowance * 16 + level.cls);
        if (i == 0) {
            mTiles[at] = uchar(qint8(z));
            // Bit 4 marks a tile that has a level, which keeps height 0 with class 0 distinct from
            // an empty word; bit 8 says that extra records follow. The 49 above becomes 53, or 61
            // with more levels.
            mTiles[at + 1] = uchar(classByte + 4 + (mLevelCount >= 2 ? 8 : 0));
        } else {
            appendRecord(tile, z, classByte);
        }
    }
    return mLevelCount - 1;
}

void NavLevelSurvey::consider(int tile, int self, int z, int entry, int cls)
{
    // A character needs kClearance units of room above a level: any other recorded static
    // reaching into that room (bottom below z + 16 and top above z) takes the level away.
    const Recorded* recorded = &mRecorded[size_t(tile * kMostStatics)];
    // For a level at 10, a static starting at 26 leaves enough room and one starting at 25 does
    // not. A static whose top is exactly 10 never obstructs.
    for (int i = 0; i < mCounts[tile]; ++i)
        if (i != self && recorded[i].bottom < z + kClearance && recorded[i].top > z)
            return;
    int at = 0;
    while (at < mLevelCount && mLevels[at].z < z)
        ++at;
    // Equal heights become one level with the lowest entry and the cheapest class, which may come
    // from different sources.
    if (at < mLevelCount && mLevels[at].z == z) {
        mLevels[at].entry = std::min(mLevels[at].entry, entry);
        mLevels[at].cls = std::min(mLevels[at].cls, cls);
        return;
    }
    if (mLevelCount == kMostLevels)
        return;
    for (int i = mLevelCount; i > at; --i)
        mLevels[i] = mLevels[i - 1];
    mLevels[at] = {z, entry, cls};
    ++mLevelCount;
}

void NavLevelSurvey::appendRecord(int tile, int z, quint8 classByte)
{
    // Doubling needs a buffer that isn't empty, so no block may be surveyed after TakeRecords.
    if (size_t(mUsed) + 4 > mRecords.size())
        mRecords.resize(mRecords.size() * 2);
    uchar* record = mRecords.data() + mUsed;
    // The record names only the tile within its block. Which block it belongs to follows from the
    // survey order and the counts SurveyBlock returns.
    record[0] = uchar(tile);
    record[1] = uchar(qint8(z));
    record[2] = classByte;
    record[3] = 0;
    mUsed += 4;
}
