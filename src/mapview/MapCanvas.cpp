#include "mapview/MapCanvas.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerFacet.h"
#include "core/app/RuntimeException.h"
#include "core/log/DebugLog.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "groupserver/ClientSocket.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapRecords.h"
#include "mapview/tools/MapCategoryFilter.h"
#include "mapview/tools/MapOverlayControls.h"
#include "mapview/tools/MapQuickAdd.h"
#include "mapview/tools/MapSearch.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Services.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <limits>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

bool acceptableZoom(double zoom)
{
    return std::isfinite(zoom) && zoom >= 0.1 && zoom <= 7.0;
}

// Facet `id` when it has map pictures, else the first facet that has them, else 0.
qint64 listedOrFirst(qint64 id)
{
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

constexpr double kGlideMicroseconds = 250000;
constexpr int kGlidePeriodMs = 15;
// Contextual double presses closer together than this, in ticks, centre the view only once.
constexpr qint64 kDoublePressTicks = 100;
// Wheel travel of one notch, in eighths of a degree.
constexpr int kWheelNotch = 120;

constexpr char16_t kEscape = 27;
constexpr char16_t kLeftArrow = 28;
constexpr char16_t kRightArrow = 29;
constexpr char16_t kUpArrow = 30;
constexpr char16_t kDownArrow = 31;

bool isKey(const QString& key, const char* names)
{
    return key.size() == 1 && QLatin1String(names).contains(key, Qt::CaseInsensitive);
}

} // namespace

MapCanvas::MapCanvas(QWidget* parent, FacetSource facets)
    : QWidget(parent), mFacets(facets ? std::move(facets) : FacetSource(&MapCanvas::ListedFacet)),
      mLayers(MapLayer::Stack(*this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    Event_Opening();
}

MapCanvas::~MapCanvas() = default;

std::shared_ptr<MapFacet> MapCanvas::ListedFacet(qint64 id)
{
    return modFacets::FacetByID(id);
}

void MapCanvas::setFacetSource(FacetSource facets)
{
    mFacets = facets ? std::move(facets) : FacetSource(&MapCanvas::ListedFacet);
}

AppSettings& MapCanvas::settings()
{
    return *App::instance()->mySettings;
}

void MapCanvas::Event_Opening()
{
    log(QStringLiteral("Initializing cMap"));
    MousePosition = QPoint(0, 0);
    LoadSettings();
}

void MapCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g, size());
}

void MapCanvas::Event_Paint(QPainter& g, QSize size)
{
    log(QStringLiteral("Redrawing Surface"));
    const auto* host = qobject_cast<const wndMain*>(window());
    if (host && host->isMinimized())
        return;
    g.setRenderHint(QPainter::Antialiasing, false);
    if (host && !host->IsReady())
        return;
    dropNamelessMembers();
    if (size.isEmpty())
        return;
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
    if (!mySocket)
        return;
    auto& clients = mySocket->Clients;
    for (qsizetype i = clients.size() - 1; i >= 0; --i) {
        if (MapRecords::isNameless(clients[i].get()))
            clients.removeAt(i);
    }
}

void MapCanvas::Repaint_(QPainter& g)
{
    log(QStringLiteral("Repainting..."));
    g.setRenderHint(QPainter::Antialiasing, false);
    if (FacetMap.isNull()) {
        setFacet(0);
        log(QStringLiteral("currPic in Paint is null"));
        return;
    }
    const int width = g.device()->width();
    const int height = g.device()->height();
    placeView();
    UpdateVisibleMapArea(width, height);
    const MapFrame frame{mView, width, height, FacetMap, mVisible};
    for (const auto& layer : mLayers) {
        if (!layer->Shown())
            continue;
        layer->Paint(g, frame);
        if (mLayerObserver)
            mLayerObserver(layer->kind());
    }
    log(QStringLiteral("Repaint Complete"));
}

void MapCanvas::setLayerObserver(std::function<void(MapLayer::Kind)> observer)
{
    mLayerObserver = std::move(observer);
}

void MapCanvas::placeView()
{
    if (!FirstCenter && !mCenterOnPlayer && RestoreView()) {
        FirstCenter = true;
        return;
    }
    if (mCenterOnPlayer || !FirstCenter) {
        // Without an own member there is nothing to centre on yet; the next picture tries again.
        if (centreOnMember(UserMember.get()))
            FirstCenter = true;
    } else if (mFollowPlayer) {
        centreOnMember(mFollowPlayer.get());
    }
}

