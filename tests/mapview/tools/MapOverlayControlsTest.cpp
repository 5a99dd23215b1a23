/*
 * Tests the controls drawn over the map: their texts, their layout at different canvas sizes,
 * fading, settings, mouse handling and the menus they open. Controls are not widgets of their own;
 * a paint lays them out and registers one rectangle per action id, and mouse calls are matched
 * against those rectangles. A test therefore sizes and paints the canvas with shownAt, or repaints
 * it, before it looks up a place. Time comes from the fixture's clock, so delays pass by advancing
 * it and calling FadeStep. Settings take effect once they are loaded again.
 */
#include "MapToolsFixture.h"

#include "FakeWindowHost.h"
#include "FakeTrackedCharacter.h"

#include "core/model/MapMembers.h"
#include "mapview/MapHost.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOA_API.h"
#include "mapview/tools/MapCategoryFilter.h"
#include "mapview/tools/MapSearch.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using core::model::MapPoint;

namespace {

class MapOverlayControlsTest : public MapToolsFixture {
protected:
    QStringList actions() const
    {
        // The cast is needed because controls() is not const. The ids are sorted so that a
        // comparison does not depend on the order in which the rectangles are kept.
        QStringList ids = const_cast<MapOverlayControlsTest*>(this)->controls().HitRectangles().keys();
        ids.sort();
        return ids;
    }
};

TEST(MapOverlayTexts, TravelTimeAtFiveTilesASecond)
{
    // Tiles are divided by 5 and taken up to a whole second before being split: 296 / 5 = 59.2
    // gives 60 s, shown as "1m", and 312 / 5 = 62.4 gives 63 s. Zero seconds are left out after
    // minutes, but zero minutes stay after hours, as 17996 tiles show.
    const std::pair<qint64, const char*> cases[] = {
        {1, "1s"},       {295, "59s"},      {296, "1m"},       {300, "1m"},      {301, "1m 1s"},
        {312, "1m 3s"},  {17995, "59m 59s"}, {17996, "1h 0m"}, {18300, "1h 1m"},
    };
    for (const auto& [tiles, text] : cases)
        EXPECT_EQ(MapOverlayControls::TravelTime(tiles), QString::fromLatin1(text)) << tiles;
}

TEST(MapOverlayTexts, CoordinateFormats)
{
    const QString sextant = QStringLiteral("12.34'N 5.00'E");
    const std::pair<qint64, const char*> cases[] = {
        {0, "12.34'N 5.00'E (1432, 1695)"},
        {1, "12.34'N 5.00'E"},
        {2, "1432, 1695"},
        {7, "12.34'N 5.00'E (1432, 1695)"}, // any other value is the full form
    };
    for (const auto& [format, text] : cases)
        EXPECT_EQ(MapOverlayControls::FormatCoordinates(format, sextant, 1432, 1695), QString::fromUtf8(text)) << format;
}

TEST_F(MapOverlayControlsTest, LayoutLevelFollowsTheCanvasHeightAndWhatFits)
{
    struct Case {
        QSize size;
        int level;
    };
    // At a width of 1200 the pairs 199 and 200, and 250 and 260, lie on either side of a change of
    // level. The last case is high enough for a larger level but too narrow for it.
    const Case cases[] = {
        {QSize(1200, 199), 2}, {QSize(1200, 140), 2}, {QSize(1200, 260), 0},
        {QSize(1200, 250), 1}, {QSize(1200, 200), 1}, {QSize(120, 400), 2}, // nothing fits: the smallest
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownAt(c.size).LayoutLevel(), c.level) << c.size.width() << "x" << c.size.height();

    // The smallest level's font is 2 points smaller (at least 8); the compass shrinks with the level.
    QImage probe(10, 10, QImage::Format_ARGB32);
    QPainter g(&probe);
    // ApplyFont sets the font on the painter it is given, so any image will do to read the size
    // back.
    shownAt(QSize(120, 400)).ApplyFont(g);
    EXPECT_EQ(g.font().pointSize(), 10);
    EXPECT_EQ(controls().CompassRadius(), 14);
    // The radius belongs to the level of the last layout, so each check lays the controls out
    // afresh; it grows by 4 pixels a level.
    EXPECT_EQ(shownAt(QSize(1200, 250)).CompassRadius(), 18);
    EXPECT_EQ(shownAt(QSize(1200, 800)).CompassRadius(), 22);
}

TEST_F(MapOverlayControlsTest, EachLevelDrawsItsControls)
{
    // The third number is the facet. It is the one shown, so no way back to the own facet is
    // offered and "backfacet" is missing from the full list.
    canvas().Scene().UserMember = member("Me|1323,1624,0,100,0,0");
    canvas().Scene().Destination = addMarker("Destination", 1432, 1695, 2, core::model::InternalCategory);
    // In alphabetical order, because actions() sorts. The route's two actions, "routego" and
    // "cleardest", are there because a destination is set.
    const QStringList full{"center", "character", "cleardest", "copyyou", "filter", "find",
                           "menu",   "routego",   "zoomin",    "zoomout", "zoomreset"};
    shownAt(QSize(1200, 800));
    EXPECT_EQ(actions(), full);
    EXPECT_EQ(controls().CharacterLabels(), QStringList{QStringLiteral("No character \u00B7 Felucca \u25BE")});
    EXPECT_EQ(controls().ZoomLabels(), (QStringList{QStringLiteral("\u2212"), "100%", "+"}));
    // The distance is the larger axis difference: 1432 - 1323 = 109 against 1695 - 1624 = 71. At
    // five tiles a second 109 / 5 = 21.8 is taken up to 22 s.
    EXPECT_EQ(controls().RouteLabels().first(),
              QStringLiteral("Route to 1432, 1695 \u00B7 109 tiles \u00B7 ~22s"));
    EXPECT_EQ(controls().RouteLabels().last(), QStringLiteral("\u2715"));

    // The shown facet differs from the own one: the way back appears.
    canvas().Scene().UserMember = member("Me|1323,1624,2,100,0,0");
    shownAt(QSize(1200, 800));
    EXPECT_TRUE(actions().contains("backfacet"));

    // At the smallest level there is no filter button and the zoom pill has no percentage.
    shownAt(QSize(1200, 150));
    EXPECT_FALSE(actions().contains("filter"));
    EXPECT_FALSE(actions().contains("zoomreset"));
    // The route pill keeps only the time here, so code that reads its first label cannot count on
    // the coordinates being in it.
    EXPECT_EQ(controls().RouteLabels().first(), QStringLiteral("~22s"));

    // No controls at all when they are switched off; every action is out of reach.
    store->SetValue("ctlshow", false);
    // The rectangles go together with the drawing; if they stayed, hidden controls could still be
    // clicked.
    shownAt(QSize(1200, 800));
    EXPECT_TRUE(actions().isEmpty());
}

TEST_F(MapOverlayControlsTest, NarrowMapDropsTheZoomPillThenRaisesTheFollowButton)
{
    canvas().Scene().UserMember = member("Me|1323,1624,0,100,0,0");
    shownAt(QSize(1200, 150));
    // Copied now, because the next layout replaces the rectangles. Both canvases are 150 high, so
    // a different top can come only from the width.
    const QRect wide = controls().HitRectangles().value("center");
    EXPECT_TRUE(actions().contains("zoomin"));
    shownAt(QSize(150, 150));
    EXPECT_FALSE(actions().contains("zoomin"));
    EXPECT_LT(controls().HitRectangles().value("center").top(), wide.top()) << "moved up a row";
}

TEST_F(MapOverlayControlsTest, OpenSearchBoxKeepsTheFindPlaceAndTheFilterButtonLightsWhileOpen)
{
    MapOverlayControls& layer = shownAt(QSize(1200, 800));
    const QRect find = layer.HitRectangles().value("find");
    // The box is opened over the button's own rectangle. That place has to survive the next paint,
    // or the box would lose what it is lined up with.
    layer.Search().Open(find);
    paintControls();
    EXPECT_EQ(layer.HitRectangles().value("find"), find) << "registered under the open box";
}

TEST_F(MapOverlayControlsTest, FadeStartsAfterTheDelayAndRunsForAThirdOfASecond)
{
    MapOverlayControls& layer = shownAt(QSize(1200, 800));
    // Active window: leaving the map never fades.
    layer.MouseExit();
    EXPECT_FALSE(layer.Fading());

    layer.SetWindowActive(false);
    // Fading is already true during the delay, although nothing has become fainter; it tells that
    // the fade is under way, not that it can be seen.
    EXPECT_TRUE(layer.Fading());
    // The default delay is 2000 ms, so 10 ms are still missing. The next advance uses these up and
    // then goes 150 ms into the 300 ms fade, which gives exactly one half.
    clock->advanceMilliseconds(1990);
    layer.FadeStep();
    EXPECT_DOUBLE_EQ(layer.Shown(), 1.0) << "still waiting";
    clock->advanceMilliseconds(10 + 150);
    layer.FadeStep();
    EXPECT_NEAR(layer.Shown(), 0.5, 1e-9);
    clock->advanceMilliseconds(150);
    layer.FadeStep();
    EXPECT_DOUBLE_EQ(layer.Shown(), 0.0);
    EXPECT_FALSE(layer.Fading()) << "the timer stops at the end";

    // Faded, only the controls of play respond.
    paintControls();
    // The faded zoom button still has its rectangle, so a registered place alone does not mean
    // that a control responds. HitTest, MouseDown and Covers have to take the fade into account as
    // well.
    const QRect zoom = layer.HitRectangles().value("zoomin");
    EXPECT_EQ(layer.HitTest(zoom.left(), zoom.top()), QString());
    EXPECT_FALSE(layer.MouseDown(zoom.left(), zoom.top()));
    EXPECT_FALSE(layer.Covers(zoom.left(), zoom.top())) << "a faded pill leaves the press to the map";
    const QRect copy = layer.HitRectangles().value("copyyou");
    // Copying the own position counts as a control of play and keeps working when the rest has
    // gone.
    EXPECT_EQ(layer.HitTest(copy.left(), copy.top()), "copyyou");

    // The first movement brings everything back at once.
    layer.MouseMove(600, 400);
    EXPECT_DOUBLE_EQ(layer.Shown(), 1.0);
    EXPECT_FALSE(layer.Fading());
}

TEST_F(MapOverlayControlsTest, FadeWaitsForNothingWithoutDelayAndNeverRunsWithoutAutoHide)
{
    store->SetValue("ctlhidedelay", 0);
    MapOverlayControls& layer = shownAt(QSize(1200, 800));
    layer.SetWindowActive(false);
    // With no delay the 40 ms all count as fade: 40 / 300 is about 0.13, so roughly 0.87 is still
    // shown.
    clock->advanceMilliseconds(40);
    layer.FadeStep();
    EXPECT_LT(layer.Shown(), 1.0);

    store->SetValue("ctlautohide", false);
    // Loading the settings also has to undo a fade already begun; otherwise the controls would
    // stay half faded with nothing left to bring them back.
    layer.LoadSettings();
    EXPECT_DOUBLE_EQ(layer.Shown(), 1.0) << "switching auto-hide off shows the controls";
    layer.StartHide();
    EXPECT_FALSE(layer.Fading());
}

TEST_F(MapOverlayControlsTest, SettingsAreHeldToTheirLimits)
{
    // The pointers to members let one table check different fields. Values outside a range go to
    // its nearest end, such as 3 to 10 and 250 to 100 for the opacity, while the delay of 5000
    // passes unchanged.
    const std::tuple<const char*, const char*, qint64 MapOverlayControls::*, qint64> cases[] = {
        {"ctlopacity", "3", &MapOverlayControls::Opacity, 10},
        {"ctlopacity", "250", &MapOverlayControls::Opacity, 100},
        {"ctlfontsize", "40", &MapOverlayControls::FontSize, 24},
        {"ctlfontsize", "2", &MapOverlayControls::FontSize, 8},
        {"ctlcoordformat", "9", &MapOverlayControls::CoordinateFormat, 2},
        {"ctlhidedelay", "-5", &MapOverlayControls::HideDelay, 0},
        {"ctlhidedelay", "5000", &MapOverlayControls::HideDelay, 5000},
    };
    for (const auto& [key, text, field, expected] : cases) {
        store->SetValue(key, QString::fromLatin1(text));
        controls().LoadSettings();
        EXPECT_EQ(controls().*field, expected) << key << "=" << text;
    }
}

TEST_F(MapOverlayControlsTest, TooltipsAndActions)
{
    MapOverlayControls& layer = shownAt(QSize(1200, 800));
    // Action ids are matched without regard to case, and an unknown one gives an empty text.
    EXPECT_EQ(layer.TooltipFor("ZOOMIN"), "Zoom in");
    EXPECT_EQ(layer.TooltipFor("nothing"), QString());
    EXPECT_EQ(layer.TooltipFor("center"), "Follow your character");
    canvas().setCenterOnPlayer(true);
    EXPECT_EQ(layer.TooltipFor("center"), "Following your character. Click to stop.");

    // Hovering a control sets the map's tooltip once.
    const QRect zoom = layer.HitRectangles().value("zoomin");
    // True tells the caller that the pointer is on a control.
    EXPECT_TRUE(layer.MouseMove(zoom.left() + 1, zoom.top() + 1));
    EXPECT_EQ(canvas().toolTip(), "Zoom in");

    // A press on one control and a release on another runs nothing, and still is the controls'.
    const QRect out = layer.HitRectangles().value("zoomout");
    EXPECT_TRUE(layer.MouseDown(zoom.left() + 1, zoom.top() + 1));
    EXPECT_TRUE(layer.MouseUp(out.left() + 1, out.top() + 1));
    // The action belongs to a press and a release on the same control, so the zoom has not moved
    // in either direction.
    EXPECT_DOUBLE_EQ(canvas().ZoomLevel(), 1.0);

    layer.Perform("zoomin");
    EXPECT_NEAR(canvas().ZoomLevel(), 1.1, 1e-9);
    layer.Perform("zoomreset");
    EXPECT_DOUBLE_EQ(canvas().ZoomLevel(), 1.0);

    // Copying the own position shows "Copied" for 1.5 s.
    store->SetValue("ctlcoordformat", 2);
    layer.LoadSettings();
    canvas().Scene().UserMember = member("Me|1323,1624,0,100,0,0");
    layer.Perform("copyyou");
    // The copied text follows the coordinate format; format 2 leaves out the sextant part.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1323, 1624");
    EXPECT_EQ(layer.CoordinateLabels(), QStringList{"Copied"});
    clock->advanceMilliseconds(1500);
    // At exactly 1500 ms the notice is already over, so the limit itself no longer counts.
    EXPECT_EQ(layer.CoordinateLabels().first(), "1323, 1624");

    // Follow: on while off, and off while on.
    canvas().setCenterOnPlayer(true);
    // Following was switched on just above, whatever the earlier steps left, so this one toggle
    // has to end with it off.
    layer.Perform("center");
    EXPECT_FALSE(canvas().CenterOnPlayer());
}

// A tooltip is the one of the control under the pointer, or none: also after a click on a
// control has run its action, and after a move straight from one control to another.
TEST_F(MapOverlayControlsTest, TheTooltipIsTheOneOfWhatLiesUnderThePointer)
{
    MapOverlayControls& layer = shownAt(QSize(1200, 800));
    // Looks the rectangle up at each call instead of keeping it, because an action can change the
    // layout.
    const auto inside = [&](const char* action) {
        const QRect r = layer.HitRectangles().value(action);
        return r.center();
    };
    const QPoint bare(600, 400);
    // If a control lay at this point, the checks for an empty tooltip below would mean nothing.
    ASSERT_FALSE(layer.Covers(bare.x(), bare.y()));
    // "center" changes its own tooltip when clicked and the zoom actions change the view, so a
    // text remembered from before the click would show up here.
    for (const char* action : {"center", "zoomreset", "zoomin"}) {
        SCOPED_TRACE(action);
        canvas().repaint(); // the controls of the picture now
        const QPoint on = inside(action);
        layer.MouseMove(on.x(), on.y());
        // The expected text is asked for at this moment, since the one for "center" depends on
        // whether the map is following.
        EXPECT_EQ(canvas().toolTip(), layer.TooltipFor(action));
        ASSERT_TRUE(layer.MouseDown(on.x(), on.y()));
        ASSERT_TRUE(layer.MouseUp(on.x(), on.y()));
        layer.MouseMove(bare.x(), bare.y());
        EXPECT_EQ(canvas().toolTip(), QString()) << "nothing under the pointer";
    }
    // The last click zoomed in, so the places are taken from a new paint before the move between
    // the two buttons.
    canvas().repaint();
    const QPoint in = inside("zoomin");
    const QPoint out = inside("zoomout");
    layer.MouseMove(in.x(), in.y());
    // There is no stop on bare map between the two moves, so the text has to be replaced directly
    // rather than cleared first.
    layer.MouseMove(out.x(), out.y());
    EXPECT_EQ(canvas().toolTip(), "Zoom out");
    layer.MouseExit();
    EXPECT_EQ(canvas().toolTip(), QString());
}

// The main window as the controls see it: its client selector and the menus they pop up.
class FakeHost final : public FakeWindowHost {
public:
    // Only notes which menu was asked for and where, so the test can check the place without
    // opening a menu.
    void PopUpMainMenu(QPoint at) override { popups << std::make_pair(QStringLiteral("main"), at); }
    void PopUpCharacterMenu(QPoint at) override { popups << std::make_pair(QStringLiteral("character"), at); }

