/*
 * Paints markers on a canvas and checks the boxes, pixels and cached labels that the paint leaves
 * behind. add() puts a marker into the scene, paint() runs the canvas's drawing into an image, and
 * that run sets the markers' Bounds, which MarkerFromXY then uses to find the marker under a
 * point. Bounds are therefore read after a paint, and a new zoom, hover or option shows in them or
 * in the pixels only after the next one. With the view placed at (0, 0) and zoom 1, map and canvas
 * coordinates are the same.
 */
#include "MapCanvasFixture.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MarkerLabels.h"

#include <QDir>
#include <QPainter>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

const QColor kIconColour(0, 200, 0);

// Markers over the fixture's facet 0 (a red 400 × 400 picture) on a 200 × 150 canvas whose
// picture pixel (0, 0) lies at the canvas's (0, 0); the category "Towns" is shown.
class MarkerLayerTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        auto known = std::make_shared<TextDictionary<QString>>();
        known->insert("Towns", "towns.xml");
        known->insert("Dungeons", "dungeons.xml");
        App::instance()->MarkerIDs = known;
        // Stored before canvas() is called here, so that the canvas finds Towns shown when it
        // reads its settings.
        store->SetValue("VisibleMarkers", "Towns");
        addIcon("OTHER", QSize(32, 32));
        canvas();
        placeView(QPoint(0, 0));
    }

    void addIcon(const QString& name, QSize size, QColor colour = kIconColour)
    {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        App::instance()->Icons << std::make_shared<MarkerIcon>(name, name, picture);
    }

    std::shared_ptr<MapMarker> add(qint64 x, qint64 y, const QString& description = "Britain Bank",
                                   const QString& icon = "OTHER", const QString& category = "Towns",
                                   MarkerFacet facet = MarkerFacet::FeluccaTrammel)
    {
        // The marker is given the icon list as it stands now, so a test with an icon of its own
        // calls addIcon before add.
        auto marker =
            std::make_shared<MapMarker>(x, y, facet, icon, description, category, App::instance()->Icons);
        canvas().Scene().OwnMarkers << marker;
        return marker;
    }

    QImage paint()
    {
        QImage picture(canvas().size(), QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        QPainter g(&picture);
        canvas().Repaint_(g);
        return picture;
    }

    void hover(const std::shared_ptr<MapMarker>& marker)
    {
        // The canvas hands out its interaction state as const. The cast sets the hovered marker
        // directly, which spares the tests a simulated mouse move and its dependence on boxes from
        // an earlier paint.
        const_cast<MapInteraction&>(canvas().Interaction()).MarkerOver = marker;
    }

    /// Applies the settings as the settings window's confirmation does.
    void setOption(const QString& key, const QVariant& value)
    {
        store->SetValue(key, value);
        canvas().LoadSettings();
        // Placed again after the reload, since the tests count on fixed pixel positions.
        placeView(QPoint(0, 0));
    }

    static QString key(const QString& description, bool full)
    {
        return MarkerLabels::Key(description, full, "System", Colour(0, 0, 0, 155), Colour(255, 255, 255, 0));
    }
};

TEST_F(MarkerLayerTest, IconSizeFollowsTheZoomUpToOneAndAHalf)
{
    const auto marker = add(50, 40);
    struct Case {
        double zoom;
        QSize size;
    };
    // The 32 pixel icon is multiplied by the zoom, but by no more than 1.5: zoom 2 and zoom 7 both
    // give 48, zoom 0.5 gives 16.
    for (const Case c : {Case{1.0, {32, 32}}, Case{2.0, {48, 48}}, Case{7.0, {48, 48}}, Case{0.5, {16, 16}}}) {
        canvas().setZoomLevel(c.zoom);
        canvas().CenterOnPoint(MapPoint{50, 40}, 0);
        paint();
        const QPoint at = canvas().XYFromCoords(MapPoint{50, 40});
        ASSERT_TRUE(marker->Bounds) << c.zoom;
        EXPECT_EQ(marker->Bounds->size(), c.size) << c.zoom;
        // The icon is centred on its point, so half its size lies to the left and above: at zoom 2
        // the box starts 24 pixels before the point.
        EXPECT_EQ(marker->Bounds->topLeft(), at - QPoint(c.size.width() / 2, c.size.height() / 2)) << c.zoom;
    }
}

