/*
 * Sends wheel, key and mouse events to a map canvas and checks the offsets, zoom level, popups,
 * repaints and log lines that result. The senders in the test class deliver an event before they
 * return, so a test can check its outcome on the next line. Ctrl, alt and shift are set on the
 * profile's keyboard and not in the key events. The middle pixel of the canvas is (100, 75), and
 * on the flat map a point is drawn at offset + zoom × point, which is where the expected offsets
 * come from.
 */
#include "MapCanvasFixture.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "mapview/tools/MapCategoryFilter.h"
#include "mapview/tools/MapOverlayControls.h"
#include "mapview/tools/MapQuickAdd.h"
#include "mapview/tools/MapSearch.h"

#include <QKeyEvent>
#include <QWheelEvent>

using namespace core::model;

namespace {

class MapInputTest : public MapCanvasFixture {
protected:
    /// Turns the wheel by `angle` eighths of a degree (120 a notch, positive away from the user).
    void wheel(QPoint at, int angle)
    {
        // The pixel delta stays null, so the canvas has just the angle to work from.
        QWheelEvent event(at, canvas().mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&canvas(), &event);
    }

    /// Sends a key press; true when the canvas took it as a map shortcut.
    bool key(int qtKey, const QString& text = {})
    {
        // The event itself carries no modifiers, so a test for ctrl or alt must set
        // profile.keyboard() before it calls this.
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&canvas(), &event);
        // A key event starts out accepted, so false means that the canvas ignored it. The arrow
        // keys give false although they move the view.
        return event.isAccepted();
    }

    /// Moves the pointer over the canvas with no button held.
    void hover(QPoint at)
    {
        // Sent straight to the canvas, so the real pointer does not move.
        QMouseEvent event(QEvent::MouseMove, at, canvas().mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas(), &event);
    }

    /// Presses twice as Qt reports it: press, release, double press, release.
    void doublePress(Qt::MouseButton button, QPoint at)
    {
        QTest::mouseClick(&canvas(), button, {}, at);
        QTest::mouseDClick(&canvas(), button, {}, at);
        QTest::mouseRelease(&canvas(), button, {}, at);
    }

    /// A control of the on-map controls over `area`, as if the last picture had drawn it.
    void control(const QString& action, QRect area)
    {
        // Paints still owed run first, so the area is added to the picture now on show.
        settle();
        controls().RecordControl(action, area);
    }
};

