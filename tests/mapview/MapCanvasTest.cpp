/*
 * Checks the map canvas by itself: how it loads and stores its options, fetches facet pictures,
 * and repaints. A test first writes settings and registers facets, then makes the canvas, because
 * the canvas reads the settings and fetches the first facet while it is being made. A change of
 * facet or rotation may finish later, so tests wait for the pictures before they look at the
 * result. Painting goes straight into a picture in memory, and an observer can record which layers
 * were drawn and in what order.
 */
#include "FakeLayerObserver.h"
#include "TestFacets.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapCanvas.h"

#include <QPainter>

#include <limits>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

using Kind = MapLayer::Kind;

// The tests give a facet one colour for its flat picture and another for its rotated one, such as
// red and blue for facet 0 and green and yellow for facet 1. One pixel then tells both which facet
// is shown and whether it is rotated.
const QColor kRed(200, 0, 0);
const QColor kBlue(0, 0, 200);
const QColor kGreen(0, 160, 0);
const QColor kYellow(220, 220, 0);

class MapCanvasTest : public ProfileTest {
protected:
    // No facet is added and centring on the own character keeps its default, since some tests need
    // a canvas without pictures and others check the defaults themselves.
    void SetUp() override
    {
        profile.useResourceFolder();
        App::instance()->LogAll = true;
        store = &profile.loadSettings();
        store->SetValue("ctlshow", false); // the pills would lie over the pixels looked at
    }

    // The canvas is not shown, so a test decides when it is painted. Facets that it should open
    // with have to be added before this call. At 200 x 150 its middle is (100, 75), on which the
    // expected offsets rest.
    std::unique_ptr<MapCanvas> makeCanvas()
    {
        auto canvas = std::make_unique<MapCanvas>(nullptr, facets.source());
        canvas->resize(200, 150);
        return canvas;
    }

    /// Repaints into a picture of the canvas's size that starts out magenta.
    static QImage paint(MapCanvas& canvas)
    {
        QImage picture(canvas.size(), QImage::Format_RGB32);
        // Magenta is in none of the test pictures, so a pixel that the repaint leaves out cannot
        // pass for black or for map.
        picture.fill(Qt::magenta);
        QPainter g(&picture);
        canvas.Repaint_(g);
        return picture;
    }

    static QList<Kind> layersPainted(MapCanvas& canvas)
    {
        QList<Kind> painted;
        // The observer is in place for this one paint and notes the layers in the order they are
        // drawn. It writes into the list by reference, so the list is declared first and outlives
        // it.
        platform::ScopedService<MapLayerObserver, FakeLayerObserver> observer([&](Kind kind) { painted << kind; });
        paint(canvas);
        return painted;
    }

    // Names are compared without regard to case. The text for a missing key differs from the empty
    // text, which is a real default, as with VisibleMarkers.
    QString stored(const QString& key) const
    {
        for (const auto& [name, value] : store->Values()) {
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return AppSettings::TextForm(value);
        }
        return QStringLiteral("<absent>");
    }

    AppSettings* store = nullptr;
    // The folder comes from profile, a member of the base class, which is already constructed when
    // this member is initialised.
    TestFacets facets{profile.temporary() + QStringLiteral("/facets")};
};

