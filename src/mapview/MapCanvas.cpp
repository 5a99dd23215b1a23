#include "mapview/MapCanvas.h"

#include "core/App.h"
#include "core/AppSettings.h"
#include "core/RuntimeException.h"
#include "core/modGlobal.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "groupserver/ClientSocket.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapRecords.h"
#include "mapview/tools/MapOverlayControls.h"

#include <QPainter>

#include <cmath>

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
    modGlobal::LogMessage(text);
}

} // namespace

MapCanvas::MapCanvas(QWidget* parent, FacetSource facets)
    : QWidget(parent), mFacets(facets ? std::move(facets) : FacetSource(&MapCanvas::ListedFacet)),
      mLayers(MapLayer::Stack(*this))
{
    setFocusPolicy(Qt::StrongFocus);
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
    return (place->Facet == 0 && (facet == 0 || facet == 1)) || place->Facet == facet + 1;
}
