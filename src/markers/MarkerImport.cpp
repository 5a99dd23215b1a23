/*
 * Judges a category name and runs a whole import in one blocking call on a MarkerImportJob.
 */
#include "markers/MarkerImport.h"

#include "mapview/MarkerCategories.h"
#include "markers/MarkerImportJob.h"

namespace MarkerImport {

QString CategoryProblem(const QString& category)
{
    if (category.isEmpty())
        return QStringLiteral("Choose a category for the markers.");
    if (!MarkerCategories::Storable(category))
        return QStringLiteral("The category \"") + category
               + QStringLiteral("\" holds the character \"|\", which a category name cannot hold.");
    return {};
}

Result Store(MapCanvas& map, const QString& category, const QList<std::shared_ptr<core::model::MapMarker>>& markers)
{
    // The job calls CategoryProblem itself, so a bad category comes back with Stored false and the
    // reason in Problem.
    return MarkerImportJob(map, category, markers).RunToEnd();
}

} // namespace MarkerImport
