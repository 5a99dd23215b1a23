#include "MapCanvasFixture.h"
#include "WithheldFile.h"

#include "core/model/MapMembers.h"

#include <QFile>

#include <cmath>
#include <optional>

using core::model::MapPoint;

namespace {

constexpr qint64 kFacet = 3;
const QPointF kMiddle(100, 75); // of the fixture's 200 × 150 canvas

// Turning the map with Rotate Map keeps the map point at the middle of the view there, from
// whatever view the user stands in, both ways. Facet 3 (1600 × 1800) is shown besides the
// fixture's facet 0, so that its pivots differ from the first facet's.
class MapRotationTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        facets.add(kFacet, QSize(1600, 1800), Qt::green, Qt::yellow);
    }

    /// The map point, in reals, that the view draws at the middle of the canvas.
    QPointF middleMapPoint() { return canvas().View().MapToScreen().inverted().map(kMiddle); }
    /// Where the view draws map point `map`, in reals.
    QPointF drawnAt(QPointF map) { return canvas().View().MapToScreen().map(map); }

    /// The map tile at the middle, for a failure's text.
    static std::string shown(const MapCanvas& map)
    {
        return testing::PrintToString(map.CoordsFromXY(kMiddle.toPoint()));
    }

    /// Rotate Map, its pictures waited for, and the picture that follows drawn.
    void toggleRotation()
    {
        canvas().setMapIsRotated(!canvas().MapIsRotated());
        ASSERT_TRUE(WaitForPictures(canvas()));
        paint();
    }

    /// The distance in screen pixels, along x and along y, between where `map` is drawn and
    /// the middle of the canvas.
    std::pair<double, double> offMiddle(QPointF map)
    {
        const QPointF at = drawnAt(map);
        return {std::abs(at.x() - kMiddle.x()), std::abs(at.y() - kMiddle.y())};
    }
};

TEST_F(MapRotationTest, RotateMapKeepsTheMiddleMapPointFromEveryStartingView)
{
    enum class Start { OnCharacter, GoTo, FreeView, SavedView };
    struct Case {
        const char* name;
        Start start;
        MapPoint at;
        double zoom;
    };
    const Case cases[] = {
        {"centred on the own character", Start::OnCharacter, {1487, 1700}, 1.0},
        {"centred on the own character, zoomed in", Start::OnCharacter, {1487, 1700}, 2.5},
        {"held after Go To", Start::GoTo, {1487, 1700}, 1.0},
        {"held after Go To, zoomed in", Start::GoTo, {1487, 1700}, 2.5},
        {"held after Go To, at the largest zoom", Start::GoTo, {300, 1200}, 7.0},
        {"free view, zoomed out", Start::FreeView, {1487, 1700}, 0.5},
        {"free view near the facet's corner", Start::FreeView, {1590, 10}, 1.0},
        {"saved view", Start::SavedView, {892, 725}, 1.0},
        {"saved view, zoomed in", Start::SavedView, {892, 725}, 3.0},
        {"saved view, at the smallest zoom", Start::SavedView, {892, 725}, 0.1},
    };
    facets.source()(kFacet)->Preload(); // read once, not at every turn
    for (const Case& c : cases) {
        for (const bool rotatedFirst : {false, true}) {
            const std::string name = std::string(c.name) + (rotatedFirst ? ", rotated first" : ", flat first");
            destroyCanvas();
            store->SetValue("CenterOnPlayer", false); // a row centred on the character stored it
            store->SetValue("RotateMap", rotatedFirst);
            store->SetValue("ZoomLevel", c.zoom);
            store->SetValue("viewsaved", c.start == Start::SavedView);
            store->SetValue("viewx", c.at.X);
            store->SetValue("viewy", c.at.Y);
            store->SetValue("viewfacet", kFacet);
            MapCanvas& map = canvas(); // its first picture restores a saved view
            switch (c.start) {
            case Start::OnCharacter:
                map.Scene().UserMember = member(QStringLiteral("Me|%1,%2,%3,100,0,0").arg(c.at.X).arg(c.at.Y).arg(kFacet));
                map.CenterOnCharacter(true);
                break;
            case Start::GoTo:
                map.HoldView();
                map.CenterOnPoint(c.at, kFacet);
                break;
            case Start::FreeView:
                map.CenterOnPoint(c.at, kFacet);
                break;
            case Start::SavedView:
                break;
            }
            ASSERT_TRUE(WaitForPictures(map)) << name;
            paint();
            ASSERT_EQ(map.Facet(), kFacet) << name;
            ASSERT_EQ(map.View().Rotated, rotatedFirst) << name;
            ASSERT_EQ(map.CenterOnPlayer(), c.start == Start::OnCharacter) << name;

            // A pixel's worth on screen; the centring on the character places the tile's
            // pixel of the turned picture, which may lie up to a tile beside the tile itself.
            const double slack = c.start == Start::OnCharacter ? 1.0 + 1.5 * c.zoom : 1.0;
            const QPointF first = middleMapPoint();
            // There and back three times: each turn keeps the place, none creeps from it.
            for (int turn = 0; turn < 6; ++turn) {
                const bool rotated = turn % 2 == 0 ? !rotatedFirst : rotatedFirst;
                toggleRotation();
                ASSERT_EQ(map.View().Rotated, rotated) << name;
                const auto [dx, dy] = offMiddle(first);
                EXPECT_LE(dx, slack) << name << ", turn " << turn + 1 << ": the middle shows "
                                     << shown(map) << " instead of " << testing::PrintToString(c.at);
                EXPECT_LE(dy, slack) << name << ", turn " << turn + 1;
            }
        }
    }
}

