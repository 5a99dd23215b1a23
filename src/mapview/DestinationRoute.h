#pragma once

#include "core/model/MarkerFacet.h"
#include "mapview/RouteSearch.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

namespace core::model {
class MapMarker;
class MapMembers;
}

// The walking route from the own character to the destination, and when to search it anew.
// The map asks at every picture (Update): a search is due when the destination or the facet
// changed, or when the character strayed more than 12 tiles from the route shown, at most once
// every 2 s; one search runs at a time, and a destination whose search found no route is not
// searched again until the destination or the facet changes. A search ends in Finished, which
// keeps the facet's grid for the next search and takes the route when it is for the facet the
// last search was asked for.
//
// Plain state with one seam: how a search is started (a route thread in the program, a fake in
// tests). The clock is the platform's microsecond clock.
class DestinationRoute {
public:
    /// Starts one search; null when it could not start.
    using Starter = std::function<std::unique_ptr<RouteSearch>(const RouteRequest& request)>;
    /// The route-grid file of a facet; empty when there is none to search on.
    using GridFileFinder = std::function<QString(core::model::FacetID facet)>;

    /// What the map stands at when it asks: its destination, the own member, the facet shown
    /// and whether routes are on (the setting "routeenabled").
    struct Inputs {
        const core::model::MapMarker* Destination = nullptr;
        const core::model::MapMembers* UserMember = nullptr;
        core::model::FacetID Facet = -1;
        bool Enabled = true;
    };

    /// Without a finder the grid file is the Maps folder's file of the facet, when it exists.
    explicit DestinationRoute(Starter starter, GridFileFinder gridFile = {});
    ~DestinationRoute();
    DestinationRoute(const DestinationRoute&) = delete;
    DestinationRoute& operator=(const DestinationRoute&) = delete;

    /// The Maps folder's route-grid file of `facet` when it exists; empty otherwise.
    static QString MapsFolderGridFile(core::model::FacetID facet);

    /// Decides, at a picture, whether the route goes or a search starts.
    void Update(const Inputs& now);
    /// A search ended: keeps its grid and takes its route when it is for the facet wanted.
    void Finished(const RouteOutcome& outcome);
    /// Asks the running search to stop and waits for it (bounded); nothing arrives afterwards.
    void Stop();

    /// The distance in tiles from (x, y) to the route's line; 1,000,000,000 for a route of
    /// fewer than two points.
    double DistanceToRoute(qint64 x, qint64 y) const;
    /// The route's length in tiles (a diagonal step counts one), or without a route the direct
    /// distance from the own member to the destination; 0 when either is missing.
    qint64 RouteLength(const core::model::MapMarker* destination, const core::model::MapMembers* own) const;

    /// The route: start, turning points and end, in tiles.
    const QList<QPoint>& Points() const { return mRoute; }
    /// The facet of the last search asked for; -1 when no route is wanted.
    core::model::FacetID RouteFacet() const { return mRouteFacet; }
    /// True while the last search started still runs.
    bool Searching() const { return mRouteThread && mRouteThread->IsRunning(); }
    /// The grids loaded so far, by facet.
    const QHash<core::model::FacetID, std::shared_ptr<NavGrid>>& Grids() const { return mRouteGrids; }

    /// Strays of more than this many tiles from the route start a new search.
    static constexpr double StrayTiles = 12;
    /// The least time between two searches for the same destination, in microseconds.
    static constexpr qint64 ThrottleMicroseconds = 2000000;
    static constexpr double NoDistance = 1000000000.0;

private:
    /// Gives up the route: nothing is wanted until a destination is set again.
    void giveUp();

    Starter mStarter;
    GridFileFinder mGridFile;
    QList<QPoint> mRoute;
    core::model::FacetID mRouteFacet = -1;
    qint64 mRouteToX = -1;
    qint64 mRouteToY = -1;
    qint64 mRouteRequestedAt = 0;
    std::unique_ptr<RouteSearch> mRouteThread; // the last search; kept after it ends
    QHash<core::model::FacetID, std::shared_ptr<NavGrid>> mRouteGrids;
};
