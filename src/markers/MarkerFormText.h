#pragma once

#include <QString>
#include <QStringList>

// What both marker windows show and read alike.
namespace MarkerFormText {

/// The facet rows in MarkerFacet order: row n is MarkerFacet n.
const QStringList& FacetRows();
/// The known categories (the keys of App::MarkerIDs), sorted without regard to case.
QStringList SortedCategories();
/// The sextant text of typed parts, each as typed: 12°34'N 7°05'E.
QString LatLong(const QString& latDegrees, const QString& latMinutes, const QString& latHemisphere,
                const QString& lngDegrees, const QString& lngMinutes, const QString& lngHemisphere);

} // namespace MarkerFormText