TEST_F(MarkerLayerTest, IconStaysUprightOnTheTurnedPoint)
{
    const auto marker = add(120, 60);
    canvas().setMapIsRotated(true);
    canvas().CenterOnPoint(MapPoint{120, 60}, 0);
    paint();
    const QPoint at = canvas().XYFromCoords(MapPoint{120, 60});
    // Only the point moves when the map is turned. The icon's box stays 32 × 32 around the new
    // position.
    EXPECT_EQ(marker->Bounds, QRect(at - QPoint(16, 16), QSize(32, 32)));
}

TEST_F(MarkerLayerTest, FixedMarkerSizeFitsTheLongerSide)
{
    setOption("ScaleMarkers", false);
    addIcon("wide", QSize(32, 24));
    addIcon("small", QSize(8, 8));
    addIcon("tall", QSize(20, 40));
    const auto wide = add(50, 50, "w", "wide");
    const auto small = add(100, 50, "s", "small");
    const auto tall = add(150, 50, "t", "tall");
    for (const double zoom : {0.5, 1.5}) {
        canvas().setZoomLevel(zoom);
        canvas().CenterOnPoint(MapPoint{100, 50}, 0);
        paint();
        // Without scaling, the longer side becomes 16 pixels at both zooms and the other side
        // follows in proportion: 32 × 24 gives 16 × 12, 20 × 40 gives 8 × 16, and 8 × 8 is
        // enlarged to 16 × 16.
        EXPECT_EQ(wide->Bounds->size(), QSize(16, 12)) << zoom;
        EXPECT_EQ(small->Bounds->size(), QSize(16, 16)) << zoom;
        EXPECT_EQ(tall->Bounds->size(), QSize(8, 16)) << zoom;
    }
}

TEST_F(MarkerLayerTest, MarkersNotDrawnLeaveAnEmptyBoxThatIsNeverHit)
{
    const auto drawn = add(50, 50);
    // One marker for each reason to be left out: another facet, a hidden category, an unknown icon
    // name, and a place outside the 200 × 150 canvas.
    const auto otherFacet = add(60, 50, "m", "OTHER", "Towns", MarkerFacet::Malas);
    const auto hidden = add(70, 50, "m", "OTHER", "Dungeons");
    const auto noIcon = add(80, 50, "m", "no such icon");
    const auto farAway = add(390, 390);
    // Stale boxes from an earlier paint go.
    for (const auto& m : {otherFacet, hidden, noIcon, farAway})
        m->Bounds = QRect(0, 0, 40, 40);
    paint();
    EXPECT_EQ(drawn->Bounds, QRect(34, 34, 32, 32));
    for (const auto& m : {otherFacet, hidden, noIcon, farAway}) {
        EXPECT_EQ(m->Bounds, QRect(0, 0, 0, 0));
        // The stale 40 × 40 box would have held this point, so a paint that merely skipped these
        // markers would leave them open to a hit.
        EXPECT_NE(canvas().MarkerFromXY(QPoint(0, 0)), m);
    }
    // The box starts at 34 and is 32 wide. Its far edge at 34 + 32 = 66 still counts, 67 does not.
    EXPECT_EQ(canvas().MarkerFromXY(QPoint(66, 66)), drawn);
    EXPECT_EQ(canvas().MarkerFromXY(QPoint(67, 66)), nullptr);
}

