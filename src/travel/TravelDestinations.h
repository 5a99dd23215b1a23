#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The game's travel destinations, one row each, in the order the travel menu lists them: the
// facet (its FacetID: 0 Felucca, 1 Trammel, 2 Ilshenar, 3 Malas, 4 Tokuno, 5 TerMur), the group
// submenu it sits in (empty: straight in the facet's submenu), its caption and the phrase the
// game's travel vocabulary knows it by. A row without caption is a separator line.
struct TravelDestination {
    qint64 facet = 0;
    QString group;
    QString text;
    QString phrase;

    bool IsSeparator() const { return text.isEmpty(); }
};

/// Every destination row of every facet, facet by facet.
const std::vector<TravelDestination>& TravelDestinations();
