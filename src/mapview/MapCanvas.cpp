/*
 * Shows the map in a widget and turns presses, wheel turns and keys into changes of the view.
 * Setters and events alter the shared options, view and interaction state and ask for a repaint;
 * the paint then places the view, works out the visible area, updates the route and runs the
 * layers into a back buffer. Facet pictures are requested in requestPictures and taken over in
 * showPictures, at once while nothing is on show, otherwise when the reader delivers them.
 * Centring, following and gliding all write the same offsets, so code that moves the view has to
 * settle which of them stays active.
 */
#include "mapview/MapCanvas.h"

#include "core/app/App.h"
#include "core/app/ThrownText.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "core/ui/KeyText.h"
#include "core/ui/Prompts.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapHost.h"
#include "mapview/MapContextMenu.h"
#include "mapview/MapKeys.h"
#include "mapview/MapLayerObserver.h"
#include "mapview/MapMenuServices.h"
#include "mapview/MapRecords.h"
#include "mapview/MarkerCategories.h"
#include "mapview/MarkerLayer.h"
#include "mapview/MemberLayer.h"
#include "mapview/ThreadedRouteSearch.h"
#include "navigation/RouteThread.h"
#include "mapview/OverlayLayer.h"
#include "mapview/TrailLayer.h"
#include "mapview/SextantCoordinates.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Services.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <utility>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

// Both ends count as acceptable; NaN and the infinities do not. setZoomLevel and LoadSettings
// share this test, so a stored zoom and one asked for by the user obey the same range.
bool acceptableZoom(double zoom)
{
    return std::isfinite(zoom) && zoom >= 0.1 && zoom <= 7.0;
}

// Facet `id` when it has map pictures, else the first facet that has them, else 0.
FacetID listedOrFirst(FacetID id)
{
    // With facets 1 and 3 enabled, 3 gives 3, while 2 or -1 gives 1.
    const QList<qint64>& enabled = App::instance()->enabledMaps;
    if (enabled.contains(id))
        return id;
    return enabled.isEmpty() ? 0 : enabled.first();
}

void log(const QString& text)
{
    core::log::LogMessage(text);
}

const platform::Keyboard& keyboard()
{
    return platform::service<platform::Keyboard>();
}

const platform::Clock& timeSource()
{
    return platform::service<platform::Clock>();
}

// About 66 steps a second. Only the smoothness depends on it: GlideStep works from the clock, not
// from a count of steps.
constexpr int kGlidePeriodMs = 15;

using core::ui::KeyText::IsOneOf;
namespace Key = core::ui::KeyText;

// The controls of a canvas when the program gave no maker: nothing drawn, nothing covered.
class NoControls final : public MapControlLayer {
public:
    void LoadSettings() override {}
    void BeginFrame() override {}
    void PrepareLayout(QPainter&) override {}
    int CompassRadius() const override { return 22; }
    void DrawCompass(QPainter&, int, int, int, bool) override {}
    void DrawDirection(QPainter&, int, int, int, double) override {}
    void Paint(QPainter&) override {}
    // False here and from the mouse calls lets each press and move go on to the map's own handling
    // in Event_MouseDown and Event_MouseMove.
    bool Covers(int, int) const override { return false; }
    bool MouseDown(int, int) override { return false; }
    bool MouseUp(int, int) override { return false; }
    bool MouseMove(int, int) override { return false; }
    void MouseExit() override {}
    void OpenFind() override {}
    void OpenQuickAdd(int, int, MapPoint) override {}
    void ClosePopups() override {}
};

// One maker for all canvases, kept in a function static so that it exists whenever it is first
// asked for, whatever the order of start-up.
MapCanvas::ControlsMaker& controlsMaker()
{
    static MapCanvas::ControlsMaker maker;
    return maker;
}

} // namespace

// mFacets is tested before it is moved from, and an empty source becomes ListedFacet, so
// requestPictures can call it without a check.
MapCanvas::MapCanvas(QWidget* parent, FacetSource facets)
    : QWidget(parent), mFacets(facets ? std::move(facets) : FacetSource(&MapCanvas::ListedFacet)),
      mPictureReader(this, [this](FacetPictureSet& pictures) { picturesArrived(pictures); }),
      mLayers(MapLayer::Stack()),
      mPanic(mScene, [this](qint32 command, const QByteArray& payload) {
          // The socket is looked up when a command is sent, so one that appears or goes after
          // construction is handled; without one the command is dropped.
          if (mScene.mySocket)
              mScene.mySocket->SendMessage(command, payload);
      }),
      mRoute([this](const RouteRequest& request) -> std::unique_ptr<RouteSearch> {
          // Tested anew for each search, so a starter set later takes effect from the next search
          // on.
          if (mRouteStarter)
              return mRouteStarter(request);
          return std::make_unique<ThreadedRouteSearch>(request, [this](RouteThread* thread) { RouteFinished(thread); });
      }),
      mMenuServices(std::make_shared<MapMenuServices>())
{
    // These two pointers must be found before Event_Opening, because LoadSettings uses them
    // without a null check. The layers stay owned by mLayers.
    for (const auto& layer : mLayers) {
        if (layer->kind() == MapLayer::Kind::Markers)
            mMarkerLayer = static_cast<MarkerLayer*>(layer.get());
        else if (layer->kind() == MapLayer::Kind::Members)
            mMemberLayer = static_cast<MemberLayer*>(layer.get());
    }
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt reports moves only while a button is held, and Event_MouseMove would
    // never learn what the pointer hovers over.
    setMouseTracking(true);
    Event_Opening();
}

MapCanvas::~MapCanvas()
{
    // A search still running is asked to stop and waited for (bounded); it reports nothing.
    mRoute.Stop();
}

std::shared_ptr<MapFacet> MapCanvas::ListedFacet(FacetID id)
{
    return modFacets::FacetByID(id);
}

void MapCanvas::setFacetSource(FacetSource facets)
{
    // Changes only where later requests look; the pictures on show stay until something such as
    // ReloadFacetMap asks again.
    mFacets = facets ? std::move(facets) : FacetSource(&MapCanvas::ListedFacet);
}

// Must be called before a canvas is constructed to have an effect on it: the constructor loads the
// settings, which already makes the controls, and they are not made twice.
void MapCanvas::SetControlsMaker(ControlsMaker maker)
{
    controlsMaker() = std::move(maker);
}