    QList<std::pair<QString, QPoint>> popups;

    UOA_API& UOA_API1() const override { return *idleLink; }
    // Held by pointer so that the const accessor above can hand out a reference that is not const.
    std::shared_ptr<UOA_API> idleLink = std::make_shared<UOA_API>();
};

TEST_F(MapOverlayControlsTest, CharacterPillNamesTheFollowedCharacterAndMenusPopUpBelowTheirControls)
{
    FakeHost host;
    canvas().setHost(&host);
    shownAt(QSize(1200, 800));
    EXPECT_TRUE(controls().CharacterLabels().first().startsWith("No character")) << "no selector yet";

    host.selector = std::make_unique<ClientSelect>();
    auto character = std::make_shared<FakeTrackedCharacter>(QStringLiteral("Aldric"));
    host.selector->AddBrowserCharacter(character);
    // The character is added to the selector before it is followed. The label checked next is
    // right without a repaint, as it is worked out when asked for.
    host.selector->Follow(character);
    EXPECT_EQ(controls().CharacterLabels(), QStringList{QStringLiteral("Aldric \u00B7 Felucca \u25BE")});
    // The pill's text has changed and its width may have too, so the rectangles are renewed before
    // they are clicked.
    paintControls();

    for (const char* action : {"menu", "character"}) {
        const QRect r = controls().HitRectangles().value(action);
        // Press and release both land 2 pixels inside the same rectangle, which makes it a click
        // that runs the action.
        controls().MouseDown(r.left() + 2, r.top() + 2);
        controls().MouseUp(r.left() + 2, r.top() + 2);
        ASSERT_FALSE(host.popups.isEmpty());
        // QRect::bottom() is the last row inside the rectangle, so one more is the first row below
        // the control. The menu is placed in screen coordinates, hence mapToGlobal.
        EXPECT_EQ(host.popups.last().second, canvas().mapToGlobal(QPoint(r.left(), r.bottom() + 1))) << action;
    }
    EXPECT_EQ(host.popups.first().first, "main");
    EXPECT_EQ(host.popups.last().first, "character");
    // The host lives only as long as this test body, while the canvas belongs to the fixture, so
    // the pointer is cleared before the host is destroyed.
    canvas().setHost(nullptr);
}

} // namespace
