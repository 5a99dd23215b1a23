#pragma once

#include "core/model/MapPoint.h"
#include "core/model/MarkerFacet.h"
#include "core/settings/Colour.h"
#include "mapview/BasePicture.h"
#include "mapview/DestinationRoute.h"
#include "mapview/FacetPictureReader.h"
#include "core/settings/TextDictionary.h"
#include "mapview/MapControlLayer.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapLayer.h"
#include "mapview/MapScene.h"
#include "mapview/PanicDisplay.h"
#include "mapview/RepaintPacer.h"
#include "mapview/ViewGeometry.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MapFacet;
class MapHost;
class MapMenuServices;
struct MapMenuEntry;
namespace core::model {
class OverlayPart;
}
class MarkerCategories;
class MarkerLabels;
class MarkerLayer;
class MemberLayer;
class QTimer;
class RouteThread;
namespace core::settings {
class AppSettings;
}

// The map control: one facet's picture, scaled, scrolled and optionally turned by 45 degrees,
// with the map's layers drawn over it. It is made of four parts: the display options read from
// the settings (MapDisplayOptions), what it shows (MapScene), the state of the user's hands on
// it (MapInteraction) and this widget, which turns Qt's events into the map's, keeps the back
// buffer and draws the layer stack. Every picture is drawn whole into the back buffer by
// Repaint_, each layer given a MapFrame, and then copied to the screen.
//
// Repaint_ and Overlay_ carry a trailing underscore: Repaint_ stands beside QWidget::repaint,
// and Overlay_ (the on-map controls) beside the overlay record Overlay.
class MapCanvas : public QWidget {
    Q_OBJECT
public:
    /// Where the canvas finds a facet's pictures: the facet of that number, or null.
    using FacetSource = std::function<std::shared_ptr<MapFacet>(core::model::FacetID id)>;
    /// Makes the on-map controls of a canvas; the program sets it (ProgramParts).
    using ControlsMaker = std::function<std::unique_ptr<MapControlLayer>(MapCanvas& map)>;
    using MarkerList = MapScene::MarkerList;

    /// A canvas that takes its facets from `facets`, or from the program's facet list when
    /// none is given. It opens at once: the display options and the facet's pictures load.
    explicit MapCanvas(QWidget* parent = nullptr, FacetSource facets = {});
    ~MapCanvas() override;

    /// The facet of the program's facet list with that number, or null.
    static std::shared_ptr<MapFacet> ListedFacet(core::model::FacetID id);
    /// Takes facets from `facets` from now on; the pictures on show change at the next switch.
    void setFacetSource(FacetSource facets);
    /// Sets how every canvas makes its on-map controls; without a maker a canvas has none.
    static void SetControlsMaker(ControlsMaker maker);
    /// The window that hosts the map; null (the default) paints whenever asked.
    void setHost(MapHost* host) { mHost = host; }
    MapHost* Host() const { return mHost; }

    // The parts.
    MapScene& Scene() { return mScene; }
    const MapScene& Scene() const { return mScene; }
    MapDisplayOptions& Options() { return mOptions; }
    const MapDisplayOptions& Options() const { return mOptions; }
    MapInteraction& Interaction() { return mInteraction; }
    const MapInteraction& Interaction() const { return mInteraction; }

    // Opening and painting.
    void Event_Opening();
    /// Draws the map into `g`, a surface of `size`, unless the host is minimised or not yet
    /// ready.
    void Event_Paint(QPainter& g, QSize size);
    /// Draws the whole picture into `g`: the facet picture and every layer over it, telling the
    /// MapLayerObserver service of each layer drawn.
    void Repaint_(QPainter& g);
    /// The back buffer of the last paint; null before the first.
    const QImage& BackBuffer() const { return mBackBuffer; }
    /// How long the last paint event took and how long ago it ended, for pacing the repaints.
    RepaintPacer::PaintTimes LastPaint() const;
    /// True when the last paint left group members out until their pictures are built; the
    /// next paint follows by itself.
    bool MembersPending() const;

    // View geometry.
    const ViewGeometry& View() const { return mView; }
    QPoint XYFromCoords(core::model::MapPoint map) const { return mView.XYFromCoords(map); }
    core::model::MapPoint CoordsFromXY(QPoint screen) const { return mView.CoordsFromXY(screen); }
    QPoint RotatePoint(core::model::MapPoint p, double angle) const { return mView.RotatePoint(p, angle); }
    core::model::MapPoint RotatePointRotated(QPoint p, double angle) const { return mView.RotatePointRotated(p, angle); }
    /// Recomputes the map area that a drawing area of `width` by `height` shows.
    void UpdateVisibleMapArea(int width, int height);
    const VisibleMapArea& VisibleArea() const { return mVisible; }
    static double Modulo(double a, double b) { return ViewGeometry::Modulo(a, b); }
    static qint64 GetDistance(core::model::MapPoint a, core::model::MapPoint b) { return ViewGeometry::GetDistance(a, b); }

