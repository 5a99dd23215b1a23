#pragma once

#include "core/model/MapPoint.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

/// The map area a drawing area shows, in map coordinates, one tile wider on every side.
struct VisibleMapArea {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 100000.0;
    double Bottom = 0.0;
};

/// The part of a facet picture that a drawing area shows: `Source` in picture pixels, drawn
/// scaled into `Target` in screen pixels. Empty when nothing of the picture can be seen.
struct PictureSpan {
    QRect Source;
    QRectF Target;
    bool isEmpty() const { return Source.isEmpty(); }
};

// The map's view: zoom, scroll offset and rotation, and every conversion between its three
// coordinate systems. Map coordinates are game tiles (also the pixels of the flat picture);
// rotated-picture coordinates are pixels of the picture turned by 45 degrees; screen
// coordinates are pixels of the canvas, where pixel (0, 0) of the picture on show lies at
// (OffsetX, OffsetY) and one picture pixel is ZoomLevel screen pixels wide.
//
// On the way from map to screen whole numbers are made with Floor, on the way back by cutting
// towards zero, so a point taken there and back on the rotated map may come back one tile off.
// No conversion turns a value that is not finite into a whole number: such a value gives 0,
// and values beyond the range of a coordinate are held at its ends.
class ViewGeometry {
public:
    double ZoomLevel = 1.0;
    int OffsetX = 0;
    int OffsetY = 0;
    /// The picture on show is the rotated one.
    bool Rotated = false;
    /// Half the width and height, rounded down, of the flat and of the rotated picture.
    QPoint Center_Unrotated;
    QPoint Center_Rotated;

    /// Takes the pivots of the rotation from the sizes of a facet's two pictures.
    void setPictureSizes(QSize flat, QSize rotated);

    /// The screen point where map point `map` is drawn.
    QPoint XYFromCoords(core::model::MapPoint map) const;
    /// The same way from map to screen as XYFromCoords, without its steps to whole numbers:
    /// for shapes drawn whole in map coordinates, whose corners then meet exactly.
    QTransform MapToScreen() const;
    /// The map point under screen point `screen`.
    core::model::MapPoint CoordsFromXY(QPoint screen) const;
    /// The map point, in reals, that MapToScreen takes to screen point `screen`.
    QPointF MapPointAt(QPointF screen) const;
    /// Moves the offsets so that MapToScreen takes map point `map`, in reals, to within half a
    /// pixel of screen point `screen`: whichever picture is on show, the same place of the map
    /// stands there.
    void PutMapPointAt(QPointF map, QPoint screen);
    /// The rotated-picture pixel that shows map point `p` when `angle` is 45 degrees.
    QPoint RotatePoint(core::model::MapPoint p, double angle) const;
    /// The map point that rotated-picture pixel `p` shows when `angle` is -45 degrees.
    core::model::MapPoint RotatePointRotated(QPoint p, double angle) const;
    /// The map area that a drawing area of `width` by `height` shows.
    VisibleMapArea VisibleArea(int width, int height) const;
    /// The part of a picture of `picture` size that a drawing area of `width` by `height` shows,
    /// with one spare picture pixel at the right and bottom edges.
    PictureSpan VisiblePicture(QSize picture, int width, int height) const;
    /// Moves the offsets so that map point `map` lies at the centre of a `width` by `height` area.
    void CenterOn(core::model::MapPoint map, int width, int height);
    /// The point of the picture on show, in reals, under screen point `screen`.
    QPointF PicturePointAt(QPoint screen) const;
    /// Moves the offsets so that picture point `picture` is drawn at screen point `screen`, or
    /// less than a pixel right of and below it (screen points are made with Floor, as for map
    /// points). A whole picture point lands exactly on `screen`.
    void PutPicturePointAt(QPointF picture, QPoint screen);

    /// a - Floor(a / b) × b: the remainder with the sign of `b`.
    static double Modulo(double a, double b);
    /// The number of tile steps between two points when a diagonal step counts as one.
    static qint64 GetDistance(core::model::MapPoint a, core::model::MapPoint b);
    /// `value` cut towards zero to a coordinate; 0 when it is not finite.
    static int WholeTowardZero(double value);
    /// The largest coordinate not above `value`; 0 when it is not finite.
    static int WholeFloor(double value);
};
