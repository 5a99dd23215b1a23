// NavGrid's path search: the route from tile to tile, over the standing levels of the tiles and,
// for far ends, over the cells first.

#include "navigation/NavGrid.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace {

struct Direction {
    int dx, dy;
    bool diagonal;
};
// North, east, south, west, then north-east, south-east, south-west, north-west: the order in
// which neighbours are pushed, which decides between equal costs.
constexpr Direction kDirections[8] = {{0, -1, false}, {1, 0, false},  {0, 1, false},  {-1, 0, false},
                                      {1, -1, true},  {1, 1, true},   {-1, 1, true},  {-1, -1, true}};

// For each diagonal direction, the straight directions of its two side tiles.
constexpr int kSideX[8] = {0, 0, 0, 0, 1, 1, 3, 3};
constexpr int kSideY[8] = {0, 0, 0, 0, 0, 2, 2, 0};

constexpr int kLevels = 8;           // node slots per tile of a box
// Step costs over the cells by the neighbour's class, straight and diagonal (14/10 of it); the
// diagonal costs of the tiles likewise.
constexpr qint64 kCellCost[4] = {80, 200, 320, 320};
constexpr qint64 kCellDiagonalCost[4] = {112, 280, 448, 448};
constexpr qint64 kDiagonalCost[4] = {14, 35, 56, 56};
constexpr qint64 kSnapRings = 10;
constexpr qint64 kWaypointEvery = 10; // cells between waypoints
constexpr qint64 kCancelEvery = 4096; // pops between looks at the cancel flag

// Octile distance at the cheapest step cost: never more than the real cost.
qint64 octile(qint64 dx, qint64 dy, qint64 straight, qint64 diagonalExtra)
{
    dx = std::abs(dx);
    dy = std::abs(dy);
    return straight * std::max(dx, dy) + diagonalExtra * std::min(dx, dy);
}

} // namespace

struct NavGrid::Leg {
    qint64 startLevel = -1;  // the level it starts at; kUnknownLevel when not known ahead
    bool searched = false;   // searched ahead
    QList<QPoint> path;      // one point per step; empty when the leg failed
    qint64 endLevel = -1;    // the level it ended at
};

