#pragma once

#include "navigation/NavGrid.h"

#include <QList>
#include <QPoint>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <vector>

// Plain references for the path-search tests, written from the step rules and the file layout
// (not from the search): a tile's levels decoded from the buffers, the step rule, Dijkstra over
// the tile nodes of a box and over the cells, and a check that a route can be walked.
namespace SearchReference {

struct Level {
    int z, cls, allowance;
};

// The standing levels of (x, y): the tile word's, then the tile's records in its block.
inline std::vector<Level> Levels(const NavGrid& g, qint64 x, qint64 y)
{
    std::vector<Level> levels;
    if (x < 0 || y < 0 || x >= g.Width || y >= g.Height)
        return levels;
    const quint16 word = qFromLittleEndian<quint16>(g.Tiles.constData() + 2 * (y * g.Width + x));
    if (!(word & 0x400))
        return levels;
    levels.push_back({qint8(word & 0xFF), (word >> 8) & 3, word >> 12});
    if (!(word & 0x800))
        return levels;
    const qint64 block = (x / 8) * (g.Height / 8) + y / 8;
    const qint64 first = qFromLittleEndian<quint32>(g.BlockOffsets.constData() + 4 * block);
    const qint64 end = qFromLittleEndian<quint32>(g.BlockOffsets.constData() + 4 * block + 4);
    for (qint64 r = first; r < end; ++r) {
        const uchar* record = reinterpret_cast<const uchar*>(g.Extras.constData()) + 4 * r;
        if (record[0] == (y % 8) * 8 + x % 8)
            levels.push_back({qint8(record[1]), record[2] & 3, record[2] >> 4});
    }
    return levels;
}

// The highest level of (x, y) whose height less its climb allowance is at most fromZ + 4.
inline int Step(const NavGrid& g, int fromZ, qint64 x, qint64 y)
{
    const std::vector<Level> levels = Levels(g, x, y);
    int landed = -1;
    for (int k = 0; k < int(levels.size()); ++k)
        if (levels[size_t(k)].z - levels[size_t(k)].allowance <= fromZ + 4)
            landed = k;
    return landed;
}

inline int EnterCost(int cls, bool diagonal)
{
    const int cost = cls == 0 ? 10 : cls == 1 ? 25 : 40;
    return diagonal ? cost * 14 / 10 : cost;
}

constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

// One step from level `level` of (x, y) in direction d: the level landed on, or -1.
inline int Move(const NavGrid& g, qint64 x, qint64 y, int level, int d, int* cost = nullptr)
{
    const int z = Levels(g, x, y)[size_t(level)].z;
    const bool diagonal = d >= 4;
    if (diagonal && (Step(g, z, x + kDx[d], y) < 0 || Step(g, z, x, y + kDy[d]) < 0))
        return -1;
    const int landed = Step(g, z, x + kDx[d], y + kDy[d]);
    if (landed < 0 || landed > 7)
        return -1;
    if (cost)
        *cost = EnterCost(Levels(g, x + kDx[d], y + kDy[d])[size_t(landed)].cls, diagonal);
    return landed;
}

/// The cheapest cost from any level of `from` to any level of `to` inside the box, or -1.
inline qint64 BoxDijkstra(const NavGrid& g, QPoint from, QPoint to, qint64 minX, qint64 minY, qint64 maxX, qint64 maxY)
{
    const qint64 w = maxX - minX + 1, h = maxY - minY + 1;
    std::vector<qint64> best(size_t(w * h * 8), -1);
    using Entry = std::pair<qint64, qint64>; // cost, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const auto node = [&](qint64 x, qint64 y, int l) { return ((y - minY) * w + x - minX) * 8 + l; };
    const int startLevels = std::min<int>(8, int(Levels(g, from.x(), from.y()).size()));
    for (int l = 0; l < startLevels; ++l) {
        best[size_t(node(from.x(), from.y(), l))] = 0;
        open.push({0, node(from.x(), from.y(), l)});
    }
    while (!open.empty()) {
        const auto [cost, n] = open.top();
        open.pop();
        if (cost != best[size_t(n)])
            continue;
        const qint64 x = (n / 8) % w + minX, y = (n / 8) / w + minY;
        const int l = int(n % 8);
        if (x == to.x() && y == to.y())
            return cost;
        for (int d = 0; d < 8; ++d) {
            const qint64 nx = x + kDx[d], ny = y + kDy[d];
            if (nx < minX || nx > maxX || ny < minY || ny > maxY)
                continue;
            int step = 0;
            const int landed = Move(g, x, y, l, d, &step);
            if (landed < 0)
                continue;
            const qint64 m = node(nx, ny, landed);
            if (best[size_t(m)] < 0 || cost + step < best[size_t(m)]) {
                best[size_t(m)] = cost + step;
                open.push({cost + step, m});
            }
        }
    }
    return -1;
}

// The cell-graph step from cell c in direction d, or -1 when there is none; its cost.
inline qint64 CellStep(const NavGrid& g, qint64 c, int d)
{
    const qint64 cx = c % g.CellsWide, cy = c / g.CellsWide;
    const qint64 nx = cx + kDx[d], ny = cy + kDy[d];
    const auto byte = [&](qint64 x, qint64 y) -> int {
        return x < 0 || y < 0 || x >= g.CellsWide || y >= g.CellsHigh ? -1 : uchar(g.Cells[y * g.CellsWide + x]);
    };
    const auto link = [](int dx, int dy) { return dy < 0 ? 1 : dx > 0 ? 2 : dy > 0 ? 4 : 8; };
    const int here = byte(cx, cy);
    if (d < 4) {
        if (!(here & link(kDx[d], kDy[d])))
            return -1;
    } else {
        const int h = link(kDx[d], 0), v = link(0, kDy[d]);
        const int sideX = byte(nx, cy), sideY = byte(cx, ny);
        if (!(here & h) || !(here & v) || sideX < 0 || sideY < 0 || !(sideY & h) || !(sideX & v))
            return -1;
    }
    const int there = byte(nx, ny);
    if (there < 0 || !(there & 0x40))
        return -1;
    const int cls = (there >> 4) & 3;
    const qint64 cost = cls == 0 ? 80 : cls == 1 ? 200 : 320;
    return d < 4 ? cost : cost * 14 / 10;
}

/// The cheapest cost over the cell graph between two cells, or -1.
inline qint64 CellDijkstra(const NavGrid& g, qint64 from, qint64 to)
{
    std::vector<qint64> best(size_t(g.CellsWide * g.CellsHigh), -1);
    using Entry = std::pair<qint64, qint64>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    best[size_t(from)] = 0;
    open.push({0, from});
    while (!open.empty()) {
        const auto [cost, c] = open.top();
        open.pop();
        if (cost != best[size_t(c)])
            continue;
        if (c == to)
            return cost;
        for (int d = 0; d < 8; ++d) {
            const qint64 step = CellStep(g, c, d);
            if (step < 0)
                continue;
            const qint64 n = (c / g.CellsWide + kDy[d]) * g.CellsWide + c % g.CellsWide + kDx[d];
            if (best[size_t(n)] < 0 || cost + step < best[size_t(n)]) {
                best[size_t(n)] = cost + step;
                open.push({cost + step, n});
            }
        }
    }
    return -1;
}

/// The cost of walking a list of cells, each to a neighbour; -1 when a step is not allowed.
inline qint64 CellPathCost(const NavGrid& g, const QList<qint64>& cells)
{
    qint64 total = 0;
    for (qsizetype i = 1; i < cells.size(); ++i) {
        const qint64 dx = cells[i] % g.CellsWide - cells[i - 1] % g.CellsWide;
        const qint64 dy = cells[i] / g.CellsWide - cells[i - 1] / g.CellsWide;
        int d = -1;
        for (int k = 0; k < 8; ++k)
            if (kDx[k] == dx && kDy[k] == dy)
                d = k;
        const qint64 step = d < 0 ? -1 : CellStep(g, cells[i - 1], d);
        if (step < 0)
            return -1;
        total += step;
    }
    return total;
}

/// True when the route (ends and turning points, straight or diagonal runs between them) can
/// be walked step by step from some level of its first tile.
inline bool Walkable(const NavGrid& g, const QList<QPoint>& route)
{
    if (route.isEmpty())
        return false;
    QList<QPoint> tiles{route.first()};
    for (qsizetype i = 1; i < route.size(); ++i) {
        const QPoint delta = route[i] - route[i - 1];
        const int n = std::max(std::abs(delta.x()), std::abs(delta.y()));
        if (n == 0 || (delta.x() != 0 && delta.y() != 0 && std::abs(delta.x()) != std::abs(delta.y())))
            return false; // not a straight or diagonal run
        const QPoint unit(delta.x() / n, delta.y() / n);
        for (int k = 0; k < n; ++k)
            tiles.append(tiles.last() + unit);
    }
    const int startLevels = std::min<int>(8, int(Levels(g, tiles[0].x(), tiles[0].y()).size()));
    for (int start = 0; start < startLevels; ++start) {
        int level = start;
        bool walked = true;
        for (qsizetype i = 1; i < tiles.size() && walked; ++i) {
            const QPoint delta = tiles[i] - tiles[i - 1];
            int d = 0;
            while (kDx[d] != delta.x() || kDy[d] != delta.y())
                ++d;
            level = Move(g, tiles[i - 1].x(), tiles[i - 1].y(), level, d);
            walked = level >= 0;
        }
        if (walked)
            return true;
    }
    return false;
}

/// Where an end snaps to: the tile itself when walkable, else the first walkable tile of the
/// rings 1 to 10, each scanned from its top row, west to east.
inline bool Snap(const NavGrid& g, qint64& x, qint64& y)
{
    for (qint64 r = 0; r <= 10; ++r)
        for (qint64 dy = -r; dy <= r; ++dy)
            for (qint64 dx = -r; dx <= r; ++dx)
                if ((std::abs(dx) == r || std::abs(dy) == r) && !Levels(g, x + dx, y + dy).empty()) {
                    x += dx;
                    y += dy;
                    return true;
                }
    return false;
}

} // namespace SearchReference
