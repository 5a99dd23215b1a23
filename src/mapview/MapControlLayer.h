#pragma once

#include "core/model/MapPoint.h"

class QPainter;

// What the map asks of its on-map controls (the pills, the compass, the direction arrow and
// their pop-ups), which the folder of the map tools provides (MapOverlayControls). The map
// draws them last in every picture and hands them every mouse event first; the areas they
// covered in the last picture are theirs.
class MapControlLayer {
public:
    virtual ~MapControlLayer() = default;

    /// Reads the controls' own options; the map's LoadSettings calls it.
    virtual void LoadSettings() = 0;
    /// Whether the main window is the active one: active shows the controls at once, inactive
    /// lets them hide after a while.
    virtual void SetWindowActive(bool active) {}

    // Drawing, in the order the map calls them for one picture.
    /// Forgets the areas covered in the previous picture.
    virtual void BeginFrame() = 0;
    /// Lays the controls out for the size of the drawing area.
    virtual void PrepareLayout(QPainter& g) = 0;
    /// The compass radius of the current layout level.
    virtual int CompassRadius() const = 0;
    /// Draws the compass centred at (x, y); `rotated` turns its needle with the map.
    virtual void DrawCompass(QPainter& g, int x, int y, int radius, bool rotated) = 0;
    /// Draws the arrow toward the destination centred at (x, y), pointing at `angle` radians.
    virtual void DrawDirection(QPainter& g, int x, int y, int size, double angle) = 0;
    /// Draws the controls and records the areas they cover.
    virtual void Paint(QPainter& g) = 0;

    // The mouse, in canvas coordinates.
    /// True when (x, y) lies in an area the controls covered in the last picture.
    virtual bool Covers(int x, int y) const = 0;
    /// True when a control lies under (x, y); the map then leaves the press alone.
    virtual bool MouseDown(int x, int y) = 0;
    /// True when a control had been pressed; its action runs when released over it.
    virtual bool MouseUp(int x, int y) = 0;
    /// True when the hovered control changed.
    virtual bool MouseMove(int x, int y) = 0;
    virtual void MouseExit() = 0;

    // The pop-ups.
    /// Shows the controls and opens the search box at the find control.
    virtual void OpenFind() = 0;
    /// Opens quick add beside canvas point (x, y) to name a marker at map point `map`.
    virtual void OpenQuickAdd(int x, int y, core::model::MapPoint map) = 0;
    /// Closes every pop-up that is open (the search box, the category filter, quick add).
    virtual void ClosePopups() = 0;
};
