#pragma once

#include <QString>
#include <QtGlobal>

namespace core::model {

// The facet numbers that markers carry (marker packs, marker lines, the marker dialogs). The
// map, routes and members number facets by FacetID instead; convert only through the two
// functions below.
struct MarkerFacet {
    enum : qint64 {
        FeluccaTrammel = 0, // both Felucca and Trammel
        Felucca = 1,
        Trammel = 2,
        Ilshenar = 3,
        Malas = 4,
        Tokuno = 5,
        TerMur = 6,
    };

    /// "Fel/Tram", "Felucca" … "TerMur", the facet list's name for values above 6, "Unknown"
    /// below 0.
    static QString Name(qint64 markerFacet);
};

/// The MarkerFacet of a map facet: id + 1 (never FeluccaTrammel for a real facet).
qint64 MapFacetToMarkerFacet(qint64 facetId);

/// The FacetID that shows a marker's facet: Fel/Tram and Trammel give Trammel (1), Felucca 0,
/// any other value minus 1.
qint64 MarkerFacetToMapFacet(qint64 markerFacet);

} // namespace core::model
