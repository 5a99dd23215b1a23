/*
 * Checks how the map canvas moves its view: centring on a point, zooming about a fixed pixel,
 * gliding, following the own character, and saving and restoring the view. An offset is worked out
 * as middle - zoom × picture point and kept as a whole pixel. Glides read their progress from the
 * test clock, so a test advances the clock and then calls GlideStep() or lets the timer run. After
 * a change of facet a test waits for the pictures before it reads the facet or the offsets.
 */
#include "MapCanvasFixture.h"

#include "core/model/MapMembers.h"

#include <cmath>

using core::model::MapPoint;

namespace {

class MapMovementTest : public MapCanvasFixture {};

// The odd height puts the middle at 200.5, so the cut shows: -1799.5 becomes -1799, where rounding
// down would give -1800.
TEST_F(MapMovementTest, CentringPutsThePointAtTheMiddleCutTowardZero)
{
    canvas().resize(600, 401);
    canvas().CenterOnPoint(MapPoint{1000, 2000}, 0);
    EXPECT_EQ(offsets(), QPoint(-700, -1799)); // Trunc(200.5 - 2000)

    canvas().setZoomLevel(1.5);
    canvas().CenterOnPoint(MapPoint{3, 3}, 0);
    EXPECT_EQ(offsets(), QPoint(295, 196)); // Trunc(300 - 4.5), Trunc(200.5 - 4.5)
}

// The fixed pixel is the anchor if one is given, otherwise the middle, and centring overrides an
// anchor. A refused level changes neither zoom nor offsets, and the store keeps the level in
// force.
TEST_F(MapMovementTest, ZoomKeepsThePointUnderItsFixedPoint)
{
    struct Case {
        const char* name;
        bool centring;
        std::optional<QPoint> anchor;
        double level;
        QPoint fixed;
        double zoomAfter;
    };
    const Case cases[] = {
        {"anchor", false, QPoint(37, 101), 2.0, QPoint(37, 101), 2.0},
        {"no anchor: the middle", false, std::nullopt, 0.5, QPoint(100, 75), 0.5},
        {"centring ignores the anchor", true, QPoint(10, 10), 3.0, QPoint(100, 75), 3.0},
        {"a refused level", false, QPoint(37, 101), 0.05, QPoint(37, 101), 1.25},
    };
    for (const Case& c : cases) {
        canvas().setZoomLevel(1.0);
        placeView(QPoint(-33, -17));
        canvas().setZoomLevel(1.25);
        canvas().setCenterOnPlayer(c.centring);
        const QPoint before = offsets();
        // In the first case this is (70 / 1.25, 118 / 1.25) = (56, 94.4).
        const QPointF kept = QPointF(c.fixed - before) / 1.25; // the picture point under it
        canvas().ZoomTo(c.level, c.anchor);
        EXPECT_EQ(canvas().ZoomLevel(), c.zoomAfter) << c.name;
        // Drawn where the fixed point is, or less than a pixel right of and below it.
        const QPointF strayed = QPointF(offsets()) + canvas().ZoomLevel() * kept - c.fixed;
        // Zooming rounds offsets up, unlike the cut in CenterOnPoint(). For the first case the
        // exact y offset is 101 - 2 × 94.4 = -87.8, and -87 draws the point 0.8 low. For the
        // second the exact x offset is 46.8, where a cut to 46 would give -0.8 and fail here.
        EXPECT_GE(strayed.x(), 0.0) << c.name;
        EXPECT_LT(strayed.x(), 1.0) << c.name;
        EXPECT_GE(strayed.y(), 0.0) << c.name;
        EXPECT_LT(strayed.y(), 1.0) << c.name;
        if (c.zoomAfter == 1.25)
            EXPECT_EQ(offsets(), before) << c.name << ": the view stays still";
        EXPECT_EQ(store->GetReal("ZoomLevel", "0"), c.zoomAfter) << c.name;
    }
}

// Following overrides the anchor as centring does. Holding pixel (0, 0) instead would push a
// member in the middle out to (200, 150).
TEST_F(MapMovementTest, AFollowedMemberKeepsTheZoomAboutTheMiddle)
{
    canvas().setFollowPlayer(member("Ally|100,75,0,100,0,0"));
    canvas().ZoomTo(2.0, QPoint(0, 0));
    EXPECT_EQ(canvas().XYFromCoords(MapPoint{100, 75}), QPoint(100, 75));
}

// The share of the way covered is 1 - (1 - t / 250)³. At 15 ms that is 1 - 0.94³ = 0.1694, so the
// offsets are -169.4 and -84.7, cut to (-169, -84). Half the time covers 0.875 of the way.
TEST_F(MapMovementTest, GlideEasesOutOverAQuarterSecond)
{
    placeView(QPoint(0, 0));
    canvas().setCenterOnPlayer(true);
    canvas().GlideTo(MapPoint{1100, 575}, 0, false); // offsets (-1000, -500) centre it
    EXPECT_TRUE(canvas().Gliding());
    // Centring goes off at the start, or the next picture would jump to the own character in the
    // middle of the glide.
    EXPECT_FALSE(canvas().CenterOnPlayer());
    EXPECT_EQ(offsets(), QPoint(0, 0)); // the first step comes a period later

    const std::pair<int, QPoint> samples[] = {
        {0, QPoint(0, 0)},     {15, QPoint(-169, -84)}, {125, QPoint(-875, -437)},
        {249, QPoint(-999, -499)}, {250, QPoint(-1000, -500)},
    };
    qint64 elapsed = 0;
    for (const auto& [ms, expected] : samples) {
        // Sample times count from the start of the glide, so the clock moves on by the difference.
        clock->advanceMilliseconds(ms - elapsed);
        elapsed = ms;
        canvas().GlideStep();
        EXPECT_EQ(offsets(), expected) << ms << " ms";
        EXPECT_EQ(canvas().Gliding(), ms < 250) << ms << " ms";
    }
    EXPECT_FALSE(canvas().CenterOnPlayer()) << "no centring asked for";
}

// Here the canvas's own timer makes the steps. The clock is already past 250 ms, so the first step
// ends the glide, and the loop allows about a second of real time for it.
TEST_F(MapMovementTest, GlideTimerStepsTheViewToItsEnd)
{
    // The own character stands at the target, so the centring that follows leaves the offsets
    // unchanged.
    canvas().Scene().UserMember = member("Me|1100,575,0,100,0,0");
    placeView(QPoint(0, 0));
    canvas().GlideTo(MapPoint{1100, 575}, 0, true);
    clock->advanceMilliseconds(300); // late steps make the glide coarser, never longer
    for (int i = 0; i < 200 && canvas().Gliding(); ++i)
        QTest::qWait(5);
    EXPECT_FALSE(canvas().Gliding());
    EXPECT_EQ(offsets(), QPoint(-1000, -500));
    EXPECT_TRUE(canvas().CenterOnPlayer());
    EXPECT_TRUE(canvas().Interaction().WasCenterOnPlayer);
    EXPECT_EQ(stored("CenterOnPlayer"), "True");
}

// A move of one point, or one to a facet without pictures, jumps straight to its end. In the
// second case the offsets move to 100 - 500 = -400 while facet 0 stays on show.
TEST_F(MapMovementTest, GlidesThatNeedNoAnimationEndAtOnce)
{
    facets.addMissing(3);
    struct Case {
        const char* name;
        MapPoint target;
        qint64 facet;
        QPoint offsets;
    };
    const Case cases[] = {
        {"one point away", {101, 75}, 0, QPoint(-1, 0)},
        {"a facet without pictures", {500, 75}, 3, QPoint(-400, 0)},
    };
    for (const Case& c : cases) {
        placeView(QPoint(0, 0));
        // Turns centring off again, since the case before ended with it on.
        canvas().CenterOnCharacter(false);
        canvas().GlideTo(c.target, c.facet, true);
        EXPECT_FALSE(canvas().Gliding()) << c.name;
        EXPECT_EQ(offsets(), c.offsets) << c.name;
        EXPECT_EQ(canvas().Facet(), 0) << c.name;
        EXPECT_TRUE(canvas().CenterOnPlayer()) << c.name << ": followAfter applies at once";
    }
}

// Zooming during a glide stops it where it is, and the centring asked for at its end never comes.
TEST_F(MapMovementTest, AnInterruptedGlideDropsItsSwitchToCentring)
{
    placeView(QPoint(0, 0));
    canvas().GlideTo(MapPoint{1100, 75}, 0, true);
    clock->advanceMilliseconds(15);
    canvas().GlideStep();
    canvas().ZoomTo(1.1, QPoint(50, 50));
    EXPECT_FALSE(canvas().Gliding());
    const QPoint left = offsets();
    clock->advanceMilliseconds(500);
    // Real time for a timer left running to fire, which would move the view.
    QTest::qWait(40);
    EXPECT_EQ(offsets(), left);
    EXPECT_FALSE(canvas().CenterOnPlayer());
}

TEST_F(MapMovementTest, CentringOnTheCharacterStoresTheChoiceAndShowsItsFacet)
{
    facets.add(1, QSize(100, 100), Qt::green, Qt::yellow);
    canvas().setFollowPlayer(member("Ally|10,10,0,100,0,0"));
    canvas().CenterOnCharacter(true); // without an own member: flags and setting only
    EXPECT_TRUE(canvas().CenterOnPlayer());
    EXPECT_EQ(canvas().FollowPlayer(), nullptr);
    EXPECT_EQ(stored("CenterOnPlayer"), "True");

    canvas().Scene().UserMember = member("Me|10,10,1,100,0,0");
    canvas().CenterOnCharacter(true);
    ASSERT_TRUE(WaitForPictures(canvas()));
    EXPECT_EQ(canvas().Facet(), 1);
    canvas().CenterOnCharacter(false);
    EXPECT_FALSE(canvas().Interaction().WasCenterOnPlayer);
    EXPECT_EQ(stored("CenterOnPlayer"), "False");
}

// UserMoved() acts on WasCenterOnPlayer: when false it leaves centring and facet alone, when true
// it turns centring on and shows the character's facet.
TEST_F(MapMovementTest, TheOwnCharactersMoveRestoresTheCentringTheUserChose)
{
    facets.add(1, QSize(100, 100), Qt::green, Qt::yellow);
    canvas().Scene().UserMember = member("Me|10,10,1,100,0,0");
    canvas().Interaction().WasCenterOnPlayer = false;
    canvas().UserMoved();
    EXPECT_FALSE(canvas().CenterOnPlayer());
    EXPECT_EQ(canvas().Facet(), 0);

    canvas().Interaction().WasCenterOnPlayer = true;
    canvas().UserMoved();
    ASSERT_TRUE(WaitForPictures(canvas()));
    EXPECT_TRUE(canvas().CenterOnPlayer());
    EXPECT_EQ(canvas().Facet(), 1);
}

} // namespace

