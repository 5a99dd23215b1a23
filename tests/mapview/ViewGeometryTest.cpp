/*
 * Pins down the arithmetic between map tiles and canvas pixels, mostly with tables of exact
 * numbers. On the way to the screen a tile is first turned into the rotated picture if the view is
 * rotated, then multiplied by the zoom and moved by the offset; the way back undoes this in
 * reverse. Both ways end in whole numbers, so the tables also record where a tile is lost by
 * rounding. Rotation needs the sizes of both pictures, which is why those tests start from
 * largeFacet or smallFacet.
 */
#include "MapPointPrinting.h"
#include "mapview/ViewGeometry.h"

#include <gtest/gtest.h>

#include <limits>

using core::model::MapPoint;

namespace {

// Builds an unrotated view without picture sizes, which is enough for tests that only use zoom and
// offset.
ViewGeometry view(double zoom, int offsetX, int offsetY)
{
    ViewGeometry v;
    v.ZoomLevel = zoom;
    v.OffsetX = offsetX;
    v.OffsetY = offsetY;
    return v;
}

// The pivots of a 7168 by 4096 facet and of its rotated square of side 7965.
ViewGeometry largeFacet()
{
    // A picture turned by 45 degrees needs a square of side (width + height) / √2, here 11264 /
    // 1.4142 = 7964.9, taken up to 7965.
    ViewGeometry v;
    v.setPictureSizes(QSize(7168, 4096), QSize(7965, 7965));
    return v;
}

ViewGeometry smallFacet()
{
    // By the same rule 200 / 1.4142 = 141.4, taken up to 142.
    ViewGeometry v;
    v.setPictureSizes(QSize(100, 100), QSize(142, 142));
    return v;
}

TEST(ViewGeometryTest, FlatMapToScreenAndBack)
{
    struct Case {
        double zoom;
        int offsetX, offsetY;
        MapPoint map;
        QPoint screen;
    };
    const Case toScreen[] = {
        {1.0, 0, 0, {10, 20}, {10, 20}},
        {2.5, -100, 40, {10, 3}, {-75, 47}}, // Floor(25.0) - 100, Floor(7.5) + 40
        {2.0, 100, 0, {1, 0}, {102, 0}},
    };
    for (const Case& c : toScreen)
        EXPECT_EQ(view(c.zoom, c.offsetX, c.offsetY).XYFromCoords(c.map), c.screen) << c.zoom;

    // The offset is taken off before dividing by the zoom: 103 gives (103 - 100) / 2 = 1.5 and so
    // tile 1, 99 gives -0.5 and so tile 0, and 97 gives -1.5 and so tile -1.
    const Case toMap[] = {
        {1.0, 0, 0, {10, 20}, {10, 20}},
        {2.0, 100, 0, {1, 0}, {103, 0}},
        // Within one zoom unit left of or above the picture's origin: cut towards zero.
        {2.0, 100, 50, {0, 0}, {99, 49}},
        {2.0, 100, 50, {-1, -1}, {97, 47}},
    };
    for (const Case& c : toMap)
        EXPECT_EQ(view(c.zoom, c.offsetX, c.offsetY).CoordsFromXY(c.screen), c.map) << c.screen.x();
}

TEST(ViewGeometryTest, TurnIntoTheRotatedPictureAndBack)
{
    struct Case {
        ViewGeometry geometry;
        MapPoint map;
        QPoint rotated;
        MapPoint back;
    };
    // The turn goes about the middle of each picture. For {1323, 1624} the distance from (3584,
    // 2048) is (-2261, -424); x becomes (-2261 + 424) / √2 = -1299 and y (-2261 - 424) / √2 =
    // -1898.6, which from the middle (3982, 3982) leads to (2683, 2083).
    const Case cases[] = {
        {largeFacet(), {1323, 1624}, {2683, 2083}, {1323, 1624}},
        {largeFacet(), {1000, 1000}, {2895, 1413}, {999, 1001}}, // one tile off on the way back
        {largeFacet(), {3584, 2048}, {3982, 3982}, {3584, 2048}},
        {smallFacet(), {60, 50}, {78, 78}, {59, 50}},
        {smallFacet(), {50, 50}, {71, 71}, {50, 50}},
        {smallFacet(), {0, 0}, {71, 0}, {0, 0}},
        {smallFacet(), {0, 100}, {0, 71}, {0, 100}},
    };
    for (const Case& c : cases) {
        const QPoint rotated = c.geometry.RotatePoint(c.map, 45);
        EXPECT_EQ(rotated, c.rotated) << c.map.X << "," << c.map.Y;
        EXPECT_EQ(c.geometry.RotatePointRotated(rotated, -45), c.back) << c.map.X << "," << c.map.Y;
    }
}

TEST(ViewGeometryTest, RotatedMapGoesThroughTheRotatedPicture)
{
    ViewGeometry v = largeFacet();
    v.Rotated = true;
    v.ZoomLevel = 2.0;
    v.OffsetX = -5000;
    v.OffsetY = -4000;
    // The zoom and offset apply to the rotated position (2683, 2083), not to the tile: 2 * 2683 -
    // 5000 = 366.
    EXPECT_EQ(v.XYFromCoords(MapPoint{1323, 1624}), QPoint(2 * 2683 - 5000, 2 * 2083 - 4000));
    EXPECT_EQ(v.CoordsFromXY(QPoint(2 * 2683 - 5000, 2 * 2083 - 4000)), (MapPoint{1323, 1624}));
}

TEST(ViewGeometryTest, VisibleAreaCoversTheCanvasWithOneSpareTile)
{
    const VisibleMapArea fresh;
    EXPECT_EQ(fresh.Left, 0);
    EXPECT_EQ(fresh.Top, 0);
    EXPECT_EQ(fresh.Right, 100000.0);
    EXPECT_EQ(fresh.Bottom, 0);

    struct Case {
        double zoom;
        int offsetX, offsetY;
        double left, top, right, bottom;
    };
    // Each edge is the canvas edge turned into tiles, then moved out by one. At zoom 2 and offset
    // -200 the left is 200 / 2 - 1 = 99 and the right (600 + 200) / 2 + 1 = 401.
    const Case cases[] = {
        {1.0, 0, 0, -1, -1, 601, 401},
        {2.0, -200, -100, 99, 49, 401, 251},
    };
    for (const Case& c : cases) {
        const VisibleMapArea area = view(c.zoom, c.offsetX, c.offsetY).VisibleArea(600, 400);
        EXPECT_EQ(area.Left, c.left);
        EXPECT_EQ(area.Top, c.top);
        EXPECT_EQ(area.Right, c.right);
        EXPECT_EQ(area.Bottom, c.bottom);
    }
}

TEST(ViewGeometryTest, VisibleAreaOfTheRotatedMapIsTheBoxAroundTheTurnedCanvas)
{
    ViewGeometry v = smallFacet();
    v.Rotated = true;
    // The canvas is as large as the rotated picture, so the box around it, turned back, has to
    // reach past all four sides of the flat one.
    const VisibleMapArea area = v.VisibleArea(142, 142);
    // The rotated square's corners are the flat picture's edge midpoints, and beyond.
    EXPECT_LT(area.Left, 0);
    EXPECT_LT(area.Top, 0);
    EXPECT_GT(area.Right, 100);
    EXPECT_GT(area.Bottom, 100);
}

TEST(ViewGeometryTest, VisiblePictureIsClippedToTheCanvasWithASparePixel)
{
    struct Case {
        double zoom;
        int offsetX, offsetY;
        QRect source;
        QRectF target;
    };
    // The source is in picture pixels and the target in canvas pixels. At zoom 2 a canvas 50 wide
    // shows 50 / 2 + 1 = 26 picture pixels, drawn 52 wide; at 0.25 the whole picture fits and is
    // drawn 25 wide.
    const Case cases[] = {
        {1.0, -10, -20, {10, 20, 51, 41}, {0, 0, 51, 41}},
        {1.0, 0, 0, {0, 0, 51, 41}, {0, 0, 51, 41}},
        {2.0, 0, 0, {0, 0, 26, 21}, {0, 0, 52, 42}},
        {0.25, 10, 0, {0, 0, 100, 100}, {10, 0, 25, 25}},
        {1.0, 100, 0, {}, {}},  // right of the canvas
        {1.0, -100, 0, {}, {}}, // left of it
    };
    for (const Case& c : cases) {
        const PictureSpan span = view(c.zoom, c.offsetX, c.offsetY).VisiblePicture(QSize(100, 100), 50, 40);
        EXPECT_EQ(span.Source, c.source) << c.zoom << " " << c.offsetX;
        EXPECT_EQ(span.Target, c.target) << c.zoom << " " << c.offsetX;
    }
}

TEST(ViewGeometryTest, CenteringCutsTowardsZero)
{
    ViewGeometry v;
    v.CenterOn(MapPoint{1000, 2000}, 600, 401);
    EXPECT_EQ(v.OffsetX, -700);
    EXPECT_EQ(v.OffsetY, -1799); // Trunc(200.5 - 2000)
}

TEST(ViewGeometryTest, NothingNotFiniteBecomesACoordinate)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Converting a double that does not fit into an int is undefined in C++. Values that are not
    // finite become 0, while a finite one that is too large is held at the limit.
    EXPECT_EQ(ViewGeometry::WholeTowardZero(nan), 0);
    EXPECT_EQ(ViewGeometry::WholeTowardZero(inf), 0);
    EXPECT_EQ(ViewGeometry::WholeFloor(-inf), 0);
    EXPECT_EQ(ViewGeometry::WholeTowardZero(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(ViewGeometry::WholeFloor(-2.5), -3);

    for (double zoom : {0.0, -1.0, nan, inf})
        EXPECT_TRUE(view(zoom, 10, 10).VisiblePicture(QSize(100, 100), 50, 40).isEmpty()) << zoom;
    // Dividing by a zoom of 0 or by one that is not a number gives no tile.
    for (double zoom : {0.0, nan})
        EXPECT_EQ(view(zoom, 10, 10).CoordsFromXY(QPoint(20, 20)), (MapPoint{0, 0})) << zoom;
}

TEST(ViewGeometryTest, ModuloAndDistance)
{
    // The result takes the sign of the divisor, unlike std::fmod, which gives -7 for the second
    // case.
    EXPECT_DOUBLE_EQ(ViewGeometry::Modulo(125.5, 60), 5.5);
    EXPECT_DOUBLE_EQ(ViewGeometry::Modulo(-7, 60), 53);
    // Distance is the larger of the two axis differences, not their sum or the straight line: 3
    // and 5 give 5.
    EXPECT_EQ(ViewGeometry::GetDistance(MapPoint{0, 0}, MapPoint{3, -5}), 5);
    EXPECT_EQ(ViewGeometry::GetDistance(MapPoint{-4, 2}, MapPoint{4, 2}), 8);
}

} // namespace
