#include "mapview/tools/MapOverlayControls.h"

#include "mapview/MapCanvas.h"

MapOverlayControls::MapOverlayControls(MapCanvas* map) : mMap(map)
{
    LoadSettings();
}

void MapOverlayControls::LoadSettings()
{
    // The controls have no options of their own yet.
}

void MapOverlayControls::BeginFrame()
{
    mCovered.clear();
}

void MapOverlayControls::PrepareLayout(QPainter&)
{
    // One layout level serves every size until the pills are drawn.
    mLayoutLevel = 0;
}

int MapOverlayControls::CompassRadius() const
{
    switch (mLayoutLevel) {
    case 0: return 22;
    case 1: return 18;
    default: return 14;
    }
}

void MapOverlayControls::DrawCompass(QPainter&, int, int, int, bool)
{
    // Draws nothing yet.
}

void MapOverlayControls::DrawDirection(QPainter&, int, int, int, double)
{
    // Draws nothing yet.
}

void MapOverlayControls::Paint(QPainter&)
{
    // Draws nothing yet, so nothing is covered.
}

bool MapOverlayControls::Covers(int x, int y) const
{
    for (const QRect& r : mCovered) {
        if (x >= r.left() && x < r.left() + r.width() && y >= r.top() && y < r.top() + r.height())
            return true;
    }
    return false;
}