// Travel counts from the press point (50, 50): at (60, 45) the view has moved by (10, -5), at (80,
// 50) by (30, 0) in total. The first real movement stops centring and following but leaves the
// stored setting alone. WasCenterOnPlayer remembers the choice, and UserMoved() uses it to resume
// centring.
TEST_F(MapInputTest, DragMovesTheViewByThePointersTravelAndSuspendsCentring)
{
    canvas().Scene().UserMember = member("Me|100,75,0,100,0,0");
    canvas().CenterOnCharacter(true);
    // Must come after CenterOnCharacter(true), which clears the followed member.
    canvas().setFollowPlayer(member("Ally|5,5,0,100,0,0"));
    settle();
    const QPoint start = offsets();

    QTest::mousePress(&canvas(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(canvas().Interaction().isDrag);
    QTest::mouseMove(&canvas(), QPoint(50, 50)); // at the press point: nothing
    EXPECT_TRUE(canvas().CenterOnPlayer());
    QTest::mouseMove(&canvas(), QPoint(60, 45));
    EXPECT_EQ(offsets(), start + QPoint(10, -5));
    QTest::mouseMove(&canvas(), QPoint(80, 50));
    EXPECT_EQ(offsets(), start + QPoint(30, 0));
    EXPECT_FALSE(canvas().CenterOnPlayer());
    EXPECT_TRUE(canvas().Interaction().WasCenterOnPlayer);
    EXPECT_EQ(canvas().FollowPlayer(), nullptr);
    EXPECT_EQ(stored("CenterOnPlayer"), "True") << "the user's choice stays";
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, QPoint(80, 50));
    EXPECT_FALSE(canvas().Interaction().isDrag);

    // Centring takes place when a picture is drawn, so a paint is needed to show that the dragged
    // view holds.
    settle();
    EXPECT_EQ(offsets(), start + QPoint(30, 0)) << "no centring while suspended";
    canvas().UserMoved();
    EXPECT_TRUE(canvas().CenterOnPlayer());
    canvas().update(); // as the main window does after a move
    settle();
    EXPECT_EQ(offsets(), start) << "the next picture is centred on the own character";

    const QStringList log = profile.logMessages();
    for (const char* line : {"Event MouseDown", "Grab Focus", "Set isDrag", "Event MouseDrag",
                             "Toggle CenterOnPlayer", "Set nil to FollowPlayer", "Shift Viewport",
                             "Event MouseUp"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
}

// A full 120 of wheel angle adds ZoomDelta hundredths to the zoom. The steps add and do not
// multiply: 240 with a delta of 10 gives 1.0 + 0.1 + 0.1 = 1.2, not 1.21.
TEST_F(MapInputTest, OneWheelNotchZoomsOneStepAboutThePointer)
{
    struct Case {
        qint64 zoomDelta;
        QList<int> angles;
        double zoom;
    };
    const Case cases[] = {
        {10, {120}, 1.1},    // away from the user: in
        {10, {-120}, 0.9},   // toward the user: out
        {25, {120}, 1.25},
        {10, {60, 60}, 1.1}, // half notches add up to one
        {10, {240}, 1.2},
    };
    const QPoint pointer(37, 101);
    for (const Case& c : cases) {
        canvas().setZoomLevel(1.0);
        placeView(QPoint(-33, -17));
        canvas().Options().ZoomDelta = c.zoomDelta;
        // Taken before the wheel turns. At zoom 1.0 with offsets (-33, -17) it is (37 + 33, 101 +
        // 17) = (70, 118).
        const MapPoint map = canvas().CoordsFromXY(pointer);
        for (int angle : c.angles)
            wheel(pointer, angle);
        EXPECT_DOUBLE_EQ(canvas().ZoomLevel(), c.zoom) << c.zoomDelta << " " << c.angles.first();
        EXPECT_EQ(canvas().XYFromCoords(map), pointer) << "the tile corner stays under the pointer";
    }
    // The cases above end on whole notches, so no partial angle is left that could complete this
    // half notch.
    canvas().setZoomLevel(1.0);
    wheel(pointer, -60);
    EXPECT_EQ(canvas().ZoomLevel(), 1.0) << "half a notch is no step yet";
    EXPECT_TRUE(profile.logMessages().contains("Event MouseWheel"));
}

// Offsets are whole pixels, so a notch can round the view a little. The distance is checked after
// each notch, which shows whether such errors add up on the way.
TEST_F(MapInputTest, WheelZoomKeepsThePointUnderThePointerOverManyNotches)
{
    // A town under the pointer, zoomed in from 1 to 4 and then out past the smallest level, on
    // the flat and on the rotated map: it never strays a whole pixel from the pointer.
    const QPoint pointer(37, 101);
    // Gives the unrounded position of a picture point. Picture coordinates let one formula serve
    // both the flat and the rotated map.
    const auto drawnAt = [this](QPointF picture) {
        const ViewGeometry& v = canvas().View();
        return QPointF(v.OffsetX + v.ZoomLevel * picture.x(), v.OffsetY + v.ZoomLevel * picture.y());
    };
    for (const bool rotated : {false, true}) {
        canvas().setMapIsRotated(rotated);
        canvas().setZoomLevel(1.0);
        canvas().CenterOnPoint(MapPoint{230, 170}, 0);
        // Right only at zoom 1.0, where a pixel minus the offset is the picture point. On the flat
        // map the offsets are (100 - 230, 75 - 170) = (-130, -95), so the town is at (167, 196).
        const QPointF town(pointer.x() - canvas().View().OffsetX, pointer.y() - canvas().View().OffsetY);
        // The farthest the town strayed from the pointer on a run of notches, and at which one.
        const auto farthestStray = [&](int notches, int angle) {
            std::pair<double, int> farthest{0.0, 0};
            for (int notch = 1; notch <= notches; ++notch) {
                wheel(pointer, angle);
                const QPointF strayed = drawnAt(town) - pointer;
                // Pairs compare by distance first and then by notch, so of two equal distances the
                // later notch is kept.
                farthest = std::max(farthest, {std::max(std::abs(strayed.x()), std::abs(strayed.y())), notch});
            }
            return farthest;
        };
        // Thirty notches of 0.1 lead from 1.0 to 4.0. Repeated adding of tenths is inexact, hence
        // the tolerance on the level.
        const auto in = farthestStray(30, 120);
        EXPECT_LT(in.first, 1.0) << "zooming in, notch " << in.second << " rotated " << rotated;
        EXPECT_NEAR(canvas().ZoomLevel(), 4.0, 1e-9);
        // Forty notches of 0.1 would bring 4.0 down to 0, so the last ones run into the smallest
        // level.
        const auto out = farthestStray(40, -120);
        EXPECT_LT(out.first, 1.0) << "zooming out, notch " << out.second << " rotated " << rotated;
        const double smallest = canvas().ZoomLevel();
        const QPoint left = offsets();
        for (int notch = 0; notch < 5; ++notch)
            wheel(pointer, -120);
        EXPECT_EQ(canvas().ZoomLevel(), smallest);
        EXPECT_EQ(offsets(), left) << "notches past the smallest level leave the map still";
    }
}

// Arrows shift the view by 10 pixels, and ctrl with up or down zooms by 0.1 even though ZoomDelta
// is 25. The plain +, =, - and _ keys zoom by ZoomDelta, here 0.25, and are the rows that key()
// reports as taken.
TEST_F(MapInputTest, KeysMoveAndZoomTheView)
{
    struct Case {
        const char* name;
        int qtKey;
        QString text;
        bool control;
        bool alt;
        bool shortcut;
        QPoint moved;
        double zoom;
    };
    const QString none;
    const Case cases[] = {
        {"left", Qt::Key_Left, none, false, false, false, QPoint(-10, 0), 1.0},
        {"right", Qt::Key_Right, none, false, false, false, QPoint(10, 0), 1.0},
        {"down moves the picture up", Qt::Key_Down, none, false, false, false, QPoint(0, -10), 1.0},
        {"up moves the picture down", Qt::Key_Up, none, false, false, false, QPoint(0, 10), 1.0},
        {"ctrl+down zooms out a tenth", Qt::Key_Down, none, true, false, false, QPoint(), 0.9},
        {"ctrl+up zooms in a tenth", Qt::Key_Up, none, true, false, false, QPoint(), 1.1},
        {"+", Qt::Key_Plus, "+", false, false, true, QPoint(), 1.25},
        {"=", Qt::Key_Equal, "=", false, false, true, QPoint(), 1.25},
        {"-", Qt::Key_Minus, "-", false, false, true, QPoint(), 0.75},
        {"_", Qt::Key_Underscore, "_", false, false, true, QPoint(), 0.75},
        {"alt and + is no shortcut", Qt::Key_Plus, "+", false, true, false, QPoint(), 1.0},
        {"ctrl and + is no shortcut", Qt::Key_Plus, "+", true, false, false, QPoint(), 1.0},
        {"another key", Qt::Key_Q, "q", false, false, false, QPoint(), 1.0},
    };
    canvas().Options().ZoomDelta = 25;
    for (const Case& c : cases) {
        canvas().setZoomLevel(1.0);
        placeView(QPoint(0, 0));
        canvas().Scene().UserMember = member("Me|0,0,0,100,0,0");
        // Centring is on for the left arrow alone, so that row shows an arrow key switching it
        // off. The other rows start with it off.
        canvas().setCenterOnPlayer(c.qtKey == Qt::Key_Left);
        profile.keyboard().control = c.control;
        profile.keyboard().alt = c.alt;
        const QPoint before = offsets();
        EXPECT_EQ(key(c.qtKey, c.text), c.shortcut) << c.name;
        EXPECT_DOUBLE_EQ(canvas().ZoomLevel(), c.zoom) << c.name;
        // Zooming shifts the offsets to hold its fixed point, so they are compared just for the
        // rows that stay at 1.0.
        if (c.zoom == 1.0) {
            EXPECT_EQ(offsets(), before + c.moved) << c.name;
        }
        if (!c.moved.isNull()) {
            EXPECT_FALSE(canvas().CenterOnPlayer()) << c.name;
        }
    }
    // "0" returns to 1.0 whatever the zoom.
    profile.keyboard().control = false;
    profile.keyboard().alt = false;
    canvas().setZoomLevel(3.5);
    EXPECT_TRUE(key(Qt::Key_0, "0"));
    EXPECT_EQ(canvas().ZoomLevel(), 1.0);
    const QStringList log = profile.logMessages();
    for (const char* line : {"Event KeyDown", "KeyDown(28)", "LeftArrow", "RightArrow", "DownArrow",
                             "UpArrow", "Zoom Out", "Zoom In", "KeyDown(113)"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
}

// One Escape closes search, filter and quick add together with a single repaint. It is taken, and
// repaints once, even when nothing is open.
TEST_F(MapInputTest, ShortcutsOpenAndCloseThePopups)
{
    store->SetValue("ctlshow", true); // the search box opens at the find control
    MapOverlayControls& controls = this->controls();
    // Has to follow the SetValue above, so that the controls pick up the stored setting.
    controls.LoadSettings();
    profile.keyboard().control = true;
    EXPECT_TRUE(key(Qt::Key_F, QString(QChar(6)))); // ctrl+F comes as a control character
    EXPECT_TRUE(controls.Search().IsOpen());
    // Another ctrl letter also arrives as a control character but is not taken.
    EXPECT_FALSE(key(Qt::Key_G, QString(QChar(7))));
    profile.keyboard().control = false;

    controls.Filter().Open(QRect());
    controls.QuickAdd().Open(1, 2, MapPoint{3, 4});
    EXPECT_EQ(paintsDuring([&] { EXPECT_TRUE(key(Qt::Key_Escape)); }), 1);
    EXPECT_FALSE(controls.Search().IsOpen());
    EXPECT_FALSE(controls.Filter().IsOpen());
    EXPECT_FALSE(controls.QuickAdd().IsOpen());
    EXPECT_EQ(paintsDuring([&] { EXPECT_TRUE(key(Qt::Key_Escape)); }), 1) << "none open";
}

// C works as a toggle in either case of the letter. While centring is on it stops centring and
// following at once, without a glide. Otherwise it glides to the own character and centring is on
// again at the end. With offsets (0, 0) the middle shows (100, 75), so reaching (1100, 75) takes
// an x offset of 100 - 1100 = -1000.
TEST_F(MapInputTest, CStopsCentringAndThenGlidesBackToTheCharacter)
{
    canvas().Scene().UserMember = member("Me|1100,75,0,100,0,0");
    canvas().CenterOnCharacter(true);
    canvas().setFollowPlayer(member("Ally|5,5,0,100,0,0"));
    EXPECT_TRUE(key(Qt::Key_C, "c"));
    EXPECT_FALSE(canvas().CenterOnPlayer());
    EXPECT_EQ(canvas().FollowPlayer(), nullptr);
    EXPECT_FALSE(canvas().Gliding());

    placeView(QPoint(0, 0));
    EXPECT_TRUE(key(Qt::Key_C, "C"));
    EXPECT_TRUE(canvas().Gliding());
    // A glide lasts 250 ms by the clock, so this single step lands on the target.
    clock->advanceMilliseconds(250);
    canvas().GlideStep();
    EXPECT_EQ(offsets(), QPoint(-1000, 0));
    EXPECT_TRUE(canvas().CenterOnPlayer());
}

// A left press goes to a control first, even with shift held. Off the controls, shift opens quick
// add in place of a drag.
TEST_F(MapInputTest, PressesOnTheControlsAndWithShiftStartNoDrag)
{
    const QRect zoomIn(150, 120, 20, 20);
    const QRect background(0, 0, 40, 20);
    control("zoomin", zoomIn);
    // An empty action marks an area that takes the press but has nothing to run.
    control(QString(), background);
    MapOverlayControls& controls = this->controls();

    // Shift on a control is a plain press on the control.
    profile.keyboard().shift = true;
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, QPoint(155, 125));
    EXPECT_FALSE(canvas().Interaction().isDrag);
    EXPECT_FALSE(controls.QuickAdd().IsOpen());
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, QPoint(155, 125));
    EXPECT_GT(canvas().ZoomLevel(), 1.0) << "the control's action ran";
    // Back at 1.0 the map point is the pixel minus the offset, so the press below gives (60 + 20,
    // 70 + 30) = (80, 100).
    canvas().setZoomLevel(1.0);

    // Shift on the map opens quick add for the map point under the pointer.
    placeView(QPoint(-20, -30));
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_FALSE(canvas().Interaction().isDrag);
    EXPECT_TRUE(controls.QuickAdd().IsOpen());
    EXPECT_EQ(controls.QuickAdd().At(), QPoint(60, 70));
    EXPECT_EQ(controls.QuickAdd().MapPoint(), (MapPoint{80, 100}));
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, QPoint(60, 70));
    profile.keyboard().shift = false;

    // The background of the controls takes the press and does nothing with it.
    control(QString(), background);
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, QPoint(10, 10));
    // This point lies below the background, whose last row is y = 19. The press began on the
    // background, so leaving it still starts no drag.
    QTest::mouseMove(&canvas(), QPoint(30, 30));
    EXPECT_FALSE(canvas().Interaction().isDrag);
    EXPECT_EQ(offsets(), QPoint(-20, -30));
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, QPoint(30, 30));
}

