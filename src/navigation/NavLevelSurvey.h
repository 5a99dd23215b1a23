#pragma once

#include "navigation/NavTileData.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// The standing levels of the tiles of one block at a time, for one worker of the route-grid
// builder's level stage: where a character can stand on each tile (the land, the tops of
// standable statics) with room above it, each with a cost class and the height it can be
// entered from. Writes each tile's lowest level into its tile word and keeps the levels above
// as extra level records of its own, in the order the blocks are surveyed.
//
// The working storage is made once per survey and reused for every block.
class NavLevelSurvey {
public:
    struct Inputs {
        const QByteArray& Map;     // 196-byte blocks, column by column
        const QByteArray& StaIdx;  // 12 bytes per block; may be empty
        const QByteArray& Statics; // 7-byte records; may be empty
        const NavTileData::ByteTables& Tables;
        qint64 Width;
        qint64 Height;
    };

    /// `tiles` receives the tile words (2 x Width x Height bytes, row-major).
    NavLevelSurvey(const Inputs& inputs, uchar* tiles);

    /// Surveys block (bx, by): writes its 64 tile words (0 for a tile without levels, and for
    /// every tile of a block with neither recorded statics nor walkable land) and appends its
    /// extra level records. Returns their count.
    int SurveyBlock(qint64 bx, qint64 by);

    /// The bytes of records appended so far.
    qint64 RecordBytes() const { return mUsed; }
    /// The record buffer (RecordBytes of it in use); the survey has none afterwards.
    std::vector<uchar> TakeRecords() { return std::move(mRecords); }

    static constexpr int kMostStatics = 24; // recorded per tile; more are ignored
    static constexpr int kMostLevels = 8;
    static constexpr int kClearance = 16; // the room a character needs above a level

private:
    struct Recorded {
        int bottom, top, entry, kind;
    };
    struct Level {
        int z, entry, cls;
    };

    bool recordStatics(qint64 block);
    int landZ(qint64 block, int x, int y) const;
    int landAverage(qint64 block, int x, int y, bool east, bool south) const;
    int surveyTile(qint64 bx, qint64 by, int tile);
    void consider(int tile, int self, int z, int entry, int cls);
    void appendRecord(int tile, int z, quint8 classByte);

    const uchar* mMap;
    const uchar* mIndex;
    qint64 mIndexSize;
    const uchar* mStatics;
    qint64 mStaticsSize;
    bool mUseStatics;
    const uchar* mLandWalk;
    const uchar* mLandClass;
    const uchar* mStaticKind;
    const uchar* mStaticH;
    qint64 mStaticCount;
    qint64 mWidth;
    qint64 mBlocksWide;
    qint64 mBlocksHigh;
    uchar* mTiles;

    std::vector<Recorded> mRecorded; // kMostStatics per tile of the block
    int mCounts[64];
    Level mLevels[kMostLevels];
    int mLevelCount = 0;
    std::vector<uchar> mRecords;
    qint64 mUsed = 0;
};
