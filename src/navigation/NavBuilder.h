#pragma once

#include "navigation/NavGrid.h"
#include "navigation/NavTileData.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ConverterFeedback;

// Builds a facet's route grid from its map blocks, statics and tile data and writes it as the
// facet's grid file. Runs on the map converter's thread; the work of each stage is shared out
// over worker threads (at most 8, never more than the processors), which write disjoint parts
// of the grid, while this thread polls them every 20 ms for progress and for the converter's
// cancel.
//
// A stage's indexes are cut into contiguous, ascending parts, a few per worker, which the
// workers take one after the other as they become free: land and sea are spread unevenly over
// a facet, and equal shares would leave most workers waiting for the one with the towns. Each
// part keeps its own extra level records, which are joined in block order, so the file is the
// same for any number of workers.
//
// Stage 2, the standing levels: for every tile the heights a character can stand at (the land,
// and the tops of floors, bridges and stairs with room above them), over ranges of block rows.
// Stage 3, the cell links: per 8 x 8 cell whether it has walkable tiles, its cost class and
// whether a step crosses each of its edges, over ranges of cell rows.
//
// The file is written by the coordinating thread while the workers compute: the tile words
// (row by row in the file) as the parts of stage 2 finish in order, the rest during stage 3.
//
// One builder serves one Build.
class NavBuilder {
public:
    NavBuilder();
    virtual ~NavBuilder();
    NavBuilder(const NavBuilder&) = delete;
    NavBuilder& operator=(const NavBuilder&) = delete;

    /// The most workers a stage may use; the processors and 8 bound it too.
    int MaxWorkers = 8;

    /// Builds the grid of facet `facet`, `width` x `height` tiles (multiples of 8; `map` holds
    /// its blocks column by column), and writes it to `navFile`. Reports "Mapping <word> for
    /// routes..." at 91 and "Linking <word> regions..." at 95 through the converter, each
    /// followed by its steps (91 to 94, 95 to 98). The statics may be empty. True when the file
    /// was written, false when the converter cancelled (no file is written then, an existing
    /// one stays). Throws on any error, a worker's included; no file is written then either.
    bool Build(const QByteArray& map, const QByteArray& staticIndex, const QByteArray& statics,
               const QByteArray& tileData, qint64 width, qint64 height, const QString& navFile,
               ConverterFeedback& converter, qint64 facet);

    /// The range of indexes, first and last, that part `part` of `parts` covers of `count`:
    /// contiguous, ascending, disjoint; last < first when the part gets none.
    static std::pair<qint64, qint64> SlotRange(qint64 count, qint64 part, qint64 parts);
    /// How many parts a stage of `count` indexes is cut into for `workers` workers.
    static qint64 PartCount(qint64 count, int workers);
    /// How many workers a stage starts with `processors` processors and a limit of `limit`.
    static int WorkerCount(int processors, int limit);

    /// Runs one part of a stage: 2 the standing levels of block rows fromIndex to toIndex, any
    /// other the cell links of cell rows fromIndex to toIndex. Worker threads; tests
    /// override it to make a worker fail.
    virtual void RunStage(int stage, qint64 fromIndex, qint64 toIndex, int slot);

private:
    bool RunInParallel(int stage, qint64 count, ConverterFeedback& converter, qint64 fromPercent, qint64 toPercent,
                       const std::function<bool()>& meanwhile = {});
    void StageLevels(qint64 fromIndex, qint64 toIndex, int slot);
    void StageCells(qint64 fromIndex, qint64 toIndex, int slot);
    quint8 cellByte(qint64 cx, qint64 cy) const;
    void joinRecords();
    qint64 finishedRows() const;
    void WorkerEnded();

    NavTileData mTileData;
    NavTileData::ByteTables mTables;
    qint64 mWidth = 0;
    qint64 mHeight = 0;
    qint64 mBlocksHigh = 0;
    QByteArray mMap, mStaIdx, mStatics;
    QByteArray mTiles;
    std::vector<quint16> mExtraCount; // per block, in block order
    std::vector<quint32> mExtraStart; // per block, where its records begin in its part's (bytes)
    std::vector<std::vector<uchar>> mExtraParts; // per part of the level stage, its records
    std::vector<qint64> mExtraUsed;              // per part, the bytes of them in use
    QByteArray mCells;
    NavGrid mGrid;
    std::unique_ptr<std::atomic<qint32>[]> mDone; // per part, the indexes it has finished
    qint64 mParts = 0;                            // parts of the stage running
    qint64 mPartOf = 0;                           // ... cut from this many indexes
    std::atomic<bool> mCancel{false};

    // Raw views of the buffers the workers write, taken before they start.
    uchar* mTilesOut = nullptr;
    uchar* mCellsOut = nullptr;

    // Lets the coordinator's 20 ms sleep end early when a worker ends.
    std::mutex mEndLock;
    std::condition_variable mEnded;
    int mEndedWorkers = 0;
};
