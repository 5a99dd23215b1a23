#pragma once

#include "core/settings/Colour.h"
#include "mapview/MapLayer.h"
#include "mapview/ViewGeometry.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace core::settings {
class AppSettings;
}
class ClientSocket;
class MapFacet;
namespace core::model {
class MapMarker;
class MapMembers;
}
class MapOverlayControls;
class QTimer;

// The map control: one facet's picture, scaled, scrolled and optionally turned by 45 degrees,
// with the map's layers drawn over it. Every picture is drawn whole into one back buffer by
// Repaint_ and then copied to the screen. The view itself (zoom, offsets, rotation and the
// conversions between map, rotated-picture and screen coordinates) is a ViewGeometry that the
// layers are handed with every picture.
//
// Repaint_ and Overlay_ carry a trailing underscore: Repaint_ stands beside QWidget::repaint,
// and Overlay_ (the on-map controls) beside the overlay record Overlay.
class MapCanvas : public QWidget {
    Q_OBJECT
public:
    /// Where the canvas finds a facet's pictures: the facet of that number, or null.
    using FacetSource = std::function<std::shared_ptr<MapFacet>(qint64 id)>;

    /// A canvas that takes its facets from `facets`, or from the program's facet list when
    /// none is given. It opens at once: the display options and the facet's pictures load.
    explicit MapCanvas(QWidget* parent = nullptr, FacetSource facets = {});
    ~MapCanvas() override;

    /// The facet of the program's facet list with that number, or null.
    static std::shared_ptr<MapFacet> ListedFacet(qint64 id);
    /// Takes facets from `facets` from now on; the pictures on show change at the next switch.
    void setFacetSource(FacetSource facets);

    // Opening and painting.
    void Event_Opening();
    /// Draws the map into `g`, a surface of `size`, unless the main window is minimised or not
    /// yet ready.
    void Event_Paint(QPainter& g, QSize size);
    /// Draws the whole picture into `g`: the facet picture and every layer over it.
    void Repaint_(QPainter& g);
    /// Called after each layer drawn by Repaint_; for watching the order of the layers.
    void setLayerObserver(std::function<void(MapLayer::Kind)> observer);
    /// The back buffer of the last paint; null before the first.
    const QImage& BackBuffer() const { return mBackBuffer; }

    // View geometry.
    const ViewGeometry& View() const { return mView; }
    QPoint XYFromCoords(QPoint map) const { return mView.XYFromCoords(map); }
    QPoint CoordsFromXY(QPoint screen) const { return mView.CoordsFromXY(screen); }
    QPoint RotatePoint(QPoint p, double angle) const { return mView.RotatePoint(p, angle); }
    QPoint RotatePointRotated(QPoint p, double angle) const { return mView.RotatePointRotated(p, angle); }
    /// Recomputes the map area that a drawing area of `width` by `height` shows.
    void UpdateVisibleMapArea(int width, int height);
    const VisibleMapArea& VisibleArea() const { return mVisible; }
    static double Modulo(double a, double b) { return ViewGeometry::Modulo(a, b); }
    static qint64 GetDistance(QPoint a, QPoint b) { return ViewGeometry::GetDistance(a, b); }

    /// Screen pixels per map tile.
    double ZoomLevel() const { return mView.ZoomLevel; }
    /// Takes a zoom from 0.1 to 7.0 and stores it as "ZoomLevel"; ignores any other value.
    void setZoomLevel(double zoom);

    /// The facet shown; -1 until a facet's pictures first loaded.
    qint64 Facet() const { return mFacet; }
    /// Shows facet `id` (the first facet with pictures when it has none) and loads its
    /// pictures when the facet or the rotation changed. Keeps what it shows when they fail.
    void setFacet(qint64 id);
    /// Shows the current facet anew, fetching its pictures again, and repaints.
    void ReloadFacetMap();

    bool MapIsRotated() const { return mMapIsRotated; }
    /// Switches between the flat and the rotated picture; the view is not moved.
    void setMapIsRotated(bool rotated);