AppSettings& MapCanvas::settings()
{
    // Dereferenced without a check, so the App and its settings must exist before the first canvas
    // does.
    return *App::instance()->mySettings;
}

void MapCanvas::Event_Opening()
{
    log(QStringLiteral("Initializing cMap"));
    mInteraction.MousePosition = MapPoint{0, 0};
    LoadSettings();
}

// Times the paint for LastPaint. While members still wait for their pictures it queues another
// update, which runs after this paint event has returned instead of inside it.
void MapCanvas::paintEvent(QPaintEvent*)
{
    QElapsedTimer length;
    length.start();
    {
        // The inner scope ends the painter before the time is taken, so closing it counts as part
        // of the paint.
        QPainter g(this);
        Event_Paint(g, size());
    }
    mPaintLength = length.nsecsElapsed();
    mSincePaint.start();
    // A large group just come in is drawn over a few paints.
    if (MembersPending())
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

bool MapCanvas::MembersPending() const
{
    return mMemberLayer && mMemberLayer->PicturesDeferred();
}

RepaintPacer::PaintTimes MapCanvas::LastPaint() const
{
    // -1 stands for "never painted", which a plain 0 would confuse with "painted just now".
    return {mPaintLength, mSincePaint.isValid() ? mSincePaint.nsecsElapsed() : -1};
}

void MapCanvas::Event_Paint(QPainter& g, QSize size)
{
    log(QStringLiteral("Redrawing Surface"));
    if (mHost && mHost->isMinimized())
        return;
    g.setRenderHint(QPainter::Antialiasing, false);
    if (mHost && !mHost->IsReady())
        return;
    // Done before the size check, so nameless members leave the list even while the widget has no
    // area. The layers painted later then need not meet them.
    dropNamelessMembers();
    if (size.isEmpty())
        return;
    // Made anew only when the size changes. The black fill matters because a new QImage holds
    // undefined pixels and Repaint_ returns without drawing while there is no facet picture.
    if (mBackBuffer.size() != size) {
        mBackBuffer = QImage(size, QImage::Format_RGB32);
        mBackBuffer.fill(Qt::black);
    }
    {
        QPainter buffer(&mBackBuffer);
        Repaint_(buffer);
    }
    g.drawImage(QRect(QPoint(0, 0), size), mBackBuffer);
    log(QStringLiteral("Surface Redrawn"));
}

void MapCanvas::dropNamelessMembers()
{
    if (!mScene.mySocket)
        return;
    mScene.mySocket->Clients.removeIf([](const auto& member) { return MapRecords::isNameless(member.get()); });
}

MapControlLayer& MapCanvas::controls() const
{
    // Made on first use and then kept. Both a missing maker and a maker that returns null end in
    // NoControls, so the reference returned is always valid.
    if (!mOverlay) {
        // The maker takes the canvas to make controls that reach it (weakly); it changes nothing.
        MapCanvas& self = const_cast<MapCanvas&>(*this);
        mOverlay = controlsMaker() ? controlsMaker()(self) : nullptr;
        if (!mOverlay)
            mOverlay = std::make_unique<NoControls>();
    }
    return *mOverlay;
}

// mVisible goes in as UpdateVisibleMapArea last left it. Repaint_ refreshes it first, but the hit
// tests in MarkerFromXY and PlayerFromXY work with the area of the latest paint.
MapFrame MapCanvas::frame(int width, int height) const
{
    return MapFrame{mScene,   mOptions, mInteraction, mView,      width,  height,
                    FacetMap, mFacet,   mVisible,     controls(), mRoute, devicePixelRatioF()};
}

void MapCanvas::Repaint_(QPainter& g)
{
    log(QStringLiteral("Repainting..."));
    g.setRenderHint(QPainter::Antialiasing, false);
    // With nothing on show requestPictures reads at once instead of in the background, so pictures
    // obtained here are there for the next paint; this one draws nothing more.
    if (FacetMap.isNull()) {
        setFacet(0);
        log(QStringLiteral("currPic in Paint is null"));
        return;
    }
    const int width = g.device()->width();
    const int height = g.device()->height();
    // The order counts: placing the view can move the offsets and change the facet, the visible
    // area is computed from the offsets, and the route is updated for the facet. Only then is the
    // frame put together.
    placeView();
    UpdateVisibleMapArea(width, height);
    UpdateRoute();
    if (mOptions.TrailEnabled)
        TrailLayer::Trim(mScene.MovementTrail, mOptions.MaxTrailDistance);
    const MapFrame picture = frame(width, height);
    // The facet picture and the overlays come from the kept copy while nothing they are drawn
    // from changed.
    const QByteArray baseKey = BasePicture::KeyOf(picture);
    // The key is computed after the view was placed, so it describes this picture and not the one
    // before.
    const bool baseKept = mBasePicture.Draw(g, baseKey);
    MapLayerObserver& observer = platform::service<MapLayerObserver>();
    for (const auto& layer : mLayers) {
        if (!layer->Shown(picture))
            continue;
        // Only these two kinds may be skipped when the kept copy was drawn; the other layers are
        // painted each time on top of it.
        const bool base = layer->kind() == MapLayer::Kind::FacetPicture || layer->kind() == MapLayer::Kind::Overlays;
        if (!(base && baseKept))
            layer->Paint(g, picture);
        // Offered as soon as the overlays are on and before later layers are painted. Whatever is
        // on the buffer at this moment becomes part of the copy, so a changing layer must not be
        // placed ahead of the overlays in the stack.
        if (layer->kind() == MapLayer::Kind::Overlays && !baseKept)
            mBasePicture.Offer(g, baseKey);
        // Reported also when the kept copy stood in for the layer, so the observer hears of each
        // layer shown, not each one painted.
        observer.LayerPainted(layer->kind());
    }
    log(QStringLiteral("Repaint Complete"));
}

void MapCanvas::placeView()
{
    // A saved view is used only for the first placement and only while centring is off.
    // RestoreView stands last in the test because it moves the view when it succeeds.
    if (!FirstCenter && !mCenterOnPlayer && RestoreView()) {
        FirstCenter = true;
        return;
    }
    // Centring on the own character is repeated at each paint while it is on, and it wins over a
    // followed member, whose branch is reached only when centring is off.
    if (mCenterOnPlayer || !FirstCenter) {
        // Without an own member there is nothing to centre on yet; the next picture tries again.
        if (centreOnMember(mScene.UserMember.get()))
            FirstCenter = true;
    } else if (mFollowPlayer) {
        centreOnMember(mFollowPlayer.get());
    }
}

bool MapCanvas::centreOnMember(const MapMembers* member)
{
    // Without a known place the view is left untouched, and the false lets placeView try again at
    // the next paint.
    const auto place = MapRecords::memberPlace(member);
    if (!place)
        return false;
    CenterOnPoint(place->Position, place->Facet);
    return true;
}

void MapCanvas::UpdateVisibleMapArea(int width, int height)
{
    mVisible = mView.VisibleArea(width, height);
}

// A zoom out of range is refused silently and the old one stays. An accepted one is stored at
// once. No point of the map is held in place here; ZoomTo does that around this call.
void MapCanvas::setZoomLevel(double zoom)
{
    if (!acceptableZoom(zoom))
        return;
    mView.ZoomLevel = zoom;
    MapOptions::ZoomLevel.write(settings(), zoom);
}

void MapCanvas::setFacet(FacetID id)
{
    // The choice pairs facet and rotation, so turning the map counts as a different choice even
    // when the facet stays the same.
    const FacetPictureChoice wanted{listedOrFirst(id), mMapIsRotated};
    // Against the pictures asked for last, shown or on their way: those asked for after
    // others are fetched again even when they are the ones on show, as a switch back does.
    if (wanted == mPictureReader.Pending().value_or(shownPictures()))
        return;
    requestPictures(wanted);
}

void MapCanvas::ReloadFacetMap()
{
    // Skips the comparison in setFacet on purpose: the same facet has to be read again.
    requestPictures(FacetPictureChoice{listedOrFirst(wantedFacet()), mMapIsRotated});
    update();
}

FacetID MapCanvas::wantedFacet() const
{
    // A facet on its way counts before the one shown. Code that used mFacet here would throw away
    // a switch that has not finished yet.
    const std::optional<FacetPictureChoice> pending = mPictureReader.Pending();
    return pending ? pending->Facet : mFacet;
}

void MapCanvas::requestPictures(FacetPictureChoice wanted)
{
    std::shared_ptr<MapFacet> facet;
    QString problem;
    // A facet source that throws is treated like one that finds nothing: facet stays null and the
    // text is kept for the log.
    try {
        facet = mFacets(wanted.Facet);
    } catch (...) {
        problem = ThrownText(QStringLiteral("unknown error"));
    }
    // Both conditions are needed to read in the background. A null facet leaves nothing to read,
    // and without a picture on show there is nothing to draw in the meantime.
    if (facet && !FacetMap.isNull()) {
        // A facet's pictures take seconds to read: the one on show is drawn meanwhile.
        mPictureReader.Read(wanted, std::move(facet));
        return;
    }
    // Without a facet nothing is read; without a picture on show nothing could be drawn
    // while it is.
    dropPendingPictures();
    FacetPictureSet pictures = FacetPictureReader::ReadNow(wanted, facet);
    // A problem named by the reader goes first; the text of a throwing source only fills the gap.
    if (pictures.Problem.isEmpty())
        pictures.Problem = problem;
    showPictures(pictures);
}

void MapCanvas::dropPendingPictures()
{
    mPictureReader.Cancel();
    // The remembered centre belongs to the pictures just cancelled and must not be applied to
    // later ones.
    mCentreOnArrival.reset();
}

bool MapCanvas::showPictures(const FacetPictureSet& pictures)
{
    // Taken out before anything can return, so a centre is used at most once, even when the
    // pictures turn out incomplete.
    const std::optional<CentreOnArrival> centre = std::exchange(mCentreOnArrival, std::nullopt);
    const FacetID id = pictures.Choice.Facet;
    if (!pictures.isComplete()) {
        // Keep the facet and pictures on show, so that nothing is drawn over a picture of
        // another facet or rotation.
        log(QStringLiteral("Could not load the map pictures of ") + modFacets::DisplayName(id)
            + (pictures.Problem.isEmpty() ? QString() : QStringLiteral(": ") + pictures.Problem)
            + QStringLiteral(". Keeping the map shown."));
        return false;
    }
    // A turn of the map keeps the place at the middle there: it is taken while the picture on
    // show, and its pivots, still place it.
    const bool turns = !FacetMap.isNull() && mView.Rotated != pictures.Choice.Rotated;
    // Must come before the members below change: it maps the middle of the widget through the old
    // picture's size, rotation and offsets.
    const QPointF middlePlace = placeAtMiddle();
    // Moving the images out leaves the members empty but does not end the old picture yet, as
    // FacetMap still shares its pixels.
    std::vector<QImage> shownBefore{std::move(UnrotatedPic), std::move(RotatedPic)};
    lastRotate = pictures.Choice.Rotated;
    mFacet = id;
    UnrotatedPic = pictures.Flat;
    RotatedPic = pictures.Rotated;
    mView.setPictureSizes(UnrotatedPic.size(), RotatedPic.size());
    mView.Rotated = lastRotate;
    FacetMap = lastRotate ? RotatedPic : UnrotatedPic;
    // Comes after FacetMap has let go of its share, so the old images are handed over with no
    // share left in these three members.
    mPictureReader.Discard(std::move(shownBefore));
    // The remembered centre applies only if the offsets are still those CenterOnPoint set; a drag
    // or zoom since then wins. If the map also turned, the centre goes before keeping the middle.
    // With neither, the offsets stay as they are.
    if (centre && centre->Offsets == QPoint(mView.OffsetX, mView.OffsetY))
        mView.CenterOn(centre->Point, width(), height());
    else if (turns)
        mView.PutMapPointAt(middlePlace, middle());
    if (turns)
        mTurnedAbout = middlePlace;
    return true;
}

QPointF MapCanvas::placeAtMiddle() const
{
    // The place the last turn kept is taken again while it still stands within half a pixel of
    // the middle, where that turn put it: turning there and back then does not creep.
    if (mTurnedAbout) {
        const QPointF drawn = mView.MapToScreen().map(*mTurnedAbout);
        const QPointF away = drawn - QPointF(middle());
        // With the middle at (400, 300), a kept place now drawn at (400.3, 299.8) is used again;
        // one drawn at (400.6, 300) is not, and the point under the middle is taken instead.
        if (std::abs(away.x()) <= 0.5 && std::abs(away.y()) <= 0.5)
            return *mTurnedAbout;
    }
    return mView.MapPointAt(middle());
}

void MapCanvas::picturesArrived(const FacetPictureSet& pictures)
{
    // False means that the pictures on show were kept, so there is nothing new to paint.
    if (showPictures(pictures))
        update();
}

void MapCanvas::setMapIsRotated(bool rotated)
{
    // A glide's offsets belong to the picture on show: it ends at its target, which the turn
    // then keeps at the middle.
    if (Gliding()) {
        // Stopped first, then moved to the target, then finished, so that a glide meant to end in
        // centring still switches it on.
        StopGlide();
        mView.OffsetX = mInteraction.Glide.To.x();
        mView.OffsetY = mInteraction.Glide.To.y();
        FinishGlide();
    }
    // Set before the setFacet calls, which read it to build the choice.
    mMapIsRotated = rotated;
    // Read before setFacet(-1), which asks for the first listed facet and so changes what
    // wantedFacet would answer.
    const FacetID wanted = wantedFacet();
    setFacet(-1);
    setFacet(wanted);
}

void MapCanvas::setFollowPlayer(std::shared_ptr<MapMembers> member)
{
    // Null ends the following and leaves the view where it is. A member is centred on at once, and
    // placeView repeats it at each paint while centring on the own character is off.
    mFollowPlayer = std::move(member);
    if (!mFollowPlayer)
        return;
    centreOnMember(mFollowPlayer.get());
    update();
}

void MapCanvas::setCenterOnPlayer(bool on)
{
    // Changes the present state only. CenterOnCharacter also writes the setting and the flag that
    // UserMoved restores from.
    mCenterOnPlayer = on;
    update();
}

void MapCanvas::setShowPlayerHealth(bool on)
{
    mOptions.ShowPlayerHealth = on;
    update();
}

void MapCanvas::setShowOthersHealth(bool on)
{
    mOptions.ShowOthersHealth = on;
    update();
}

void MapCanvas::setShowCoords(bool on)
{
    mOptions.ShowCoords = on;
    update();
}

void MapCanvas::setShowPlayerMarker(bool on)
{
    mOptions.ShowPlayerMarker = on;
    update();
}

void MapCanvas::setMarkerOpacity(qint64 percent)
{
    mOptions.MarkerOpacity = percent;
    // The kept labels are dropped so that none made with the old opacity is drawn again.
    mMarkerLayer->Labels().clear();
    update();
}

void MapCanvas::SuspendCentring()
{
    // Remembers the present state for UserMoved, which puts it back.
    mInteraction.WasCenterOnPlayer = mCenterOnPlayer;
    mCenterOnPlayer = false;
}

void MapCanvas::HoldView()
{
    // A glide that ends by centring on the own character would undo the view put here.
    StopGlide();
    // Cleared so that the next UserMoved does not switch centring on again and pull the view away.
    mInteraction.WasCenterOnPlayer = false;
    mInteraction.ViewHeld = true;
    setCenterOnPlayer(false);
}

QString MapCanvas::PlayerFontName() const
{
    // Read from the settings at each call, not from mOptions, so a changed font shows without
    // LoadSettings.
    return MapOptions::PlayerFontName.text(settings());
}

qint64 MapCanvas::PlayerFontSize() const
{
    return MapOptions::PlayerFontSize.integer(settings());
}

void MapCanvas::setPanicPlayer(std::shared_ptr<MapMembers> member)
{
    // Made on the first panic and connected once; the canvas is its parent and deletes it.
    if (!panicTimer) {
        panicTimer = new QTimer(this);
        panicTimer->setInterval(PanicDisplay::StepMilliseconds);
        connect(panicTimer, &QTimer::timeout, this, &MapCanvas::panicUpdate);
    }
    // The first step asks for the first picture of the flash.
    if (mPanic.setPanicPlayer(member, timeSource().ticks()))
        panicTimer->start();
}

void MapCanvas::panicUpdate()
{
    // The timer stops when the display reports its end, yet the update below still runs, so that
    // the last state of the flash is painted over.
    if (!mPanic.panicUpdate(timeSource().ticks()) && panicTimer)
        panicTimer->stop();
    update();
}

bool MapCanvas::OverlayPartOnFacet(const OverlayPart* part) const
{
    return OverlayLayer::PartOnFacet(part, mFacet);
}

MapControlLayer& MapCanvas::Overlay_()
{
    return controls();
}

void MapCanvas::LoadSettings()
{
    // Also called while the canvas is in use, not only at the start, hence the clearing of the
    // kept labels and member pictures below, which may follow older settings.
    mOptions = MapDisplayOptions::Read(settings());
    mMarkerLayer->Labels().clear();
    mMemberLayer->Pictures().clear();
    CenterOnCharacter(mOptions.CenterOnPlayer);
    // A stored zoom the setter would refuse shows the map at its natural size.
    mView.ZoomLevel = acceptableZoom(mOptions.ZoomLevel) ? mOptions.ZoomLevel : 1.0;
    Overlay_().LoadSettings();
    mMapIsRotated = mOptions.RotateMap;
    // Uses the wanted facet, so a switch still on its way survives a reload, and comes after
    // mMapIsRotated so that a changed rotation is fetched too.
    setFacet(wantedFacet());
}

// While pictures are pending, the point and the offsets just set are both remembered. showPictures
// compares those offsets with the current ones to see whether the view was moved in the meantime.
void MapCanvas::CenterOnPoint(MapPoint p, FacetID facet)
{
    // The facet first: on the rotated map the point is placed by that facet's pivots.
    if (facet != wantedFacet())
        setFacet(facet);
    mView.CenterOn(p, width(), height());
    // Pictures still on their way have pivots of their own.
    if (PicturesPending())
        mCentreOnArrival = CentreOnArrival{p, QPoint(mView.OffsetX, mView.OffsetY)};
}

// The lasting switch, unlike setCenterOnPlayer. It ends a suspension or a held view and stores the
// choice. Switching on also ends following and shows the character's facet, but the centring
// itself happens in placeView at the next paint.
void MapCanvas::CenterOnCharacter(bool on)
{
    setCenterOnPlayer(on);
    mInteraction.WasCenterOnPlayer = on;
    mInteraction.ViewHeld = false;
    CoreOptions::CenterOnPlayer.write(settings(), on);
    if (!on)
        return;
    setFollowPlayer(nullptr);
    if (const auto own = MapRecords::memberPlace(mScene.UserMember.get()))
        setFacet(own->Facet);
}

QPoint MapCanvas::middle() const
{
    // An odd size is cut, not rounded: 801 pixels wide gives 400.
    return QPoint(ViewGeometry::WholeTowardZero(width() * 0.5), ViewGeometry::WholeTowardZero(height() * 0.5));
}

// The picture point under the fixed point is read before the zoom changes and put back under it
// afterwards. If setZoomLevel refuses the level, the same steps run with the old zoom, so the
// point still stays put.
void MapCanvas::ZoomTo(double level, std::optional<QPoint> anchor)
{
    StopGlide();
    // While the view follows a character, the character stays where the centring puts it.
    const QPoint fixed = (!anchor || mCenterOnPlayer || mFollowPlayer) ? middle() : *anchor;
    // The point under the fixed point is taken in reals: a whole tile would move the map by up
    // to a tile a notch.
    const QPointF kept = mInteraction.ZoomPointUnder(fixed, mView);
    setZoomLevel(level);
    mView.PutPicturePointAt(kept, fixed);
    mInteraction.ZoomPicturePoint = kept;
    update();
}

void MapCanvas::GlideTo(MapPoint target, FacetID facet, bool followAfter)
{
    StopGlide();
    // Set directly, without storing anything: the user's setting is to change only if the glide
    // arrives with followAfter.
    mCenterOnPlayer = false;
    setFollowPlayer(nullptr);
    MapGlide& glide = mInteraction.Glide;
    glide.FollowAfter = followAfter;
    // Taken before CenterOnPoint, which is used here to work out the target offsets by really
    // moving the view; they are read back below and the view is returned to this start.
    const QPoint from(mView.OffsetX, mView.OffsetY);
    CenterOnPoint(target, facet);
    // Another facet is shown when this one has no pictures: the view stays where it was put.
    // It stays there too while other pictures are on their way, which place it anew when
    // they come: a glide over the picture still shown would lead nowhere on theirs.
    if (PicturesPending() || mFacet != facet || std::abs(qint64(mView.OffsetX) - from.x()) + std::abs(qint64(mView.OffsetY) - from.y()) < 2) {
        // Also reached when the way is too short to show: offsets going from (100, 50) to (101,
        // 50) give a sum of 1 and end at once, while (101, 51) gives 2 and glides.
        FinishGlide();
        return;
    }
    glide.From = from;
    glide.To = QPoint(mView.OffsetX, mView.OffsetY);
    mView.OffsetX = from.x();
    mView.OffsetY = from.y();
    // The same microsecond clock that GlideStep reads, so the two can be compared.
    glide.Start = double(timeSource().microseconds());
    if (!mGlideTimer) {
        mGlideTimer = new QTimer(this);
        mGlideTimer->setInterval(kGlidePeriodMs);
        connect(mGlideTimer, &QTimer::timeout, this, &MapCanvas::GlideStep);
    }
    mGlideTimer->start();
}

void MapCanvas::GlideStep()
{
    if (!Gliding())
        return; // a step after the glide ended, or after it ended at once, changes nothing
    // The offsets come from the time now, so a late or missed timer step makes the glide jerkier
    // but not longer.
    const auto [offsets, arrived] = mInteraction.Glide.At(double(timeSource().microseconds()));
    mView.OffsetX = offsets.x();
    mView.OffsetY = offsets.y();
    if (arrived) {
        StopGlide();
        FinishGlide();
    }
    update();
}

void MapCanvas::FinishGlide()
{
    if (mInteraction.Glide.FollowAfter) {
        // Cleared before centring is switched on, so one glide does this at most once.
        mInteraction.Glide.FollowAfter = false;
        CenterOnCharacter(true);
    }
    update();
}

// Leaves the offsets where the last step put them and FollowAfter as it was: GlideStep and
// setMapIsRotated stop the timer first and need the flag afterwards in FinishGlide.
void MapCanvas::StopGlide()
{
    if (mGlideTimer)
        mGlideTimer->stop();
}

bool MapCanvas::Gliding() const
{
    return mGlideTimer && mGlideTimer->isActive();
}

void MapCanvas::UserMoved()
{
    // Brings back centring that a drag or SuspendCentring put aside, and leaves it off after
    // HoldView. The facet is switched only when centring is on again.
    mCenterOnPlayer = mInteraction.WasCenterOnPlayer;
    if (!mInteraction.WasCenterOnPlayer)
        return;
    if (const auto own = MapRecords::memberPlace(mScene.UserMember.get()))
        setFacet(own->Facet);
}

void MapCanvas::SaveView()
{
    AppSettings& store = settings();
    // A view tied to a character is not worth a fixed place. Storing false makes RestoreView
    // decline, so the next start centres on the own character.
    if (mCenterOnPlayer || mFollowPlayer) {
        MapOptions::ViewSaved.write(store, false);
        return;
    }
    // Saved as a map point and not as offsets, so that it can be restored in a window of another
    // size or at another zoom.
    const MapPoint centre = CoordsFromXY(middle());
    MapOptions::ViewX.write(store, centre.X);
    MapOptions::ViewY.write(store, centre.Y);
    MapOptions::ViewFacet.write(store, mFacet);
    MapOptions::ViewSaved.write(store, true);
}

bool MapCanvas::RestoreView()
{
    AppSettings& store = settings();
    if (!MapOptions::ViewSaved.boolean(store))
        return false;
    const qint64 x = MapOptions::ViewX.integer(store);
    const qint64 y = MapOptions::ViewY.integer(store);
    const FacetID facet = MapOptions::ViewFacet.integer(store);
    CenterOnPoint(MapPoint{ViewGeometry::WholeTowardZero(double(x)), ViewGeometry::WholeTowardZero(double(y))}, facet);
    // Kept until TakeRestoredView reports it, which it does once for each restore.
    mViewRestored = true;
    return true;
}

bool MapCanvas::TakeRestoredView()
{
    const bool restored = mViewRestored;
    mViewRestored = false;
    return restored;
}

MarkerCategories MapCanvas::categories()
{
    return MarkerCategories(settings(), mOptions.VisibleMarkers);
}

bool MapCanvas::IsVisible(const QString& category) const
{
    return MarkerCategories::IsVisible(mOptions.VisibleMarkers, category);
}

void MapCanvas::SetVisibleMarkers(const TextDictionary<bool>& chosen)
{
    categories().SetVisible(chosen);
    update();
}

void MapCanvas::EnableNewMarkerPacks()
{
    // Repaints only when the call reports a change.
    if (categories().ShowNewPacks())
        update();
}

void MapCanvas::QuickAddMarker(const QString& name, MapPoint at, const QString& icon)
{
    const MarkerCategories::Added added = categories().QuickAdd(name, at, icon, mFacet);
    // The problem is shown to the user, and the map is not repainted since no marker was added.
    if (!added.Stored) {
        core::ui::ShowMessage(added.Problem, this);
        return;
    }
    update();
}

void MapCanvas::ShowImportedCategory(const QString& category)
{
    categories().MakeKnownAndShown(category, MarkerCategories::Saving::InMemory);
    update();
}

QString MapCanvas::XYtoLatLong(MapPoint p, FacetID facet) const
{
    // Any negative facet means the one shown; 0 is taken as a facet of its own. LatLongToXY
    // follows the same rule.
    return SextantCoordinates::XYtoLatLong(p, facet < 0 ? mFacet : facet);
}

MapPoint MapCanvas::LatLongToXY(const QString& text, bool lostLands, FacetID facet) const
{
    return SextantCoordinates::LatLongToXY(text, lostLands, facet < 0 ? mFacet : facet);
}

bool MapCanvas::MarkerOnFacet(const MapMarker* marker, FacetID facet)
{
    return MapRecords::markerOnFacet(marker, facet);
}

// Qt's events, turned into the map's own. A double press arrives in Qt in place of the second
// press; the map takes it as that press and, after its release, as the double press.

void MapCanvas::press(QMouseEvent* event)
{
    // Stays set after the release, because Event_DoublePressed reads it to tell a right double
    // press from a left one.
    mInteraction.Contextual = event->button() == Qt::RightButton;
    const QPoint at = event->position().toPoint();
    // Decides whether the drags and the release that follow reach the map at all.
    mInteraction.PressTaken = Event_MouseDown(at.x(), at.y());
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    // Drops a double press whose release never arrived.
    mInteraction.DoublePending = false;
    press(event);
}

void MapCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press is handled in full first; the double press waits for mouseReleaseEvent, so
    // a drag begun by it has ended by then.
    press(event);
    mInteraction.DoublePending = true;
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() == Qt::NoButton)
        Event_MouseMove(at.x(), at.y());
    else if (mInteraction.PressTaken)
        Event_MouseDrag(at.x(), at.y());
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The release is delivered before the double press, in the order press, release, double press.
    if (mInteraction.PressTaken)
        Event_MouseUp(at.x(), at.y());
    mInteraction.PressTaken = false;
    if (mInteraction.DoublePending) {
        mInteraction.DoublePending = false;
        Event_DoublePressed(at.x(), at.y());
    }
}

