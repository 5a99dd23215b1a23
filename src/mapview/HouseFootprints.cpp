/*
 * Groups a facet's covered tiles into clusters and turns each into either tinted squares with
 * outline edges or a single symbol point. A hash index is built from the pieces first; a flood
 * fill over it hands each cluster to a callback, which copies the keys or picks the shape by
 * cluster size. TintBlocks and JoinedEdges later merge the collected squares and edges into fewer
 * figures. TintBlocks depends on the order in which the squares were collected, while JoinedEdges
 * sorts for itself.
 */
#include "mapview/HouseFootprints.h"

#include <QHash>

#include <algorithm>
#include <tuple>
#include <vector>

using core::model::MapPoint;

namespace {

// The covered tiles' keys in a table of their own, probed in place: the clustering asks 25
// neighbours of every tile and the outline 4, so each question is one cheap lookup.
class TileIndex {
public:
    explicit TileIndex(const HouseStore::Tiles& pieces)
    {
        // A power of two lets a mask stand in for a modulo, and at least twice the tile count
        // leaves empty slots, without which find would never end on an absent key. Nine pieces
        // outgrow 16 and get 32 slots, mask 31.
        qsizetype capacity = 16;
        while (capacity < pieces.size() * 2)
            capacity *= 2;
        mMask = quint64(capacity - 1);
        mSlots.assign(size_t(capacity), -1);
        mKeys.reserve(size_t(pieces.size()));
        for (auto it = pieces.keyBegin(); it != pieces.keyEnd(); ++it) {
            quint64 slot = home(*it);
            while (mSlots[slot] >= 0)
                slot = (slot + 1) & mMask;
            mSlots[slot] = int(mKeys.size());
            mKeys.push_back(*it);
        }
    }

    /// The index of `key` among the covered tiles; -1 when it is not covered.
    int find(qint64 key) const
    {
        // Probes in the same sequence the constructor used to place keys, so the first empty slot
        // proves the key absent, and its -1 is the result.
        for (quint64 slot = home(key);; slot = (slot + 1) & mMask) {
            const int index = mSlots[slot];
            if (index < 0 || mKeys[size_t(index)] == key)
                return index;
        }
    }
    bool covered(qint64 key) const { return find(key) >= 0; }
    qint64 key(int index) const { return mKeys[size_t(index)]; }
    int size() const { return int(mKeys.size()); }

private:
    // The multiplication carries the key's low bits upwards, so the bits from 32 on spread
    // neighbouring tiles, whose keys differ by 1 or 65536, over the table.
    quint64 home(qint64 key) const { return (quint64(key) * 0x9E3779B97F4A7C15ULL >> 32) & mMask; }

