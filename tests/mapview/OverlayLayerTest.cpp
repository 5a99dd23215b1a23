/*
 * Tests how map overlays are drawn, partly through the layer's static helpers (which facet a part
 * is on, where it repeats, which overlay comes first) and partly by reading pixels of painted
 * pictures. The canvas tests register an overlay with overlay(), fill it with add(), then change
 * parts, overlay or scene and paint again. Overlay and test share the parts through shared
 * pointers, so a change reaches the next picture without registering anything anew. The own
 * character in the canvas's scene is shared state too, because relative shapes take their place
 * from it. The helper tests and the gradient test at the end need no canvas.
 */
#include "MapCanvasFixture.h"

#include "core/model/MapMembers.h"
#include "core/model/Overlay.h"
#include "core/model/OverlayLine.h"
#include "core/model/OverlayOval.h"
#include "core/model/OverlayRect.h"
#include "mapview/MapGradients.h"
#include "mapview/OverlayLayer.h"

#include <QPainter>

#include <functional>

using namespace core::model;
using core::app::App;
using core::settings::Colour;

namespace {

// Overlays drawn on the fixture's canvas at zoom 1 with the picture's origin at the canvas's,
// so that a map tile is a canvas pixel; the facet picture is red.
class OverlayLayerTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the lines below use the canvas. The canvas is 200
        // by 150 pixels, so a member at (100, 75) stands in its middle and centring on that member
        // leaves the origin at (0, 0).
        MapCanvasFixture::SetUp();
        // The first picture centres on the own character: here, where the view already is.
        canvas().Scene().UserMember = member("Ann|100,75,0,100,0,0");
        placeView(QPoint(0, 0));
    }

    // Registers the overlay in the application's list before it has parts; parts added through the
    // returned pointer are still drawn, since the list holds the same object.
    std::shared_ptr<Overlay> overlay(qint64 order = 0)
    {
        auto made = std::make_shared<Overlay>(QStringLiteral("none.xml"));
        made->Enabled = true;
        made->Order = order;
        App::instance()->AllOverlays << made;
        return made;
    }

    // Returns the part with its own type rather than as a base pointer, so that a test can later
    // change fields such as Bounds or Radius on the object the overlay holds.
    template <typename Part>
    std::shared_ptr<Part> add(Overlay& to, std::shared_ptr<Part> part, Colour colour, qint64 facet = 0)
    {
        part->ForeColor = colour;
        part->Facet = facet;
        to.Parts << part;
        return part;
    }

    /// The columns of `row` whose pixel is `colour`.
    static QList<int> columns(const QImage& picture, int row, QColor colour)
    {
        QList<int> found;
        // Only exact matches count: a pixel blended with its background would be missing from the
        // list, so these checks also demand crisp lines.
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, row) == colour)
                found << x;
        return found;
    }

    // The same colour twice, as the model's type for parts and as Qt's type for pixels; the two
    // must stay equal or the column checks find nothing.
    const Colour green{0, 200, 0};
    const QColor greenOnScreen{0, 200, 0};
};

TEST(OverlayFacetTest, PartsBelongToTheirFacets)
{
    OverlayLine part(0, 0, 1, 1);
    struct Case {
        qint64 partFacet;
        qint64 shown;
        bool on;
    };
    // A facet of 0 or more matches that facet alone. The negative values are groups: -1 is on
    // facets 0 and 1 but not on 2, while -2 is on both facets tried here, 0 and 5.
    const Case cases[] = {
        {3, 3, true}, {3, 0, false}, {-1, 0, true}, {-1, 1, true}, {-1, 2, false},
        {-2, 0, true}, {-2, 5, true}, {0, 1, false},
    };
    for (const Case& c : cases) {
        // Packs both numbers into one label that differs for each case: part facet -1 shown on 2
        // reads as -8.
        SCOPED_TRACE(c.partFacet * 10 + c.shown);
        part.Facet = c.partFacet;
        EXPECT_EQ(OverlayLayer::PartOnFacet(&part, c.shown), c.on);
    }
    // A null part counts as being on no facet, so a caller may ask without checking first.
    EXPECT_FALSE(OverlayLayer::PartOnFacet(nullptr, 0));
}

