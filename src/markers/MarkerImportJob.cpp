/*
 * Carries out an import as a small state machine: Step labels the markers in slices, then drives a
 * UserPackAddition, and finally calls end, which fills the result. A refused category ends the job
 * in the constructor, so Step does nothing.
 */
#include "markers/MarkerImportJob.h"

#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "mapview/MapCanvas.h"
#include "startup/UserPackAddition.h"

#include <algorithm>

MarkerImportJob::MarkerImportJob(MapCanvas& map, const QString& category,
                                 const QList<std::shared_ptr<core::model::MapMarker>>& markers)
    : mMap(map), mCategory(category)
{
    mResult.Problem = MarkerImport::CategoryProblem(category);
    if (!mResult.Problem.isEmpty()) {
        mEnded = true;
        return;
    }
    mMarkers = markers;
    // Step dereferences each marker, so null entries go before the count is taken.
    mMarkers.removeAll(nullptr);
    mCount = mMarkers.size();
}

MarkerImportJob::~MarkerImportJob() = default;

bool MarkerImportJob::Step(qint64 pieces)
{
    if (mEnded)
        return false;
    if (mLabelled < mCount) {
        // The category replaces whatever the marker's line carried.
        const qsizetype end = std::min<qsizetype>(mCount, mLabelled + std::max<qint64>(1, pieces));
        // With 10 markers and 4 pieces, the calls label up to 4, 8 and 10; zero pieces still label
        // one.
        for (; mLabelled < end; ++mLabelled)
            mMarkers.at(mLabelled)->Identifier = mCategory;
        if (mLabelled == mCount)
            mAddition = std::make_unique<UserPackAddition>(mMarkers);
        return true;
    }
    // An empty list never creates mAddition, so the job ends as stored at once.
    if (mAddition && mAddition->Step(pieces) == UserPackAddition::State::Working)
        return true;
    end();
    return false;
}

MarkerImport::Result MarkerImportJob::RunToEnd()
{
    while (Step(1 << 20)) {
    }
    return mResult;
}

void MarkerImportJob::end()
{
    mEnded = true;
    if (mAddition && mAddition->state() != UserPackAddition::State::Stored) {
        mResult.Problem = mAddition->Problem();
        core::log::LogMessage(mResult.Problem);
        return;
    }
    mResult.Stored = true;
    mMap.ShowImportedCategory(mCategory);
}
