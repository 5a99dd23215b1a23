/*
 * Gives the marker windows their shared texts: fixed facet rows, category names read from the App
 * at each call, and a sextant position joined from its parts.
 */
#include "markers/MarkerFormText.h"

#include "core/app/App.h"
#include "core/settings/TextDictionary.h"

#include <algorithm>

namespace MarkerFormText {

const QStringList& FacetRows()
{
    static const QStringList rows = {"Felucca/Trammel", "Felucca Only", "Trammel Only", "Ilshenar",
                                     "Malas",           "Tokuno",       "TerMur"};
    return rows;
}

QStringList SortedCategories()
{
    QStringList categories;
    // Without a MarkerIDs dictionary the list stays empty.
    if (const auto& ids = core::app::App::instance()->MarkerIDs)
        categories = ids->keys();
    std::sort(categories.begin(), categories.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return categories;
}

QString LatLong(const QString& latDegrees, const QString& latMinutes, const QString& latHemisphere,
                const QString& lngDegrees, const QString& lngMinutes, const QString& lngHemisphere)
{
    // The parts are joined unchecked: an empty minute field gives 12°'N, so callers must rule out
    // blanks first.
    return latDegrees + QStringLiteral("°") + latMinutes + QStringLiteral("'") + latHemisphere + QStringLiteral(" ")
           + lngDegrees + QStringLiteral("°") + lngMinutes + QStringLiteral("'") + lngHemisphere;
}

} // namespace MarkerFormText