// The repeat starts at `start`, moves by `interval` and ends at `limit`, which is itself a valid
// position; `lo` and `hi` bound the visible range. The expected list is in walking order, so it
// descends for a negative interval.
struct RepeatCase {
    const char* name;
    qint64 start, limit, interval, lo, hi;
    QList<qint64> expected;
};

TEST(OverlayRepeatTest, RepeatedPositionsCoverOnlyTheVisibleRange)
{
    // The extremes show that the first visible position must be calculated, not reached step by
    // step, and that the calculation must not overflow.
    constexpr qint64 big = std::numeric_limits<qint64>::max();
    constexpr qint64 small = std::numeric_limits<qint64>::min();
    // Worked examples: from 4 in steps of 8 the first position not left of 100 is 4 + 12 * 8 =
    // 100. The smallest qint64 ends in the digit 8 and is negative, so steps of 10 from it land on
    // 2, 12 and 22. The largest is a multiple of 7, so steps of -7 from it land on 14, 7 and 0.
    // From 100 in steps of -30 the walk ends at 40, because 10 lies below the visible 35.
    const RepeatCase cases[] = {
        {"from the start", 4, 7168, 8, 0, 30, {4, 12, 20, 28}},
        {"first position at or beyond the left", 4, 7168, 8, 100, 120, {100, 108, 116}},
        {"limit below the visible end", 0, 20, 10, 0, 100, {0, 10, 20}},
        {"start beyond the limit", 50, 20, 10, 0, 100, {}},
        {"an interval of 0 draws the first only", 5, 100, 0, 0, 100, {5}},
        {"an interval of 0 beyond the limit draws nothing", 500, 100, 0, 0, 1000, {}},
        {"a negative interval walks down to the limit", 40, 10, -10, 0, 100, {40, 30, 20, 10}},
        {"a negative interval from far outside", big, 0, -7, 0, 20, {14, 7, 0}},
        {"a negative interval stops at the visible start", 100, small, -30, 35, 200, {100, 70, 40}},
        {"a start far before the map", small, 30, 10, 0, 30, {2, 12, 22}},
        {"a start far beyond the map", big, big, 10, 0, 30, {}},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OverlayLayer::RepeatPositions(c.start, c.limit, c.interval, c.lo, c.hi), c.expected);
    }
}

TEST(OverlayOrderTest, LowerOrderIsDrawnFirstAndEqualOrdersKeepTheirPlace)
{
    QList<std::shared_ptr<Overlay>> list;
    // The two overlays of order 2 stand at places 0 and 2. A sort that is not stable could swap
    // them, which would change which one covers the other on the map.
    for (const qint64 order : {2, 1, 2, 0}) {
        list << std::make_shared<Overlay>(QStringLiteral("none.xml"));
        list.last()->Order = order;
    }
    // The checks below compare pointers with places in `list`, so they also rely on the call
    // leaving `list` in its old order.
    const auto sorted = OverlayLayer::InDrawingOrder(list);
    ASSERT_EQ(sorted.size(), 4);
    EXPECT_EQ(sorted[0], list[3]);
    EXPECT_EQ(sorted[1], list[1]);
    EXPECT_EQ(sorted[2], list[0]);
    EXPECT_EQ(sorted[3], list[2]);
}