bool MapCanvas::centreOnMember(const MapMembers* member)
{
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

void MapCanvas::setZoomLevel(double zoom)
{
    if (!acceptableZoom(zoom))
        return;
    mView.ZoomLevel = zoom;
    settings().SetValue(QStringLiteral("ZoomLevel"), zoom);
}

void MapCanvas::setFacet(qint64 id)
{
    id = listedOrFirst(id);
    if (id == mFacet && mMapIsRotated == lastRotate)
        return;
    loadPictures(id);
}

void MapCanvas::ReloadFacetMap()
{
    loadPictures(listedOrFirst(mFacet));
    update();
}

bool MapCanvas::loadPictures(qint64 id)
{
    QImage flat;
    QImage rotated;
    QString problem;
    try {
        if (const std::shared_ptr<MapFacet> facet = mFacets(id))
            facet->GetPictures(flat, rotated);
    } catch (const RuntimeException& error) {
        problem = error.message();
    } catch (const std::exception& error) {
        problem = QString::fromLocal8Bit(error.what());
    } catch (...) {
        problem = QStringLiteral("unknown error");
    }
    if (flat.isNull() || rotated.isNull()) {
        // Keep the facet and pictures on show, so that nothing is drawn over a picture of
        // another facet or rotation.
        log(QStringLiteral("Could not load the map pictures of ") + modFacets::DisplayName(id)
            + (problem.isEmpty() ? QString() : QStringLiteral(": ") + problem)
            + QStringLiteral(". Keeping the map shown."));
        return false;
    }
    lastRotate = mMapIsRotated;
    mFacet = id;
    UnrotatedPic = flat;
    RotatedPic = rotated;
    mView.setPictureSizes(UnrotatedPic.size(), RotatedPic.size());
    mView.Rotated = mMapIsRotated;
    FacetMap = mMapIsRotated ? RotatedPic : UnrotatedPic;
    return true;
}

void MapCanvas::setMapIsRotated(bool rotated)
{
    mMapIsRotated = rotated;
    const qint64 shown = mFacet;
    setFacet(-1);
    setFacet(shown);
}

void MapCanvas::setFollowPlayer(std::shared_ptr<MapMembers> member)
{
    mFollowPlayer = std::move(member);
    if (!mFollowPlayer)
        return;
    centreOnMember(mFollowPlayer.get());
    update();
}

void MapCanvas::setCenterOnPlayer(bool on)
{
    mCenterOnPlayer = on;
    update();
}

void MapCanvas::setShowPlayerHealth(bool on)
{
    mShowPlayerHealth = on;
    update();
}

void MapCanvas::setShowOthersHealth(bool on)
{
    mShowOthersHealth = on;
    update();
}

QString MapCanvas::PlayerFontName() const
{
    return settings().GetText(QStringLiteral("PlayerFontName"), QStringLiteral("System"));
}

qint64 MapCanvas::PlayerFontSize() const
{
    return settings().GetInteger(QStringLiteral("PlayerFontSize"), QStringLiteral("10"));
}

MapOverlayControls& MapCanvas::Overlay_()
{
    if (!mOverlay)
        mOverlay = std::make_unique<MapOverlayControls>(this);
    return *mOverlay;
}

Colour MapCanvas::GetColorValue(const QString& prefix, int red, int green, int blue, int alpha) const
{
    AppSettings& store = settings();
    const auto channel = [&](const char* suffix, int fallback) {
        return int(store.GetInteger(prefix + QLatin1String(suffix), QString::number(fallback)));
    };
    const int r = channel("_red", red);
    const int g = channel("_green", green);
    const int b = channel("_blue", blue);
    const int a = channel("_alpha", alpha);
    return Colour(r, g, b, a);
}

void MapCanvas::LoadSettings()
{
    AppSettings& store = settings();
    const auto flag = [&](const char* key, const char* fallback) {
        return store.GetBoolean(QLatin1String(key), QLatin1String(fallback));
    };
    const auto number = [&](const char* key, const char* fallback) {
        return store.GetInteger(QLatin1String(key), QLatin1String(fallback));
    };

    mRouteEnabled = flag("routeenabled", "True");
    mRouteColor = GetColorValue(QStringLiteral("routecolor"), 64, 160, 255, 0);
    mRouteSize = std::max<qint64>(1, number("routesize", "3"));
    mLabelCache.clear();
    mUserPicCache.clear();
    CenterOnCharacter(flag("CenterOnPlayer", "True"));
    ShowCoords = flag("ShowCoords", "True");
    const QString visible = store.GetText(QStringLiteral("VisibleMarkers"), QString());
    VisibleMarkers = visible.isEmpty() ? QStringList() : visible.split(QLatin1Char('|'));
    ShowPlayerMarker = flag("ShowPlayerMarker", "True");
    mShowPlayerHealth = flag("ShowPlayerHealth", "True");
    ShowHousing = flag("ShowHousing", "True");
    // A stored zoom the setter would refuse shows the map at its natural size.
    const double zoom = store.GetReal(QStringLiteral("ZoomLevel"), QStringLiteral("1.0"));
    mView.ZoomLevel = acceptableZoom(zoom) ? zoom : 1.0;
    MarkerOpacity = number("MarkerTrans", "100");
    ZoomDelta = number("ZoomDelta", "10");
    mShowOthersHealth = flag("ShowOthersHealth", "True");
    MaxTrailDistance = number("MaxTrail", "50");
    trailSize = number("TrailSize", "3");
    TrailEnabled = flag("TrailEnabled", "False");
    ScaleMarkers = flag("ScaleMarkers", "True");
    MarkerSize = number("MarkerSize", "16");
    drawAllLabels = flag("MarkersLabelsOn", "False");
    hideMarkersDrag = flag("HideMarkersDrag", "False");
    Overlay_().LoadSettings();
    IdleEnabled = flag("IdleEnabled", "False");
    IdleTime = number("IdleTime", "5");
    IdleColor = GetColorValue(QStringLiteral("IdleColor"), 160, 72, 0, 0);
    MarkerForegroundColor = GetColorValue(QStringLiteral("MarkerForegroundColor"), 255, 255, 255, 0);
    MarkerBackgroundColor = GetColorValue(QStringLiteral("MarkerBackgroundColor"), 0, 0, 0, 155);
    MarkerFontName = store.GetText(QStringLiteral("MarkerFontName"), QStringLiteral("System"));
    ColorTrail = GetColorValue(QStringLiteral("trail"), 245, 185, 65, 255);
    ColorTrailEnd = GetColorValue(QStringLiteral("trailend"), 245, 185, 65, 0);
    mMapIsRotated = flag("RotateMap", "False");
    setFacet(mFacet);
}

void MapCanvas::CenterOnPoint(QPoint p, qint64 facet)
{
    mView.CenterOn(p, width(), height());
    if (facet != mFacet)
        setFacet(facet);
}

void MapCanvas::CenterOnCharacter(bool on)
{
    setCenterOnPlayer(on);
    WasCenterOnPlayer = on;
    settings().SetValue(QStringLiteral("CenterOnPlayer"), on);
    if (!on)
        return;
    setFollowPlayer(nullptr);
    if (const auto own = MapRecords::memberPlace(UserMember.get()))
        setFacet(own->Facet);
}

QPoint MapCanvas::middle() const
{
    return QPoint(ViewGeometry::WholeTowardZero(width() * 0.5), ViewGeometry::WholeTowardZero(height() * 0.5));
}

void MapCanvas::ZoomTo(double level, std::optional<QPoint> anchor)
{
    StopGlide();
    // While the view follows a character, the character stays where the centring puts it.
    const QPoint fixed = (!anchor || mCenterOnPlayer || mFollowPlayer) ? middle() : *anchor;
    const QPoint map = CoordsFromXY(fixed);
    setZoomLevel(level);
    mView.PutMapPointAt(map, fixed);
    update();
}

void MapCanvas::GlideTo(QPoint target, qint64 facet, bool followAfter)
{
    StopGlide();
    mCenterOnPlayer = false;
    setFollowPlayer(nullptr);
    mGlideFollow = followAfter;
    const int fromX = mView.OffsetX;
    const int fromY = mView.OffsetY;
    CenterOnPoint(target, facet);
    // Another facet is shown when this one has no pictures: the view stays where it was put.
    if (mFacet != facet || std::abs(qint64(mView.OffsetX) - fromX) + std::abs(qint64(mView.OffsetY) - fromY) < 2) {
        FinishGlide();
        return;
    }
    mGlideFromX = fromX;
    mGlideFromY = fromY;
    mGlideToX = mView.OffsetX;
    mGlideToY = mView.OffsetY;
    mView.OffsetX = fromX;
    mView.OffsetY = fromY;
    mGlideStart = double(timeSource().microseconds());
    if (!mGlideTimer) {
        mGlideTimer = new QTimer(this);
        mGlideTimer->setInterval(kGlidePeriodMs);
        connect(mGlideTimer, &QTimer::timeout, this, &MapCanvas::GlideStep);
    }
    mGlideTimer->start();
}

void MapCanvas::GlideStep()
{
    const double t = std::min(1.0, (double(timeSource().microseconds()) - mGlideStart) / kGlideMicroseconds);
    const double eased = 1 - std::pow(1 - t, 3);
    const auto between = [eased](int from, int to) {
        return ViewGeometry::WholeTowardZero(eased * (double(to) - from) + from);
    };
    mView.OffsetX = between(mGlideFromX, mGlideToX);
    mView.OffsetY = between(mGlideFromY, mGlideToY);
    if (t >= 1) {
        StopGlide();
        FinishGlide();
    }
    update();
}

void MapCanvas::FinishGlide()
{
    if (mGlideFollow) {
        mGlideFollow = false;
        CenterOnCharacter(true);
    }
    update();
}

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
    mCenterOnPlayer = WasCenterOnPlayer;
    if (!WasCenterOnPlayer)
        return;
    if (const auto own = MapRecords::memberPlace(UserMember.get()))
        setFacet(own->Facet);
}

