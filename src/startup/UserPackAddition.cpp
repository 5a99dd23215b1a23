/*
 * Adds markers to the user's pack in resumable steps. The constructor checks the folder and the
 * markers and prepares a rewrite of the pack; Step drives that rewrite, and once the file is
 * written, further calls carry the markers into App::Markers in portions. The list is filled only
 * after the write succeeded, so a failed write leaves it as it was. Replacing has to come before
 * the first Step, because it changes what the rewrite will do.
 */
#include "startup/UserPackAddition.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "gamefiles/FacetSourceNames.h"
#include "startup/MarkerPackFile.h"
#include "startup/MarkerPackRewrite.h"
#include "startup/MarkerPackStream.h"

#include <QFileInfo>

#include <algorithm>

using core::app::App;
using core::model::MapMarker;

namespace {

// Gives `text` what the pack holds in its place; `text` stays itself when XML can hold it.
void takeWrittenText(QString& text)
{
    text = MarkerPackRewrite::WrittenText(text);
}

} // namespace

UserPackAddition::UserPackAddition(const QList<std::shared_ptr<MapMarker>>& markers) : mMarkers(markers)
{
    mPath = UOFiles::ChildPath(MarkerPackFile::MarkersFolder(), MarkerPackFile::UserPackName());
    if (mPath.isEmpty()) {
        mState = State::Failed;
        mProblem = QStringLiteral("Could Not Add Marker to XML File: no resource folder");
    } else if (mMarkers.contains(nullptr)) {
        mState = State::Failed;
        mProblem = QStringLiteral("No marker to add.");
    } else if (!QFileInfo(MarkerPackFile::MarkersFolder()).isDir()) {
        mState = State::Failed;
        mProblem = QStringLiteral("Could Not Add Marker to XML File: ") + mPath
                   + QStringLiteral(" (the Markers folder does not exist)");
    } else {
        mRewrite = std::make_unique<MarkerPackRewrite>(mPath);
        mRewrite->AddMarkers(mMarkers);
    }
}

UserPackAddition::~UserPackAddition() = default;

void UserPackAddition::Replacing(const std::shared_ptr<MapMarker>& old, qint64 index)
{
    mReplaced = old;
    // A failed constructor leaves no rewrite to change. Otherwise the queued addition is emptied
    // first, or the marker would be written twice: in the old one's place and as an added element.
    if (mRewrite && mMarkers.size() == 1) {
        mRewrite->AddMarkers({});
        mRewrite->ReplaceChild(index, mMarkers.first());
    }
}

UserPackAddition::State UserPackAddition::Run()
{
    while (Step(1 << 20) == State::Working) {
    }
    return mState;
}

UserPackAddition::State UserPackAddition::Step(qint64 pieces)
{
    // Also keeps a failed constructor's missing rewrite from being used below.
    if (mState != State::Working)
        return mState;
    // The call that completes the file still returns Working; the list is filled from the next
    // call on.
    if (mWritten) {
        takeIntoList(pieces);
        return mState;
    }
    switch (mRewrite->Step(pieces)) {
    case MarkerPackRewrite::State::Working:
        break;
    case MarkerPackRewrite::State::Written:
        mWritten = true;
        if (mMarkers.size() > 1)
            App::instance()->Markers.reserve(App::instance()->Markers.size() + mMarkers.size());
        break;
    case MarkerPackRewrite::State::Failed:
        mState = State::Failed;
        if (mRewrite->failure() == MarkerPackRewrite::Failure::Reading)
            mProblem = MarkerPackStream::LoadFailure(mPath, mRewrite->Why());
        else
            mProblem = QStringLiteral("Could Not Add Marker to XML File: ") + mPath + QStringLiteral(" (")
                       + mRewrite->Why() + QStringLiteral(")");
        break;
    }
    return mState;
}

void UserPackAddition::takeIntoList(qint64 pieces)
{
    QList<std::shared_ptr<MapMarker>>& list = App::instance()->Markers;
    // With 10 markers, 4 of them listed and 3 pieces, this call ends at 7 and the next at 10,
    // which gives Stored. At least one marker is taken per call, so even 0 pieces make progress.
    const qsizetype end = std::min<qsizetype>(mMarkers.size(), mListed + std::max<qint64>(1, pieces));
    for (; mListed < end; ++mListed) {
        const auto& marker = mMarkers.at(mListed);
        // The marker holds what the file holds, so that it is found there again.
        takeWrittenText(marker->Description);
        takeWrittenText(marker->Identifier);
        if (const QString icon = MarkerPackRewrite::WrittenText(marker->strIcon()); icon.size() != marker->strIcon().size())
            marker->setStrIcon(icon, App::instance()->Icons); // its picture is looked up anew
        // It belongs to the user's pack now, so a removal in this run finds it there.
        marker->UserFile = true;
        if (mReplaced) {
            marker->Info = mReplaced->Info;
            // An old marker no longer in the list has no place to give, so the new one is appended
            // instead.
            if (const qsizetype at = list.indexOf(mReplaced); at >= 0) {
                list[at] = marker;
                continue;
            }
        }
        list.append(marker);
    }
    if (mListed >= mMarkers.size())
        mState = State::Stored;
}
