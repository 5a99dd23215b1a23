/*
 * Holds what the on-map controls remember between pictures and turns mouse events into calls on
 * the map, its host and the pop-ups. Painting leaves behind covered areas and a rectangle for each
 * action, and the mouse methods look only at those, so their answers fit the picture last drawn. A
 * press stores an action name, and a release over the same control passes it to Perform, which
 * does the work. Visibility runs beside this: losing the window or the pointer can start a timer
 * that lowers mShown, and Show sets it back to 1. The canvas is held weakly, so it is tested
 * before use.
 */
#include "mapview/tools/MapOverlayControls.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/settings/AppSettings.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapRecords.h"
#include "mapview/MapHost.h"
#include "mapview/tools/MapCategoryFilter.h"
#include "mapview/tools/MapControlKeys.h"
#include "mapview/tools/MapQuickAdd.h"
#include "mapview/tools/MapSearch.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

using core::app::App;

namespace {

constexpr int kFadePeriodMs = 40;
// The fade takes 0.3 seconds; with a tick each 40 ms that is seven or eight visible steps.
constexpr double kFadeMicroseconds = 300000;
constexpr double kCopiedMicroseconds = 1500000;
// Must stay longer than kCopiedMicroseconds (1.6 s against 1.5 s): the repaint has to come after
// mCopiedUntil has passed, or the "Copied" text would stay until something else repaints the map.
constexpr int kCopiedRefreshMs = 1600;
// Below this visibility only the controls that matter during play still respond.
constexpr double kRespondsWhileFaded = 0.3;

double now()
{
    return double(platform::service<platform::Clock>().microseconds());
}

// Left and top edges belong to the rectangle, right and bottom edges do not.
bool holds(const QRect& r, int x, int y)
{
    // Written with width and height because QRect::right() and bottom() lie one pixel short of the
    // edge: a rectangle at 8 with width 20 holds x from 8 to 27.
    return x >= r.left() && x < r.left() + r.width() && y >= r.top() && y < r.top() + r.height();
}

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool worksWhileFaded(const QString& action)
{
    return same(action, "cleardest") || same(action, "copyyou") || same(action, "routego")
           || same(action, "backfacet");
}

// A stored number outside the range is pulled to the nearer bound, so an opacity of 250 reads as
// 100. `low` must not exceed `high`, as std::clamp requires.
qint64 clamped(core::settings::AppSettings& store, const core::settings::SettingOption& option, qint64 low,
               qint64 high)
{
    return std::clamp(option.integer(store), low, high);
}

} // namespace

MapOverlayControls::MapOverlayControls(MapCanvas* map) : mMap(map)
{
    // Set before LoadSettings, which may call Show: with mShown already at 1, that call asks the
    // map for no repaint during construction.
    mShown = 1.0;
    WindowActive = true;
    LoadSettings();
}

// Defined here, where the pop-up classes and QTimer are complete types, because the header only
// declares them and unique_ptr needs the full type to delete its object.
MapOverlayControls::~MapOverlayControls() = default;

void MapOverlayControls::LoadSettings()
{
    namespace Options = MapControlOptions;
    auto& store = *App::instance()->mySettings;
    // The delay has only a lower bound; StartHide multiplies it as a double, so a huge value
    // cannot overflow an integer.
    constexpr qint64 unlimited = std::numeric_limits<qint64>::max();
    ShowControls = Options::Show.boolean(store);
    AutoHide = Options::AutoHide.boolean(store);
    HideDelay = clamped(store, Options::HideDelay, 0, unlimited);
    Opacity = clamped(store, Options::Opacity, 10, 100);
    FontSize = clamped(store, Options::FontSize, 8, 24);
    CoordinateFormat = clamped(store, Options::CoordFormat, 0, 2);
    TextColor = Options::TextColor.read(store);
    BackColor = Options::BackColor.read(store);
    // Once AutoHide is off, StartHide does nothing, so a layer that is faded or fading at this
    // moment is brought back here.
    if (!AutoHide)
        Show();
}