void MapCanvas::leaveEvent(QEvent*)
{
    Event_MouseExit();
}

void MapCanvas::wheelEvent(QWheelEvent* event)
{
    // Fine-grained wheels report parts of a notch; the zoom moves one step per whole notch.
    const int notches = mInteraction.TakeWheelNotches(event->angleDelta().y());
    // Accepted even when no whole notch has come together, so that a parent widget does not scroll
    // with the parts.
    event->accept();
    if (notches == 0)
        return;
    const QPoint at = event->position().toPoint();
    // Qt counts turns away from the user as positive; the map counts those toward the user.
    Event_MouseWheel(at.x(), at.y(), 0, -notches);
}

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    const QString key = KeyText(event->key(), event->text());
    if (key.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Event_KeyDown answers true only for shortcuts. After an arrow key the event is therefore
    // left unaccepted, and Qt offers it to the parent even though the map moved.
    event->setAccepted(Event_KeyDown(key));
}

QString MapCanvas::KeyText(int qtKey, const QString& text)
{
    const char16_t named = Key::NamedKey(qtKey);
    // The range test relies on the four arrow codes lying together, from LeftArrow to DownArrow.
    if (named == Key::Escape || (named >= Key::LeftArrow && named <= Key::DownArrow))
        return QString(QChar(named));
    // Ctrl+F arrives as the control character 6, which is not printable and falls through to the
    // letter test, where Key_F - Key_A = 5 gives "f".
    if (text.size() == 1 && text.at(0).isPrint())
        return text;
    // With Ctrl held a letter comes as a control character; the shortcuts want the letter.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return QString(QChar(u'a' + (qtKey - Qt::Key_A)));
    return {};
}

