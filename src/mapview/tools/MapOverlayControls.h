#pragma once

#include <QList>
#include <QPointer>
#include <QRect>

class MapCanvas;
class QPainter;

// The controls drawn over the map: pills, compass and direction arrow. The map draws them
// last in every picture; they remember the areas they covered so that the map's mouse
// handling can leave those areas to them.
class MapOverlayControls {
public:
    /// Controls for `map`, which they reach through a weak reference; shown and active.
    explicit MapOverlayControls(MapCanvas* map);

    /// Reads the controls' own options.
    void LoadSettings();
    /// Forgets the areas covered in the previous picture.
    void BeginFrame();
    /// Lays the controls out for the size of the drawing area.
    void PrepareLayout(QPainter& g);
    /// The compass radius of the current layout level: 22, 18 or 14 pixels.
    int CompassRadius() const;
    /// Draws the compass centred at (x, y); `rotated` turns its needle with the map.
    void DrawCompass(QPainter& g, int x, int y, int radius, bool rotated);
    /// Draws the arrow toward the destination centred at (x, y), pointing at `angle` radians.
    void DrawDirection(QPainter& g, int x, int y, int size, double angle);
    /// Draws the controls and records the areas they cover.
    void Paint(QPainter& g);
    /// True when (x, y) lies in an area the controls covered in the last picture.
    bool Covers(int x, int y) const;

private:
    QPointer<MapCanvas> mMap;
    bool mShown = true;
    bool mActive = true;
    int mLayoutLevel = 0;
    QList<QRect> mCovered;
};