void MapCanvas::SaveView()
{
    AppSettings& store = settings();
    if (mCenterOnPlayer || mFollowPlayer) {
        store.SetValue(QStringLiteral("viewsaved"), false);
        return;
    }
    const QPoint centre = CoordsFromXY(middle());
    store.SetValue(QStringLiteral("viewx"), qint64(centre.x()));
    store.SetValue(QStringLiteral("viewy"), qint64(centre.y()));
    store.SetValue(QStringLiteral("viewfacet"), mFacet);
    store.SetValue(QStringLiteral("viewsaved"), true);
}

bool MapCanvas::RestoreView()
{
    AppSettings& store = settings();
    if (!store.GetBoolean(QStringLiteral("viewsaved"), QStringLiteral("False")))
        return false;
    const qint64 x = store.GetInteger(QStringLiteral("viewx"), QStringLiteral("0"));
    const qint64 y = store.GetInteger(QStringLiteral("viewy"), QStringLiteral("0"));
    const qint64 facet = store.GetInteger(QStringLiteral("viewfacet"), QStringLiteral("0"));
    CenterOnPoint(QPoint(ViewGeometry::WholeTowardZero(double(x)), ViewGeometry::WholeTowardZero(double(y))),
                  facet);
    mViewRestored = true;
    return true;
}