TEST_F(OverlayLayerTest, RectangleOutlinesItsTilesAndMovesWithTheOwnCharacter)
{
    auto shapes = overlay();
    auto rect = add(*shapes, std::make_shared<OverlayRect>(10, 20, 5, 5), green);
    QImage picture = paint();
    // A width of 5 spans six pixels, 10 to 15, because both edges are drawn; row 20 is the top
    // edge, and row 22 meets just the two sides.
    EXPECT_EQ(columns(picture, 20, greenOnScreen), QList<int>({10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(columns(picture, 22, greenOnScreen), QList<int>({10, 15}));
    EXPECT_EQ(picture.pixelColor(12, 22), QColor(Qt::red)); // never filled

    // Relative bounds are offsets from the own character. With the member at (50, 60) the left
    // edge is 50 - 5 = 45, the right 45 + 10 = 55 and the top 60 - 5 = 55, so row 55 shows 11
    // green pixels and row 60 the two sides.
    rect->Relative = true;
    rect->Bounds = MapRect{-5, -5, 10, 10};
    // Moving the member must not move the view: if the canvas followed it, the columns expected
    // below would be off.
    canvas().Scene().UserMember->X = 50;
    canvas().Scene().UserMember->Y = 60;
    picture = paint();
    EXPECT_EQ(columns(picture, 55, greenOnScreen).size(), 11);
    EXPECT_EQ(columns(picture, 60, greenOnScreen), QList<int>({45, 55}));
}

TEST_F(OverlayLayerTest, RotatedMapDrawsARectangleAsADiamond)
{
    auto shapes = overlay();
    add(*shapes, std::make_shared<OverlayRect>(100, 100, 50, 50), green);
    canvas().setMapIsRotated(true);
    // Centres on the middle of the rectangle, so that its corners lie around the middle of the
    // canvas.
    canvas().CenterOnPoint(MapPoint{125, 125}, 0);
    ASSERT_TRUE(WaitForPictures(canvas()));
    const QImage picture = paint();
    const QPoint top = canvas().XYFromCoords(MapPoint{100, 100});
    const QPoint right = canvas().XYFromCoords(MapPoint{150, 100});
    const QPoint left = canvas().XYFromCoords(MapPoint{100, 150});
    EXPECT_EQ(top.x(), canvas().XYFromCoords(MapPoint{150, 150}).x()); // a diamond, not a square
    EXPECT_NE(left.x(), right.x());
    // Half way along the edge from (100, 100) to (150, 100). The integer division and the slanted
    // line can each be off by a pixel, so the eight neighbours are accepted as well.
    const QPoint midEdge((top.x() + right.x()) / 2, (top.y() + right.y()) / 2);
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            near = near || picture.pixelColor(midEdge + QPoint(dx, dy)) == greenOnScreen;
    EXPECT_TRUE(near);
}

TEST_F(OverlayLayerTest, RepeatedLinesMakeAGridAcrossThePicture)
{
    auto shapes = overlay();
    // The end row of -1 stands for the far edge, not for a row above the map: the line is found
    // both at row 5 and at row 140.
    auto vertical = add(*shapes, std::make_shared<OverlayLine>(4, 0, 4, -1), green, OverlayFacet::AllFacets);
    vertical->RepeatAxis = OverlayPart::RepeatAxes::X;
    vertical->RepeatInterval = 50;
    auto horizontal = add(*shapes, std::make_shared<OverlayLine>(0, 10, 30, 10), Colour(0, 0, 200));
    horizontal->RepeatAxis = OverlayPart::RepeatAxes::Y;
    horizontal->RepeatInterval = 40;
    // The maximum stops the lines at 10, 50 and 90, since 130 lies beyond 100. The vertical lines
    // have no maximum set and run on to 154, the last step inside the 200 columns.
    horizontal->RepeatMax = 100;
    const QImage picture = paint();
    EXPECT_EQ(columns(picture, 140, greenOnScreen), QList<int>({4, 54, 104, 154}));
    EXPECT_EQ(columns(picture, 5, greenOnScreen), QList<int>({4, 54, 104, 154}));
    QList<int> rows;
    // Column 20 lies within the horizontal lines, which reach from 0 to 30, and clear of the green
    // columns 4 and 54. Rows 5 and 140 above likewise avoid the blue rows.
    for (int y = 0; y < picture.height(); ++y)
        if (picture.pixelColor(20, y) == QColor(0, 0, 200))
            rows << y;
    EXPECT_EQ(rows, QList<int>({10, 50, 90}));
}

TEST_F(OverlayLayerTest, RepeatFromOutsideFilesEndsWhateverItsNumbers)
{
    auto shapes = overlay();
    // From the largest start a file can give, one tile at a time down to 0.
    auto backwards = add(*shapes, std::make_shared<OverlayLine>(std::numeric_limits<qint64>::max(), 0, 0, 100),
                         Colour(0, 0, 200));
    backwards->RepeatAxis = OverlayPart::RepeatAxes::X;
    backwards->RepeatInterval = -1;
    backwards->RepeatMax = 0;
    // Added after the blue line and therefore drawn over it; in the other order blue would cover
    // column 30.
    auto still = add(*shapes, std::make_shared<OverlayLine>(30, 0, 30, 100), green);
    still->RepeatAxis = OverlayPart::RepeatAxes::X; // interval 0: drawn where it starts
    const QImage picture = paint();
    EXPECT_EQ(columns(picture, 50, greenOnScreen), QList<int>({30}));
    EXPECT_EQ(columns(picture, 50, QColor(0, 0, 200)).size(), 199); // every column of the canvas but the green one

    // Read as a plain number, -1 would let the blue lines run through all visible columns; as a
    // mark for the edge it stops them before they reach the canvas.
    backwards->RepeatMax = -1; // down to the picture's edge, which lies beyond the screen
    EXPECT_TRUE(columns(paint(), 50, QColor(0, 0, 200)).isEmpty());
}

TEST_F(OverlayLayerTest, OrderOverrideColourAndDisabledOverlays)
{
    // The overlay that belongs on top is registered first, so drawing in list order would leave
    // green on top and fail the first check. Pixel (10, 15) is on the left edge of both
    // rectangles.
    auto upper = overlay(2);
    add(*upper, std::make_shared<OverlayRect>(10, 10, 20, 20), Colour(0, 0, 200));
    auto lower = overlay(1);
    add(*lower, std::make_shared<OverlayRect>(10, 10, 20, 20), green);
    EXPECT_EQ(paint().pixelColor(10, 15), QColor(0, 0, 200)); // order 2 lies on top

    upper->Enabled = false;
    EXPECT_EQ(paint().pixelColor(10, 15), greenOnScreen);
    // The override replaces the part's own green without changing the part.
    lower->OverrideColor = true;
    lower->OverrideColorValue = Colour(200, 200, 0);
    EXPECT_EQ(paint().pixelColor(10, 15), QColor(200, 200, 0));
    // The canvas shows facet 0, so a part moved to facet 3 disappears and the red picture is seen
    // again.
    lower->Parts.first()->Facet = 3;
    EXPECT_EQ(paint().pixelColor(10, 15), QColor(Qt::red));
}

TEST_F(OverlayLayerTest, CircleAlphaIsItsOpacity)
{
    auto shapes = overlay();
    auto circle = add(*shapes, std::make_shared<OverlayOval>(100, 70, 20, true), Colour(0, 0, 200, 255));
    EXPECT_EQ(paint().pixelColor(100, 70), QColor(0, 0, 200)); // 255: solid
    circle->ForeColor = Colour(0, 0, 200, 0);
    EXPECT_EQ(paint().pixelColor(100, 70), QColor(Qt::red)); // 0: invisible
    circle->ForeColor = Colour(0, 0, 200, 128);
    const QColor half = paint().pixelColor(100, 70);
    // 128 / 255 is about 0.502, which gives 200 * 0.502 = 100 blue and leaves 255 * 0.498 = 127 of
    // the red below.
    EXPECT_NEAR(half.blue(), 100, 2);
    EXPECT_NEAR(half.red(), 127, 2);
    EXPECT_EQ(paint().pixelColor(100, 95), QColor(Qt::red)); // outside the radius

    // A relative circle is centred on the member itself. Its stored centre is not added as a
    // rectangle's bounds are: that would put it at (130, 100) and leave (30, 30) red.
    circle->Relative = true;
    circle->ForeColor = Colour(0, 0, 200, 255);
    canvas().Scene().UserMember->X = 30;
    canvas().Scene().UserMember->Y = 30;
    const QImage moved = paint();
    EXPECT_EQ(moved.pixelColor(30, 30), QColor(0, 0, 200));
    EXPECT_EQ(moved.pixelColor(100, 70), QColor(Qt::red));
}

// A map at rest repaints its facet picture and overlays from a kept copy: the copy is the
// picture drawn afresh, and every change of what they are drawn from draws them again.
TEST_F(OverlayLayerTest, TheKeptPictureIsRedrawnWhenAnythingItShowsChanges)
{
    auto shapes = overlay();
    auto rect = add(*shapes, std::make_shared<OverlayRect>(10, 20, 5, 5), green);
    auto line = add(*shapes, std::make_shared<OverlayLine>(30, 10, 60, 40), green);
    auto grid = add(*shapes, std::make_shared<OverlayLine>(0, 0, 0, -1), green);
    grid->RepeatAxis = OverlayPart::RepeatAxes::X;
    grid->RepeatInterval = 50;
    auto oval = add(*shapes, std::make_shared<OverlayOval>(150, 100, 10, false), Colour(0, 200, 0, 255));
    auto relative = add(*shapes, std::make_shared<OverlayRect>(-3, -3, 6, 6), green);
    relative->Relative = true;

    const QImage fresh = paint();
    paint(); // the second picture of the same view keeps its copy
    ASSERT_EQ(paint(), fresh);

    // The changes add up, so their order matters. Once `shapes` is switched off its parts no
    // longer show, which is why the next case brings a new overlay; that one is still there for
    // the view and zoom cases. The relative rectangle spans columns 97 to 103 until the member's
    // move to 120 takes it to 117 to 123.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a part's colour", [&] { rect->ForeColor = Colour(0, 0, 200); }},
        {"a part's pen", [&] { rect->PenWidth = 3; }},
        {"a rectangle's bounds", [&] { rect->Bounds.Left = 12; }},
        {"a line's end", [&] { line->p2 = MapPoint{70, 40}; }},
        {"a grid's interval", [&] { grid->RepeatInterval = 40; }},
        {"a grid's axis", [&] { grid->RepeatAxis = OverlayPart::RepeatAxes::Y; }},
        {"a circle's radius", [&] { oval->Radius = 14; }},
        {"a circle filled", [&] { oval->Fill = true; }},
        {"a part's facet", [&] { line->Facet = 3; }},
        {"the override colour", [&] {
             shapes->OverrideColor = true;
             shapes->OverrideColorValue = Colour(200, 200, 0);
         }},
        {"the own character moving a relative shape", [&] { canvas().Scene().UserMember->X = 120; }},
        {"a part added", [&] { add(*shapes, std::make_shared<OverlayRect>(80, 80, 4, 4), green); }},
        {"the overlay switched off", [&] { shapes->Enabled = false; }},
        {"another overlay", [&] { add(*overlay(), std::make_shared<OverlayRect>(5, 5, 4, 4), green); }},
        {"the view moved", [&] { placeView(QPoint(-4, 0)); }},
        {"the zoom", [&] { canvas().setZoomLevel(2); }},
    };
    for (const auto& c : cases) {
        // Two pictures before each change: the first takes in the previous case's change, the
        // second leaves a kept copy. Without a copy the next paint would draw afresh anyway and
        // the case would prove nothing.
        paint();
        const QImage before = paint();
        ASSERT_EQ(paint(), before) << c.name; // drawn from the copy
        c.change();
        EXPECT_NE(paint(), before) << c.name;
    }
}

TEST(RectGradientTest, RingsBlendFromTheEdgeInward)
{
    const Colour inner(255, 0, 0, 0);
    const Colour outer(0, 0, 255, 100);
    // Allows one level of rounding in each channel, alpha included.
    const auto near = [](QColor seen, Colour expected) {
        const QColor want = expected.toQColor();
        return std::abs(seen.red() - want.red()) <= 1 && std::abs(seen.green() - want.green()) <= 1
            && std::abs(seen.blue() - want.blue()) <= 1 && std::abs(seen.alpha() - want.alpha()) <= 1;
    };
    for (const qint64 width : {50, 0}) {
        SCOPED_TRACE(width);
        QImage picture(200, 100, QImage::Format_ARGB32);
        picture.fill(QColor(1, 2, 3));
        {
            QPainter g(&picture);
            // Source mode writes the gradient's alpha into the picture instead of blending it over
            // the opaque fill, so that pixels can be compared with the blended colours directly.
            // The inner block ends the painter before they are read.
            g.setCompositionMode(QPainter::CompositionMode_Source);
            MapGradients::DrawRectGradient(g, 200, 100, inner, outer, width);
        }
        // Ring i's top edge is row i.
        const double span = width == 50 ? 50 : 100;
        for (const int i : {0, 25, 49}) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(near(picture.pixelColor(100, i), MapGradients::Blend(outer, inner, i / span)));
        }
        EXPECT_TRUE(near(picture.pixelColor(0, 50), outer)); // ring 0 runs along every edge
    }
    // Half of 255 is 127.5, and the fraction is dropped. At 1 the second colour comes back
    // exactly.
    EXPECT_EQ(MapGradients::Blend(outer, inner, 0.5), Colour(127, 0, 127, 50));
    EXPECT_EQ(MapGradients::Blend(outer, inner, 1), inner);
}

} // namespace