    /// Screen pixels per map tile.
    double ZoomLevel() const { return mView.ZoomLevel; }
    /// Takes a zoom from 0.1 to 7.0 and stores it as "ZoomLevel"; ignores any other value.
    void setZoomLevel(double zoom);

    /// The facet shown; -1 until a facet's pictures first loaded.
    core::model::FacetID Facet() const { return mFacet; }
    /// Shows facet `id` (the first facet with pictures when it has none) and loads its
    /// pictures when the facet or the rotation differs from the one asked for last. Keeps what
    /// it shows when they fail. While a picture is shown the new pictures are read off the UI
    /// thread: the present one stays on show, with everything drawn over it, until they come
    /// (the newest request wins); with none shown yet they are read at once.
    void setFacet(core::model::FacetID id);
    /// Shows the current facet anew, fetching its pictures again, and repaints.
    void ReloadFacetMap();
    /// True while the pictures of another facet or rotation are being read.
    bool PicturesPending() const { return mPictureReader.Pending().has_value(); }

    /// The rotation wanted; the picture on show turns when its pictures have come
    /// (View().Rotated).
    bool MapIsRotated() const { return mMapIsRotated; }
    /// Switches between the flat and the rotated picture. The place of the map at the middle of
    /// the control stays there: when the other picture comes, the view is put about the place
    /// then at the middle (a glide under way ends at its target first).
    void setMapIsRotated(bool rotated);

    std::shared_ptr<core::model::MapMembers> FollowPlayer() const { return mFollowPlayer; }
    /// Keeps `member` centred from now on; null stops following and leaves the view.
    void setFollowPlayer(std::shared_ptr<core::model::MapMembers> member);

    bool CenterOnPlayer() const { return mCenterOnPlayer; }
    void setCenterOnPlayer(bool on);
    bool ShowPlayerHealth() const { return mOptions.ShowPlayerHealth; }
    void setShowPlayerHealth(bool on);
    bool ShowOthersHealth() const { return mOptions.ShowOthersHealth; }
    void setShowOthersHealth(bool on);
    /// Whether the extras (the controls' coordinate labels, the pointer to the destination)
    /// are drawn.
    bool ShowCoords() const { return mOptions.ShowCoords; }
    void setShowCoords(bool on);
    bool ShowPlayerMarker() const { return mOptions.ShowPlayerMarker; }
    void setShowPlayerMarker(bool on);
    /// Draws markers at `percent` opacity from now on, their kept labels dropped as
    /// LoadSettings drops them.
    void setMarkerOpacity(qint64 percent);
    /// Switches centring off without a repaint, remembering it for the own character's next
    /// move (UserMoved), as showing another facet does.
    void SuspendCentring();
    /// Ends centring on the own character, and a glide under way, until the user turns
    /// centring on again (CenterOnCharacter): the view stays where the caller puts it (on a
    /// member to follow, a found marker, a typed place), and the own character's moves neither
    /// bring centring back nor change the facet shown. The choice is not stored.
    void HoldView();
    /// True while the view is held where the user put it (HoldView).
    bool ViewHeld() const { return mInteraction.ViewHeld; }
    /// The member label font, read from the settings at every call.
    QString PlayerFontName() const;
    qint64 PlayerFontSize() const;

    /// The member whose panic flash runs; null when none.
    std::shared_ptr<core::model::MapMembers> panicPlayer() const { return mScene.panicPlayer; }
    /// A panic call of `member`: starts the ten-second flash unless one runs, the member is
    /// the one flashing or panic calls are off; the own member's call goes to the group.
    void setPanicPlayer(std::shared_ptr<core::model::MapMembers> member);
    /// One 50 ms step of the flash: pulses it, and ends it after ten seconds.
    void panicUpdate();
    const PanicDisplay& Panic() const { return mPanic; }

    /// The name written beside `member`: the followed character's for the own member.
    QString MemberLabel(const core::model::MapMembers* member) const { return mScene.MemberLabel(member); }
    /// True when the overlay part belongs on the facet shown.
    bool OverlayPartOnFacet(const core::model::OverlayPart* part) const;

    /// The on-map controls, made on first use.
    MapControlLayer& Overlay_();

    /// Reads every display option from the settings and shows the current facet's pictures for
    /// the rotation read.
    void LoadSettings();

