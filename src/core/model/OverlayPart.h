#pragma once

#include "core/settings/Colour.h"

#include <QString>
#include <QtGlobal>

namespace core::model {

// The facet value of an overlay part: a FacetID shows the part on that facet only.
struct OverlayFacet {
    enum : qint64 {
        FeluccaTrammel = -1, // on Felucca and on Trammel
        AllFacets = -2,      // on every facet
    };
};

// The base of an overlay's shapes (OverlayRect, OverlayOval, OverlayLine). Coordinates and
// lengths are map coordinates; the fields are read directly by the map and the settings.
class OverlayPart {
public:
    enum class RepeatAxes : qint64 {
        None = 0, // drawn once
        X = 1,    // copies follow each other along X
        Y = 2,    // along Y
    };

    virtual ~OverlayPart() = 0;

    QString Description;
    qint64 Facet = 0;     // an OverlayFacet
    core::settings::Colour ForeColor;     // opaque black unless the file says otherwise
    qint64 PenHeight = 1; // at least 1
    qint64 PenWidth = 1;  // at least 1
    bool Relative = false; // offsets from the user's own character
    RepeatAxes RepeatAxis = RepeatAxes::None;
    qint64 RepeatInterval = 0; // signed step in tiles between copies; 0 draws one

protected:
    OverlayPart() = default;
};

} // namespace core::model
