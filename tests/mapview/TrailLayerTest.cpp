/*
 * Paints a small canvas with a stored trail and looks for the trail's squares in the picture by
 * their colour. The fixture stores a solid green for both ends of the trail, so a square has the
 * same colour wherever it stands in the trail. Tests change a setting, call LoadSettings so that
 * the canvas takes it up, add points and then paint. Trimming and blending are also called
 * directly on TrailLayer, and the default colours are read from a profile without the green ones.
 */
#include "MapCanvasFixture.h"

#include "core/model/MapMembers.h"
#include "core/model/TrailPosition.h"
#include "mapview/TrailLayer.h"

#include <QPainter>

using namespace core::model;
using core::settings::Colour;

namespace {

class TrailLayerTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        store->SetValue("TrailEnabled", "True");
        // An opaque green trail, so its squares stand out on the red facet picture.
        for (const char* prefix : {"trail", "trailend"}) {
            store->SetValue(QString::fromLatin1(prefix) + "_red", "0");
            store->SetValue(QString::fromLatin1(prefix) + "_green", "200");
            store->SetValue(QString::fromLatin1(prefix) + "_blue", "0");
            // The stored alpha counts transparency: 0 is solid and 255 is clear. Any other value
            // would mix the green with the background, and greenArea, which compares exact
            // colours, would find nothing.
            store->SetValue(QString::fromLatin1(prefix) + "_alpha", "0");
        }
    }

    /// Adds points newest first, as the main window does: the last given is the newest.
    void walk(std::initializer_list<MapPoint> points, qint64 facet = 0)
    {
        for (const MapPoint& p : points)
            canvas().Scene().MovementTrail.prepend(std::make_shared<TrailPosition>(p.X, p.Y, facet));
    }

    /// The green squares' pixels in `picture`.
    static QRect greenArea(const QImage& picture)
    {
        // A null rectangle adds nothing to a union, so the result is the box around the green
        // pixels, and it stays empty when there are none.
        QRect area;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == QColor(0, 200, 0))
                    area |= QRect(x, y, 1, 1);
        return area;
    }
};

TEST_F(TrailLayerTest, TrimsToItsLengthAtThePaintAndKeepsTheNewest)
{
    store->SetValue("MaxTrail", "50");
    canvas().LoadSettings();
    // Adding points does not shorten the trail; the 60 points are cut only by the paint below, to
    // the length of 50 plus one.
    for (int i = 0; i < 60; ++i)
        walk({{qint64(10 + i), 10}});
    const auto newest = canvas().Scene().MovementTrail.first();
    paint();
    EXPECT_EQ(canvas().Scene().MovementTrail.size(), 51);
    EXPECT_EQ(canvas().Scene().MovementTrail.first(), newest);

    store->SetValue("TrailEnabled", "False"); // off: neither drawn nor trimmed
    // If trimming still ran, this length would leave 6 points, so the unchanged 51 shows that it
    // did not.
    store->SetValue("MaxTrail", "5");
    canvas().LoadSettings();
    paint();
    EXPECT_EQ(canvas().Scene().MovementTrail.size(), 51);
}

TEST_F(TrailLayerTest, TrimKeepsLengthPlusOneAndNothingForANegativeLength)
{
    TrailLayer::Trail trail;
    for (int i = 0; i < 5; ++i)
        trail << std::make_shared<TrailPosition>(i, i, 0);
    // The same list is cut again and again, so the lengths have to fall: 10 leaves the 5 points
    // alone, 2 leaves 3, 0 leaves 1 and -3 leaves none.
    TrailLayer::Trim(trail, 10);
    EXPECT_EQ(trail.size(), 5);
    TrailLayer::Trim(trail, 2);
    EXPECT_EQ(trail.size(), 3);
    TrailLayer::Trim(trail, 0);
    EXPECT_EQ(trail.size(), 1);
    TrailLayer::Trim(trail, -3);
    EXPECT_TRUE(trail.isEmpty());
}