// Making the canvas is enough to write the missing keys, even with no facet to show. The values
// are compared in their stored text form, so a switch reads True and the zoom 1.0.
TEST_F(MapCanvasTest, OpeningRecordsTheDefaultOfEveryDisplayKey)
{
    auto canvas = makeCanvas();
    const std::pair<const char*, const char*> defaults[] = {
        {"routeenabled", "True"}, {"routecolor_red", "64"}, {"routecolor_green", "160"},
        {"routecolor_blue", "255"}, {"routecolor_alpha", "0"}, {"routesize", "3"},
        {"CenterOnPlayer", "True"}, {"ShowCoords", "True"}, {"VisibleMarkers", ""},
        {"ShowPlayerMarker", "True"}, {"ShowPlayerHealth", "True"}, {"ShowHousing", "True"},
        {"ZoomLevel", "1.0"}, {"MarkerTrans", "100"}, {"ZoomDelta", "10"},
        {"ShowOthersHealth", "True"}, {"MaxTrail", "50"}, {"TrailSize", "3"},
        {"TrailEnabled", "False"}, {"ScaleMarkers", "True"}, {"MarkerSize", "16"},
        {"MarkersLabelsOn", "False"}, {"HideMarkersDrag", "False"}, {"IdleEnabled", "False"},
        {"IdleTime", "5"}, {"IdleColor_red", "160"}, {"IdleColor_green", "72"},
        {"IdleColor_blue", "0"}, {"IdleColor_alpha", "0"}, {"MarkerForegroundColor_red", "255"},
        {"MarkerForegroundColor_green", "255"}, {"MarkerForegroundColor_blue", "255"},
        {"MarkerForegroundColor_alpha", "0"}, {"MarkerBackgroundColor_red", "0"},
        {"MarkerBackgroundColor_green", "0"}, {"MarkerBackgroundColor_blue", "0"},
        {"MarkerBackgroundColor_alpha", "155"}, {"MarkerFontName", "System"}, {"trail_red", "245"},
        {"trail_green", "185"}, {"trail_blue", "65"}, {"trail_alpha", "0"}, {"trailend_red", "245"},
        {"trailend_green", "185"}, {"trailend_blue", "65"}, {"trailend_alpha", "255"},
        {"RotateMap", "False"},
    };
    for (const auto& [key, text] : defaults)
        EXPECT_EQ(stored(key), QString::fromLatin1(text)) << key;
}

TEST_F(MapCanvasTest, OpeningOnAnEmptyStoreGivesTheDefaultOptions)
{
    auto canvas = makeCanvas();
    const MapCanvas& m = *canvas;
    EXPECT_TRUE(m.Options().mRouteEnabled);
    EXPECT_EQ(m.Options().mRouteColor, Colour(64, 160, 255, 0));
    EXPECT_EQ(m.Options().mRouteSize, 3);
    EXPECT_TRUE(m.CenterOnPlayer());
    EXPECT_TRUE(m.Interaction().WasCenterOnPlayer);
    EXPECT_TRUE(m.Options().ShowCoords);
    EXPECT_TRUE(m.Options().VisibleMarkers.isEmpty());
    EXPECT_TRUE(m.Options().ShowPlayerMarker);
    EXPECT_TRUE(m.ShowPlayerHealth());
    EXPECT_TRUE(m.ShowOthersHealth());
    EXPECT_TRUE(m.Options().ShowHousing);
    EXPECT_EQ(m.ZoomLevel(), 1.0);
    EXPECT_EQ(m.Options().ZoomDelta, 10);
    EXPECT_EQ(m.Options().MarkerOpacity, 100);
    EXPECT_EQ(m.Options().MarkerSize, 16);
    EXPECT_TRUE(m.Options().ScaleMarkers);
    EXPECT_TRUE(m.Options().ScaleMarkersHover); // loaded and recorded, though it changes no drawing
    EXPECT_FALSE(m.Options().drawAllLabels);
    EXPECT_FALSE(m.Options().hideMarkersDrag);
    EXPECT_FALSE(m.Options().IdleEnabled);
    EXPECT_EQ(m.Options().IdleTime, 5);
    EXPECT_EQ(m.Options().IdleColor, Colour(160, 72, 0, 0));
    EXPECT_EQ(m.Options().MarkerForegroundColor, Colour(255, 255, 255, 0));
    EXPECT_EQ(m.Options().MarkerBackgroundColor, Colour(0, 0, 0, 155));
    EXPECT_EQ(m.Options().MarkerFontName, "System");
    EXPECT_FALSE(m.Options().TrailEnabled);
    EXPECT_EQ(m.Options().MaxTrailDistance, 50);
    EXPECT_EQ(m.Options().trailSize, 3);
    EXPECT_EQ(m.Options().ColorTrail, Colour(245, 185, 65, 0));
    EXPECT_EQ(m.Options().ColorTrailEnd, Colour(245, 185, 65, 255));
    EXPECT_EQ(m.Options().GridColor, Colour(100, 200, 100, 200));
    EXPECT_FALSE(m.MapIsRotated());
    EXPECT_EQ(m.PlayerFontName(), "System");
    EXPECT_EQ(m.PlayerFontSize(), 10);
    EXPECT_EQ(m.VisibleArea().Right, 100000.0); // before the first repaint
    EXPECT_TRUE(profile.logMessages().contains("Initializing cMap"));
}

