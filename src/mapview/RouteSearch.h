#pragma once

#include "core/model/MarkerFacet.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <memory>

class NavGrid;

/// What one route search is given: the facet's route-grid file and, when the map has loaded it
/// before, the facet's grid; the start and the destination in tiles.
struct RouteRequest {
    QString NavFile;
    core::model::FacetID Facet = -1;
    std::shared_ptr<NavGrid> Grid;
    qint64 FromX = 0, FromY = 0;
    qint64 ToX = 0, ToY = 0;
};

/// What a finished search hands back: the facet it searched on, the grid it used or loaded
/// (null when none could be had) and the route, empty when there is none.
struct RouteOutcome {
    core::model::FacetID Facet = -1;
    std::shared_ptr<NavGrid> Grid;
    QList<QPoint> Result;
};

// One route search the map has started. Its end reaches the map on the UI thread; until then
// it runs. Destroying it asks it to stop and waits for it a bounded time.
class RouteSearch {
public:
    virtual ~RouteSearch() = default;
    /// True from the start until the search has ended.
    virtual bool IsRunning() const = 0;
};