TEST_F(MapRotationTest, TheMiddleWhenTheTurnedPictureComesIsTheOneKept)
{
    canvas().HoldView();
    canvas().CenterOnPoint(MapPoint{892, 725}, kFacet);
    ASSERT_TRUE(WaitForPictures(canvas()));
    const QString rotatedFile = facets.pictureFile(kFacet, true);
    QFile file(rotatedFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    WithheldFile withheld(rotatedFile, file.readAll());
    file.close();
    ASSERT_TRUE(withheld.made());

    canvas().setMapIsRotated(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return withheld.waiting(); }, 10000));
    // The flat picture stays on show meanwhile, where it was, and can be dragged.
    EXPECT_FALSE(canvas().View().Rotated);
    EXPECT_EQ(canvas().CoordsFromXY(kMiddle.toPoint()), (MapPoint{892, 725}));
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(&canvas(), QPoint(60, 45));
    QTest::mouseMove(&canvas(), QPoint(80, 30));
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, QPoint(80, 30));
    const QPointF dragged = middleMapPoint();
    EXPECT_EQ(dragged, QPointF(862, 745));

    withheld.release();
    ASSERT_TRUE(WaitForPictures(canvas()));
    paint();
    ASSERT_TRUE(canvas().View().Rotated);
    const auto [dx, dy] = offMiddle(dragged);
    EXPECT_LE(dx, 1.0) << shown(canvas());
    EXPECT_LE(dy, 1.0);
}

TEST_F(MapRotationTest, AGlideUnderWayWhenTheMapTurnsEndsAtItsTarget)
{
    canvas().CenterOnPoint(MapPoint{400, 400}, kFacet);
    ASSERT_TRUE(WaitForPictures(canvas()));
    const MapPoint target{1200, 900};
    canvas().GlideTo(target, kFacet, false);
    ASSERT_TRUE(canvas().Gliding());
    clock->advanceMilliseconds(100);
    canvas().GlideStep(); // part of the way, on the flat picture's offsets

    toggleRotation();
    clock->advanceMilliseconds(250);
    canvas().GlideStep();
    EXPECT_FALSE(canvas().Gliding());
    ASSERT_TRUE(canvas().View().Rotated);
    const auto [dx, dy] = offMiddle(QPointF(target.X, target.Y));
    EXPECT_LE(dx, 1.0) << shown(canvas());
    EXPECT_LE(dy, 1.0);
}

} // namespace
