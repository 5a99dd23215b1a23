#include "navigation/NavBuilder.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/ConverterFeedback.h"
#include "gamefiles/FacetNames.h"
#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/LargeBuffer.h"
#include "navigation/NavGridFile.h"
#include "navigation/NavLevelSurvey.h"
#include "navigation/NavWorker.h"

#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

using namespace core::app;

namespace {

constexpr int kStageLevels = 2;
constexpr int kStageCells = 3;
constexpr int kMostWorkers = 8;
// Parts per worker: enough that a worker that drew a part of open sea takes another.
constexpr qint64 kPartsPerWorker = 8;
// How often the coordinator looks at its workers and the converter's cancel.
constexpr auto kPollInterval = std::chrono::milliseconds(20);
// What the coordinator writes of the grid file between two polls.
constexpr qint64 kPieceBytes = 8 << 20;

QString sizeText(qint64 width, qint64 height)
{
    return QString::number(width) + QStringLiteral(" x ") + QString::number(height);
}

} // namespace

NavBuilder::NavBuilder() = default;
NavBuilder::~NavBuilder() = default;

std::pair<qint64, qint64> NavBuilder::SlotRange(qint64 count, qint64 part, qint64 parts)
{
    return {count * part / parts, count * (part + 1) / parts - 1};
}

qint64 NavBuilder::PartCount(qint64 count, int workers)
{
    return std::min(count, workers * kPartsPerWorker);
}

int NavBuilder::WorkerCount(int processors, int limit)
{
    return std::max(1, std::min({kMostWorkers, processors, limit}));
}

bool NavBuilder::Build(const QByteArray& map, const QByteArray& staticIndex, const QByteArray& statics,
                       const QByteArray& tileData, qint64 width, qint64 height, const QString& navFile,
                       ConverterFeedback& converter, qint64 facet)
{
    if (tileData.isEmpty())
        throw InvalidArgumentException(QStringLiteral("There is no tile data."));
    if (width < 8 || height < 8 || width % 8 != 0 || height % 8 != 0 || width > NavGrid::kMaxSide
        || height > NavGrid::kMaxSide)
        throw InvalidArgumentException(QStringLiteral("A route grid cannot be ") + sizeText(width, height)
                                       + QStringLiteral(" tiles."));
    if ((width / 8) * (height / 8) * UOFiles::MapBlockBytes > map.size())
        throw InvalidArgumentException(QStringLiteral("The map data does not cover ") + sizeText(width, height)
                                       + QStringLiteral(" tiles."));

    mTileData.LoadTiledata(tileData);
    const QString word = UOFiles::FacetName(facet);
    mWidth = width;
    mHeight = height;
    mBlocksHigh = height / 8;
    mMap = map;
    mStaIdx = staticIndex;
    mStatics = statics;
    mCancel = false;
    mTables = mTileData.Tables();

    const qint64 blocks = (width / 8) * (height / 8);
    // The level stage writes every tile word, so the workers, not this thread, touch it first.
    mTiles = LargeBuffer::Bytes(2 * width * height, false);
    mTilesOut = reinterpret_cast<uchar*>(mTiles.data());
    mExtraCount.assign(size_t(blocks), 0);
    mExtraStart.assign(size_t(blocks), 0);
    mCells = QByteArray(blocks, '\0');
    mCellsOut = reinterpret_cast<uchar*>(mCells.data());

    // The file is written while the stages run: the tile words of the rows the levels stage has
    // finished, the rest while the cells are linked. A cancel or an error drops the temporary
    // file with the writer; an existing grid file stays as it was.
    NavGridFile::Writer file(navFile);
    file.Append(NavGridFile::Header(width, height));
    file.Append(mTiles);
    const auto writeFinishedRows = [&] {
        return file.WriteSome(kPieceBytes, NavGridFile::HeaderBytes + 2 * width * 8 * finishedRows());
    };

    converter.ReportNavigation(facet, 91, QStringLiteral("Mapping ") + word + QStringLiteral(" for routes..."), 0);
    if (!RunInParallel(kStageLevels, height / 8, converter, 91, 94, writeFinishedRows))
        return false;
    joinRecords();
    NavGridFile::AppendAfterTiles(file, mGrid);

    converter.ReportNavigation(facet, 95, QStringLiteral("Linking ") + word + QStringLiteral(" regions..."), 0);
    if (!RunInParallel(kStageCells, height / 8, converter, 95, 98, [&file] { return file.WriteSome(kPieceBytes); }))
        return false;
    file.Append(mCells);
    file.Finish();

    mGrid = NavGrid();
    mMap = mStaIdx = mStatics = mTiles = mCells = QByteArray();
    mTilesOut = mCellsOut = nullptr;
    return true;
}

