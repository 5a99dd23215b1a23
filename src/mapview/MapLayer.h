#pragma once

#include "core/model/MarkerFacet.h"
#include "mapview/ViewGeometry.h"

#include <QImage>

#include <memory>
#include <vector>

class DestinationRoute;
class MapControlLayer;
class QPainter;
struct MapDisplayOptions;
struct MapInteraction;
struct MapScene;

/// What every layer of one map picture is given: what the map shows, how it shows it and the
/// state of the user's hands on it, the view, the size of the drawing area, the facet picture
/// on show with its facet, the map area the drawing area shows, the on-map controls and the
/// route to the destination.
struct MapFrame {
    const MapScene& Scene;
    const MapDisplayOptions& Options;
    const MapInteraction& Interaction;
    const ViewGeometry& View;
    int Width;
    int Height;
    const QImage& FacetMap;
    core::model::FacetID Facet;
    const VisibleMapArea& Visible;
    MapControlLayer& Controls;
    const DestinationRoute& Route;
    /// The display's scale factor, for what is sized in device pixels (the trail's squares).
    double ScaleFactor = 1.0;
};

// One layer of the map picture. The canvas draws its layers bottom to top in the order of
// MapLayer::Stack, each only while it is shown; a layer that can be hit answers its own hit
// test from the same frame.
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

    MapLayer() = default;
    virtual ~MapLayer() = default;
    MapLayer(const MapLayer&) = delete;
    MapLayer& operator=(const MapLayer&) = delete;

    virtual Kind kind() const = 0;
    /// True when the layer belongs in the picture of `frame`; most layers always do.
    virtual bool Shown(const MapFrame& frame) const { return true; }
    /// Draws the layer into `g`.
    virtual void Paint(QPainter& g, const MapFrame& frame) = 0;

    /// One of each layer, bottom to top.
    static std::vector<std::unique_ptr<MapLayer>> Stack();
};