QList<QPoint> NavGrid::FindPath(qint64 fromX, qint64 fromY, qint64 toX, qint64 toY, const std::atomic<bool>* cancel)
{
    if (Tiles.isEmpty() || (cancel && cancel->load()))
        return {};
    // Ends from outside (a marker link, a marker) may be anywhere: a point more than the snap
    // rings off the grid can never reach it, so bringing it that close first changes no result
    // and keeps every later sum small.
    const auto nearGrid = [](qint64 v, qint64 size) { return std::clamp(v, -kSnapRings - 1, size + kSnapRings); };
    fromX = nearGrid(fromX, Width);
    toX = nearGrid(toX, Width);
    fromY = nearGrid(fromY, Height);
    toY = nearGrid(toY, Height);
    if (!SnapToWalkable(fromX, fromY) || !SnapToWalkable(toX, toY))
        return {};

    mCancel = cancel;
    struct Reset {
        const std::atomic<bool>*& flag;
        ~Reset() { flag = nullptr; }
    } reset{mCancel};

    qint64 level = -1;
    if (std::abs(toX - fromX) <= kDirectReach && std::abs(toY - fromY) <= kDirectReach) {
        const QList<QPoint> direct = BoxPath(fromX, fromY, level, toX, toY, std::min(fromX, toX) - kMargin,
                                             std::min(fromY, toY) - kMargin, std::max(fromX, toX) + kMargin,
                                             std::max(fromY, toY) + kMargin);
        if (!direct.isEmpty())
            return Simplify(direct);
    }
    if (cancelled())
        return {};

    const QList<qint64> cells = CoarsePath(fromX, fromY, toX, toY);
    if (cells.isEmpty())
        return {};
    QList<QPoint> waypoints;
    for (qint64 i = kWaypointEvery; i < cells.size() - 1; i += kWaypointEvery) {
        qint64 x = 0, y = 0;
        if (CellTile(cells[i], x, y))
            waypoints.append(QPoint(int(x), int(y)));
    }
    waypoints.append(QPoint(int(toX), int(toY)));

    // A leg starts where the last one that succeeded ended. When a waypoint has a single
    // standing level, the leg from it starts on that level whatever came before, so it can be
    // searched ahead, side by side with the others; a leg whose start turns out otherwise (a
    // waypoint before it was left out) is searched again in its turn.
    QList<QPoint> starts{QPoint(int(fromX), int(fromY))};
    for (qsizetype w = 0; w + 1 < waypoints.size(); ++w)
        starts.append(waypoints[w]);
    std::vector<Leg> legs(size_t(waypoints.size()));
    legs[0].startLevel = -1;
    for (qsizetype w = 1; w < waypoints.size(); ++w)
        legs[size_t(w)].startLevel = LevelCount(starts[w].x(), starts[w].y()) == 1 ? 0 : kUnknownLevel;
    if (SearchThreads > 1 && waypoints.size() > 1)
        searchLegsAhead(starts, waypoints, legs);

    QList<QPoint> route{starts.first()};
    QPoint current = route.first();
    qint64 currentLevel = -1;
    for (qsizetype w = 0; w < waypoints.size(); ++w) {
        if (cancelled())
            return {};
        Leg& ahead = legs[size_t(w)];
        Leg now;
        const bool known = ahead.searched && current == starts[w] && currentLevel == ahead.startLevel;
        if (!known)
            searchLeg(mScratch, current, currentLevel, waypoints[w], now);
        const Leg& leg = known ? ahead : now;
        if (leg.path.isEmpty()) {
            if (w == waypoints.size() - 1)
                return {};
            continue; // this waypoint is left out; the next leg starts from the same place
        }
        route.append(leg.path.mid(1));
        current = waypoints[w];
        currentLevel = leg.endLevel;
    }
    return Simplify(route);
}

void NavGrid::searchLeg(BoxScratch& scratch, QPoint from, qint64 level, QPoint to, Leg& leg)
{
    leg.path.clear();
    leg.endLevel = level;
    for (const qint64 margin : {kMargin, kWideMargin}) {
        const qint64 minX = std::min(from.x(), to.x()) - margin, minY = std::min(from.y(), to.y()) - margin;
        const qint64 maxX = std::max(from.x(), to.x()) + margin, maxY = std::max(from.y(), to.y()) + margin;
        // After skipped waypoints the next one lies farther off: a box beyond the bound is
        // not searched, and a wider one would be larger still.
        if (boxNodes(minX, minY, maxX, maxY) > MostLegNodes)
            return;
        qint64 reached = level;
        leg.path = boxPath(scratch, from.x(), from.y(), reached, to.x(), to.y(), minX, minY, maxX, maxY);
        if (!leg.path.isEmpty()) {
            leg.endLevel = reached;
            return;
        }
        if (cancelled())
            return;
    }
}

qint64 NavGrid::boxNodes(qint64 minX, qint64 minY, qint64 maxX, qint64 maxY) const
{
    const qint64 wide = std::min(Width - 1, maxX) - std::max<qint64>(0, minX) + 1;
    const qint64 high = std::min(Height - 1, maxY) - std::max<qint64>(0, minY) + 1;
    return wide < 1 || high < 1 ? 0 : wide * high * kLevels;
}

