#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace core::model {
class MapMarker;
}
class MapCanvas;

// Stores imported markers in the user's pack under one category, in one write, and makes a new
// category known and shown on `map` in memory only: an import never changes the saved choice of
// the categories shown.
namespace MarkerImport {

struct Result {
    bool Stored = false;
    QString Problem; // for the user, when nothing was stored
};

/// Why `category` cannot take markers (empty, or holding "|", which the saved list of shown
/// categories cannot hold); empty when it can.
QString CategoryProblem(const QString& category);
/// Gives every marker of `markers` the category and stores them all at once (MarkerImportJob
/// run to its end). On failure nothing is stored and nothing registered.
Result Store(MapCanvas& map, const QString& category, const QList<std::shared_ptr<core::model::MapMarker>>& markers);

} // namespace MarkerImport