TEST_F(MapCanvasTest, StoredOptionsAreReadWithTheirConversions)
{
    // A size below 1 is raised to 1, so -4 does not reach the drawing code.
    store->SetValue("routesize", "-4");
    // The empty name between the two bars is kept, so the list has four entries and not three.
    store->SetValue("VisibleMarkers", "Banks|Moongates||Shrines");
    store->SetValue("trail_alpha", "300"); // held at the end of the range, not wrapped to 44
    store->SetValue("ShowHousing", "false");
    auto canvas = makeCanvas();
    EXPECT_EQ(canvas->Options().mRouteSize, 1);
    EXPECT_EQ(canvas->Options().VisibleMarkers, QStringList({"Banks", "Moongates", "", "Shrines"}));
    EXPECT_EQ(canvas->Options().ColorTrail.alpha(), 255);
    EXPECT_FALSE(canvas->Options().ShowHousing);

    // The label font is read at every use, without a load.
    store->SetValue("PlayerFontName", "Courier");
    EXPECT_EQ(canvas->PlayerFontName(), "Courier");
}

// Both ends of the range, 0.1 and 7, are accepted. A number outside it, a text that is no number,
// nan and an overflowing 1e999 load as 1.0.
TEST_F(MapCanvasTest, AStoredZoomOutsideTheSettersRangeLoadsAsOne)
{
    const std::pair<const char*, double> cases[] = {
        {"0.05", 1.0}, {"7.01", 1.0}, {"-2", 1.0}, {"abc", 1.0}, {"nan", 1.0}, {"inf", 1.0},
        {"1e999", 1.0}, {"0.1", 0.1}, {"7", 7.0}, {"2.5", 2.5},
    };
    for (const auto& [text, zoom] : cases) {
        store->SetValue("ZoomLevel", text);
        EXPECT_EQ(makeCanvas()->ZoomLevel(), zoom) << text;
        // The 1.0 used instead is not written back, so loading leaves the user's text as it was.
        EXPECT_EQ(stored("ZoomLevel"), QString::fromLatin1(text)) << "the stored value is kept";
    }
}

TEST_F(MapCanvasTest, ZoomSetterTakesOnlyLevelsFromATenthToSeven)
{
    auto canvas = makeCanvas();
    for (double zoom : {0.1, 7.0, 3.25}) {
        canvas->setZoomLevel(zoom);
        EXPECT_EQ(canvas->ZoomLevel(), zoom);
        EXPECT_EQ(store->GetReal("ZoomLevel", "0"), zoom);
    }
    // A nan fails every comparison, so a check that looks only for too small or too large would
    // let it through. The refused levels leave 3.25, the last accepted one, both in the canvas and
    // in the store.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double zoom : {0.09, 7.01, 0.0, -1.0, nan, inf}) {
        canvas->setZoomLevel(zoom);
        EXPECT_EQ(canvas->ZoomLevel(), 3.25) << zoom;
        EXPECT_EQ(store->GetReal("ZoomLevel", "0"), 3.25) << zoom;
    }
}