bool MapCanvas::Event_MouseDown(int x, int y)
{
    log(QStringLiteral("Event MouseDown"));
    log(QStringLiteral("Grab Focus"));
    setFocus(Qt::MouseFocusReason);
    MapControlLayer& controls = Overlay_();
    // The controls lie over the map and so are asked first, but only for left presses; a right
    // press on them is swallowed by the Covers test and opens no menu.
    if (!mInteraction.Contextual && controls.MouseDown(x, y))
        return true;
    if (controls.Covers(x, y))
        return true; // the background of the controls
    if (!mInteraction.Contextual && keyboard().shiftDown()) {
        controls.OpenQuickAdd(x, y, CoordsFromXY(QPoint(x, y)));
        return true;
    }
    if (mInteraction.Contextual) {
        log(QStringLiteral("ShowMenu"));
        ShowMenu(x, y);
        update();
        // False makes the drag and release of this press go unheard, as the menu has already dealt
        // with it.
        return false;
    }
    log(QStringLiteral("Set isDrag"));
    // The starting point of the drag; Event_MouseDrag moves it along with each step.
    mInteraction.LastX = x;
    mInteraction.LastY = y;
    mInteraction.isDrag = true;
    return true;
}

void MapCanvas::Event_MouseDrag(int x, int y)
{
    MapInteraction& hands = mInteraction;
    if (!hands.isDrag || (x == hands.LastX && y == hands.LastY))
        return;
    log(QStringLiteral("Event MouseDrag"));
    if (mCenterOnPlayer) {
        // Suspended, not switched off: the own character's next move brings it back.
        log(QStringLiteral("Toggle CenterOnPlayer"));
        // Set before centring goes off, so that UserMoved finds it. Following another member, in
        // contrast, is ended for good below.
        hands.WasCenterOnPlayer = true;
        setCenterOnPlayer(false);
    }
    log(QStringLiteral("Set nil to FollowPlayer"));
    setFollowPlayer(nullptr);
    StopGlide();
    log(QStringLiteral("Shift Viewport"));
    // Only the way since the last event is added: from LastX 100 to x 112 the offset grows by 12,
    // and LastX becomes 112.
    mView.OffsetX += x - hands.LastX;
    mView.OffsetY += y - hands.LastY;
    hands.LastX = x;
    hands.LastY = y;
    update();
}

