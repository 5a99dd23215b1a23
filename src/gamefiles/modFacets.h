#pragma once

#include <QString>
#include <QtGlobal>

// The facet list and the start-up check of the map images.
namespace modFacets {

/// The last step of the start: checks the map images and shows the window that leads on.
void CheckMapsAtStartup();

/// The facet's display name: "Felucca" … "Ter Mur", "Facet N" for any other number.
QString DisplayName(qint64 facetId);

} // namespace modFacets
