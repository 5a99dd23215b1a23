#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace core::model {
class MapMarker;
}
class MarkerPackRewrite;

// Stores markers in the user's pack "user.xml" (begun when it does not exist) and in the map's
// marker list (App::Markers), in steps, so that a large import can run in slices between a
// window's events. The pack is copied and the markers added piece by piece, and the file put in
// place; then, the file holding them, the markers go to the list, a slice at a time: each takes
// the texts the file holds (without the characters XML cannot hold) and its UserFile. A failure
// stores nothing and changes no marker; once the file is in place nothing fails. UI thread only.
class UserPackAddition {
public:
    enum class State { Working, Stored, Failed };

    explicit UserPackAddition(const QList<std::shared_ptr<core::model::MapMarker>>& markers);
    ~UserPackAddition();
    UserPackAddition(const UserPackAddition&) = delete;
    UserPackAddition& operator=(const UserPackAddition&) = delete;

    /// Replaces `old`, the user's pack's child element at `index`, by the one marker given: the
    /// element takes the marker's fields in its place in the file and keeps all else it holds,
    /// and the marker takes the place of `old` in the list and its extra text (Info), which the
    /// element still holds. Before the first step.
    void Replacing(const std::shared_ptr<core::model::MapMarker>& old, qint64 index);

    /// Does the next part of the work, about `pieces` elements of the pack copied, markers
    /// written or markers put into the list; Stored once all are in the file and the list.
    State Step(qint64 pieces);
    /// Does all that is left.
    State Run();
    State state() const { return mState; }
    /// Why nothing was stored.
    QString Problem() const { return mProblem; }
    /// The user's pack.
    QString Path() const { return mPath; }

private:
    void takeIntoList(qint64 pieces);

    QList<std::shared_ptr<core::model::MapMarker>> mMarkers;
    std::shared_ptr<core::model::MapMarker> mReplaced;
    QString mPath;
    std::unique_ptr<MarkerPackRewrite> mRewrite;
    State mState = State::Working;
    bool mWritten = false;    // the file is in place
    qsizetype mListed = 0;    // the markers put into the list so far
    QString mProblem;
};