TEST_F(MapInputTest, ARightPressShowsTheMenuAndStartsNoDrag)
{
    placeView(QPoint(0, 0));
    QTest::mousePress(&canvas(), Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseMove(&canvas(), QPoint(90, 50));
    QTest::mouseRelease(&canvas(), Qt::RightButton, {}, QPoint(90, 50));
    EXPECT_FALSE(canvas().Interaction().isDrag);
    EXPECT_EQ(offsets(), QPoint(0, 0));
    EXPECT_TRUE(profile.logMessages().contains("ShowMenu"));
}

// At zoom 4 the pixels (9, 9) and (10, 11) both fall in tile (2, 2), so nothing is repainted.
// Pixel (12, 11) falls in tile (3, 2) and costs one paint. Entering the controls costs one paint
// and lets go of the member, and further moves there cost none, even into another tile.
TEST_F(MapInputTest, MovesRepaintOnlyWhenWhatTheMapShowsChanges)
{
    placeView(QPoint(0, 0));
    canvas().setZoomLevel(4.0); // tile (x, y) starts at (4x, 4y)
    canvas().Scene().LocalCharacters = {member("Alt|20,5,0,100,0,0")}; // drawn at (80, 20)
    // Sets the starting tile. The order of the steps matters, since each begins where the one
    // before it ended.
    hover(QPoint(9, 9));
    struct Step {
        const char* name;
        QPoint to;
        int paints;
        bool overMember;
    };
    const Step steps[] = {
        {"within the tile", QPoint(10, 11), 0, false},
        {"to the next tile", QPoint(12, 11), 1, false},
        {"onto a member", QPoint(80, 30), 1, true},
        {"within the tile on the member", QPoint(81, 31), 0, true},
        {"onto the controls", QPoint(180, 140), 1, false},
        {"over the controls", QPoint(185, 141), 0, false},
    };
    for (const Step& s : steps) {
        control(QString(), QRect(170, 130, 30, 20)); // as every picture draws it
        EXPECT_EQ(paintsDuring([&] { hover(s.to); }), s.paints) << s.name;
        EXPECT_EQ(canvas().Interaction().PlayerOver != nullptr, s.overMember) << s.name;
    }
    // The last position off the controls was (81, 31), and 81 / 4 and 31 / 4 cut to 20 and 7.
    EXPECT_EQ(canvas().Interaction().MousePosition, (MapPoint{20, 7})) << "kept over the controls";

    hover(QPoint(80, 30));
    EXPECT_NE(canvas().Interaction().PlayerOver, nullptr);
    // No further move arrives once the pointer is outside, so the leave event itself has to clear
    // the member.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&canvas(), &leave);
    EXPECT_EQ(canvas().Interaction().PlayerOver, nullptr);
}

// The hit area is not centred on the member's point: it reaches 14 pixels left and right, 8 up and
// 24 down, edges included. Where two areas overlap, the nearer member is returned.
TEST_F(MapInputTest, MembersAreHitAroundTheirPoint)
{
    placeView(QPoint(0, 0));
    const auto alt = member("Alt|50,50,0,100,0,0");
    const auto elsewhere = member("Far|50,50,2,100,0,0");
    const auto near = member("Near|52,50,0,100,0,0");
    // The member on facet 2 has the same coordinates and stands first in the list, so a search
    // that ignored the facet would return it.
    canvas().Scene().LocalCharacters = {elsewhere, alt};
    const std::pair<QPoint, bool> points[] = {
        {QPoint(64, 50), true},  {QPoint(65, 50), false}, {QPoint(36, 50), true},
        {QPoint(35, 50), false}, {QPoint(50, 42), true},  {QPoint(50, 41), false},
        {QPoint(50, 74), true},  {QPoint(50, 75), false},
    };
    for (const auto& [p, hit] : points)
        EXPECT_EQ(canvas().PlayerFromXY(p), hit ? alt : nullptr) << p.x() << "," << p.y();

    canvas().Scene().LocalCharacters << near;
    EXPECT_EQ(canvas().PlayerFromXY(QPoint(50, 50)), alt);
    EXPECT_EQ(canvas().PlayerFromXY(QPoint(52, 50)), near) << "the nearest";
}

// A right double press moves its map point to the middle, then blocks further centring until 100
// ticks have passed. Centring on the own character stays on, so the next picture undoes the move.
TEST_F(MapInputTest, ARightDoublePressCentresThePointOncePerHundredTicks)
{
    canvas().Scene().UserMember = member("Me|100,75,0,100,0,0");
    canvas().CenterOnCharacter(true);
    settle();
    const auto rightDouble = [&](QPoint at) { doublePress(Qt::RightButton, at); };
    rightDouble(QPoint(150, 100));
    EXPECT_EQ(offsets(), QPoint(-50, -25)) << "map point (150, 100) in the middle";
    settle();
    EXPECT_EQ(offsets(), QPoint(0, 0)) << "the next picture centres the own character again";

    // Without this the next picture would pull the view back to the own character.
    canvas().setCenterOnPlayer(false);
    clock->advanceTicks(99);
    rightDouble(QPoint(2, 3));
    EXPECT_EQ(offsets(), QPoint(0, 0)) << "too soon after the last";
    // Tick 100 after the accepted press is enough, so the refused press at 99 did not restart the
    // wait.
    clock->advanceTicks(1);
    rightDouble(QPoint(2, 3));
    // (100 - 2, 75 - 3), with the view at (0, 0) and zoom 1.0.
    EXPECT_EQ(offsets(), QPoint(98, 72));
    EXPECT_TRUE(profile.logMessages().contains("Change Center"));
}

// Given no marker, SetDestination() makes one from MousePosition and the facet on show. Facet 2
// becomes MarkerFacet::Ilshenar.
TEST_F(MapInputTest, DestinationIsTheMapPointUnderThePointerWithoutAMarker)
{
    facets.add(2, QSize(100, 100), Qt::green, Qt::yellow);
    canvas().setFacet(2);
    // The marker takes its facet from the canvas, so the switch to facet 2 has to be complete
    // first.
    ASSERT_TRUE(WaitForPictures(canvas()));
    canvas().Interaction().MousePosition = MapPoint{12, 34};
    canvas().SetDestination(nullptr);
    ASSERT_NE(canvas().Scene().Destination, nullptr);
    const MapMarker& destination = *canvas().Scene().Destination;
    EXPECT_EQ(QPoint(int(destination.X), int(destination.Y)), QPoint(12, 34));
    EXPECT_EQ(destination.Facet, MarkerFacet::Ilshenar);
    EXPECT_EQ(destination.Description, "Destination");
    EXPECT_EQ(destination.Identifier, "$Internal$");
    EXPECT_EQ(destination.strIcon(), "OTHER");
    EXPECT_TRUE(profile.logMessages().contains("Setting new destination coordinates: (12, 34)"));
}

} // namespace
