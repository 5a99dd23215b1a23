/*
 * Computes where a glide stands, how many wheel notches are complete and which picture point a
 * zoom keeps still.
 */
#include "mapview/MapInteraction.h"

#include "mapview/ViewGeometry.h"

#include <algorithm>
#include <cmath>

std::pair<QPoint, bool> MapGlide::At(double now) const
{
    // Capped so that a late call lands exactly on `To`. Half-way, t = 0.5 gives 1 - 0.125 = 0.875
    // of the distance.
    const double t = std::min(1.0, (now - Start) / Microseconds);
    const double eased = 1 - std::pow(1 - t, 3);
    const auto between = [eased](int from, int to) {
        return ViewGeometry::WholeTowardZero(eased * (double(to) - from) + from);
    };
    return {QPoint(between(From.x(), To.x()), between(From.y(), To.y())), t >= 1};
}

int MapInteraction::TakeWheelNotches(int angle)
{
    WheelAngle += angle;
    // The division cuts toward zero: 100 then 50 gives one notch and leaves 30, while -100 gives
    // none and stays for the next call.
    const int notches = WheelAngle / WheelNotch;
    WheelAngle -= notches * WheelNotch;
    return notches;
}

QPointF MapInteraction::ZoomPointUnder(QPoint fixed, const ViewGeometry& view) const
{
    ViewGeometry placed = view;
    // Tried on a copy; equal offsets mean that the view has not moved since that zoom.
    placed.PutPicturePointAt(ZoomPicturePoint, fixed);
    if (placed.OffsetX == view.OffsetX && placed.OffsetY == view.OffsetY)
        return ZoomPicturePoint;
    return view.PicturePointAt(fixed);
}
