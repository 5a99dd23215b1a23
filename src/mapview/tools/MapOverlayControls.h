#pragma once

#include "core/settings/Colour.h"
#include "mapview/MapControlLayer.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class MapCanvas;
class MapCategoryFilter;
class MapQuickAdd;
class MapSearch;
class QPainter;
class QTimer;

// The controls drawn over the map: the menu and character pills, the facet warning, the find
// and filter buttons, the coordinate stack, the route line, the zoom and follow pills, and the
// compass and direction arrow that the map draws with the layer's primitives. The map draws
// them last in every picture; they remember the areas they covered so that the map's mouse
// handling can leave those areas to them, and where each action was drawn.
//
// The layer fades out a while after the main window lost the focus (AutoHide, HideDelay) and
// comes back at once on any movement over the map; the facet warning, the route line and the
// own position stay drawn and clickable while it is faded.
//
// The implementation is in three files: this class's state, mouse and actions
// (MapOverlayControls.cpp), the layout levels and the labels (MapOverlayLayout.cpp), and the
// drawing primitives (MapOverlayDrawing.cpp).
class MapOverlayControls final : public MapControlLayer {
public:
    /// How positions are written: the sextant text with the tile numbers, the sextant text
    /// alone, or the tile numbers alone.
    enum CoordinateFormats { WorldAndXY = 0, WorldOnly = 1, XYOnly = 2 };

    /// Controls for `map`, which they reach through a weak reference; shown and active.
    explicit MapOverlayControls(MapCanvas* map);
    ~MapOverlayControls() override;

    // Options ("ctl…" keys), read by LoadSettings.
    bool ShowControls = true;
    bool AutoHide = true;
    qint64 HideDelay = 2; // seconds from StartHide to the fade
    qint64 Opacity = 75;  // percent, of the backgrounds
    qint64 FontSize = 12; // points
    qint64 CoordinateFormat = WorldAndXY;
    core::settings::Colour TextColor{255, 255, 255, 0};
    core::settings::Colour BackColor{20, 20, 20, 0};
    /// Whether the main window is the active one; the layer only fades while it is not.
    bool WindowActive = false;

    /// Reads the controls' own options.
    void LoadSettings() override;
    void SetWindowActive(bool active) override;
    /// Forgets the areas covered in the previous picture.
    void BeginFrame() override;
    /// Chooses the layout level for the size of the drawing area and the texts to show.
    void PrepareLayout(QPainter& g) override;
    /// The compass radius of the current layout level: 22, 18 or 14 pixels.
    int CompassRadius() const override;
    /// The width the compass takes from the top row: 2 × radius + 14.
    int CompassSpace() const { return 2 * CompassRadius() + 14; }
    /// Draws the compass centred at (x, y); `rotated` turns it with the map.
    void DrawCompass(QPainter& g, int x, int y, int radius, bool rotated) override;
    /// Draws the disc with the arrow toward the destination centred at (x, y), pointing at
    /// `angle` radians (0 to the right, positive toward the bottom).
    void DrawDirection(QPainter& g, int x, int y, int size, double angle) override;
    /// Draws the controls and records where each action was drawn.
    void Paint(QPainter& g) override;
    /// True when (x, y) lies in an area the controls covered in the last picture.
    bool Covers(int x, int y) const override;
    /// Records a control drawn in this picture over `area`: the area is covered, and clickable
    /// as `action` unless that is empty.
    void RecordControl(const QString& action, QRect area);

    /// 0 full, 1 compact, 2 smallest, as the last PrepareLayout chose.
    int LayoutLevel() const { return mLevel; }
    /// The visibility factor: 1 fully shown, 0 gone.
    double Shown() const { return mShown; }
    /// Where each action was drawn in the last picture.
    const QHash<QString, QRect>& HitRectangles() const { return mHit; }