TEST_F(MarkerLayerTest, CullingMarginAndCanvasEdge)
{
    // The icon's left edge exactly on the canvas's right edge is still drawn; a pixel on it is not.
    const auto onEdge = add(216, 50);   // left = 216 - 16 = 200
    const auto beyond = add(217, 50);   // left = 201
    const auto internal = add(60, 60, "Destination", "OTHER", "$INTERNAL$");
    paint();
    EXPECT_EQ(onEdge->Bounds, QRect(200, 34, 32, 32));
    EXPECT_EQ(beyond->Bounds, QRect(0, 0, 0, 0));
    EXPECT_EQ(internal->Bounds, QRect(44, 44, 32, 32)); // the program's own, shown always
}

TEST_F(MarkerLayerTest, HoveredMarkerIsOpaqueOnTopWithItsFullLabel)
{
    setOption("MarkerTrans", 30);
    // Low enough on the canvas for a label of two lines above it, whatever the font.
    const auto under = add(50, 80, "Britain/nBank");
    add(50, 80, "Other");
    QImage picture = paint();
    // Unlabelled icons at 30 percent over red.
    const QColor faded = picture.pixelColor(50, 80);
    // Two faded icons lie here. Over a red of 255 the first leaves about 178 red and 60 green, the
    // second about 125 and 102, so red still leads.
    EXPECT_GT(faded.red(), faded.green());

    // This marker was added first and lies under "Other". Hovering has to lift it to the top as
    // well as make it opaque, or the pixel would still be a mixture.
    hover(under);
    picture = paint();
    EXPECT_EQ(picture.pixelColor(50, 80), kIconColour);
    EXPECT_TRUE(canvas().LabelCache().contains("Britain/nBank", true, canvas().Options()));
    EXPECT_FALSE(canvas().LabelCache().contains("Other", true, canvas().Options()));
    // The label's box stands on the icon's top edge, two lines high and see-through.
    const QImage label = MarkerLabels::Draw("Britain/nBank", true, canvas().Options());
    const QImage oneLine = MarkerLabels::Draw("Britain", true, canvas().Options());
    EXPECT_GT(label.height(), oneLine.height());
    // The icon is centred on row 80 and starts at row 64, so the label ends just above that; this
    // is the second row of the label. The box darkens the red of the map without hiding it, hence
    // the two limits.
    const QColor box = picture.pixelColor(50, 64 - label.height() + 1);
    EXPECT_GT(box.red(), 0);
    EXPECT_LT(box.red(), 200);
}

TEST_F(MarkerLayerTest, AllLabelsShowFirstLinesAndTheHoveredOneInFull)
{
    setOption("MarkersLabelsOn", true);
    const auto first = add(50, 50, "Britain/nBank");
    add(120, 50, "Britain/nBank");
    add(150, 100, "");
    hover(first);
    paint();
    const MarkerLabels& cache = canvas().LabelCache();
    EXPECT_TRUE(cache.contains("Britain/nBank", true, canvas().Options()));
    EXPECT_TRUE(cache.contains("Britain/nBank", false, canvas().Options()));
    EXPECT_TRUE(cache.contains("", false, canvas().Options()));
    // Three markers give three entries: the hovered one in full, the first line of its namesake,
    // and the empty text. The first two share a description and differ only in the full flag.
    EXPECT_EQ(cache.size(), 3);
    // A label of an empty description is the box alone.
    EXPECT_EQ(MarkerLabels::Draw("", false, canvas().Options()).width(), 4);
}