void MapCanvas::Event_MouseUp(int x, int y)
{
    log(QStringLiteral("Event MouseUp"));
    const bool taken = Overlay_().MouseUp(x, y);
    mInteraction.isDrag = false;
    if (!taken)
        update(); // brings back the markers hidden while dragging
}

void MapCanvas::Event_MouseMove(int x, int y)
{
    MapInteraction& hands = mInteraction;
    MapControlLayer& controls = Overlay_();
    const bool changed = controls.MouseMove(x, y);
    // Over the controls nothing on the map may stay highlighted, so the hovered marker and member
    // are dropped, with a repaint only if there was one or the controls changed.
    if (!hands.isDrag && controls.Covers(x, y)) {
        if (hands.MarkerOver || hands.PlayerOver) {
            hands.MarkerOver = nullptr;
            hands.PlayerOver = nullptr;
            update();
        } else if (changed) {
            update();
        }
        return;
    }
    if (hands.isDrag) {
        if (changed)
            update();
        return;
    }
    const QPoint point(x, y);
    const MapPoint map = CoordsFromXY(point);
    // Compared before MousePosition is overwritten. A repaint is asked for only when the tile, the
    // hovered marker or member, or the controls changed, since moves come in great numbers.
    const bool moved = map != hands.MousePosition; // the coordinate control shows the tile
    hands.MousePosition = map;
    hands.MousePositionKnown = true;
    auto marker = MarkerFromXY(point);
    auto member = PlayerFromXY(point);
    if (marker != hands.MarkerOver || member != hands.PlayerOver || moved || changed)
        update();
    hands.MarkerOver = std::move(marker);
    hands.PlayerOver = std::move(member);
}