TEST_F(MapCanvasTest, FacetSwitchLoadsPicturesOnlyWhenTheFacetOrRotationChanges)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    facets.add(1, QSize(100, 50), kGreen, kYellow);
    auto canvas = makeCanvas();
    EXPECT_EQ(canvas->Facet(), 0);
    EXPECT_EQ(canvas->View().Center_Unrotated, QPoint(50, 50));
    // A rotated picture is a square of side (width + height) / √2, rounded up: 200 / 1.414 gives
    // 142 and a centre of 71. For 100 x 50 it is 107, whose half is cut to 53.
    EXPECT_EQ(canvas->View().Center_Rotated, QPoint(71, 71));

    canvas->setFacet(1);
    ASSERT_TRUE(WaitForPictures(*canvas));
    EXPECT_EQ(canvas->Facet(), 1);
    EXPECT_EQ(canvas->View().Center_Unrotated, QPoint(50, 25));
    EXPECT_EQ(canvas->View().Center_Rotated, QPoint(53, 53)); // a square of side 107
    EXPECT_EQ(paint(*canvas).pixelColor(10, 10), kGreen);

    canvas->setFacet(1);
    canvas->setFacet(42); // has no pictures: the first facet that has them
    ASSERT_TRUE(WaitForPictures(*canvas));
    EXPECT_EQ(canvas->Facet(), 0);
    canvas->ReloadFacetMap();
    ASSERT_TRUE(WaitForPictures(*canvas));
    // The fetches are the opening, the switch to 1, the return to 0 for the unknown 42, and the
    // reload, which fetches again although the facet stays. The second setFacet(1) adds none.
    EXPECT_EQ(facets.fetched, QList<qint64>({0, 1, 0, 0}));
}

TEST_F(MapCanvasTest, AFacetWhosePicturesFailKeepsTheFacetAndPictureShown)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    // The two failures differ: facet 1 is known but has no pictures, while facet 2 fails with an
    // error whose text is added to the log line.
    facets.addMissing(1);
    facets.add(2, QSize(100, 100), kGreen, kYellow);
    facets.failWithError(2);
    auto canvas = makeCanvas();
    const std::pair<qint64, const char*> failures[] = {
        {1, "Could not load the map pictures of Trammel. Keeping the map shown."},
        {2, "Could not load the map pictures of Ilshenar: disk gone. Keeping the map shown."},
    };
    for (const auto& [id, line] : failures) {
        canvas->setFacet(id);
        ASSERT_TRUE(WaitForPictures(*canvas)) << id;
        EXPECT_EQ(canvas->Facet(), 0) << id;
        EXPECT_EQ(canvas->View().Center_Unrotated, QPoint(50, 50)) << id;
        EXPECT_EQ(paint(*canvas).pixelColor(10, 10), kRed) << id;
        EXPECT_TRUE(profile.logMessages().contains(QString::fromLatin1(line))) << line;
    }
    // A reload that fails keeps the facet too.
    facets.failWithError(0);
    canvas->ReloadFacetMap();
    ASSERT_TRUE(WaitForPictures(*canvas));
    EXPECT_EQ(canvas->Facet(), 0);
    EXPECT_EQ(paint(*canvas).pixelColor(10, 10), kRed);
}

TEST_F(MapCanvasTest, FailedRotationKeepsTheFlatPictureAndItsGeometry)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    auto canvas = makeCanvas();
    // The failure is set after the canvas has opened, so the flat picture is already loaded and
    // only the fetch for the rotation fails. The geometry must stay flat with it, or points would
    // be placed wrongly on the picture still shown.
    facets.failWithError(0);
    canvas->setMapIsRotated(true);
    ASSERT_TRUE(WaitForPictures(*canvas));
    EXPECT_FALSE(canvas->View().Rotated);
    EXPECT_EQ(paint(*canvas).pixelColor(10, 10), kRed);
}

TEST_F(MapCanvasTest, StoredRotationSwitchesToTheRotatedPictureOnLoad)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    auto canvas = makeCanvas();
    store->SetValue("RotateMap", true);
    canvas->LoadSettings();
    ASSERT_TRUE(WaitForPictures(*canvas));
    EXPECT_TRUE(canvas->MapIsRotated());
    EXPECT_TRUE(canvas->View().Rotated);
    EXPECT_EQ(paint(*canvas).pixelColor(100, 75), kBlue);
    canvas->LoadSettings();
    // The second LoadSettings finds the rotation unchanged and fetches nothing: the two entries
    // are the opening and the switch.
    EXPECT_EQ(facets.fetched, QList<qint64>({0, 0}));
}