    // The marker categories shown.
    /// The categories chosen to be shown, in the known order.
    const QStringList& VisibleMarkers() const { return mOptions.VisibleMarkers; }
    /// True when markers of `category` are shown: a chosen category or the program's own
    /// (InternalCategory), letter case ignored.
    bool IsVisible(const QString& category) const;
    /// Shows exactly the known categories (App::MarkerIDs) that are keys of `chosen` (the
    /// values are not read), in the known order, stores the choice as "VisibleMarkers" and
    /// repaints.
    void SetVisibleMarkers(const core::settings::TextDictionary<bool>& chosen);
    /// Shows every category that is new since the last start ("KnownMarkerPacks"), then
    /// records every known category there.
    void EnableNewMarkerPacks();
    /// Adds a marker of the user's own named `name` at map point `at` of the facet shown, with
    /// icon `icon` ("quickaddicon" when empty), in the category "quickaddcategory", stores it
    /// in the user's pack, makes its category known and shown, and repaints. A category the
    /// settings cannot hold, or a pack that cannot be written, is shown to the user and adds
    /// nothing.
    void QuickAddMarker(const QString& name, core::model::MapPoint at, const QString& icon);
    /// Makes an imported category known and shown, in memory only (the saved "VisibleMarkers"
    /// stays as it was), and repaints.
    void ShowImportedCategory(const QString& category);

    // Sextant positions.
    /// The sextant text of map point `p` on `facet` (the facet shown when negative), or
    /// "Dungeon".
    QString XYtoLatLong(core::model::MapPoint p, core::model::FacetID facet = -1) const;
    /// The map point of sextant text `text` on `facet` (the facet shown when negative), about
    /// the Lost Lands centre with `lostLands` on Felucca or Trammel.
    core::model::MapPoint LatLongToXY(const QString& text, bool lostLands, core::model::FacetID facet = -1) const;

    // Moving the view.
    /// Puts map point `p` at the centre of the control and shows `facet`.
    void CenterOnPoint(core::model::MapPoint p, core::model::FacetID facet);
    /// Turns centring on the own character on or off and stores the choice.
    void CenterOnCharacter(bool on);
    /// Zooms to `level` keeping the map point under `anchor` in place; without an anchor, or
    /// while the view follows a character, about the centre of the control.
    void ZoomTo(double level, std::optional<QPoint> anchor);
    /// Moves the view in a 250 ms animation until map point `target` of `facet` is at the
    /// centre; with `followAfter` centring on the own character is switched on at the end.
    /// While the pictures of another facet or rotation are read it puts the point there at once.
    void GlideTo(core::model::MapPoint target, core::model::FacetID facet, bool followAfter);
    /// One step of the glide, placed by the clock, not by the number of steps.
    void GlideStep();
    /// Ends a glide that reached its target.
    void FinishGlide();
    /// Stops the glide where its last step left the view.
    void StopGlide();
    bool Gliding() const;
    /// The own character moved: centring that a drag or a facet choice suspended comes back;
    /// a held view stays (HoldView).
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
    /// `key` is one character (core::ui::KeyText); the arrows are the characters 28 to 31,
    /// Escape 27. True only when the key was a map shortcut.
    bool Event_KeyDown(const QString& key);
    /// The map's keyboard shortcuts, also for keys that reach the main window.
    bool HandleShortcut(const QString& key);
    /// The key as the map's key handlers take it: an arrow or Escape, a printable character,
    /// or the letter of Ctrl and a letter; empty for a key they never act on.
    static QString KeyText(int qtKey, const QString& text);

    // The context menu (MapContextMenu).
    /// Builds the context menu for what lies under the pointer, pops it up at the mouse
    /// pointer and runs the picked entry's command; a dismissed menu runs nothing.
    void ShowMenu(int x, int y);
    /// The context menu for the canvas as it stands, as a tree: the root's children.
    std::unique_ptr<MapMenuEntry> Menu_Build();
    /// Runs the command of a picked context-menu entry; nothing for null.
    void Menu_Eval(const MapMenuEntry* entry);
    /// What the context menu reaches beyond the canvas; the main window sets the program's.
    void setMenuServices(std::shared_ptr<MapMenuServices> services);
    MapMenuServices& MenuServices() const { return *mMenuServices; }

    /// The marker of a shown category whose icon the last paint drew under canvas point `p`,
    /// the nearest by its icon's centre when several; null when none.
    std::shared_ptr<core::model::MapMarker> MarkerFromXY(QPoint p) const;
    /// The picture of the first marker icon named `name` (letter case ignored); null when none.
    QImage GetIcon(const QString& name) const;
    /// The marker labels kept between paints; LoadSettings empties them.
    const MarkerLabels& LabelCache() const;
    /// The other member drawn under canvas point `p`, the nearest when several; null when none.
    std::shared_ptr<core::model::MapMembers> PlayerFromXY(QPoint p) const;

