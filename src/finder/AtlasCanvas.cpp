/*
 * Draws one facet's picture and reads tiles back from it under the mouse. setFacet loads a picture
 * and asks for a repaint, painting shrinks it and stores the factor, and mouse moves divide by
 * that stored factor, so a read-out needs a paint first. The own member comes from the scene of
 * the map canvas, which is held by reference and must outlive this widget.
 */
#include "finder/AtlasCanvas.h"

#include "core/log/DebugLog.h"
#include "core/model/MapMembers.h"
#include "core/model/MapPictures.h"
#include "finder/AtlasSextant.h"
#include "gamefiles/MapFacet.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>

using core::model::FacetID;
using core::model::MapPoint;

namespace {

// Dot diameter in tiles, before the factor; the 10 in Repaint_ is half of it, so both change
// together.
constexpr double kDotSize = 20;

} // namespace

AtlasCanvas::AtlasCanvas(MapCanvas& map, MapCanvas::FacetSource facets, QWidget* parent)
    : QWidget(parent), mMap(map), mFacets(facets ? std::move(facets) : MapCanvas::FacetSource(&MapCanvas::ListedFacet))
{
    // Without tracking, Qt would send moves only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the background, so Repaint_ must fill every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AtlasCanvas::setCoordsLabel(QLabel* label)
{
    mCoords = label;
}

void AtlasCanvas::setFacet(FacetID id)
{
    if (mFacetShown && id == mFacet)
        return;
    mFacet = id;
    mFacetShown = true;
    const QImage picture = loadPicture(id);
    if (picture.isNull())
        return;
    mFacetMap = picture;
    update();
}

// A standard exception from the facet source or the reading is logged and gives a null picture, so
// setFacet leaves the old one in place.
QImage AtlasCanvas::loadPicture(FacetID id) const
{
    try {
        const std::shared_ptr<MapFacet> facet = mFacets(id);
        if (!facet)
            return {};
        QImage picture = facet->PreloadedMap();
        if (picture.isNull())
            picture = core::model::OpenMap(facet->ImageFile);
        return picture;
    } catch (const std::exception& error) {
        core::log::LogMessage(QStringLiteral("Atlas: facet %1 not loaded: %2").arg(id).arg(QString::fromUtf8(error.what())));
        return {};
    }
}

const QImage& AtlasCanvas::ProportionalResize(QSize size)
{
    // A 7168 x 4096 picture on an 896 x 600 canvas gives min(0.125, 0.146, 1) = 0.125 and is drawn
    // 896 x 512.
    const double f = std::min({double(size.width()) / mFacetMap.width(), double(size.height()) / mFacetMap.height(), 1.0});
    mResizeFactor = f;
    if (mShrunkOf == mFacetMap.cacheKey() && mShrunkFor == size && !mShrunk.isNull())
        return mShrunk;
    mShrunkOf = mFacetMap.cacheKey();
    mShrunkFor = size;
    if (f >= 1.0) {
        mShrunk = mFacetMap; // shared, not copied
    } else {
        // On a very small canvas a side can truncate to 0; the result is then null, and Repaint_
        // skips drawing the picture.
        const QSize shrunk(int(std::trunc(mFacetMap.width() * f)), int(std::trunc(mFacetMap.height() * f)));
        mShrunk = shrunk.isEmpty() ? QImage()
                                   : mFacetMap.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return mShrunk;
}

void AtlasCanvas::Repaint_(QPainter& g)
{
    g.fillRect(rect(), Qt::black);
    if (mFacetMap.isNull()) {
        // Zero tells Event_MouseMove that there is nothing to measure.
        mResizeFactor = 0;
        return;
    }
    const QImage& shrunk = ProportionalResize(size());
    if (!shrunk.isNull())
        g.drawImage(0, 0, shrunk);
    const auto& own = mMap.Scene().UserMember;
    if (!own || own->Facet != mFacet)
        return; // the dot only on the character's own facet
    const double f = mResizeFactor;
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 0, 0));
    // Centres the dot on the tile: for (1000, 400) at factor 0.25 the square starts at (247.5,
    // 97.5), is 5 wide and has its middle at (250, 100).
    g.drawEllipse(QRectF((own->X - 10) * f, (own->Y - 10) * f, kDotSize * f, kDotSize * f));
    g.restore();
}

void AtlasCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Repaint_(g);
}

std::optional<MapPoint> AtlasCanvas::CoordsFromXY(std::optional<QPoint> p) const
{
    if (!p)
        return std::nullopt;
    // The caller must have checked that the factor is above 0. Pixel 100 at factor 0.125 is tile
    // 800.
    return MapPoint{qint64(std::trunc(p->x() / mResizeFactor)), qint64(std::trunc(p->y() / mResizeFactor))};
}

QString AtlasCanvas::XYtoLatLong(MapPoint tile) const
{
    return finder::AtlasLatLong(mFacet, tile, mFacetMap.size());
}

void AtlasCanvas::Event_MouseMove(int x, int y)
{
    // Before the first paint, and without a picture, there is no factor to divide by and no
    // span to measure in: no read-out then.
    if (mResizeFactor <= 0 || mFacetMap.isNull()) {
        if (mCoords)
            mCoords->clear();
        return;
    }
    mMousePosition = *CoordsFromXY(QPoint(x, y));
    if (mCoords) {
        mCoords->setText(XYtoLatLong(mMousePosition) + QStringLiteral(" (") + QString::number(mMousePosition.X)
                         + QStringLiteral(", ") + QString::number(mMousePosition.Y) + QLatin1Char(')'));
    }
}

void AtlasCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Event_MouseMove(at.x(), at.y());
}