TEST_F(MapCanvasTest, RotationSetterReturnsThroughTheFirstFacet)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    facets.add(1, QSize(100, 100), kGreen, kYellow);
    auto canvas = makeCanvas();
    canvas->setMapIsRotated(false); // on the first facet: nothing to do
    EXPECT_EQ(facets.fetched, QList<qint64>({0}));

    canvas->setFacet(1);
    canvas->setMapIsRotated(false);
    // On a facet other than the first, the setter fetches the first facet and then the current one
    // again, even when the rotation does not change. That adds the last 0 and 1.
    EXPECT_EQ(facets.fetched, QList<qint64>({0, 1, 0, 1}));
    canvas->setMapIsRotated(true);
    ASSERT_TRUE(WaitForPictures(*canvas));
    EXPECT_EQ(canvas->Facet(), 1);
    EXPECT_EQ(paint(*canvas).pixelColor(100, 75), kYellow);
}

TEST_F(MapCanvasTest, RepaintWithoutAPictureDrawsNothingAndTriesTheFirstFacet)
{
    auto canvas = makeCanvas();
    EXPECT_TRUE(layersPainted(*canvas).isEmpty());
    EXPECT_TRUE(profile.logMessages().contains("currPic in Paint is null"));
    EXPECT_EQ(canvas->Facet(), -1);

    // The facet is added while the canvas has none, and the next repaint finds it. Its id is 4, so
    // the first facet is the first one that has pictures and not always number 0.
    facets.add(4, QSize(100, 100), kRed, kBlue);
    EXPECT_TRUE(layersPainted(*canvas).isEmpty()); // this pass loads the pictures
    EXPECT_EQ(canvas->Facet(), 4);
    EXPECT_FALSE(layersPainted(*canvas).isEmpty());
}

TEST_F(MapCanvasTest, RepaintDrawsTheVisiblePictureOnBlack)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    auto canvas = makeCanvas();
    const QImage flat = paint(*canvas);
    EXPECT_EQ(flat.pixelColor(99, 99), kRed);
    // The picture starts at (0, 0) and is 100 wide, so column 99 is its last and column 100 is
    // already background.
    EXPECT_EQ(flat.pixelColor(100, 50), QColor(Qt::black));
    EXPECT_EQ(flat.pixelColor(199, 149), QColor(Qt::black));

    canvas->setZoomLevel(2.0);
    canvas->CenterOnPoint(MapPoint{50, 50}, 0); // picture from (0, -25) to (200, 175)
    const QImage zoomed = paint(*canvas);
    EXPECT_EQ(zoomed.pixelColor(0, 0), kRed);
    EXPECT_EQ(zoomed.pixelColor(199, 149), kRed);

    // The left edge is 100 - 150 * 2 = -200 and the picture is 200 wide on the screen, so it ends
    // just before column 0 and the canvas stays black.
    canvas->CenterOnPoint(MapPoint{150, 50}, 0); // picture from (-200, -25) to (0, 175)
    EXPECT_EQ(paint(*canvas).pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(MapCanvasTest, LayersArePaintedInTheirFixedOrderWhileShown)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    auto canvas = makeCanvas();
    struct Case {
        bool housing, trail, playerMarker, hideWhileDragging, dragging;
        QList<Kind> painted;
    };
    // Markers are left out only when hiding is switched on and a drag is under way: the first case
    // drags without hiding, the second hides without a drag, and both still paint them. The third
    // has both and loses the markers, but not the members.
    const Case cases[] = {
        {true, true, true, false, true,
         {Kind::FacetPicture, Kind::Overlays, Kind::Housing, Kind::Trail, Kind::Route, Kind::Markers,
          Kind::Members, Kind::OwnCharacter, Kind::Controls}},
        {false, false, false, true, false,
         {Kind::FacetPicture, Kind::Overlays, Kind::Route, Kind::Markers, Kind::Members, Kind::Controls}},
        {true, false, true, true, true,
         {Kind::FacetPicture, Kind::Overlays, Kind::Housing, Kind::Route, Kind::Members,
          Kind::OwnCharacter, Kind::Controls}},
    };
    for (const Case& c : cases) {
        // The options are set directly on the canvas, so one canvas serves the three cases without
        // loading settings again.
        canvas->Options().ShowHousing = c.housing;
        canvas->Options().TrailEnabled = c.trail;
        canvas->Options().ShowPlayerMarker = c.playerMarker;
        canvas->Options().hideMarkersDrag = c.hideWhileDragging;
        canvas->Interaction().isDrag = c.dragging;
        EXPECT_EQ(layersPainted(*canvas), c.painted);
    }
    const QStringList log = profile.logMessages();
    EXPECT_GT(log.lastIndexOf("Repaint Complete"), log.lastIndexOf("Repainting..."));
}