void MapCanvas::Event_MouseExit()
{
    Overlay_().MouseExit();
    mInteraction.MarkerOver = nullptr;
    mInteraction.PlayerOver = nullptr;
    update();
}

void MapCanvas::Event_DoublePressed(int x, int y)
{
    log(QStringLiteral("Event DoubleClick"));
    if (mInteraction.Contextual) {
        log(QStringLiteral("IsContextual"));
        const qint64 now = timeSource().ticks();
        // A right double press that follows the last accepted one too soon is ignored;
        // LastDblClick is set only when the view was really moved.
        if (!mInteraction.DoublePressAllowed(now))
            return;
        log(QStringLiteral("Change Center"));
        CenterOnPoint(CoordsFromXY(QPoint(x, y)), mFacet);
        update();
        mInteraction.LastDblClick = now;
        return;
    }
    if (Overlay_().Covers(x, y))
        return;
    if (auto marker = MarkerFromXY(QPoint(x, y))) {
        // SetDestination(nullptr) takes the marker from MarkerOver, so it has to be put there
        // first.
        mInteraction.MarkerOver = std::move(marker);
        SetDestination(nullptr);
        update();
        return;
    }
    log(QStringLiteral("Toggle Border and Topmost"));
    if (mHost) {
        mHost->ToggleBorder();
        mHost->setIsOnTop(!mHost->IsOnTop());
        // Stored as the host reports it after the change, not as it was asked for.
        MapOptions::OnTop.write(settings(), mHost->IsOnTop());
    }
}

