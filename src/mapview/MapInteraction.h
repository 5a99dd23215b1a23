#pragma once

#include "core/model/MapPoint.h"

#include <QPoint>
#include <QPointF>
#include <QtGlobal>

#include <memory>

class ViewGeometry;

namespace core::model {
class MapMarker;
class MapMembers;
}

/// The glide: the view's offsets moving from `From` to `To` over a quarter of a second,
/// placed by the clock (microseconds), easing out.
struct MapGlide {
    static constexpr double Microseconds = 250000;

    double Start = 0;
    QPoint From;
    QPoint To;
    /// Centring on the own character is switched on when the glide reaches its target.
    bool FollowAfter = false;

    /// The offsets at `now`, and whether the glide has reached its target.
    std::pair<QPoint, bool> At(double now) const;
};

// The state of the user's hands on the map: a drag, the hover, presses and double presses,
// the wheel and the glide. The widget turns Qt's events into the map's and keeps this.
struct MapInteraction {
    // Contextual double presses closer together than this, in ticks, centre the view only once.
    static constexpr qint64 DoublePressTicks = 100;
    // Wheel travel of one notch, in eighths of a degree.
    static constexpr int WheelNotch = 120;

    bool isDrag = false;
    int LastX = 0; // where the drag was last
    int LastY = 0;
    qint64 LastDblClick = 0; // ticks of the last contextual double press that centred
    std::shared_ptr<core::model::MapMarker> MarkerOver;
    std::shared_ptr<core::model::MapMembers> PlayerOver;
    core::model::MapPoint MousePosition; // the tile under the pointer
    bool MousePositionKnown = false;     // the pointer has moved over the map
    bool isEdit = false;
    bool OnMap = false;
    /// Centring on the own character as the user chose it; a drag suspends centring only.
    bool WasCenterOnPlayer = false;
    /// The user put the view on a member or a place (MapCanvas::HoldView): the own character's
    /// moves leave it and its facet alone until centring is turned on again.
    bool ViewHeld = false;

    bool Contextual = false;    // the press being handled is one of the right button
    bool PressTaken = false;    // drags and the release of this press are the map's
    bool DoublePending = false; // the press was the second of a double press
    int WheelAngle = 0;         // wheel travel not yet a whole notch

    MapGlide Glide;
    /// The picture point, in reals, that the last zoom kept under its fixed point.
    QPointF ZoomPicturePoint;

    /// Adds `angle` eighths of a degree of wheel travel; the whole notches it completes, their
    /// travel taken away.
    int TakeWheelNotches(int angle);
    /// The picture point, in reals, that a zoom about `fixed` keeps in place: the last zoom's
    /// while `view` still places it at `fixed`, so that a run of notches does not creep by the
    /// rounding of the whole offsets; else the point under `fixed` now.
    QPointF ZoomPointUnder(QPoint fixed, const ViewGeometry& view) const;
    /// True when a contextual double press at `now` (ticks) may centre the view: at least
    /// DoublePressTicks after the last one that did.
    bool DoublePressAllowed(qint64 now) const { return now - LastDblClick >= DoublePressTicks; }
};