namespace {

class SavedViewTest : public MapCanvasFixture {};

// The saved point is the middle of the view and not its offset: (100 + 1400, 75 + 825) = (1500,
// 900).
TEST_F(SavedViewTest, AFreeViewIsStoredByItsCentreAndFacet)
{
    facets.add(2, QSize(100, 100), Qt::green, Qt::yellow);
    canvas().CenterOnPoint(MapPoint{1500, 900}, 2);
    ASSERT_TRUE(WaitForPictures(canvas()));
    canvas().SaveView();
    EXPECT_EQ(stored("viewx"), "1500");
    EXPECT_EQ(stored("viewy"), "900");
    EXPECT_EQ(stored("viewfacet"), "2");
    EXPECT_EQ(stored("viewsaved"), "True");
}

// Rotation depends on the size of the facet, so offsets worked out with facet 0's pivot would miss
// the middle once facet 2 is shown. Restoring, centring and gliding are each checked for this.
TEST_F(SavedViewTest, TheRotatedMapCentresThePointOnTheFacetItSwitchesTo)
{
    // Facet 0 (400 × 400) is shown first; the saved point lies on facet 2, of other pivots.
    facets.add(2, QSize(2000, 1000), Qt::green, Qt::yellow);
    store->SetValue("RotateMap", true);
    store->SetValue("viewsaved", true);
    store->SetValue("viewx", qint64(1500));
    store->SetValue("viewy", qint64(900));
    store->SetValue("viewfacet", qint64(2));
    const MapPoint saved{1500, 900};
    const QPoint middle(100, 75);
    EXPECT_TRUE(canvas().TakeRestoredView()) << "the first paint restores the view";
    ASSERT_TRUE(WaitForPictures(canvas()));
    EXPECT_EQ(canvas().Facet(), 2);
    EXPECT_EQ(canvas().XYFromCoords(saved), middle) << "restored";

    const std::pair<const char*, std::function<void(MapCanvas&)>> moves[] = {
        {"centre", [&](MapCanvas& m) { m.CenterOnPoint(saved, 2); }},
        {"glide", [&](MapCanvas& m) {
             m.GlideTo(saved, 2, false);
             clock->advanceMilliseconds(250);
             m.GlideStep();
         }},
    };
    for (const auto& [name, move] : moves) {
        // Back to facet 0 first, so that the move under test has to change facets.
        canvas().CenterOnPoint(MapPoint{200, 200}, 0);
        ASSERT_TRUE(WaitForPictures(canvas()));
        ASSERT_EQ(canvas().Facet(), 0);
        move(canvas());
        ASSERT_TRUE(WaitForPictures(canvas()));
        EXPECT_EQ(canvas().Facet(), 2) << name;
        EXPECT_EQ(canvas().XYFromCoords(saved), middle) << name;
    }
}

// Saving while following marks the view as not saved but leaves the old coordinates in the store.
TEST_F(SavedViewTest, AViewThatFollowsACharacterIsNotStored)
{
    const std::pair<const char*, std::function<void(MapCanvas&)>> following[] = {
        {"own character", [](MapCanvas& m) { m.setCenterOnPlayer(true); }},
        {"another member", [this](MapCanvas& m) { m.setFollowPlayer(member("Ally|5,5,0,100,0,0")); }},
    };
    for (const auto& [name, follow] : following) {
        store->SetValue("viewsaved", true);
        store->SetValue("viewx", qint64(7));
        follow(canvas());
        canvas().SaveView();
        EXPECT_EQ(stored("viewsaved"), "False") << name;
        EXPECT_EQ(stored("viewx"), "7") << name << ": the old view is kept";
        // Both ways of following are cleared, so the next row tests its own alone.
        canvas().setCenterOnPlayer(false);
        canvas().setFollowPlayer(nullptr);
    }
}

} // namespace
