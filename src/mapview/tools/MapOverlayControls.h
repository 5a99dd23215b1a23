#pragma once

#include "mapview/MapControlLayer.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>

class MapCanvas;
class MapCategoryFilter;
class MapQuickAdd;
class MapSearch;
class QPainter;

// The controls drawn over the map: pills, compass and direction arrow. The map draws them
// last in every picture; they remember the areas they covered so that the map's mouse
// handling can leave those areas to them.
class MapOverlayControls final : public MapControlLayer {
public:
    /// Controls for `map`, which they reach through a weak reference; shown and active.
    explicit MapOverlayControls(MapCanvas* map);
    ~MapOverlayControls() override;

    /// Reads the controls' own options.
    void LoadSettings() override;
    /// Forgets the areas covered in the previous picture.
    void BeginFrame() override;
    /// Lays the controls out for the size of the drawing area.
    void PrepareLayout(QPainter& g) override;
    /// The compass radius of the current layout level: 22, 18 or 14 pixels.
    int CompassRadius() const override;
    /// Draws the compass centred at (x, y); `rotated` turns its needle with the map.
    void DrawCompass(QPainter& g, int x, int y, int radius, bool rotated) override;
    /// Draws the arrow toward the destination centred at (x, y), pointing at `angle` radians.
    void DrawDirection(QPainter& g, int x, int y, int size, double angle) override;
    /// Draws the controls and records the areas they cover.
    void Paint(QPainter& g) override;
    /// True when (x, y) lies in an area the controls covered in the last picture.
    bool Covers(int x, int y) const override;
    /// Records a control drawn in this picture over `area`: the area is covered, and clickable
    /// as `action` unless that is empty.
    void RecordControl(const QString& action, QRect area);

    // The mouse, in canvas coordinates; the map hands every event to the controls first.
    /// The action under (x, y) in the last picture; empty over no control.
    QString HitTest(int x, int y) const;
    /// Remembers the control pressed; true when there is one, so the map leaves the press alone.
    bool MouseDown(int x, int y) override;
    /// Runs the pressed control's action when the release is over that same control; true when
    /// a control had been pressed.
    bool MouseUp(int x, int y) override;
    /// Shows the controls and follows the control under the pointer with the map's pointer
    /// shape and tooltip; true when the hovered control changed.
    bool MouseMove(int x, int y) override;
    /// Forgets the hover and the tooltip and lets the controls fade.
    void MouseExit() override;
    /// Brings the controls back at once.
    void Show();
    /// Starts the countdown to the fade.
    void StartHide();
    /// Shows the controls and opens the search box at the find control.
    void OpenFind() override;
    /// Opens quick add beside canvas point (x, y) for map point `map`.
    void OpenQuickAdd(int x, int y, core::model::MapPoint map) override;
    /// Closes the search box, the category filter and quick add where open.
    void ClosePopups() override;

    // The pop-ups, each made on first use.
    MapQuickAdd& QuickAdd();
    MapSearch& Search();
    MapCategoryFilter& Filter();

private:
    void Perform(const QString& action);

    QPointer<MapCanvas> mMap;
    double mShown = 1.0;
    bool mActive = true;
    int mLayoutLevel = 0;
    QList<QRect> mCovered;
    QHash<QString, QRect> mHit; // the clickable rectangle of every action of the last picture
    QString mHover;
    QString mPressed;
    QString mTipFor;
    std::unique_ptr<MapQuickAdd> mQuickAdd;
    std::unique_ptr<MapSearch> mSearch;
    std::unique_ptr<MapCategoryFilter> mFilter;
};