void NavGrid::searchLegsAhead(const QList<QPoint>& starts, const QList<QPoint>& waypoints, std::vector<Leg>& legs)
{
    std::atomic<qsizetype> next{0};
    const auto work = [&](BoxScratch& scratch) {
        for (qsizetype w = next++; w < waypoints.size() && !cancelled(); w = next++) {
            Leg& leg = legs[size_t(w)];
            if (leg.startLevel == kUnknownLevel)
                continue;
            try {
                searchLeg(scratch, starts[w], leg.startLevel, waypoints[w], leg);
                leg.searched = true;
            } catch (...) {
                // No memory for this box here: the leg is searched again in its turn.
            }
        }
    };
    const int helpers = int(std::min<qsizetype>(SearchThreads, waypoints.size())) - 1;
    if (qsizetype(mHelperScratch.size()) < helpers)
        mHelperScratch.resize(size_t(helpers));
    std::vector<std::thread> threads;
    try {
        for (int h = 0; h < helpers; ++h)
            threads.emplace_back(work, std::ref(mHelperScratch[size_t(h)]));
    } catch (const std::system_error&) {
        // Fewer helpers, then: the legs left are searched by those there are.
    }
    work(mScratch);
    for (std::thread& thread : threads)
        thread.join();
}

int NavGrid::DefaultSearchThreads()
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, kMostSearchThreads);
}

bool NavGrid::SnapToWalkable(qint64& x, qint64& y) const
{
    if (IsWalkable(x, y))
        return true;
    for (qint64 r = 1; r <= kSnapRings; ++r)
        for (qint64 dy = -r; dy <= r; ++dy)
            for (qint64 dx = -r; dx <= r; ++dx) {
                if (std::abs(dx) != r && std::abs(dy) != r)
                    continue; // inside the ring
                if (IsWalkable(x + dx, y + dy)) {
                    x += dx;
                    y += dy;
                    return true;
                }
            }
    return false;
}

QList<QPoint> NavGrid::BoxPath(qint64 fromX, qint64 fromY, qint64& level, qint64 toX, qint64 toY, qint64 minX,
                               qint64 minY, qint64 maxX, qint64 maxY)
{
    return boxPath(mScratch, fromX, fromY, level, toX, toY, minX, minY, maxX, maxY);
}