TEST_F(MarkerLayerTest, LabelKeysHoldEveryInputOfTheLook)
{
    // The description ends with a null character, which keeps its text apart from what follows:
    // the full flag as 1, the font, and the two colours parted by a slash.
    EXPECT_EQ(key("Britain Bank", true), QString("Britain Bank") + QChar(0) + "1System0,0,0,155/255,255,255,0");
    // Letter case counts: two descriptions, two pictures.
    MarkerLabels labels;
    const MapDisplayOptions& options = canvas().Options();
    const auto upper = add(1, 1, "BANK");
    const auto lower = add(1, 1, "bank");
    labels.Label(*upper, true, options);
    labels.Label(*lower, true, options);
    EXPECT_EQ(labels.size(), 2);
    // A copy with one colour changed. The same marker then needs a new picture, which shows that
    // the colours are part of the key.
    MapDisplayOptions yellowText = options;
    yellowText.MarkerForegroundColor = Colour(255, 255, 0, 0);
    labels.Label(*upper, true, yellowText);
    EXPECT_EQ(labels.size(), 3);
}

TEST_F(MarkerLayerTest, FullLabelCacheIsEmptiedWholeAndSettingsDropIt)
{
    MarkerLabels labels;
    const MapDisplayOptions& options = canvas().Options();
    // Runs up to and including Limit, so Limit + 1 labels are held. The cache is emptied only when
    // a new label arrives while it is already above Limit, and that label is then alone in it.
    for (int i = 0; i <= MarkerLabels::Limit; ++i)
        labels.Label(*add(1, 1, QString::number(i)), true, options);
    EXPECT_EQ(labels.size(), MarkerLabels::Limit + 1);
    labels.Label(*add(1, 1, "one more"), true, options);
    EXPECT_EQ(labels.size(), 1);
    // A label already held is reused, not counted again.
    labels.Label(*add(1, 1, "one more"), true, options);
    EXPECT_EQ(labels.size(), 1);

    // The labels added above are also markers in the scene, but general labels are off, so the
    // hovered marker is the only one to get a label in this paint.
    hover(add(50, 50));
    paint();
    EXPECT_EQ(canvas().LabelCache().size(), 1);
    canvas().LoadSettings();
    EXPECT_EQ(canvas().LabelCache().size(), 0);
}

TEST_F(MarkerLayerTest, LaterMarkerLiesOnTop)
{
    addIcon("blue", QSize(32, 32), Qt::blue);
    const auto green = add(50, 50);
    add(50, 50, "b", "blue");
    // Both icons cover this pixel. The one added later wins until the earlier one is hovered.
    EXPECT_EQ(paint().pixelColor(50, 50), QColor(Qt::blue));
    hover(green);
    EXPECT_EQ(paint().pixelColor(50, 50), kIconColour);
}

TEST_F(MarkerLayerTest, QuickAddedMarkerIsDrawnAtTheNextPaint)
{
    // QuickAddMarker adds nothing if it cannot write the user's pack, and that needs this folder.
    QDir().mkpath(QDir(profile.resourceFolder()).filePath("Markers"));
    App::instance()->Markers.clear();
    canvas().Scene().myMarkers = &App::instance()->Markers;
    canvas().QuickAddMarker("Camp", MapPoint{100, 100}, "");
    ASSERT_EQ(App::instance()->Markers.size(), 1);
    const auto camp = App::instance()->Markers.first();
    // The marker has no box before its first paint and so cannot be hit until then.
    EXPECT_FALSE(camp->Bounds);
    paint();
    EXPECT_EQ(camp->Bounds, QRect(84, 84, 32, 32));
    EXPECT_EQ(canvas().MarkerFromXY(QPoint(100, 100)), camp);
}

TEST_F(MarkerLayerTest, MarkersStayHiddenWhileDraggingWhenAsked)
{
    setOption("HideMarkersDrag", true);
    const auto marker = add(50, 50);
    const_cast<MapInteraction&>(canvas().Interaction()).isDrag = true;
    // Cleared so that the check can tell a skipped layer from one that ran: a run would have left
    // a box, even if an empty one.
    marker->Bounds.reset();
    paint();
    EXPECT_FALSE(marker->Bounds);
    const_cast<MapInteraction&>(canvas().Interaction()).isDrag = false;
    paint();
    EXPECT_TRUE(marker->Bounds);
}

} // namespace