bool MapCanvas::Event_MouseWheel(int x, int y, int, int deltaY)
{
    log(QStringLiteral("Event MouseWheel"));
    // With a ZoomDelta of 10, one notch away from the user arrives as deltaY -1 and takes the zoom
    // from 1.0 to 1.1; one notch toward the user takes it to 0.9.
    ZoomTo(ZoomLevel() - double(qint64(deltaY) * mOptions.ZoomDelta) / 100, QPoint(x, y));
    return false;
}

bool MapCanvas::Event_KeyDown(const QString& key)
{
    if (HandleShortcut(key))
        return true;
    log(QStringLiteral("Event KeyDown"));
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    log(QStringLiteral("KeyDown(%1)").arg(int(code)));
    // Leaves WasCenterOnPlayer alone, so centring chosen through CenterOnCharacter comes back with
    // the next UserMoved.
    const auto pan = [this](int dx, int dy) {
        mView.OffsetX += dx;
        mView.OffsetY += dy;
        setCenterOnPlayer(false);
        setFollowPlayer(nullptr);
    };
    switch (code) {
    case Key::LeftArrow:
        log(QStringLiteral("LeftArrow"));
        pan(-10, 0);
        break;
    case Key::RightArrow:
        log(QStringLiteral("RightArrow"));
        pan(10, 0);
        break;
    case Key::DownArrow:
        log(QStringLiteral("DownArrow"));
        if (keyboard().controlDown()) {
            log(QStringLiteral("Zoom Out"));
            // Ctrl with an arrow zooms by a fixed 0.1, while the plus and minus keys and the wheel
            // use the ZoomDelta option.
            ZoomTo(ZoomLevel() - 0.1, std::nullopt);
        } else {
            pan(0, -10);
        }
        break;
    case Key::UpArrow:
        log(QStringLiteral("UpArrow"));
        if (keyboard().controlDown()) {
            log(QStringLiteral("Zoom In"));
            ZoomTo(ZoomLevel() + 0.1, std::nullopt);
        } else {
            pan(0, 10);
        }
        break;
    default:
        break;
    }
    update();
    return false;
}