TEST_F(MapCanvasTest, FirstRepaintRestoresTheSavedViewOnce)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    facets.add(1, QSize(100, 100), kGreen, kYellow);
    // Centring on the own character is on by default and would keep the saved view from being
    // used.
    store->SetValue("CenterOnPlayer", false);
    store->SetValue("viewsaved", true);
    store->SetValue("viewx", qint64(50));
    store->SetValue("viewy", qint64(40));
    store->SetValue("viewfacet", qint64(1));
    auto canvas = makeCanvas();
    paint(*canvas);
    // The repaint starts the switch to the saved facet, whose picture may arrive later.
    ASSERT_TRUE(WaitForPictures(*canvas));
    EXPECT_EQ(canvas->Facet(), 1);
    EXPECT_EQ(canvas->View().OffsetX, 50); // Trunc(100 - 50)
    EXPECT_EQ(canvas->View().OffsetY, 35); // Trunc(75 - 40)
    EXPECT_TRUE(canvas->TakeRestoredView());
    EXPECT_FALSE(canvas->TakeRestoredView());

    // A second restore would bring the offset back to 50. It stays at 100 - 0 = 100, so the saved
    // view is used for the first repaint alone.
    canvas->CenterOnPoint(MapPoint{0, 0}, 1);
    paint(*canvas);
    EXPECT_EQ(canvas->View().OffsetX, 100);
    EXPECT_FALSE(canvas->TakeRestoredView());
}

TEST_F(MapCanvasTest, CentringOnTheOwnCharacterSkipsTheSavedView)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    facets.add(1, QSize(100, 100), kGreen, kYellow);
    store->SetValue("viewsaved", true);
    // Facet 1 is saved but facet 0 stays, because CenterOnPlayer is left at its default, True.
    store->SetValue("viewfacet", qint64(1));
    auto canvas = makeCanvas();
    paint(*canvas);
    EXPECT_EQ(canvas->Facet(), 0);
    EXPECT_FALSE(canvas->TakeRestoredView());
}

TEST_F(MapCanvasTest, PaintDropsEmptyEntriesOfTheMemberListAndKeepsOneBackBuffer)
{
    facets.add(0, QSize(100, 100), kRed, kBlue);
    auto canvas = makeCanvas();
    ClientSocket socket;
    socket.Clients = {nullptr, nullptr};
    canvas->Scene().mySocket = &socket;
    QImage surface(200, 150, QImage::Format_RGB32);
    QPainter g(&surface);
    canvas->Event_Paint(g, surface.size());
    EXPECT_TRUE(socket.Clients.isEmpty());
    EXPECT_EQ(canvas->BackBuffer().size(), QSize(200, 150));
    EXPECT_EQ(surface.pixelColor(10, 10), kRed);

    // An equal address shows that the second paint reused the buffer instead of making a new one.
    // constBits() is used because bits() could copy shared pixels and change the address.
    const uchar* buffer = canvas->BackBuffer().constBits();
    canvas->Event_Paint(g, surface.size());
    EXPECT_EQ(canvas->BackBuffer().constBits(), buffer);
    // The buffer follows the size passed in, not the widget's own size, which is still 200 x 150.
    canvas->Event_Paint(g, QSize(120, 90));
    EXPECT_EQ(canvas->BackBuffer().size(), QSize(120, 90));
    const QStringList log = profile.logMessages();
    EXPECT_GT(log.lastIndexOf("Surface Redrawn"), log.lastIndexOf("Redrawing Surface"));
}

} // namespace
