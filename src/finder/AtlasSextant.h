#pragma once

#include "core/model/MapPoint.h"
#include "core/model/MarkerFacet.h"

#include <QSize>
#include <QString>

namespace finder {

// The atlas's own sextant text of a tile: degrees and minutes cut toward zero, measured from a
// centre and over a span that depend on the facet and on the size of the picture shown
// (Malas alone has a fixed span), "Dungeon" for the dungeons east of the world on Felucca and
// Trammel. It is only shown, never read back, and may differ from the map's text of a tile.
//
/// The text of `tile` on `facet` whose picture is `picture` big, for example 8°47'S 5°1'E; empty
/// when the span is empty (no picture), which would divide by zero.
QString AtlasLatLong(core::model::FacetID facet, core::model::MapPoint tile, QSize picture);

} // namespace finder
