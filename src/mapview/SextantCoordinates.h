#pragma once

#include "core/model/MapPoint.h"
#include "core/model/MarkerFacet.h"

#include <QString>

// Sextant positions, the players' degrees and minutes north or south and east or west of a
// fixed centre, and their text form "12.34'N 5.00'E" (latitude first; degrees, a full stop,
// two digits of minutes, an apostrophe and the letter). The grid spans 5120 by 4096 tiles for
// 360 degrees each way about (1323, 1624) on every facet; on Felucca and Trammel the Lost Lands
// (X 5120 to 6144, Y from 2304) have their own centre (5936, 3112), and the rest of the area
// east of X 5119 is "Dungeon". Numbers are written and read in the C form whatever the user's
// locale, so a text written on one machine reads the same on any other.
namespace SextantCoordinates {

/// The text that names map point `p` of `facet`, or "Dungeon" in the dungeon area.
QString XYtoLatLong(core::model::MapPoint p, core::model::FacetID facet);

/// The map point that sextant text `text` names. `shownFacet` is the facet on show: with
/// `lostLands` on Felucca or Trammel the Lost Lands centre is used; with `lostLands` 5120 is
/// added to X on any facet. Reads whatever it can: a part without a number counts as 0.
core::model::MapPoint LatLongToXY(const QString& text, bool lostLands, core::model::FacetID shownFacet);

} // namespace SextantCoordinates