    std::shared_ptr<core::model::MapMembers> FollowPlayer() const { return mFollowPlayer; }
    /// Keeps `member` centred from now on; null stops following and leaves the view.
    void setFollowPlayer(std::shared_ptr<core::model::MapMembers> member);

    bool CenterOnPlayer() const { return mCenterOnPlayer; }
    void setCenterOnPlayer(bool on);
    bool ShowPlayerHealth() const { return mShowPlayerHealth; }
    void setShowPlayerHealth(bool on);
    bool ShowOthersHealth() const { return mShowOthersHealth; }
    void setShowOthersHealth(bool on);
    /// The member label font, read from the settings at every call.
    QString PlayerFontName() const;
    qint64 PlayerFontSize() const;

    /// The member whose panic flash runs; null when none.
    std::shared_ptr<core::model::MapMembers> panicPlayer() const { return mpanicPlayer; }

    /// The on-map controls, made on first use.
    MapOverlayControls& Overlay_();

    /// Reads every display option from the settings and shows the current facet's pictures for
    /// the rotation read.
    void LoadSettings();
    /// The colour stored under prefix + "_red", "_green", "_blue" and "_alpha".
    core::settings::Colour GetColorValue(const QString& prefix, int red, int green, int blue, int alpha) const;

    // Moving the view.
    /// Puts map point `p` at the centre of the control and shows `facet`.
    void CenterOnPoint(QPoint p, qint64 facet);
    /// Turns centring on the own character on or off and stores the choice.
    void CenterOnCharacter(bool on);
    /// Zooms to `level` keeping the map point under `anchor` in place; without an anchor, or
    /// while the view follows a character, about the centre of the control.
    void ZoomTo(double level, std::optional<QPoint> anchor);
    /// Moves the view in a 250 ms animation until map point `target` of `facet` is at the
    /// centre; with `followAfter` centring on the own character is switched on at the end.
    void GlideTo(QPoint target, qint64 facet, bool followAfter);
    /// One step of the glide, placed by the clock, not by the number of steps.
    void GlideStep();
    /// Ends a glide that reached its target.
    void FinishGlide();
    /// Stops the glide where its last step left the view.
    void StopGlide();
    bool Gliding() const;
    /// The own character moved: centring that a drag suspended comes back.
    void UserMoved();

    // The saved view.
    /// Stores the centre of the view and its facet, or that none is stored while the view
    /// follows a character.
    void SaveView();
    /// Centres on the view stored at the last run; false when none is stored.
    bool RestoreView();
    /// True once after RestoreView applied a stored view.
    bool TakeRestoredView();

    // Mouse and keyboard, in canvas coordinates. A contextual press is one of the right button.
    /// True when the canvas takes the press, so that drags and the release follow.
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();
    void Event_DoublePressed(int x, int y);
    /// `deltaY` counts wheel notches, positive toward the user (zooming out). Always false.
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    /// `key` is one character; the arrows are the characters 28 to 31, Escape 27. True only
    /// when the key was a map shortcut.
    bool Event_KeyDown(const QString& key);
    /// The map's keyboard shortcuts, also for keys that reach the main window.
    bool HandleShortcut(const QString& key);
    /// The key as the map's key handlers take it; empty for a key they never act on.
    static QString KeyText(int qtKey, const QString& text);

    /// The context menu for what lies under canvas point (x, y).
    void ShowMenu(int x, int y);
    /// The marker drawn under canvas point `p`; null when none.
    std::shared_ptr<core::model::MapMarker> MarkerFromXY(QPoint p) const;
    /// The other member drawn under canvas point `p`, the nearest when several; null when none.
    std::shared_ptr<core::model::MapMembers> PlayerFromXY(QPoint p) const;
    /// Makes the destination `marker`'s point, or the marker under the pointer, or the map
    /// point under the pointer.
    void SetDestination(std::shared_ptr<core::model::MapMarker> marker);
    void ClearDestination();

    /// True when the marker lies on facet `facet`: its MarkerFacet is that facet's number plus
    /// one, or 0 (Felucca and Trammel) for facet 0 or 1. False for a missing marker.
    static bool MarkerOnFacet(const core::model::MapMarker* marker, qint64 facet);