    // The mouse, in canvas coordinates; the map hands every event to the controls first.
    /// The action under (x, y) in the last picture; empty over no control, and over the
    /// controls that do not work while faded.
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
    /// The tooltip of an action; empty for an unknown one.
    QString TooltipFor(const QString& action) const;

    // Showing and fading.
    /// Brings the controls back at once.
    void Show();
    /// Starts the countdown to the fade, when the controls may hide and the window is inactive.
    void StartHide();
    /// One tick of the fade timer.
    void FadeStep();
    /// True while the fade timer runs.
    bool Fading() const;

    /// Runs an action as a click on its control does.
    void Perform(const QString& action);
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

    // Texts (MapOverlayLayout.cpp).
    /// "1m 3s" and the like for a route of `tiles`, on foot at 5 tiles a second.
    static QString TravelTime(qint64 tiles);
    /// A position written in the form CoordinateFormat chooses.
    QString FormatCoordinates(qint64 x, qint64 y, qint64 facet) const;
    /// A position in `format`, given its sextant text.
    static QString FormatCoordinates(qint64 format, const QString& latLong, qint64 x, qint64 y);
    QStringList CharacterLabels() const;
    QStringList CoordinateLabels() const;
    QStringList FollowLabels() const;
    QStringList RouteLabels() const;
    QStringList ZoomLabels() const;

    // Sizes of the current level, with g's font (MapOverlayLayout.cpp).
    /// Sets g's font for the current level.
    void ApplyFont(QPainter& g) const;
    int ControlHeight(QPainter& g) const;
    static int CaretWidth(QPainter& g);
    static int LeadSize(int controlHeight);
    static int SegmentWidth(QPainter& g, const QString& label);
    int PillWidth(QPainter& g, const QStringList& labels, bool lead) const;

private:
    MapCanvas* Map() const { return mMap.data(); }
    /// Asks the map for a repaint at the next opportunity.
    void RefreshMap();
    /// Gives the canvas the tooltip of `action` (none for the empty text).
    void setMapTooltip(MapCanvas& map, const QString& action);
    /// The screen point of the bottom-left corner of `r`, a rectangle of the canvas.
    QPoint screenBelow(QRect r) const;
    bool levelFits(QPainter& g, int width, int height) const;

    // Drawing primitives (MapOverlayDrawing.cpp).
    void DrawPill(QPainter& g, int x, int y, int h, double f, const QStringList& labels, const QStringList& actions,
                  core::settings::Colour colour, bool lead, const QString& active, const QString& kind);
    int DrawStack(QPainter& g, int x, int y, int rowH, const QStringList& labels, const QString& action);
    void DrawLead(QPainter& g, int x, int y, int size, int h, core::settings::Colour colour, const QString& kind,
                  int transparency) const;
    void drawLabel(QPainter& g, const QString& label, int cx, int y, int h, int opacity) const;
    /// The disc under the compass and the direction arrow; its square is covered.
    void drawDisc(QPainter& g, int x, int y, int r);

    // The steps of Paint.
    void paintTopRow(QPainter& g, MapCanvas& map, int h);
    void paintBottomRow(QPainter& g, MapCanvas& map, int h);

    QPointer<MapCanvas> mMap;
    int mLevel = 0;
    double mShown = 0;
    double mCopiedUntil = 0; // microseconds: "Copied" shows until then
    double mHideAt = 0;      // microseconds: the fade begins then
    std::unique_ptr<QTimer> mFade;
    QList<QRect> mCovered;
    QHash<QString, QRect> mHit; // the clickable rectangle of every action of the last picture
    QString mHover;
    QString mPressed;
    /// The action whose tooltip the canvas carries; none when the canvas's tooltip must be set
    /// at the next move whatever it holds.
    std::optional<QString> mTipFor;
    std::unique_ptr<MapQuickAdd> mQuickAdd;
    std::unique_ptr<MapSearch> mSearch;
    std::unique_ptr<MapCategoryFilter> mFilter;
};
