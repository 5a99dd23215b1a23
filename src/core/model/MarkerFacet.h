#pragma once

#include <QString>
#include <QtGlobal>

namespace core::model {

/// The map's numbering of the game's facets: 0 Felucca, 1 Trammel, 2 Ilshenar, 3 Malas,
/// 4 Tokuno, 5 Ter Mur, any other number a facet of its own. The map, routes, members and the
/// trail use it; markers carry a MarkerFacet instead.
using FacetID = qint64;

// The facet numbers that markers carry (marker packs, marker lines, the marker dialogs). A
// type of its own, so that it never passes for a FacetID: convert only through
// MapFacetToMarkerFacet and MarkerFacetToMapFacet.
class MarkerFacet {
public:
    enum Value : qint64 {
        FeluccaTrammel = 0, // both Felucca and Trammel
        Felucca = 1,
        Trammel = 2,
        Ilshenar = 3,
        Malas = 4,
        Tokuno = 5,
        TerMur = 6,
    };

    constexpr MarkerFacet() = default;
    constexpr MarkerFacet(Value value) : mValue(value) {}
    /// The number as a file or a line holds it; any number is kept.
    constexpr explicit MarkerFacet(qint64 value) : mValue(value) {}

    constexpr qint64 value() const { return mValue; }

    /// "Fel/Tram", "Felucca" … "TerMur", the facet list's name ("Facet N") for values above 6,
    /// "Unknown" below 0.
    QString Name() const;

    friend constexpr bool operator==(MarkerFacet a, MarkerFacet b) { return a.mValue == b.mValue; }
    friend constexpr bool operator!=(MarkerFacet a, MarkerFacet b) { return a.mValue != b.mValue; }

private:
    qint64 mValue = FeluccaTrammel;
};

/// The MarkerFacet of a map facet: id + 1 (never FeluccaTrammel for a real facet).
MarkerFacet MapFacetToMarkerFacet(FacetID facetId);

/// The FacetID that shows a marker's facet: Fel/Tram and Trammel give Trammel (1), Felucca 0,
/// any other value minus 1.
FacetID MarkerFacetToMapFacet(MarkerFacet markerFacet);

} // namespace core::model