    // The map's data model that the main window, the layers and the tools read and write.
    using MarkerList = QList<std::shared_ptr<core::model::MapMarker>>;
    /// The markers the map draws. The main window makes it App::Markers at its opening, so
    /// that the application and the map share one list; never null.
    MarkerList* myMarkers = &mOwnMarkers;
    std::shared_ptr<core::model::MapMembers> UserMember;
    QList<std::shared_ptr<core::model::MapMembers>> LocalCharacters;
    ClientSocket* mySocket = nullptr; // the main window's, for the whole run
    QString FollowedCharacterName;
    std::shared_ptr<core::model::MapMarker> Destination;
    bool WasCenterOnPlayer = false;
    bool isDrag = false;
    std::shared_ptr<core::model::MapMarker> MarkerOver;
    std::shared_ptr<core::model::MapMembers> PlayerOver;
    int LastX = 0;
    int LastY = 0;
    qint64 LastDblClick = 0;
    bool isEdit = false;
    bool OnMap = false;
    QPoint MousePosition;

    // Display options, filled by LoadSettings.
    bool ShowCoords = false;
    bool ShowHousing = false;
    bool ShowPlayerMarker = true;
    QStringList VisibleMarkers;
    qint64 ZoomDelta = 0;
    bool IdleEnabled = false;
    qint64 IdleTime = 5;
    core::settings::Colour IdleColor;
    bool TrailEnabled = false;
    qint64 trailSize = 3;
    qint64 MaxTrailDistance = 50;
    core::settings::Colour ColorTrail;
    core::settings::Colour ColorTrailEnd;
    bool ScaleMarkers = false;
    qint64 MarkerSize = 0;
    qint64 MarkerOpacity = 0;
    bool drawAllLabels = false;
    bool hideMarkersDrag = false;
    QString MarkerFontName = QStringLiteral("System");
    core::settings::Colour MarkerForegroundColor;
    core::settings::Colour MarkerBackgroundColor;
    bool mRouteEnabled = true;
    qint64 mRouteSize = 3;
    core::settings::Colour mRouteColor;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static core::settings::AppSettings& settings();
    /// Loads facet `id`'s pictures for the rotation wanted; false, logged, when they fail.
    bool loadPictures(qint64 id);
    /// The first centring, or the centring that follows the own character or a member.
    void placeView();
    bool centreOnMember(const core::model::MapMembers* member);
    void dropNamelessMembers();
    void press(QMouseEvent* event);
    /// The point of the control's centre, as the view is centred and saved about it.
    QPoint middle() const;

    FacetSource mFacets;
    ViewGeometry mView;
    VisibleMapArea mVisible;
    qint64 mFacet = -1;
    bool mMapIsRotated = false;
    bool lastRotate = false;
    QImage UnrotatedPic;
    QImage RotatedPic;
    QImage FacetMap;
    QImage mBackBuffer;
    bool FirstCenter = false;
    bool mCenterOnPlayer = false;
    bool mShowPlayerHealth = false;
    bool mShowOthersHealth = false;
    bool mViewRestored = false;
    std::shared_ptr<core::model::MapMembers> mFollowPlayer;
    std::shared_ptr<core::model::MapMembers> mpanicPlayer;
    QHash<QString, QImage> mLabelCache;
    QHash<QString, QImage> mUserPicCache;
    std::unique_ptr<MapOverlayControls> mOverlay;
    std::vector<std::unique_ptr<MapLayer>> mLayers;
    std::function<void(MapLayer::Kind)> mLayerObserver;

    QTimer* mGlideTimer = nullptr;
    double mGlideStart = 0;
    int mGlideFromX = 0;
    int mGlideFromY = 0;
    int mGlideToX = 0;
    int mGlideToY = 0;
    bool mGlideFollow = false;

    bool mContextual = false;    // the press being handled is one of the right button
    bool mPressTaken = false;    // drags and the release of this press are the canvas's
    bool mDoublePending = false; // the press was the second of a double press
    int mWheelAngle = 0;         // wheel travel not yet a whole notch, in eighths of a degree
    MarkerList mOwnMarkers; // until the main window hands over App::Markers
};
