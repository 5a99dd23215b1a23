#pragma once

#include "core/model/MapPoint.h"
#include "mapview/MapCanvas.h"

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <optional>

class QLabel;

// The atlas's drawing: one facet's whole flat picture shrunk to fit (never enlarged) in the top
// left corner on black, the own character as a red dot on its own facet, and under the mouse
// the tile and the atlas's sextant text of it in the window's coordinates label.
//
// The shrunk picture is kept per picture and canvas size: a repaint only draws it and the dot,
// which is scaled with it. A preloaded facet picture is shared with the facet list, not copied.
class AtlasCanvas : public QWidget {
    Q_OBJECT
public:
    AtlasCanvas(MapCanvas& map, MapCanvas::FacetSource facets, QWidget* parent = nullptr);

    core::model::FacetID Facet() const { return mFacet; }
    /// Shows facet `id`: nothing for the facet shown; else it becomes the facet shown at once and
    /// its picture loads; a facet without an entry or a readable picture keeps the old picture.
    void setFacet(core::model::FacetID id);

    /// The flat picture shown; null until one loaded.
    const QImage& FacetMap() const { return mFacetMap; }
    /// Screen pixels per picture pixel at the last paint, at most 1; 0 before the first paint
    /// and while there is no picture.
    double ResizeFactor() const { return mResizeFactor; }
    core::model::MapPoint MousePosition() const { return mMousePosition; }

    /// The atlas's sextant text of `tile` on the facet shown, or "Dungeon"; empty without a picture.
    QString XYtoLatLong(core::model::MapPoint tile) const;
    /// The label the mouse read-out is written into.
    void setCoordsLabel(QLabel* label);

    /// Draws the whole canvas into `g`, a surface of the canvas's size.
    void Repaint_(QPainter& g);
    void Event_MouseMove(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    /// Canvas pixels to tiles at the last paint's factor; none for none.
    std::optional<core::model::MapPoint> CoordsFromXY(std::optional<QPoint> p) const;
    /// The picture for facet `id`: the preloaded one, else read from its file; null when none.
    QImage loadPicture(core::model::FacetID id) const;
    /// The picture shrunk to fit a canvas of `size`; sets the factor; kept while both stay.
    const QImage& ProportionalResize(QSize size);

    MapCanvas& mMap;
    MapCanvas::FacetSource mFacets;
    core::model::FacetID mFacet = -1;
    bool mFacetShown = false; // the first facet written always loads, 0 included
    QImage mFacetMap;
    QImage mShrunk;
    qint64 mShrunkOf = 0; // cacheKey of the picture shrunk
    QSize mShrunkFor;
    double mResizeFactor = 0;
    core::model::MapPoint mMousePosition;
    QPointer<QLabel> mCoords;
};