bool MapCanvas::TakeRestoredView()
{
    const bool restored = mViewRestored;
    mViewRestored = false;
    return restored;
}

bool MapCanvas::MarkerOnFacet(const MapMarker* marker, qint64 facet)
{
    const auto place = MapRecords::markerPlace(marker);
    if (!place)
        return false;
    return (place->Facet == MarkerFacet::FeluccaTrammel && (facet == 0 || facet == 1))
        || place->Facet == MapFacetToMarkerFacet(facet);
}

// Qt's events, turned into the map's own. A double press arrives in Qt in place of the second
// press; the map takes it as that press and, after its release, as the double press.

void MapCanvas::press(QMouseEvent* event)
{
    mContextual = event->button() == Qt::RightButton;
    const QPoint at = event->position().toPoint();
    mPressTaken = Event_MouseDown(at.x(), at.y());
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    mDoublePending = false;
    press(event);
}

void MapCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    press(event);
    mDoublePending = true;
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() == Qt::NoButton)
        Event_MouseMove(at.x(), at.y());
    else if (mPressTaken)
        Event_MouseDrag(at.x(), at.y());
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (mPressTaken)
        Event_MouseUp(at.x(), at.y());
    mPressTaken = false;
    if (mDoublePending) {
        mDoublePending = false;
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
    mWheelAngle += event->angleDelta().y();
    const int notches = mWheelAngle / kWheelNotch;
    mWheelAngle -= notches * kWheelNotch;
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
    event->setAccepted(Event_KeyDown(key));
}