void MapOverlayControls::SetWindowActive(bool active)
{
    // Stored first because StartHide reads it and returns at once while the window counts as
    // active.
    WindowActive = active;
    if (active)
        Show();
    else
        StartHide();
}

void MapOverlayControls::BeginFrame()
{
    // Only the covered areas are dropped here; Paint clears mHit. The compass and arrow discs,
    // which the map draws outside Paint, are therefore kept when Paint runs.
    mCovered.clear();
}

bool MapOverlayControls::Covers(int x, int y) const
{
    return std::any_of(mCovered.cbegin(), mCovered.cend(), [&](const QRect& r) { return holds(r, x, y); });
}

void MapOverlayControls::RecordControl(const QString& action, QRect area)
{
    mCovered << area;
    if (!action.isEmpty())
        mHit.insert(action.toLower(), area);
}

QString MapOverlayControls::HitTest(int x, int y) const
{
    // The search ends at the first rectangle that holds the point, in the hash's unspecified
    // order, so the rectangles of two actions must not overlap.
    for (auto it = mHit.cbegin(); it != mHit.cend(); ++it) {
        if (!holds(it.value(), x, y))
            continue;
        if (mShown < kRespondsWhileFaded && !worksWhileFaded(it.key()))
            return {};
        return it.key();
    }
    return {};
}

bool MapOverlayControls::MouseDown(int x, int y)
{
    // Overwritten on each press, also with the empty text, so a press beside the controls drops
    // any earlier one.
    mPressed = HitTest(x, y);
    return !mPressed.isEmpty();
}

bool MapOverlayControls::MouseUp(int x, int y)
{
    if (mPressed.isEmpty())
        return false;
    // Copied and cleared before Perform runs, since an action can open menus or pop-ups and no
    // press should be pending by then.
    const QString pressed = mPressed;
    mPressed.clear();
    if (HitTest(x, y).compare(pressed, Qt::CaseInsensitive) == 0)
        Perform(pressed);
    // The control may have changed its tooltip (or gone); the next move sets it again,
    // whatever lies under the pointer then.
    mTipFor.reset();
    return true;
}

