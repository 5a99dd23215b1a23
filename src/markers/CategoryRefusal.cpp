/*
 * Checks a category name first for the reserved separator and then, ignoring letter case, against
 * the internal category, and returns the message of the first check that fails.
 */
#include "markers/CategoryRefusal.h"

#include "core/model/MapMarker.h"
#include "mapview/MarkerCategories.h"

namespace CategoryRefusal {

QString Reason(const QString& category)
{
    if (!MarkerCategories::Storable(category))
        return QStringLiteral("A category name cannot hold the character \"|\".");
    if (category.compare(core::model::InternalCategory, Qt::CaseInsensitive) == 0)
        return QStringLiteral("The category \"") + category
               + QStringLiteral("\" is the program's own; choose another category for the marker.");
    return {};
}

} // namespace CategoryRefusal
