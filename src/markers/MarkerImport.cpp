#include "markers/MarkerImport.h"

#include "core/model/MapMarker.h"
#include "mapview/MapCanvas.h"
#include "mapview/MarkerCategories.h"
#include "startup/MarkerPackWriter.h"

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
    Result result;
    result.Problem = CategoryProblem(category);
    if (!result.Problem.isEmpty())
        return result;
    for (const auto& marker : markers) {
        if (!marker)
            continue;
        marker->Identifier = category;
        marker->UserFile = true;
    }
    QList<std::shared_ptr<core::model::MapMarker>> present = markers;
    present.removeAll(nullptr);
    if (!present.isEmpty() && !modGlobal::AddMarkersToFileNew(category, present, &result.Problem))
        return result;
    result.Stored = true;
    map.ShowImportedCategory(category);
    return result;
}

} // namespace MarkerImport
