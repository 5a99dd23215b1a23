#pragma once

#include "markers/MarkerImport.h"

#include <QList>
#include <QString>

#include <memory>

namespace core::model {
class MapMarker;
}
class MapCanvas;
class UserPackAddition;

// One import of markers into the user's pack under one category, done in steps so that a large
// import can run in slices between a window's events: the markers get the category, the pack is
// rewritten with them piece by piece, they join the map's list, and the last step makes a new
// category known and shown on the map, in memory only. A job given up before its file is in
// place stores nothing at all.
class MarkerImportJob {
public:
    /// A job for the markers of `markers` (none left out) under `category`; a category that cannot
    /// take markers (MarkerImport::CategoryProblem) makes a job that has failed already.
    MarkerImportJob(MapCanvas& map, const QString& category, const QList<std::shared_ptr<core::model::MapMarker>>& markers);
    ~MarkerImportJob();
    MarkerImportJob(const MarkerImportJob&) = delete;
    MarkerImportJob& operator=(const MarkerImportJob&) = delete;

    /// Does the next part: about `pieces` markers given the category, elements of the pack copied
    /// or markers written. True while work is left.
    bool Step(qint64 pieces);
    /// Does all that is left and tells how it went.
    MarkerImport::Result RunToEnd();
    /// True once the job has ended, stored or failed.
    bool Ended() const { return mEnded; }
    /// How the job ended; meaningful once it has.
    const MarkerImport::Result& Result() const { return mResult; }

private:
    void end();

    MapCanvas& mMap;
    QString mCategory;
    QList<std::shared_ptr<core::model::MapMarker>> mMarkers;
    qsizetype mLabelled = 0;                     // the markers given the category so far
    std::unique_ptr<UserPackAddition> mAddition; // once all have it
    qsizetype mCount = 0;
    bool mEnded = false;
    MarkerImport::Result mResult;
};
