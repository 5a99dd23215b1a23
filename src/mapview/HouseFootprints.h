#pragma once

#include "core/model/MapPoint.h"
#include "mapview/HouseStore.h"
#include "mapview/ViewGeometry.h"

#include <QList>

// What the house pieces of one facet look like on the map, in map coordinates. Covered tiles
// form clusters: two share one when a chain of covered tiles leads from one to the other in
// steps of at most 2 tiles across and down, so a gap of one empty tile does not split a house.
// A cluster of more than 5 tiles is a footprint: its tiles are tinted, and every side of a tile
// whose neighbour is not covered (by any piece of the facet) is an edge of its outline. A
// smaller cluster is a house symbol at the tile nearest its centre. Only what lies in the
// visible area is kept; the clustering itself runs over all the pieces.
struct HouseFootprints {
    /// One side of a tile, from corner A to corner B.
    struct Edge {
        core::model::MapPoint A, B;
        friend bool operator==(const Edge&, const Edge&) = default;
    };

    /// The top-left corners of the tinted tiles, each footprint's column by column, top to bottom.
    QList<core::model::MapPoint> Squares;
    /// The outline, in the order the tiles were taken: for each tile its top, right, bottom and
    /// left side where they border an uncovered tile.
    QList<Edge> Edges;
    /// Where the house symbols stand.
    QList<core::model::MapPoint> Symbols;

    /// A rectangle of tinted tiles: its top-left tile and its size in tiles.
    struct Block {
        core::model::MapPoint TopLeft;
        qint64 Width = 1, Height = 1;
        friend bool operator==(const Block&, const Block&) = default;
    };

    /// The tinted tiles joined into rectangles: columns of tiles, and columns of the same
    /// extent side by side. On the flat map they cover the tiles exactly, in far fewer figures.
    QList<Block> TintBlocks() const;
    /// The edges with every run of edges along one line joined into one edge; on the flat map
    /// the same lines in far fewer pieces.
    QList<Edge> JoinedEdges() const;

    /// The clusters of `pieces`: each the keys of its tiles.
    static QList<QList<qint64>> Clusters(const HouseStore::Tiles& pieces);
    /// The footprints and symbols of `pieces` within `visible`.
    static HouseFootprints Of(const HouseStore::Tiles& pieces, const VisibleMapArea& visible);

    /// Clusters of more tiles than this are footprints.
    static constexpr qsizetype SymbolLimit = 5;
};