bool MapCanvas::HandleShortcut(const QString& key)
{
    // With Ctrl only "f" is taken. Other keys return false and go on to Event_KeyDown, which needs
    // them for zooming with Ctrl and the up and down arrows.
    if (keyboard().controlDown()) {
        if (!IsOneOf(key, "f"))
            return false;
        Overlay_().OpenFind();
        return true;
    }
    if (keyboard().altDown())
        return false;
    const double step = double(mOptions.ZoomDelta) / 100;
    if (IsOneOf(key, "+=")) {
        ZoomTo(ZoomLevel() + step, std::nullopt);
    } else if (IsOneOf(key, "-_")) {
        ZoomTo(ZoomLevel() - step, std::nullopt);
    } else if (IsOneOf(key, "0")) {
        ZoomTo(1.0, std::nullopt);
    } else if (IsOneOf(key, "c")) {
        // Switching off is immediate; switching on glides to the character first and sets centring
        // only on arrival. Pressed again during the glide it starts the glide anew, since centring
        // is still off.
        if (mCenterOnPlayer)
            CenterOnCharacter(false);
        else if (const auto own = MapRecords::memberPlace(mScene.UserMember.get()))
            GlideTo(own->Position, own->Facet, true);
        setFollowPlayer(nullptr);
    } else if (key == QString(QChar(Key::Escape))) {
        Overlay_().ClosePopups();
    } else {
        return false;
    }
    update();
    return true;
}

void MapCanvas::ShowMenu(int, int)
{
    // Held until the end of the method, because the picked entry comes from this menu and is still
    // read by Menu_Eval.
    const std::unique_ptr<MapMenuEntry> root = Menu_Build();
    // The menu opens at the mouse pointer, wherever the press was reported.
    const MapMenuEntry* picked = mMenuServices->PopUp(*root, QCursor::pos(), this);
    if (!picked)
        return;
    Menu_Eval(picked);
    update();
}

std::unique_ptr<MapMenuEntry> MapCanvas::Menu_Build()
{
    return MapContextMenu(*this, *mMenuServices).Build();
}

void MapCanvas::Menu_Eval(const MapMenuEntry* entry)
{
    // Build and Eval run on separate short-lived objects, so what Eval needs must be found in the
    // entry, the canvas or the menu services.
    MapContextMenu(*this, *mMenuServices).Eval(entry);
}

void MapCanvas::setMenuServices(std::shared_ptr<MapMenuServices> services)
{
    // Never left null, as the menu methods dereference it without a check.
    mMenuServices = services ? std::move(services) : std::make_shared<MapMenuServices>();
}

std::shared_ptr<MapMarker> MapCanvas::MarkerFromXY(QPoint p) const
{
    return mMarkerLayer->MarkerAt(p, frame(width(), height()));
}

const MarkerLabels& MapCanvas::LabelCache() const
{
    return mMarkerLayer->Labels();
}

QImage MapCanvas::GetIcon(const QString& name) const
{
    // The first icon whose name matches, ignoring case, is used; if none does, the result is a
    // null image.
    for (const auto& icon : std::as_const(App::instance()->Icons))
        if (icon && icon->Name.compare(name, Qt::CaseInsensitive) == 0)
            return icon->Image;
    return {};
}

std::shared_ptr<MapMembers> MapCanvas::PlayerFromXY(QPoint p) const
{
    return mMemberLayer->PlayerAt(p, frame(width(), height()));
}

void MapCanvas::SetDestination(std::shared_ptr<MapMarker> marker)
{
    // Taken into the local pointer before ClearDestination, so the marker stays alive even if it
    // is the old destination being removed.
    if (!marker)
        marker = mInteraction.MarkerOver;
    log(QStringLiteral("Clearing old destination"));
    ClearDestination();
    // The facet shown, never the marker's own: a marker on Felucca and Trammel both gives a
    // destination on the one shown.
    const MarkerFacet facet = MapFacetToMarkerFacet(mFacet);
    const QString icon = MapOptions::DestIcon.text(settings());
    // The last tile the mouse was seen on serves when there is no marker or it has no place.
    MapPoint at = mInteraction.MousePosition;
    if (const auto place = MapRecords::markerPlace(marker.get())) {
        log(QStringLiteral("Setting new destination marker: ") + marker->Description);
        at = place->Position;
    } else {
        log(QStringLiteral("Setting new destination coordinates: (%1, %2)").arg(at.X).arg(at.Y));
    }
    mScene.Destination = std::make_shared<MapMarker>(at.X, at.Y, facet, icon, QStringLiteral("Destination"),
                                                     InternalCategory, App::instance()->Icons);
    // The list holds the same object as mScene.Destination; ClearDestination finds it by that
    // identity.
    mScene.myMarkers->append(mScene.Destination);
}

void MapCanvas::ClearDestination()
{
    MarkerList& markers = *mScene.myMarkers;
    // Searched from the end, where SetDestination appended it. Pointers are compared, not
    // contents, so another marker at the same place is not removed.
    for (qsizetype i = markers.size() - 1; i >= 0; --i) {
        if (markers[i] == mScene.Destination && mScene.Destination) {
            markers.removeAt(i);
            break;
        }
    }
    mScene.Destination = nullptr;
    update();
}

void MapCanvas::UpdateRoute()
{
    // Called at each paint with the current inputs; deciding whether a new search is due is left
    // to mRoute.
    mRoute.Update(DestinationRoute::Inputs{mScene.Destination.get(), mScene.UserMember.get(), mFacet,
                                           mOptions.mRouteEnabled});
}

void MapCanvas::RouteFinished(RouteThread* thread)
{
    if (!thread)
        return;
    mRoute.Finished(RouteOutcome{thread->Facet, thread->Grid, thread->Result});
    // A route arrives between paints, so it would stay unseen until something else caused a
    // repaint.
    update();
}

qint64 MapCanvas::RouteLength() const
{
    return mRoute.RouteLength(mScene.Destination.get(), mScene.UserMember.get());
}