TEST_F(TrailLayerTest, SquaresAreScaledByZoomAndSizeAndCentredOnTheirPoint)
{
    canvas().setZoomLevel(2);
    store->SetValue("TrailSize", "3");
    canvas().LoadSettings();
    canvas().CenterOnPoint(MapPoint{40, 40}, 0);
    walk({{20, 30}, {25, 25}}); // the newest, (25, 25), is not drawn
    const QRect area = greenArea(paint());
    const QPoint centre = canvas().XYFromCoords(MapPoint{20, 30});
    // A size of 3 at zoom 2 gives a side of 6 pixels, which starts half a side, 3 pixels, left of
    // and above the point.
    EXPECT_EQ(area, QRect(centre.x() - 3, centre.y() - 3, 6, 6));
    EXPECT_DOUBLE_EQ(TrailLayer::SquareSide(2, 2, 3), 12);
}

TEST_F(TrailLayerTest, NewestPointAndOtherFacetsAreNotDrawnButStay)
{
    placeView(QPoint(0, 0));
    // Added first, the point on facet 3 is the older one. It is therefore skipped for its facet,
    // while the point added next is skipped for being the newest.
    walk({{60, 60}}, 3);
    walk({{40, 40}});
    EXPECT_TRUE(greenArea(paint()).isEmpty()); // one point on another facet, the newest here
    EXPECT_EQ(canvas().Scene().MovementTrail.size(), 2);
    // Index 1 lies behind the newest point, where the paint would draw, so the paint has to step
    // over an empty entry there.
    canvas().Scene().MovementTrail.insert(1, nullptr);
    EXPECT_TRUE(greenArea(paint()).isEmpty());
    EXPECT_EQ(canvas().Scene().MovementTrail.size(), 3);
}

struct BlendCase {
    qint64 index;
    qint64 max;
    Colour start;
    Colour end;
    Colour expected;
};

TEST(TrailBlendTest, ColoursRunFromTheStartColourToTheEndColour)
{
    const Colour solid(245, 185, 65, 0);
    const Colour clear(245, 185, 65, 255);
    // Each channel moves by index/max of the way from start to end: 25/50 of 255 is 127.5 and
    // becomes 127, 1/50 of 255 is 5.1 and becomes 5.
    const BlendCase cases[] = {
        {50, 50, solid, clear, clear},                            // the oldest has the end colour
        {25, 50, solid, clear, Colour(245, 185, 65, 127)},        // halfway, cut toward zero
        {1, 50, solid, clear, Colour(245, 185, 65, 5)},           // almost the start colour
        {1, 2, Colour(0, 0, 0, 0), Colour(100, 200, 255, 255), Colour(50, 100, 127, 127)},
        {1, 50, clear, clear, clear},                             // equal colours stay
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(TrailLayer::PointColour(c.index, c.max, c.start, c.end), c.expected);
    }
}

// Kept apart from TrailLayerTest, whose SetUp stores trail colours and would hide the defaults.
class TrailDefaultsTest : public ProfileTest {};

TEST_F(TrailDefaultsTest, FirstRunTrailIsSolidAtTheCharacterAndClearAtItsEnd)
{
    auto& store = profile.loadSettings();
    const MapDisplayOptions first = MapDisplayOptions::Read(store);
    EXPECT_EQ(first.ColorTrail, Colour(245, 185, 65, 0));
    EXPECT_EQ(first.ColorTrailEnd, Colour(245, 185, 65, 255));
    EXPECT_EQ(MapOptions::TrailEnd.read(store), first.ColorTrailEnd);

    // The two alphas are the defaults swapped, so a read that fell back to a default would be
    // noticed.
    store.SetValue("trail_alpha", "255"); // a stored value is read as it stands
    store.SetValue("trailend_alpha", "0");
    const MapDisplayOptions stored = MapDisplayOptions::Read(store);
    EXPECT_EQ(stored.ColorTrail.alpha(), 255);
    EXPECT_EQ(stored.ColorTrailEnd.alpha(), 0);
}

} // namespace