QString MapCanvas::KeyText(int qtKey, const QString& text)
{
    switch (qtKey) {
    case Qt::Key_Left: return QString(QChar(kLeftArrow));
    case Qt::Key_Right: return QString(QChar(kRightArrow));
    case Qt::Key_Up: return QString(QChar(kUpArrow));
    case Qt::Key_Down: return QString(QChar(kDownArrow));
    case Qt::Key_Escape: return QString(QChar(kEscape));
    default: break;
    }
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
    MapOverlayControls& controls = Overlay_();
    if (!mContextual && controls.MouseDown(x, y))
        return true;
    if (controls.Covers(x, y))
        return true; // the background of the controls
    if (!mContextual && keyboard().shiftDown()) {
        controls.QuickAdd().Open(x, y, CoordsFromXY(QPoint(x, y)));
        return true;
    }
    if (mContextual) {
        log(QStringLiteral("ShowMenu"));
        ShowMenu(x, y);
        update();
        return false;
    }
    log(QStringLiteral("Set isDrag"));
    LastX = x;
    LastY = y;
    isDrag = true;
    return true;
}

void MapCanvas::Event_MouseDrag(int x, int y)
{
    if (!isDrag || (x == LastX && y == LastY))
        return;
    log(QStringLiteral("Event MouseDrag"));
    if (mCenterOnPlayer) {
        // Suspended, not switched off: the own character's next move brings it back.
        log(QStringLiteral("Toggle CenterOnPlayer"));
        WasCenterOnPlayer = true;
        setCenterOnPlayer(false);
    }
    log(QStringLiteral("Set nil to FollowPlayer"));
    setFollowPlayer(nullptr);
    StopGlide();
    log(QStringLiteral("Shift Viewport"));
    mView.OffsetX += x - LastX;
    mView.OffsetY += y - LastY;
    LastX = x;
    LastY = y;
    update();
}

void MapCanvas::Event_MouseUp(int x, int y)
{
    log(QStringLiteral("Event MouseUp"));
    const bool taken = Overlay_().MouseUp(x, y);
    isDrag = false;
    if (!taken)
        update(); // brings back the markers hidden while dragging
}

void MapCanvas::Event_MouseMove(int x, int y)
{
    MapOverlayControls& controls = Overlay_();
    const bool changed = controls.MouseMove(x, y);
    if (!isDrag && controls.Covers(x, y)) {
        if (MarkerOver || PlayerOver) {
            MarkerOver = nullptr;
            PlayerOver = nullptr;
            update();
        } else if (changed) {
            update();
        }
        return;
    }
    if (isDrag) {
        if (changed)
            update();
        return;
    }
    const QPoint point(x, y);
    const QPoint map = CoordsFromXY(point);
    const bool moved = map != MousePosition; // the coordinate control shows the tile
    MousePosition = map;
    auto marker = MarkerFromXY(point);
    auto member = PlayerFromXY(point);
    if (marker != MarkerOver || member != PlayerOver || moved || changed)
        update();
    MarkerOver = std::move(marker);
    PlayerOver = std::move(member);
}

void MapCanvas::Event_MouseExit()
{
    Overlay_().MouseExit();
    MarkerOver = nullptr;
    PlayerOver = nullptr;
    update();
}

void MapCanvas::Event_DoublePressed(int x, int y)
{
    log(QStringLiteral("Event DoubleClick"));
    if (mContextual) {
        log(QStringLiteral("IsContextual"));
        const qint64 now = timeSource().ticks();
        if (now - LastDblClick < kDoublePressTicks)
            return;
        log(QStringLiteral("Change Center"));
        CenterOnPoint(CoordsFromXY(QPoint(x, y)), mFacet);
        update();
        LastDblClick = now;
        return;
    }
    if (Overlay_().Covers(x, y))
        return;
    if (auto marker = MarkerFromXY(QPoint(x, y))) {
        MarkerOver = std::move(marker);
        SetDestination(nullptr);
        update();
        return;
    }
    log(QStringLiteral("Toggle Border and Topmost"));
    if (auto* host = qobject_cast<wndMain*>(window())) {
        host->ToggleBorder();
        host->setIsOnTop(!host->IsOnTop());
        settings().SetValue(QStringLiteral("OnTop"), host->IsOnTop());
    }
}

bool MapCanvas::Event_MouseWheel(int x, int y, int, int deltaY)
{
    log(QStringLiteral("Event MouseWheel"));
    ZoomTo(ZoomLevel() - double(qint64(deltaY) * ZoomDelta) / 100, QPoint(x, y));
    return false;
}