qint64 NavBuilder::finishedRows() const
{
    // The rows of the parts finished one after the other from the first: their tile words are
    // final (a part's finishing store releases them).
    qint64 rows = 0;
    for (qint64 part = 0; part < mParts; ++part) {
        const auto [from, to] = SlotRange(mPartOf, part, mParts);
        if (mDone[size_t(part)].load(std::memory_order_acquire) != to - from + 1)
            break;
        rows = to + 1;
    }
    return rows;
}

void NavBuilder::joinRecords()
{
    // Each part holds the records of the blocks of its band; the file wants every block in
    // block order, column by column.
    qint64 bytes = 0;
    for (const qint64 used : mExtraUsed)
        bytes += used;
    QByteArray extras(std::max<qint64>(4, bytes), '\0');
    char* out = extras.data();
    std::vector<qint64> partOfRow(static_cast<size_t>(mBlocksHigh));
    for (qint64 part = 0; part < mParts; ++part) {
        const auto [from, to] = SlotRange(mPartOf, part, mParts);
        for (qint64 row = from; row <= to; ++row)
            partOfRow[size_t(row)] = part;
    }
    const qint64 blocks = qint64(mExtraCount.size());
    for (qint64 b = 0; b < blocks; ++b) {
        const size_t recordBytes = size_t(mExtraCount[size_t(b)]) * 4;
        if (recordBytes == 0)
            continue;
        const std::vector<uchar>& part = mExtraParts[size_t(partOfRow[size_t(b % mBlocksHigh)])];
        memcpy(out, part.data() + mExtraStart[size_t(b)], recordBytes);
        out += recordBytes;
    }
    mExtraParts.clear();
    mExtraUsed.clear();
    mExtraStart = {};

    // Entry b: the records of all blocks numbered below b; the last entry is the record count.
    QByteArray offsets(4 * blocks + 4, Qt::Uninitialized);
    quint32 records = 0;
    for (qint64 b = 0; b < blocks; ++b) {
        qToLittleEndian(records, offsets.data() + 4 * b);
        records += mExtraCount[size_t(b)];
    }
    qToLittleEndian(records, offsets.data() + 4 * blocks);
    mExtraCount = {};

    mGrid = NavGrid();
    mGrid.Width = mWidth;
    mGrid.Height = mHeight;
    mGrid.Tiles = mTiles;
    mGrid.BlockOffsets = offsets;
    mGrid.Extras = extras;
}

bool NavBuilder::RunInParallel(int stage, qint64 count, ConverterFeedback& converter, qint64 fromPercent,
                               qint64 toPercent, const std::function<bool()>& meanwhile)
{
    const int workers = WorkerCount(int(std::thread::hardware_concurrency()), MaxWorkers);
    const qint64 parts = PartCount(count, workers);
    mParts = parts;
    mPartOf = count;
    mDone = std::make_unique<std::atomic<qint32>[]>(size_t(std::max<qint64>(1, parts)));
    for (qint64 part = 0; part < parts; ++part)
        mDone[size_t(part)] = 0;
    if (stage == kStageLevels) {
        mExtraParts.assign(size_t(parts), {});
        mExtraUsed.assign(size_t(parts), 0);
    }

    std::atomic<qint64> nextPart{0};
    const auto job = [this, stage, count, parts, &nextPart] {
        for (qint64 part = nextPart++; part < parts && !mCancel; part = nextPart++) {
            const auto [from, to] = SlotRange(count, part, parts);
            RunStage(stage, from, to, int(part));
            if (!mCancel)
                mDone[size_t(part)].store(qint32(to - from + 1), std::memory_order_release);
        }
    };
    const auto ended = [this] { WorkerEnded(); };

    std::vector<std::unique_ptr<NavWorker>> started;
    std::exception_ptr error;
    try {
        for (int worker = 0; worker < std::min<qint64>(workers, parts); ++worker) {
            started.push_back(std::make_unique<NavWorker>(job, ended));
            started.back()->Start();
        }
    } catch (...) {
        // No thread to be had (or no memory for one): the build fails once those started end.
        error = std::current_exception();
        mCancel = true;
    }

    while (!error) {
        int endedBefore = 0;
        {
            std::lock_guard<std::mutex> lock(mEndLock);
            endedBefore = mEndedWorkers;
        }
        if (converter.IsCancelRequested())
            mCancel = true;
        bool running = false;
        for (const auto& worker : started) {
            if (worker->IsRunning())
                running = true;
            else if (worker->Error())
                mCancel = true; // a failed worker fails the stage: the others stop early
        }
        if (!running)
            break;
        qint64 done = 0;
        for (qint64 part = 0; part < parts; ++part)
            done += mDone[size_t(part)].load(std::memory_order_relaxed);
        done = std::min(done, count - 1); // a stage still running is never at 100
        const qint64 step = std::min<qint64>(100, done * 100 / std::max<qint64>(1, count));
        bool more = false;
        try {
            converter.ReportStep(fromPercent + (toPercent - fromPercent) * step / 100, step);
            more = meanwhile && !mCancel && meanwhile();
        } catch (...) {
            error = std::current_exception();
            mCancel = true;
            break;
        }
        if (more)
            continue; // the next poll comes after the next piece, not after a sleep
        std::unique_lock<std::mutex> lock(mEndLock);
        mEnded.wait_for(lock, kPollInterval, [&] { return mEndedWorkers != endedBefore; });
    }

    for (const auto& worker : started) {
        worker->Join();
        if (!error && worker->Error())
            error = worker->Error();
    }
    if (error)
        std::rethrow_exception(error);
    return !mCancel;
}