bool MapOverlayControls::MouseMove(int x, int y)
{
    // Comes before the hit test: with mShown back at 1, HitTest answers for every control instead
    // of the few that work while faded.
    Show();
    const QString previous = mHover;
    mHover = HitTest(x, y);
    MapCanvas* map = Map();
    if (!map)
        return false;
    map->setCursor(mHover.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // An mTipFor without a value differs from every text, the empty one included, so the first
    // move after a reset sets the tooltip even over no control.
    if (mTipFor != mHover)
        setMapTooltip(*map, mHover);
    return mHover != previous;
}

void MapOverlayControls::MouseExit()
{
    mHover.clear();
    mTipFor.reset();
    if (MapCanvas* map = Map())
        setMapTooltip(*map, QString());
    StartHide();
}

void MapOverlayControls::setMapTooltip(MapCanvas& map, const QString& action)
{
    mTipFor = action;
    const QString tip = TooltipFor(action);
    // A tip on show keeps its text while the pointer stays on the canvas: it goes, and the
    // next one shows what is under the pointer then.
    if (QToolTip::isVisible() && QToolTip::text() != tip)
        QToolTip::hideText();
    map.setToolTip(tip);
}

QString MapOverlayControls::TooltipFor(const QString& action) const
{
    // Keys must be lower case, because the lookup lowers the action first. "center" is handled
    // apart, as its text depends on whether the map follows the character.
    static const QHash<QString, QString> tips{
        {QStringLiteral("menu"), QStringLiteral("Menus")},
        {QStringLiteral("character"), QStringLiteral("Choose which character the map follows")},
        {QStringLiteral("backfacet"), QStringLiteral("Go back to your character's facet")},
        {QStringLiteral("find"), QStringLiteral("Find a marker or coordinates on the map")},
        {QStringLiteral("filter"), QStringLiteral("Choose which marker categories are shown")},
        {QStringLiteral("copyyou"), QStringLiteral("Copy your coordinates")},
        {QStringLiteral("routego"),
         QStringLiteral("Show the destination. The time assumes running on foot; mounted is about twice as fast.")},
        {QStringLiteral("cleardest"), QStringLiteral("Clear the destination")},
        {QStringLiteral("zoomout"), QStringLiteral("Zoom out")},
        {QStringLiteral("zoomreset"), QStringLiteral("Reset zoom to 100%")},
        {QStringLiteral("zoomin"), QStringLiteral("Zoom in")},
    };
    if (same(action, "center")) {
        const MapCanvas* map = Map();
        return map && map->CenterOnPlayer() ? QStringLiteral("Following your character. Click to stop.")
                                            : QStringLiteral("Follow your character");
    }
    return tips.value(action.toLower());
}

// Showing and fading. There is no fade-in: the controls come back in one step.

void MapOverlayControls::Show()
{
    mHideAt = 0;
    if (mFade)
        mFade->stop();
    // MouseMove calls this on each movement, so a repaint is requested only when something had
    // faded.
    if (mShown < 1.0) {
        mShown = 1.0;
        RefreshMap();
    }
}

void MapOverlayControls::StartHide()
{
    if (!AutoHide || WindowActive)
        return;
    // With a delay of 2, a start at 10,000,000 µs begins the fade at 12,000,000 and ends it about
    // 300,000 later. Another call moves the start again.
    mHideAt = now() + double(HideDelay) * 1000000;
    if (!mFade) {
        mFade = std::make_unique<QTimer>();
        mFade->setInterval(kFadePeriodMs);
        // The lambda captures `this` without a context object; that holds because mFade owns the
        // timer and destroys it along with the controls.
        QObject::connect(mFade.get(), &QTimer::timeout, [this] { FadeStep(); });
    }
    mFade->start();
}

void MapOverlayControls::FadeStep()
{
    const double at = now();
    if (at < mHideAt)
        return;
    // Worked out from the elapsed time, not from counted ticks, so a late tick jumps to the right
    // value: 120 ms into the fade gives 1 - 0.4 = 0.6.
    mShown = std::max(0.0, 1.0 - (at - mHideAt) / kFadeMicroseconds);
    if (mShown <= 0) {
        mShown = 0;
        if (mFade)
            mFade->stop();
    }
    RefreshMap();
}

bool MapOverlayControls::Fading() const
{
    return mFade && mFade->isActive();
}

void MapOverlayControls::RefreshMap()
{
    if (MapCanvas* map = Map())
        map->update();
}

// The actions.

QPoint MapOverlayControls::screenBelow(QRect r) const
{
    // Uses the canvas without a test, so the caller must have checked Map() first, as Perform
    // does.
    return Map()->mapToGlobal(QPoint(r.left(), r.top() + r.height()));
}

void MapOverlayControls::Perform(const QString& action)
{
    MapCanvas* map = Map();
    if (!map)
        return;
    const QString id = action.toLower();
    const auto rect = mHit.constFind(id);
    const bool hasRect = rect != mHit.cend();
    // An action with no rectangle in the last picture can still run: the two menus then open at
    // the canvas's top left corner, while find and filter do nothing.
    const QPoint below = hasRect ? screenBelow(*rect) : map->mapToGlobal(QPoint());
    MapScene& scene = map->Scene();
    const auto own = MapRecords::placed(scene.UserMember);
    MapHost* host = map->Host();
    if (id == QLatin1String("character")) {
        if (host)
            host->PopUpCharacterMenu(below);
    } else if (id == QLatin1String("menu")) {
        if (host)
            host->PopUpMainMenu(below);
    } else if (id == QLatin1String("find")) {
        if (hasRect)
            Search().Open(*rect);
    } else if (id == QLatin1String("filter")) {
        if (hasRect)
            Filter().Open(*rect);
    } else if (id == QLatin1String("zoomout")) {
        // ZoomDelta counts hundredths of the zoom level: 25 takes 1.0 down to 0.75.
        map->ZoomTo(map->ZoomLevel() - double(map->Options().ZoomDelta) / 100, std::nullopt);
    } else if (id == QLatin1String("zoomin")) {
        map->ZoomTo(map->ZoomLevel() + double(map->Options().ZoomDelta) / 100, std::nullopt);
    } else if (id == QLatin1String("zoomreset")) {
        map->ZoomTo(1.0, std::nullopt);
    } else if (id == QLatin1String("center")) {
        // Works as a switch: a map that follows the character stops; otherwise it glides to the
        // own position, or, with none placed, CenterOnCharacter(true) is called directly.
        if (map->CenterOnPlayer())
            map->CenterOnCharacter(false);
        else if (own)
            map->GlideTo(core::model::MapPoint{own->X, own->Y}, own->Facet, true);
        else
            map->CenterOnCharacter(true);
        map->setFollowPlayer(nullptr);
    } else if (id == QLatin1String("cleardest")) {
        map->ClearDestination();
    } else if (id == QLatin1String("backfacet")) {
        if (own)
            map->GlideTo(core::model::MapPoint{own->X, own->Y}, own->Facet, false);
    } else if (id == QLatin1String("routego")) {
        // A destination carries a marker facet, which is converted for the map; the own position's
        // facet is passed on as it is.
        if (const auto& destination = scene.Destination)
            map->GlideTo(core::model::MapPoint{destination->X, destination->Y},
                         core::model::MarkerFacetToMapFacet(destination->Facet), false);
    } else if (id == QLatin1String("copyyou")) {
        if (own) {
            QGuiApplication::clipboard()->setText(FormatCoordinates(own->X, own->Y, own->Facet));
            // Copying again before the time is up moves the end further; the earlier timer then
            // merely repaints.
            mCopiedUntil = now() + kCopiedMicroseconds;
            QPointer<MapCanvas> weak(map);
            QTimer::singleShot(kCopiedRefreshMs, map, [weak] {
                if (weak)
                    weak->update();
            });
        }
    }
    RefreshMap();
}

void MapOverlayControls::OpenFind()
{
    Show();
    MapCanvas* map = Map();
    if (!map)
        return;
    if (!mHit.contains(QStringLiteral("find")))
        map->repaint(); // paints the controls now, so that the find control's place is known
    // The rectangle can still be missing, for instance with ShowControls off, and then no box
    // opens.
    const auto rect = mHit.constFind(QStringLiteral("find"));
    if (rect != mHit.cend())
        Search().Open(*rect);
}

void MapOverlayControls::OpenQuickAdd(int x, int y, core::model::MapPoint map)
{
    QuickAdd().Open(x, y, map);
}

void MapOverlayControls::ClosePopups()
{
    // The accessors create a pop-up that does not exist yet, so this call may build all three just
    // to ask whether they are open.
    for (MapPopup* popup : std::initializer_list<MapPopup*>{&QuickAdd(), &Search(), &Filter()}) {
        if (popup->IsOpen())
            popup->Close();
    }
}

MapQuickAdd& MapOverlayControls::QuickAdd()
{
    // The three accessors work alike: the object is made once for the current canvas and kept
    // until the controls are destroyed, so the returned reference stays valid that long.
    if (!mQuickAdd)
        mQuickAdd = std::make_unique<MapQuickAdd>(Map());
    return *mQuickAdd;
}

MapSearch& MapOverlayControls::Search()
{
    if (!mSearch)
        mSearch = std::make_unique<MapSearch>(Map());
    return *mSearch;
}

MapCategoryFilter& MapOverlayControls::Filter()
{
    if (!mFilter)
        mFilter = std::make_unique<MapCategoryFilter>(Map());
    return *mFilter;
}