QList<QPoint> NavGrid::boxPath(BoxScratch& scratch, qint64 fromX, qint64 fromY, qint64& level, qint64 toX, qint64 toY,
                               qint64 minX, qint64 minY, qint64 maxX, qint64 maxY)
{
    minX = std::max<qint64>(0, minX);
    minY = std::max<qint64>(0, minY);
    maxX = std::min(Width - 1, maxX);
    maxY = std::min(Height - 1, maxY);
    const qint64 boxWidth = maxX - minX + 1, boxHeight = maxY - minY + 1;
    if (boxWidth < 1 || boxHeight < 1)
        return {};
    // The buffers stay for the next box: every score is set before the search, and a
    // predecessor is written before it is read.
    const size_t nodes = size_t(boxWidth * boxHeight * kLevels);
    if (scratch.scores.size() < nodes) {
        scratch.scores.resize(nodes);
        scratch.predecessors.resize(nodes);
    }
    const qint64 goal = searchBox(scratch, fromX, fromY, level, toX, toY, minX, minY, maxX, maxY,
                                  scratch.scores.data(), scratch.predecessors.data());
    if (goal < 0)
        return {};
    QList<QPoint> path;
    for (qint64 node = goal; node >= 0; node = scratch.predecessors[size_t(node)]) {
        const qint64 tile = node % (boxWidth * boxHeight);
        path.append(QPoint(int(tile % boxWidth + minX), int(tile / boxWidth + minY)));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

qint64 NavGrid::SearchBox(qint64 fromX, qint64 fromY, qint64& level, qint64 toX, qint64 toY, qint64 minX,
                          qint64 minY, qint64 maxX, qint64 maxY, qint32* scores, qint32* predecessors)
{
    return searchBox(mScratch, fromX, fromY, level, toX, toY, minX, minY, maxX, maxY, scores, predecessors);
}

qint64 NavGrid::searchBox(BoxScratch& scratch, qint64 fromX, qint64 fromY, qint64& level, qint64 toX, qint64 toY,
                          qint64 minX, qint64 minY, qint64 maxX, qint64 maxY, qint32* scores, qint32* predecessors)
{
    const qint64 boxWidth = maxX - minX + 1, boxHeight = maxY - minY + 1;
    const size_t nodes = size_t(boxWidth * boxHeight * kLevels);
    std::vector<uchar>& closed = scratch.closed;
    NavHeap& heap = scratch.heap;
    if (closed.size() < nodes)
        closed.resize(nodes);
    heap.Clear();
    // Level by level, so that the nodes of the ground, which most searches stay on, lie close.
    const qint64 tiles = boxWidth * boxHeight;
    // A level's nodes are reset (no score, not closed) when the search first reaches that
    // level: most boxes never leave the ground, and the rest of the buffers stays untouched.
    bool levelReset[kLevels] = {};
    const auto reset = [&](qint64 l) {
        if (levelReset[l])
            return;
        levelReset[l] = true;
        std::fill(scores + l * tiles, scores + (l + 1) * tiles, -1);
        std::fill(closed.begin() + qsizetype(l * tiles), closed.begin() + qsizetype((l + 1) * tiles), 0);
    };
    reset(0);
    if (fromX < minX || fromX > maxX || fromY < minY || fromY > maxY)
        return -1;

    const qint64 startLevels = std::min<qint64>(kLevels, LevelCount(fromX, fromY));
    for (qint64 l = 0; l < startLevels; ++l) {
        if (level >= 0 && l != level)
            continue;
        reset(l);
        const qint64 node = l * tiles + (fromY - minY) * boxWidth + fromX - minX;
        scores[node] = 0;
        predecessors[node] = -1;
        heap.Push(0, node);
    }

    // Coordinates inside the box from here on, and for each direction how far its neighbour's
    // node and tile word lie; every neighbour in the box is also on the grid.
    const qint64 goalX = toX - minX, goalY = toY - minY;
    qint64 nodeStep[8], wordStep[8];
    for (int i = 0; i < 8; ++i) {
        nodeStep[i] = kDirections[i].dy * boxWidth + kDirections[i].dx;
        wordStep[i] = kDirections[i].dy * Width + kDirections[i].dx;
    }
    const char* words = Tiles.constData();
    const auto inBox = [&](qint64 bx, qint64 by) { return quint64(bx) < quint64(boxWidth) && quint64(by) < quint64(boxHeight); };

    qint64 pops = 0;
    while (heap.Count() > 0) {
        const qint64 node = heap.Pop();
        if (closed[size_t(node)])
            continue;
        closed[size_t(node)] = 1;
        if (++pops % kCancelEvery == 0 && cancelled())
            return -1;
        // Divisions in 32 bits: a box and its levels hold far fewer nodes, and they cost less.
        const quint32 l = quint32(node) / quint32(tiles);
        const qint64 tile = qint64(quint32(node) - l * quint32(tiles));
        const qint64 bx = qint64(quint32(tile) % quint32(boxWidth)), by = qint64(quint32(tile) / quint32(boxWidth));
        if (bx == goalX && by == goalY) {
            level = l;
            return node;
        }
        const qint64 x = bx + minX, y = by + minY;
        const qint64 word = y * Width + x;
        const qint64 z = l == 0 ? qint8(qFromLittleEndian<quint16>(words + 2 * word) & 0xFF) : LevelZ(x, y, l);
        const qint64 reach = z + kStepUp;
        // Where a step from here lands on a tile of the box (inline for the common single level).
        const auto landing = [&](int i, int& costClass) -> qint64 {
            const quint16 w = qFromLittleEndian<quint16>(words + 2 * (word + wordStep[i]));
            if (!(w & kWalkable))
                return -1;
            if (w & kMoreLevels)
                return stepLevelOfMany(z, x + kDirections[i].dx, y + kDirections[i].dy, w, costClass);
            if (qint8(w & 0xFF) - (w >> 12) > reach)
                return -1;
            costClass = (w >> 8) & 3;
            return 0;
        };
        // The four straight neighbours first: where a step from here lands on them also says
        // whether the diagonals between them may be taken (no cutting of corners).
        // A tile off the box's rim has all its neighbours in the box: no need to ask.
        const bool inside = bx > 0 && by > 0 && bx + 1 < boxWidth && by + 1 < boxHeight;
        qint64 straight[4];
        int straightClass[4] = {};
        for (int i = 0; i < 4; ++i)
            straight[i] = inside || inBox(bx + kDirections[i].dx, by + kDirections[i].dy) ? landing(i, straightClass[i]) : -1;
        const qint32 here = scores[node];
        const auto offer = [&](int i, qint64 nl, qint64 cost) {
            if (nl < 0 || nl >= kLevels)
                return;
            reset(nl);
            const qint64 next = nl * tiles + tile + nodeStep[i];
            if (closed[size_t(next)])
                return;
            const qint64 score = here + cost;
            if (scores[next] == -1 || score < scores[next]) {
                scores[next] = qint32(score);
                predecessors[next] = qint32(node);
                heap.Push(score + octile(goalX - bx - kDirections[i].dx, goalY - by - kDirections[i].dy, 10, 4), next);
            }
        };
        for (int i = 0; i < 4; ++i)
            offer(i, straight[i], kClassCost[straightClass[i]]);
        for (int i = 4; i < 8; ++i) {
            // Both side tiles must be reachable from this height (they lie in the box whenever
            // the diagonal neighbour does).
            if (straight[kSideX[i]] < 0 || straight[kSideY[i]] < 0
                || (!inside && !inBox(bx + kDirections[i].dx, by + kDirections[i].dy)))
                continue;
            int costClass = 0;
            const qint64 nl = landing(i, costClass);
            offer(i, nl, kDiagonalCost[costClass]);
        }
    }
    return -1;
}

QList<qint64> NavGrid::CoarsePath(qint64 fromX, qint64 fromY, qint64 toX, qint64 toY)
{
    const qint64 start = (fromY / 8) * CellsWide + fromX / 8;
    const qint64 goal = (toY / 8) * CellsWide + toX / 8;
    const qint64 goalX = toX / 8, goalY = toY / 8;
    const qint64 cells = CellsWide * CellsHigh;
    // An end off the cells (also in the last partial column or row of a grid whose sides
    // are no multiple of 8) has no cell to start from.
    const auto onCells = [this](qint64 x, qint64 y) { return x >= 0 && y >= 0 && x / 8 < CellsWide && y / 8 < CellsHigh; };
    if (!onCells(fromX, fromY) || !onCells(toX, toY))
        return {};
    if (qint64(mCoarse.size()) != cells)
        findCellMoves();
    mCoarseFrom.resize(size_t(cells));
    for (CoarseCell& cell : mCoarse) {
        cell.score = -1;
        cell.done = 0;
    }
    qint64 cellStep[8];
    for (int i = 0; i < 8; ++i)
        cellStep[i] = kDirections[i].dy * CellsWide + kDirections[i].dx;
    CoarseCell* state = mCoarse.data();

    NavHeap heap;
    state[start].score = 0;
    mCoarseFrom[size_t(start)] = -1;
    heap.Push(0, start);
    qint64 pops = 0;
    while (heap.Count() > 0) {
        const qint64 c = heap.Pop();
        if (state[c].done)
            continue;
        state[c].done = 1;
        if (c == goal)
            break;
        if (++pops % kCancelEvery == 0 && cancelled())
            return {};
        const qint64 cx = quint32(c) % quint32(CellsWide), cy = quint32(c) / quint32(CellsWide);
        const uchar moves = state[c].moves;
        const qint32 here = state[c].score;
        for (int i = 0; i < 8; ++i) {
            if (!(moves & (1 << i)))
                continue;
            const qint64 n = c + cellStep[i];
            CoarseCell& next = state[n];
            if (next.done)
                continue;
            const qint64 score = here + (kDirections[i].diagonal ? kCellDiagonalCost[next.cls] : kCellCost[next.cls]);
            if (next.score == -1 || score < next.score) {
                next.score = qint32(score);
                mCoarseFrom[size_t(n)] = qint32(c);
                heap.Push(score + octile(goalX - cx - kDirections[i].dx, goalY - cy - kDirections[i].dy, 80, 32), n);
            }
        }
    }
    if (!state[goal].done)
        return {};
    QList<qint64> path;
    for (qint64 c = goal; c >= 0; c = mCoarseFrom[size_t(c)])
        path.append(c);
    std::reverse(path.begin(), path.end());
    return path;
}

void NavGrid::findCellMoves()
{
    // The moves of the cell search depend on the cell bytes alone, which never change after
    // Load: worked out once per grid, each cell gets a bit per direction it may step in (in
    // the order of kDirections). A straight move needs the cell's link and a neighbour with
    // walkable tiles; a diagonal one also needs the square closed: the cell's two links and the
    // side cells' links towards the neighbour, none of them off the grid.
    const qint64 cells = CellsWide * CellsHigh, wide = CellsWide;
    mCoarse.assign(size_t(cells), CoarseCell{-1, 0, 0, 0, 0});
    const uchar* b = reinterpret_cast<const uchar*>(Cells.constData());
    const auto walkable = [&](qint64 c) { return (b[c] & kHasWalkable) != 0; };
    for (qint64 cy = 0; cy < CellsHigh; ++cy)
        for (qint64 cx = 0; cx < CellsWide; ++cx) {
            const qint64 c = cy * wide + cx;
            const uchar links = b[c];
            const bool north = cy > 0 && (links & kLinkNorth), south = cy + 1 < CellsHigh && (links & kLinkSouth);
            const bool west = cx > 0 && (links & kLinkWest), east = cx + 1 < wide && (links & kLinkEast);
            uchar moves = 0;
            if (north && walkable(c - wide))
                moves |= 1;
            if (east && walkable(c + 1))
                moves |= 2;
            if (south && walkable(c + wide))
                moves |= 4;
            if (west && walkable(c - 1))
                moves |= 8;
            if (north && east && (b[c - wide] & kLinkEast) && (b[c + 1] & kLinkNorth) && walkable(c - wide + 1))
                moves |= 16;
            if (south && east && (b[c + wide] & kLinkEast) && (b[c + 1] & kLinkSouth) && walkable(c + wide + 1))
                moves |= 32;
            if (south && west && (b[c + wide] & kLinkWest) && (b[c - 1] & kLinkSouth) && walkable(c + wide - 1))
                moves |= 64;
            if (north && west && (b[c - wide] & kLinkWest) && (b[c - 1] & kLinkNorth) && walkable(c - wide - 1))
                moves |= 128;
            mCoarse[size_t(c)].moves = moves;
            mCoarse[size_t(c)].cls = (links >> 4) & 3;
        }
}

bool NavGrid::CellTile(qint64 cell, qint64& x, qint64& y) const
{
    const qint64 left = (cell % CellsWide) * 8, top = (cell / CellsWide) * 8;
    qint64 best = -1;
    for (qint64 i = 0; i < 8; ++i)
        for (qint64 j = 0; j < 8; ++j) {
            if (!IsWalkable(left + j, top + i))
                continue;
            // Twice the Manhattan distance from the centre, which lies between tiles 3 and 4.
            const qint64 d = std::abs(2 * j - 7) + std::abs(2 * i - 7);
            if (best < 0 || d < best) {
                best = d;
                x = left + j;
                y = top + i;
            }
        }
    return best >= 0;
}

QList<QPoint> NavGrid::Simplify(const QList<QPoint>& points)
{
    if (points.size() < 3)
        return points;
    QList<QPoint> kept{points.first()};
    for (qsizetype i = 1; i + 1 < points.size(); ++i)
        if (points[i] - points[i - 1] != points[i + 1] - points[i])
            kept.append(points[i]);
    kept.append(points.last());
    return kept;
}
