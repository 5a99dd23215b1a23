// The facet picture drawn across the 512-tile boundaries, where a thin light line was seen.
#include "MapCanvasFixture.h"

#include "core/model/MapMembers.h"
#include "core/model/Overlay.h"

#include <QPainter>

using namespace core::model;
using core::app::App;

namespace {

const QColor kGround(90, 110, 70);
constexpr qint64 kWidth = 1600;

class FacetSeamTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        facets.add(1, QSize(int(kWidth), 300), kGround, kGround);
        canvas().setFacet(1);
    }
    void TearDown() override { App::instance()->AllOverlays.clear(); }

    /// The columns of the painted picture that hold a pixel other than the ground, in the
    /// rows about the middle, which the picture covers at every zoom.
    QList<int> marked(const QImage& picture)
    {
        QList<int> columns;
        for (int x = 0; x < picture.width(); ++x) {
            const qint64 tile = canvas().CoordsFromXY(QPoint(x, picture.height() / 2)).X;
            if (tile < 0 || tile >= kWidth)
                continue; // black beyond the picture
            for (int y = picture.height() / 2 - 20; y <= picture.height() / 2 + 20; ++y)
                if (picture.pixelColor(x, y) != kGround) {
                    columns << x;
                    break;
                }
        }
        return columns;
    }
};

// Whatever the zoom and wherever the boundary falls on the screen, the picture alone is drawn
// without a seam; the line every 512 tiles that the demo shows is the resource set's overlay
// "Guide line" (Regions.xml, repeated along x every 512 tiles), drawn where it says.
TEST_F(FacetSeamTest, NoSeamAcrossA512TileBoundaryButTheGuideLineOfTheOverlay)
{
    for (const double zoom : {0.3, 0.5, 1.0, 1.3, 2.0, 3.7, 7.0}) {
        for (const qint64 boundary : {512, 1024, 1536}) {
            SCOPED_TRACE(QString("zoom %1 at %2").arg(zoom).arg(boundary).toStdString());
            canvas().setZoomLevel(zoom);
            canvas().CenterOnPoint(MapPoint{boundary, 150}, 1);
            ASSERT_TRUE(WaitForPictures(canvas()));
            App::instance()->AllOverlays.clear();
            EXPECT_EQ(marked(paint()), QList<int>{});

            auto regions = std::make_shared<Overlay>(QStringLiteral(CORVANDEL_SOURCE_DIR
                                                                    "/resources/Corvandel/Overlays/Regions.xml"));
            regions->Enabled = true;
            App::instance()->AllOverlays = {regions};
            const QList<int> guide = marked(paint());
            ASSERT_FALSE(guide.isEmpty());
            // One screen pixel spans 1 / zoom tiles.
            EXPECT_NEAR(double(canvas().CoordsFromXY(QPoint(guide.first(), 75)).X), double(boundary), 1 / zoom + 1);
        }
    }
}

} // namespace