    quint64 mMask = 0;
    std::vector<int> mSlots; // index into mKeys, -1 for an empty slot
    std::vector<qint64> mKeys;
};

// Calls `cluster` with the keys of each cluster of the covered tiles.
template <class ClusterFound>
void forEachCluster(const TileIndex& index, ClusterFound cluster)
{
    std::vector<char> visited(size_t(index.size()), 0);
    std::vector<int> stack;
    QList<qint64> keys;
    for (int first = 0; first < index.size(); ++first) {
        if (visited[size_t(first)])
            continue;
        visited[size_t(first)] = 1;
        stack.push_back(first);
        keys.clear();
        while (!stack.empty()) {
            const qint64 key = index.key(stack.back());
            stack.pop_back();
            keys << key;
            const MapPoint tile = HouseStore::TileOfKey(key);
            for (qint64 dx = -2; dx <= 2; ++dx) {
                for (qint64 dy = -2; dy <= 2; ++dy) {
                    const int near = index.find(HouseStore::HousePieceKey(tile.X + dx, tile.Y + dy));
                    if (near >= 0 && !visited[size_t(near)]) {
                        // Marked when pushed, not when popped, so a tile reached from several
                        // neighbours enters the cluster once.
                        visited[size_t(near)] = 1;
                        stack.push_back(near);
                    }
                }
            }
        }
        // The callback gets the working list itself and may reorder it; the list is cleared for
        // the next cluster, so keys to be kept must be copied.
        cluster(keys);
    }
}

bool outside(const VisibleMapArea& visible, qint64 x, qint64 y)
{
    // Strict comparisons keep a tile that only touches the border: with Left at 10, tile 9 ends at
    // 10 and stays, while tile 8 is out.
    return visible.Left > double(x + 1) || double(x) > visible.Right || visible.Top > double(y + 1)
        || double(y) > visible.Bottom;
}

// The tiles go column by column, so that the tiles of a column follow one another.
void addFootprint(QList<qint64>& cluster, const TileIndex& index, const VisibleMapArea& visible,
                  HouseFootprints& shapes)
{
    const auto covered = [&](qint64 x, qint64 y) { return index.covered(HouseStore::HousePieceKey(x, y)); };
    // Key order is X first, then Y, which TintBlocks needs to find its column runs.
    std::sort(cluster.begin(), cluster.end());
    for (const qint64 key : std::as_const(cluster)) {
        const MapPoint tile = HouseStore::TileOfKey(key);
        const qint64 x = tile.X, y = tile.Y;
        if (outside(visible, x, y))
            continue;
        const MapPoint c1{x, y}, c2{x + 1, y}, c3{x + 1, y + 1}, c4{x, y + 1};
        shapes.Squares << c1;
        // Neighbours are looked up among all covered tiles, not just the visible ones, so a
        // footprint cut by the view gets no false edge there.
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
    // Tiles (10, 10) and (11, 10) give the sums 22 and 21, so the means 11 and 10.5 and the place
    // (11, 10).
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
    forEachCluster(TileIndex(pieces), [&](const QList<qint64>& keys) { clusters << keys; });
    return clusters;
}

HouseFootprints HouseFootprints::Of(const HouseStore::Tiles& pieces, const VisibleMapArea& visible)
{
    HouseFootprints shapes;
    const TileIndex index(pieces);
    forEachCluster(index, [&](QList<qint64>& cluster) {
        // Five tiles still make a symbol, six a footprint. The size counts tiles out of view too,
        // so scrolling never changes the shape.
        if (cluster.size() > SymbolLimit) {
            addFootprint(cluster, index, visible, shapes);
            return;
        }
        const MapPoint symbol = symbolPlace(cluster);
        if (visible.Left <= double(symbol.X) && double(symbol.X) <= visible.Right && visible.Top <= double(symbol.Y)
            && double(symbol.Y) <= visible.Bottom)
            shapes.Symbols << symbol;
    });
    return shapes;
}

QList<HouseFootprints::Block> HouseFootprints::TintBlocks() const
{
    // Squares come column by column, top to bottom, within each footprint.
    QList<Block> blocks;
    QHash<QPair<qint64, qint64>, qsizetype> lastOfExtent; // (top, height) to the block ending there
    for (qsizetype i = 0; i < Squares.size();) {
        qsizetype last = i;
        while (last + 1 < Squares.size() && Squares[last + 1].X == Squares[i].X
               && Squares[last + 1].Y == Squares[last].Y + 1)
            ++last;
        const MapPoint top = Squares[i];
        const qint64 height = last - i + 1;
        const auto extent = qMakePair(top.Y, height);
        const auto found = lastOfExtent.constFind(extent);
        // Widens the last block of this top and height only if it ends right at this column. Tiles
        // (5, 1), (5, 2), (6, 1) and (6, 2) form two runs of top 1 and height 2, joined into one
        // block 2 wide.
        if (found != lastOfExtent.constEnd() && blocks[*found].TopLeft.X + blocks[*found].Width == top.X) {
            ++blocks[*found].Width;
        } else {
            // Stores the index the new block is about to take, replacing an older block of the
            // same extent that this column does not touch.
            lastOfExtent.insert(extent, blocks.size());
            blocks << Block{top, 1, height};
        }
        i = last + 1;
    }
    return blocks;
}

QList<HouseFootprints::Edge> HouseFootprints::JoinedEdges() const
{
    // Each edge as (vertical, its line, from, to), from < to; sorted, touching ones join.
    std::vector<std::tuple<bool, qint64, qint64, qint64>> spans;
    spans.reserve(size_t(Edges.size()));
    for (const Edge& e : Edges) {
        if (e.A.Y == e.B.Y)
            spans.emplace_back(false, e.A.Y, std::min(e.A.X, e.B.X), std::max(e.A.X, e.B.X));
        else
            spans.emplace_back(true, e.A.X, std::min(e.A.Y, e.B.Y), std::max(e.A.Y, e.B.Y));
    }
    std::sort(spans.begin(), spans.end());
    QList<Edge> joined;
    const auto edgeOf = [](const std::tuple<bool, qint64, qint64, qint64>& span) {
        const auto& [vertical, line, from, to] = span;
        return vertical ? Edge{{line, from}, {line, to}} : Edge{{from, line}, {to, line}};
    };
    for (size_t i = 0; i < spans.size();) {
        auto span = spans[i];
        size_t next = i + 1;
        while (next < spans.size() && std::get<0>(spans[next]) == std::get<0>(span)
               && std::get<1>(spans[next]) == std::get<1>(span) && std::get<2>(spans[next]) <= std::get<3>(span)) {
            // The larger end is kept because a repeated or contained span must not shorten the
            // run.
            std::get<3>(span) = std::max(std::get<3>(span), std::get<3>(spans[next]));
            ++next;
        }
        joined << edgeOf(span);
        i = next;
    }
    return joined;
}