void NavBuilder::WorkerEnded()
{
    {
        std::lock_guard<std::mutex> lock(mEndLock);
        ++mEndedWorkers;
    }
    mEnded.notify_all();
}

void NavBuilder::RunStage(int stage, qint64 fromIndex, qint64 toIndex, int slot)
{
    if (stage == kStageLevels)
        StageLevels(fromIndex, toIndex, slot);
    else
        StageCells(fromIndex, toIndex, slot);
}

void NavBuilder::StageLevels(qint64 fromIndex, qint64 toIndex, int slot)
{
    // A band of block rows, walked column by column: the map's blocks lie column by column, so
    // each column of the band is read in one piece. The band's rows are done when it ends.
    NavLevelSurvey survey({mMap, mStaIdx, mStatics, mTables, mWidth, mHeight}, mTilesOut);
    const qint64 blocksWide = mWidth / 8;
    mDone[size_t(slot)].store(0, std::memory_order_relaxed);
    for (qint64 bx = 0; bx < blocksWide; ++bx) {
        for (qint64 by = fromIndex; by <= toIndex; ++by) {
            const qint64 block = bx * mBlocksHigh + by;
            mExtraStart[size_t(block)] = quint32(survey.RecordBytes());
            mExtraCount[size_t(block)] = quint16(survey.SurveyBlock(bx, by));
        }
        if (mCancel)
            break;
    }
    mExtraUsed[size_t(slot)] = survey.RecordBytes();
    mExtraParts[size_t(slot)] = survey.TakeRecords();
}

void NavBuilder::StageCells(qint64 fromIndex, qint64 toIndex, int slot)
{
    const qint64 cellsWide = mWidth / 8;
    for (qint64 cy = fromIndex; cy <= toIndex; ++cy) {
        mDone[size_t(slot)].store(qint32(cy - fromIndex), std::memory_order_relaxed);
        for (qint64 cx = 0; cx < cellsWide; ++cx)
            mCellsOut[cy * cellsWide + cx] = cellByte(cx, cy);
        if (mCancel)
            break;
    }
}

quint8 NavBuilder::cellByte(qint64 cx, qint64 cy) const
{
    quint8 bits = 0;
    qint64 walkable = 0, classSum = 0, roads = 0;
    for (int k = 0; k < 8; ++k) {
        const qint64 y = 8 * cy + k;
        for (int t = 0; t < 8; ++t) {
            const qint64 x = 8 * cx + t;
            const quint16 word = mGrid.TileWord(x, y);
            if (!(word & NavGrid::kWalkable))
                continue;
            const int cls = (word >> 8) & 3;
            ++walkable;
            classSum += cls;
            if (cls == 0)
                ++roads;
            if (k != 0 && k != 7 && t != 0 && t != 7)
                continue;
            // A border tile links its cell across each of its edges it can step over.
            const qint64 levels = mGrid.LevelCount(x, y);
            for (qint64 i = 0; i < levels; ++i) {
                const qint64 z = mGrid.LevelZ(x, y, i);
                if (k == 0 && !(bits & NavGrid::kLinkNorth) && mGrid.StepLevel(z, x, y - 1) >= 0)
                    bits |= NavGrid::kLinkNorth;
                if (t == 7 && !(bits & NavGrid::kLinkEast) && mGrid.StepLevel(z, x + 1, y) >= 0)
                    bits |= NavGrid::kLinkEast;
                if (k == 7 && !(bits & NavGrid::kLinkSouth) && mGrid.StepLevel(z, x, y + 1) >= 0)
                    bits |= NavGrid::kLinkSouth;
                if (t == 0 && !(bits & NavGrid::kLinkWest) && mGrid.StepLevel(z, x - 1, y) >= 0)
                    bits |= NavGrid::kLinkWest;
            }
        }
    }
    if (walkable > 0) {
        bits |= NavGrid::kHasWalkable;
        // The average level-0 class, halves going up; a cell with 4 road tiles is a road.
        if (roads < 4)
            bits |= quint8(std::min<qint64>((walkable + 2 * classSum) / (2 * walkable), 2) << 4);
    }
    return bits;
}