    // The destination and the route to it (DestinationRoute).
    /// Replaces the destination by a new marker at `marker`'s point, or at the marker under the
    /// pointer when `marker` is null, or else at the map point under the pointer; it lies on the
    /// facet shown and joins the end of the map's markers.
    void SetDestination(std::shared_ptr<core::model::MapMarker> marker);
    /// Takes the destination out of the map's markers and repaints; the route goes at the next
    /// picture.
    void ClearDestination();
    /// Decides whether the route goes or a search starts; every picture calls it first.
    void UpdateRoute();
    /// A route search ended: its grid is kept, its route taken when still wanted; repaints.
    void RouteFinished(RouteThread* thread);
    /// The route's length in tiles, or without a route the direct distance to the destination.
    qint64 RouteLength() const;
    /// The distance in tiles from (x, y) to the route's line.
    double DistanceToRoute(qint64 x, qint64 y) const { return mRoute.DistanceToRoute(x, y); }
    const DestinationRoute& Route() const { return mRoute; }
    /// Starts route searches with `starter` from now on; an empty one puts the route thread back.
    void setRouteSearchStarter(DestinationRoute::Starter starter) { mRouteStarter = std::move(starter); }

    /// True when the marker lies on facet `facet`: its MarkerFacet is that facet's, or 0
    /// (Felucca and Trammel) for facet 0 or 1. False for a missing marker.
    static bool MarkerOnFacet(const core::model::MapMarker* marker, core::model::FacetID facet);
    /// MarkerOnFacet for the facet shown.
    bool IsMarkerOnFacet(const core::model::MapMarker* marker) const { return MarkerOnFacet(marker, mFacet); }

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
    /// A point centred while pictures were on their way, with the offsets that left: the new
    /// pictures' pivots place it anew when they come, unless the view moved meanwhile.
    struct CentreOnArrival {
        core::model::MapPoint Point;
        QPoint Offsets;
    };

    static core::settings::AppSettings& settings();
    /// The frame of a drawing area of `width` by `height` as the canvas stands now.
    MapFrame frame(int width, int height) const;
    /// The on-map controls, made on first use.
    MapControlLayer& controls() const;
    /// The pictures on show.
    FacetPictureChoice shownPictures() const { return {mFacet, lastRotate}; }
    /// The facet asked for last: the one whose pictures are on their way, else the one shown.
    core::model::FacetID wantedFacet() const;
    /// Asks for `wanted`'s pictures: read off the UI thread while a picture is on show.
    void requestPictures(FacetPictureChoice wanted);
    /// Forgets the pictures on their way.
    void dropPendingPictures();
    /// Shows `pictures` when both came; false, logged, when they did not.
    bool showPictures(const FacetPictureSet& pictures);
    /// The place of the map, in reals, at the middle of the control.
    QPointF placeAtMiddle() const;
    /// The reader's pictures have come.
    void picturesArrived(const FacetPictureSet& pictures);
    /// The first centring, or the centring that follows the own character or a member.
    void placeView();
    bool centreOnMember(const core::model::MapMembers* member);
    void dropNamelessMembers();
    void press(QMouseEvent* event);
    /// The point of the control's centre, as the view is centred and saved about it.
    QPoint middle() const;
    /// The categories shown, for a look or a change.
    MarkerCategories categories();

    FacetSource mFacets;
    MapHost* mHost = nullptr;
    MapDisplayOptions mOptions;
    MapScene mScene;
    MapInteraction mInteraction;
    ViewGeometry mView;
    VisibleMapArea mVisible;
    qint64 mPaintLength = 0;   // of the last paint event, in nanoseconds
    QElapsedTimer mSincePaint; // since the last paint event ended; invalid before the first
    core::model::FacetID mFacet = -1;
    bool mMapIsRotated = false;
    bool lastRotate = false;
    QImage UnrotatedPic;
    QImage RotatedPic;
    QImage FacetMap;
    QImage mBackBuffer;
    BasePicture mBasePicture; // the facet picture with the overlays, while they stay the same
    FacetPictureReader mPictureReader;
    std::optional<CentreOnArrival> mCentreOnArrival;
    std::optional<QPointF> mTurnedAbout; // the place the last turn of the map kept at the middle
    bool FirstCenter = false;
    bool mCenterOnPlayer = false;
    bool mViewRestored = false;
    std::shared_ptr<core::model::MapMembers> mFollowPlayer;
    mutable std::unique_ptr<MapControlLayer> mOverlay;
    std::vector<std::unique_ptr<MapLayer>> mLayers;
    MarkerLayer* mMarkerLayer = nullptr; // in mLayers
    MemberLayer* mMemberLayer = nullptr; // in mLayers
    QTimer* mGlideTimer = nullptr;
    PanicDisplay mPanic;
    QTimer* panicTimer = nullptr; // made on first use
    DestinationRoute::Starter mRouteStarter; // empty: a route thread
    DestinationRoute mRoute;
    std::shared_ptr<MapMenuServices> mMenuServices;
};