bool MapCanvas::Event_KeyDown(const QString& key)
{
    if (HandleShortcut(key))
        return true;
    log(QStringLiteral("Event KeyDown"));
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    log(QStringLiteral("KeyDown(%1)").arg(int(code)));
    const auto pan = [this](int dx, int dy) {
        mView.OffsetX += dx;
        mView.OffsetY += dy;
        setCenterOnPlayer(false);
        setFollowPlayer(nullptr);
    };
    switch (code) {
    case kLeftArrow:
        log(QStringLiteral("LeftArrow"));
        pan(-10, 0);
        break;
    case kRightArrow:
        log(QStringLiteral("RightArrow"));
        pan(10, 0);
        break;
    case kDownArrow:
        log(QStringLiteral("DownArrow"));
        if (keyboard().controlDown()) {
            log(QStringLiteral("Zoom Out"));
            ZoomTo(ZoomLevel() - 0.1, std::nullopt);
        } else {
            pan(0, -10);
        }
        break;
    case kUpArrow:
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
    if (keyboard().controlDown()) {
        if (!isKey(key, "f"))
            return false;
        Overlay_().OpenFind();
        return true;
    }
    if (keyboard().altDown())
        return false;
    const double step = double(ZoomDelta) / 100;
    if (isKey(key, "+=")) {
        ZoomTo(ZoomLevel() + step, std::nullopt);
    } else if (isKey(key, "-_")) {
        ZoomTo(ZoomLevel() - step, std::nullopt);
    } else if (isKey(key, "0")) {
        ZoomTo(1.0, std::nullopt);
    } else if (isKey(key, "c")) {
        if (mCenterOnPlayer)
            CenterOnCharacter(false);
        else if (const auto own = MapRecords::memberPlace(UserMember.get()))
            GlideTo(own->Position, own->Facet, true);
        setFollowPlayer(nullptr);
    } else if (key == QString(QChar(kEscape))) {
        MapOverlayControls& controls = Overlay_();
        for (MapPopup* popup : std::initializer_list<MapPopup*>{&controls.Search(), &controls.Filter(),
                                                                &controls.QuickAdd()}) {
            if (popup->IsOpen())
                popup->Close();
        }
    } else {
        return false;
    }
    update();
    return true;
}

void MapCanvas::ShowMenu(int, int)
{
    // The context menu's entries come with the map menus; until then there is nothing to show.
}

std::shared_ptr<MapMarker> MapCanvas::MarkerFromXY(QPoint) const
{
    // A marker is found where the marker layer last drew it; the layer draws none yet.
    return nullptr;
}

std::shared_ptr<MapMembers> MapCanvas::PlayerFromXY(QPoint p) const
{
    std::shared_ptr<MapMembers> nearest;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    const auto consider = [&](const std::shared_ptr<MapMembers>& member) {
        const auto place = MapRecords::memberPlace(member.get());
        if (!place || place->Facet != mFacet)
            return;
        const QPoint drawn = XYFromCoords(place->Position);
        const qint64 dx = qint64(p.x()) - drawn.x();
        const qint64 dy = qint64(p.y()) - drawn.y();
        // The member's figure and name stand over and under its point.
        if (std::abs(dx) > 14 || dy < -8 || dy > 24)
            return;
        const qint64 distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearest = member;
            nearestDistance = distance;
        }
    };
    if (mySocket) {
        for (const auto& member : mySocket->Clients)
            consider(member);
    }
    for (const auto& member : LocalCharacters)
        consider(member);
    return nearest;
}

void MapCanvas::SetDestination(std::shared_ptr<MapMarker> marker)
{
    log(QStringLiteral("Clearing old destination"));
    ClearDestination();
    if (!marker)
        marker = MarkerOver;
    QPoint at = MousePosition;
    if (const auto place = MapRecords::markerPlace(marker.get())) {
        at = place->Position;
    } else {
        log(QStringLiteral("Setting new destination coordinates: (%1, %2)").arg(at.x()).arg(at.y()));
    }
    const QString icon = settings().GetText(QStringLiteral("DestIcon"), QStringLiteral("OTHER"));
    Destination = std::make_shared<MapMarker>(at.x(), at.y(), core::model::MapFacetToMarkerFacet(mFacet), icon,
                                              QStringLiteral("Destination"), InternalCategory, App::instance()->Icons);
}

void MapCanvas::ClearDestination()
{
    // The route to the destination goes with it once the map draws routes.
    Destination = nullptr;
}
