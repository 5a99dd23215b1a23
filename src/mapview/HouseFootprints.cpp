#include "mapview/HouseFootprints.h"

using core::model::MapPoint;

namespace {

constexpr qint64 kReach = 2; // tiles across and down within which covered tiles join

bool outside(const VisibleMapArea& visible, qint64 x, qint64 y)
{
    return visible.Left > double(x + 1) || double(x) > visible.Right || visible.Top > double(y + 1)
        || double(y) > visible.Bottom;
}

void addFootprint(const QList<qint64>& cluster, const HouseStore::Tiles& pieces, const VisibleMapArea& visible,
                  HouseFootprints& shapes)
{
    const auto covered = [&](qint64 x, qint64 y) { return pieces.contains(HouseStore::HousePieceKey(x, y)); };
    for (const qint64 key : cluster) {
        const MapPoint tile = HouseStore::TileOfKey(key);
        const qint64 x = tile.X, y = tile.Y;
        if (outside(visible, x, y))
            continue;
        const MapPoint c1{x, y}, c2{x + 1, y}, c3{x + 1, y + 1}, c4{x, y + 1};
        shapes.Squares << c1;
        if (!covered(x, y - 1))
            shapes.Edges << HouseFootprints::Edge{c1, c2};
        if (!covered(x + 1, y))
            shapes.Edges << HouseFootprints::Edge{c2, c3};
        if (!covered(x, y + 1))
            shapes.Edges << HouseFootprints::Edge{c3, c4};
        if (!covered(x - 1, y))
            shapes.Edges << HouseFootprints::Edge{c4, c1};
    }
}

// The tile nearest the cluster's centre: the mean of the tiles' centres, cut towards zero.
MapPoint symbolPlace(const QList<qint64>& cluster)
{
    double sumX = 0, sumY = 0;
    for (const qint64 key : cluster) {
        const MapPoint tile = HouseStore::TileOfKey(key);
        sumX += double(tile.X) + 0.5;
        sumY += double(tile.Y) + 0.5;
    }
    const double n = double(cluster.size());
    return MapPoint{qint64(sumX / n), qint64(sumY / n)};
}

} // namespace

QList<QList<qint64>> HouseFootprints::Clusters(const HouseStore::Tiles& pieces)
{
    QList<QList<qint64>> clusters;
    QSet<qint64> visited;
    visited.reserve(pieces.size());
    QList<qint64> stack;
    for (auto it = pieces.keyBegin(); it != pieces.keyEnd(); ++it) {
        if (visited.contains(*it))
            continue;
        visited.insert(*it);
        stack << *it;
        QList<qint64> cluster;
        while (!stack.isEmpty()) {
            const qint64 key = stack.takeLast();
            cluster << key;
            const MapPoint tile = HouseStore::TileOfKey(key);
            for (qint64 dx = -kReach; dx <= kReach; ++dx) {
                for (qint64 dy = -kReach; dy <= kReach; ++dy) {
                    const qint64 near = HouseStore::HousePieceKey(tile.X + dx, tile.Y + dy);
                    if (pieces.contains(near) && !visited.contains(near)) {
                        visited.insert(near);
                        stack << near;
                    }
                }
            }
        }
        clusters << cluster;
    }
    return clusters;
}

HouseFootprints HouseFootprints::Of(const HouseStore::Tiles& pieces, const VisibleMapArea& visible)
{
    HouseFootprints shapes;
    for (const QList<qint64>& cluster : Clusters(pieces)) {
        if (cluster.size() > SymbolLimit) {
            addFootprint(cluster, pieces, visible, shapes);
            continue;
        }
        const MapPoint symbol = symbolPlace(cluster);
        if (visible.Left <= double(symbol.X) && double(symbol.X) <= visible.Right && visible.Top <= double(symbol.Y)
            && double(symbol.Y) <= visible.Bottom)
            shapes.Symbols << symbol;
    }
    return shapes;
}
