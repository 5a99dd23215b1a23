#pragma once

#include "mapview/ViewGeometry.h"

#include <QImage>

#include <optional>

#include <memory>
#include <vector>

class MapCanvas;
class QPainter;

/// What every layer of one map picture is given: the view, the size of the drawing area, the
/// facet picture on show and the map area the drawing area shows.
struct MapFrame {
    const ViewGeometry& View;
    int Width;
    int Height;
    const QImage& FacetMap;
    const VisibleMapArea& Visible;
};

// One layer of the map picture. The canvas draws its layers bottom to top in the order of
// MapLayer::Stack, each only while it is shown.
class MapLayer {
public:
    /// The layers, bottom to top.
    enum class Kind {
        FacetPicture,
        Overlays,
        Housing,
        Trail,
        Route,
        Markers,
        Panic,
        Members,
        OwnCharacter,
        Controls,
    };

    explicit MapLayer(MapCanvas& map) : mMap(map) {}
    virtual ~MapLayer() = default;
    MapLayer(const MapLayer&) = delete;
    MapLayer& operator=(const MapLayer&) = delete;

    virtual Kind kind() const = 0;
    /// True when the layer belongs in the picture now; most layers always do.
    virtual bool Shown() const { return true; }
    /// Draws the layer into `g`.
    virtual void Paint(QPainter& g, const MapFrame& frame) = 0;

    /// One of each layer for `map`, bottom to top.
    static std::vector<std::unique_ptr<MapLayer>> Stack(MapCanvas& map);

protected:
    MapCanvas& mMap;
};
