/*
 * Decides at each Update whether the route held still serves, and passes a request to the starter
 * when it doesn't. The target and facet last asked for are remembered: Update compares them to
 * notice a change, and Finished checks the facet before taking a result. Grids that come back are
 * kept by facet and go out again with later requests.
 */
#include "mapview/DestinationRoute.h"

#include "gamefiles/FacetNames.h"
#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/modFacets.h"
#include "mapview/MapRecords.h"
#include "navigation/NavGridFile.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace core::model;

DestinationRoute::DestinationRoute(Starter starter, GridFileFinder gridFile)
    : mStarter(std::move(starter)), mGridFile(gridFile ? std::move(gridFile) : GridFileFinder(&MapsFolderGridFile))
{
}

DestinationRoute::~DestinationRoute()
{
    Stop();
}

QString DestinationRoute::MapsFolderGridFile(FacetID facet)
{
    const QString maps = modFacets::MapsFolder();
    if (maps.isEmpty() || !QFileInfo(maps).isDir())
        return {};
    const QString file = UOFiles::ChildPath(maps, NavGridFile::FileName(UOFiles::FacetName(facet)));
    return QFileInfo::exists(file) ? file : QString();
}

void DestinationRoute::giveUp()
{
    // With the facet at -1, the same destination counts as changed once it is wanted again, and a
    // result still on its way matches no facet.
    mRoute.clear();
    mRouteFacet = -1;
}

void DestinationRoute::Update(const Inputs& now)
{
    const auto own = MapRecords::memberPlace(now.UserMember);
    const auto destination = MapRecords::markerPlace(now.Destination);
    if (!destination || !own || !now.Enabled) {
        giveUp(); // also while a search runs: its result is then dropped
        return;
    }
    // A character on another facet than the one shown, or a destination not on it, leaves
    // everything as it is.
    if (own->Facet != now.Facet || !MapRecords::markerOnFacet(now.Destination, now.Facet))
        return;
    // Nothing is recorded while a search runs, so a destination set meanwhile still differs at a
    // later Update and gets its search then.
    if (Searching())
        return;
    const qint64 toX = destination->Position.X;
    const qint64 toY = destination->Position.Y;
    const bool changed = toX != mRouteToX || toY != mRouteToY || now.Facet != mRouteFacet;
    const qint64 clock = platform::service<platform::Clock>().microseconds();
    if (!changed) {
        if (mRoute.isEmpty())
            return; // no route to it: tried again only for another destination or facet
        // A route of one point measures as NoDistance, so it counts as strayed and only the
        // throttle below holds it back.
        if (DistanceToRoute(own->Position.X, own->Position.Y) <= StrayTiles)
            return;
        if (clock - mRouteRequestedAt < ThrottleMicroseconds)
            return;
    }
    // Looked up before the request is recorded, so without a file a change stays due and a later
    // Update asks again.
    const QString gridFile = mGridFile(now.Facet);
    if (gridFile.isEmpty())
        return;
    if (changed)
        mRoute.clear(); // after a stray the old route stays on show until the new one comes
    // Recorded ahead of the start, so a failed start isn't repeated at every picture: after a
    // change the empty route stops it, after a stray the throttle does.
    mRouteToX = toX;
    mRouteToY = toY;
    mRouteFacet = now.Facet;
    mRouteRequestedAt = clock;

    RouteRequest request;
    request.NavFile = gridFile;
    request.Facet = now.Facet;
    // Null until a search on this facet has brought its grid back.
    request.Grid = mRouteGrids.value(now.Facet);
    request.FromX = own->Position.X;
    request.FromY = own->Position.Y;
    request.ToX = toX;
    request.ToY = toY;
    mRouteThread.reset(); // the last one has ended
    try {
        mRouteThread = mStarter(request);
    } catch (...) {
        // No thread to be had: as a search that found no route.
        mRouteThread.reset();
    }
}

void DestinationRoute::Finished(const RouteOutcome& outcome)
{
    // Kept even when the route is dropped, since the grid depends on the facet and not on the
    // destination.
    if (outcome.Grid)
        mRouteGrids.insert(outcome.Facet, outcome.Grid);
    if (outcome.Facet == mRouteFacet)
        mRoute = outcome.Result;
}

void DestinationRoute::Stop()
{
    mRouteThread.reset();
}

double DestinationRoute::DistanceToRoute(qint64 x, qint64 y) const
{
    double best = NoDistance;
    for (qsizetype i = 0; i + 1 < mRoute.size(); ++i) {
        const double ax = mRoute[i].x(), ay = mRoute[i].y();
        const double dx = mRoute[i + 1].x() - ax, dy = mRoute[i + 1].y() - ay;
        const double len2 = dx * dx + dy * dy;
        double t = 0;
        // t is the nearest point's place along the segment, held to its ends. From (0, 0) to (10,
        // 0), the point (4, 3) gives t = 0.4 and distance 3, while (13, 4) is held at t = 1 and
        // gives 5. A segment of no length keeps t = 0, which avoids dividing by zero.
        if (len2 > 0)
            t = std::clamp((dx * (double(x) - ax) + dy * (double(y) - ay)) / len2, 0.0, 1.0);
        best = std::min(best, std::hypot(ax + t * dx - double(x), ay + t * dy - double(y)));
    }
    return best;
}

qint64 DestinationRoute::RouteLength(const MapMarker* destination, const MapMembers* own) const
{
    qint64 sum = 0;
    // The longer axis counts for each leg: (0, 0) to (5, 3) to (5, 10) makes 5 + 7 = 12.
    for (qsizetype i = 0; i + 1 < mRoute.size(); ++i)
        sum += std::max(std::abs(qint64(mRoute[i + 1].x()) - mRoute[i].x()),
                        std::abs(qint64(mRoute[i + 1].y()) - mRoute[i].y()));
    const auto to = MapRecords::markerPlace(destination);
    const auto from = MapRecords::memberPlace(own);
    if (sum == 0 && to && from)
        sum = std::max(std::abs(to->Position.X - from->Position.X), std::abs(to->Position.Y - from->Position.Y));
    return sum;
}
