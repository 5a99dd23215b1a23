/*
 * Draws a game world from a seed and exports it as map, statics, radar-colour and tile-data bytes.
 * The constructor does all the drawing: noise shapes terrain and altitude, then roads are painted,
 * then town squares and houses are laid over them. The export methods only read the result, and
 * the static ones work from the constant tables without a world. Per-tile variation comes from a
 * position hash, while town placement draws from one generator passed by reference, so the order
 * of its draws is part of the result.
 */
#include "SampleWorld.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using GameFileWriters::Colour15;

// Land tile ids: four looks of each terrain, chosen per tile.
constexpr quint16 kLandBase[SampleWorld::TerrainCount] = {0xA8, 0x64, 0x16, 0x03, 0xC4, 0x220, 0x11A, 0x71, 0x442};
// Indexed by Terrain like the other land tables, so a new terrain needs an entry at the same
// position in each.
constexpr const char* kLandName[SampleWorld::TerrainCount] = {
    "water", "shallow water", "sand", "grass", "forest", "rock", "snow", "dirt path", "cobblestones"};
// Tile-data flags: the sea is wet, so no route crosses it; everything else can be walked, and
// the names decide the cost (paths and cobblestones are roads; sand, forest, rock and snow rough).
constexpr quint32 kWet = 0x80, kImpassable = 0x40, kSurface = 0x200, kBridge = 0x400;
constexpr quint32 kLandFlags[SampleWorld::TerrainCount] = {kWet, kWet, 0, 0, 0, 0, 0, 0, 0};
// Colours by terrain, then look, then red, green and blue, each from 0 to 31 as Colour15 expects.
constexpr int kLandColour[SampleWorld::TerrainCount][4][3] = {
    {{1, 4, 13}, {1, 4, 12}, {2, 5, 13}, {1, 5, 14}},     {{3, 9, 18}, {4, 10, 19}, {3, 10, 18}, {4, 9, 19}},
    {{26, 24, 16}, {27, 25, 17}, {25, 23, 15}, {26, 23, 16}}, {{9, 18, 6}, {8, 17, 5}, {10, 19, 7}, {9, 17, 6}},
    {{4, 11, 3}, {5, 12, 4}, {3, 10, 3}, {4, 12, 3}},     {{14, 12, 10}, {15, 13, 11}, {13, 11, 9}, {16, 14, 12}},
    {{29, 29, 30}, {30, 30, 31}, {28, 29, 30}, {31, 31, 31}}, {{19, 15, 10}, {20, 16, 11}, {18, 14, 9}, {19, 16, 10}},
    {{21, 20, 18}, {20, 19, 17}, {22, 21, 19}, {21, 21, 19}}};

constexpr quint16 kTree = 0x0CCA; // four looks
constexpr quint16 kWall = 0x0064;
constexpr quint16 kRoof = 0x05B0;
constexpr quint16 kBridgeDeck = 0x0AAA; // a wooden bridge deck, for bridges over water

// Gives the same value for the same position and seed, whatever the order of calls. Callers add
// different offsets to the seed so that, say, tree placement does not follow the choice of tile
// look.
quint32 hash(qint64 x, qint64 y, quint32 seed)
{
    quint64 h = quint64(x) * 0x9E3779B97F4A7C15ull ^ quint64(y) * 0xC2B2AE3D27D4EB4Full ^ seed * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return quint32(h);
}

// Divides by 2 to the 32nd, so the result is at least 0 and always below 1.
double lattice(qint64 x, qint64 y, quint32 seed) { return hash(x, y, seed) / 4294967296.0; }

double valueNoise(double x, double y, quint32 seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const qint64 ix = qint64(fx), iy = qint64(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double top = lattice(ix, iy, seed) * (1 - tx) + lattice(ix + 1, iy, seed) * tx;
    const double bottom = lattice(ix, iy + 1, seed) * (1 - tx) + lattice(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

double fractal(double x, double y, quint32 seed, int octaves)
{
    double sum = 0, amplitude = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o, x *= 2.03, y *= 2.03, amplitude *= 0.5) {
        sum += amplitude * valueNoise(x, y, seed + quint32(o) * 977);
        total += amplitude;
    }
    return sum / total;
}

} // namespace

// Land must be shaped before towns are placed, because choosing sites and painting roads both read
// the terrain. Given sites leave the generator untouched until the houses are drawn.
SampleWorld::SampleWorld(qint64 width, qint64 height, quint32 seed, const std::vector<TownSite>& towns)
    : mWidth(width), mHeight(height), mSeed(seed), mTerrain(size_t(width * height)), mAltitude(size_t(width * height))
{
    shapeLand(seed);
    std::mt19937 random(seed);
    placeTowns(towns.empty() ? chooseTownSites(random) : towns, random);
}

void SampleWorld::shapeLand(quint32 seed)
{
    // Elevation and woodland on a grid of every fourth tile, smoothed out to each tile.
    constexpr qint64 step = 4;
    // The extra columns and rows let the smoothing below read the neighbour at gx + 1 and gy + 1
    // even for the last tiles.
    const qint64 gw = mWidth / step + 2, gh = mHeight / step + 2;
    const double scale = 1.0 / 700.0; // continents some hundreds of tiles across
    std::vector<float> elevation(size_t(gw * gh)), woods(size_t(gw * gh));
    const double margin = 0.07 * double(std::min(mWidth, mHeight));
    for (qint64 gy = 0; gy < gh; ++gy)
        for (qint64 gx = 0; gx < gw; ++gx) {
            const double x = double(gx * step), y = double(gy * step);
            double e = fractal(x * scale, y * scale, seed, 7);
            // The sea closes the world at its edges.
            const double edge = std::min({x, y, double(mWidth) - x, double(mHeight) - y}) / margin;
            // The edge factor rises from 0 at the border to 1 at the margin, and the clamp covers
            // grid points beyond the map. At the border e is -0.02, which is deep sea even with
            // jitter; inland, noise of 0.5 gives 0.57, which is grass or forest.
            e = e * std::clamp(edge, 0.0, 1.0) * 1.18 - 0.02;
            elevation[size_t(gy * gw + gx)] = float(e);
            woods[size_t(gy * gw + gx)] = float(fractal(x / 260.0, y / 260.0, seed + 55, 4));
        }
    for (qint64 y = 0; y < mHeight; ++y) {
        const qint64 gy = y / step;
        const double ty = double(y % step) / step;
        for (qint64 x = 0; x < mWidth; ++x) {
            const qint64 gx = x / step;
            const double tx = double(x % step) / step;
            // Weighs the four grid points around the tile by closeness; x = 6 lies halfway between
            // grid columns 1 and 2.
            auto at = [&](const std::vector<float>& grid) {
                const size_t i = size_t(gy * gw + gx);
                return (grid[i] * (1 - tx) + grid[i + 1] * tx) * (1 - ty)
                    + (grid[i + size_t(gw)] * (1 - tx) + grid[i + size_t(gw) + 1] * tx) * ty;
            };
            // Adds less than 0.012 per tile, which frays the borders between terrains that the
            // smooth grid would leave as clean curves.
            const double jitter = (hash(x, y, seed + 9) & 0xFFFF) / 65536.0 * 0.012;
            const double e = at(elevation) + jitter;
            Terrain t;
            double z;
            // Land heights meet where bands meet: grass climbs from 0 to 30 at 0.69, rock from 30
            // to 90 at 0.81, and snow goes on from 90. Snow would pass 127 at about 0.933, hence
            // the clamp before the narrowing to qint8.
            if (e < 0.42) { t = Deep; z = -5; }
            else if (e < 0.47) { t = Shallow; z = -3; }
            else if (e < 0.49) { t = Sand; z = 0; }
            else if (e < 0.69) { t = at(woods) + jitter > 0.54 ? Forest : Grass; z = (e - 0.49) * 150; }
            else if (e < 0.81) { t = Rock; z = 30 + (e - 0.69) * 500; }
            else { t = Snow; z = 90 + (e - 0.81) * 300; }
            terrain(x, y) = t;
            mAltitude[size_t(y * mWidth + x)] = qint8(std::clamp(z, -128.0, 127.0));
        }
    }
}

// Dry places far enough apart, as many as the world's size calls for; their sizes are left open.
std::vector<SampleWorld::TownSite> SampleWorld::chooseTownSites(std::mt19937& random) const
{
    // One town per 2.5 million tiles, but no fewer than 3 and no more than 12 are sought; 4000 x
    // 4000 tiles call for 6.
    const qint64 wanted = std::clamp<qint64>(mWidth * mHeight / 2'500'000, 3, 12);
    const double apart = std::min(mWidth, mHeight) / 5.0;
    std::vector<TownSite> towns;
    // The limit on attempts ends the search in a world with little dry land, which may then get
    // fewer towns than wanted, or none.
    for (int attempt = 0; attempt < 4000 && qint64(towns.size()) < wanted; ++attempt) {
        // Keeps centres at least 60 tiles from the edges. Both sides of the world must be longer
        // than 120 tiles for the remainder to make sense.
        const qint64 x = 60 + qint64(random() % quint32(mWidth - 120));
        const qint64 y = 60 + qint64(random() % quint32(mHeight - 120));
        const quint8 t = terrain(x, y);
        if (t != Grass && t != Forest)
            continue;
        if (std::any_of(towns.begin(), towns.end(), [&](const TownSite& p) { return std::hypot(p.x - x, p.y - y) < apart; }))
            continue;
        towns.push_back({x, y, 0}); // its size is drawn when it is built
    }
    return towns;
}

// Takes the sites by value so that it can sort them. House plots start 8 to 11 tiles apart across
// and 9 to 11 down, while houses are at most 7 by 6, so neighbours never touch; about one plot in
// five stays empty.
void SampleWorld::placeTowns(std::vector<TownSite> towns, std::mt19937& random)
{
    // Roads first, so that the towns lie over them.
    std::sort(towns.begin(), towns.end(), [](const TownSite& a, const TownSite& b) { return a.x < b.x; });
    for (size_t i = 1; i < towns.size(); ++i)
        paintRoad(towns[i - 1].x, towns[i - 1].y, towns[i].x, towns[i].y);
    // Stored in the sorted order the roads were painted in, which roadWalk relies on to follow
    // them.
    for (const TownSite& town : towns)
        mTowns.emplace_back(int(town.x), int(town.y));

    for (const TownSite& town : towns) {
        // A given reach uses no random draw; otherwise it is 20 to 35 tiles.
        const qint64 half = town.half > 0 ? town.half : 20 + qint64(random() % 16);
        // Read before the square is levelled; its dry tiles and its houses all take this height.
        const qint8 base = altitude(town.x, town.y);
        for (qint64 y = std::max<qint64>(0, town.y - half); y <= std::min(mHeight - 1, town.y + half); ++y)
            for (qint64 x = std::max<qint64>(0, town.x - half); x <= std::min(mWidth - 1, town.x + half); ++x)
                if (terrain(x, y) != Deep && terrain(x, y) != Shallow) {
                    terrain(x, y) = Town;
                    mAltitude[size_t(y * mWidth + x)] = base;
                }
        // Houses in rows, with streets between.
        for (qint64 y = town.y - half + 2; y + 6 < town.y + half; y += 9 + qint64(random() % 3))
            for (qint64 x = town.x - half + 2; x + 6 < town.x + half; x += 8 + qint64(random() % 4))
                if (random() % 5 != 0)
                    mHouses.push_back({x, y, 5 + qint64(random() % 3), 5 + qint64(random() % 2), base});
    }
}

// Paints an L, first along row y0 and then along column x1. roadWalk bends the same way, so the
// two must change together.
void SampleWorld::paintRoad(qint64 x0, qint64 y0, qint64 x1, qint64 y1)
{
    auto paint = [&](qint64 x, qint64 y) {
        for (qint64 dy = 0; dy < 4; ++dy)
            for (qint64 dx = 0; dx < 4; ++dx) {
                // The 4 x 4 brush reaches right and down from the line, so at the map's edge it is
                // clamped back inside.
                quint8& t = terrain(std::clamp<qint64>(x + dx, 0, mWidth - 1), std::clamp<qint64>(y + dy, 0, mHeight - 1));
                // Water and snow keep their terrain, so a road breaks off there and resumes
                // beyond.
                if (t == Grass || t == Forest || t == Sand || t == Rock)
                    t = Road;
            }
    };
    for (qint64 x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        paint(x, y0);
    for (qint64 y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        paint(x1, y);
}

GameFileWriters::Cell SampleWorld::cell(qint64 x, qint64 y) const
{
    const quint8 t = terrain(x, y);
    // The low two hash bits choose one of the four looks, so asking for the same cell again gives
    // the same tile.
    return {quint16(kLandBase[t] + (hash(x, y, mSeed + 3) & 3)), altitude(x, y)};
}

QByteArray SampleWorld::mapData() const
{
    return GameFileWriters::MapBlocks(mWidth, mHeight, [this](qint64 x, qint64 y) { return cell(x, y); });
}

void SampleWorld::staticsFiles(QByteArray& index, QByteArray& statics) const
{
    const qint64 rows = mHeight / 8;
    QList<QList<GameFileWriters::StaticObject>> perBlock((mWidth / 8) * rows);
    auto add = [&](qint64 x, qint64 y, quint16 object, qint64 z) {
        // Blocks are numbered down each column, the order MapBlocks writes them in. With 16 rows
        // of tiles, tile (9, 3) falls in block 1 * 2 + 0 = 2 at (1, 3).
        perBlock[(x / 8) * rows + y / 8].append({object, quint8(x % 8), quint8(y % 8), qint8(std::clamp<qint64>(z, -128, 127))});
    };
    for (qint64 y = 0; y < mHeight; ++y)
        for (qint64 x = 0; x < mWidth; ++x) {
            const quint8 t = terrain(x, y);
            // Trees stand on about 30 percent of forest and 0.8 percent of grass tiles. Roads and
            // squares have replaced those terrains by now, so no tree grows on them. The look is
            // taken from higher bits of the same hash.
            const quint32 h = hash(x, y, mSeed + 21);
            if ((t == Forest && h % 100 < 30) || (t == Grass && h % 1000 < 8))
                add(x, y, quint16(kTree + (h >> 8) % 4), altitude(x, y));
        }
    for (const House& house : mHouses)
        for (qint64 y = house.y; y < house.y + house.h; ++y)
            for (qint64 x = house.x; x < house.x + house.w; ++x) {
                // Every tile of a house gets a wall piece; inner tiles all get a roof piece and
                // edge tiles every second one. A 5 x 5 house has 25 walls and 9 + 8 = 17 roofs.
                // The roof lies 20 up, the wall height given in tileData.
                const bool edge = x == house.x || y == house.y || x == house.x + house.w - 1 || y == house.y + house.h - 1;
                add(x, y, kWall, house.altitude);
                if (!edge || (x + y) % 2 == 0)
                    add(x, y, kRoof, house.altitude + 20);
            }
    GameFileWriters::StaticsFiles(perBlock, index, statics);
}

QByteArray SampleWorld::radarColours()
{
    // Land ids fill the first 16384 entries and static ids follow, hence the offset added below.
    // Ids not set here stay 0, which is black.
    QList<quint16> entries(32768, 0);
    for (int t = 0; t < TerrainCount; ++t)
        for (int v = 0; v < 4; ++v)
            entries[kLandBase[t] + v] = Colour15(kLandColour[t][v][0], kLandColour[t][v][1], kLandColour[t][v][2]);
    const int trees[4][3] = {{2, 8, 2}, {3, 9, 2}, {2, 7, 1}, {3, 8, 3}};
    for (int v = 0; v < 4; ++v)
        entries[16384 + kTree + v] = Colour15(trees[v][0], trees[v][1], trees[v][2]);
    entries[16384 + kWall] = Colour15(17, 17, 16);
    entries[16384 + kRoof] = Colour15(20, 6, 4);
    return GameFileWriters::RadarColours(entries);
}

QList<qint64> SampleWorld::townRadarEntries()
{
    QList<qint64> entries;
    for (int v = 0; v < 4; ++v)
        entries << kLandBase[Town] + v;
    // Addition binds tighter than the shift, so two whole entry numbers are appended after the
    // four cobblestone ones.
    return entries << 16384 + kWall << 16384 + kRoof;
}

QByteArray SampleWorld::tileData()
{
    QList<GameFileWriters::LandTile> land;
    for (int t = 0; t < TerrainCount; ++t)
        for (int v = 0; v < 4; ++v)
            land.append({quint16(kLandBase[t] + v), kLandFlags[t], QByteArray(kLandName[t])});
    QList<GameFileWriters::StaticTile> statics;
    // Trees and walls block; a roof is a surface one can stand on; a bridge deck is a surface
    // entered half way up, and a road by its name.
    for (int v = 0; v < 4; ++v)
        statics.append({quint16(kTree + v), kImpassable, 20, QByteArray("tree")});
    statics.append({kWall, kImpassable, 20, QByteArray("stone wall")});
    statics.append({kRoof, kSurface, 3, QByteArray("roof")});
    statics.append({kBridgeDeck, kSurface | kBridge, 2, QByteArray("wooden bridge")});
    // 512 groups cover static ids up to 16383; TileData drops ids beyond its groups, so too small
    // a number would lose the trees first.
    return GameFileWriters::TileData(land, statics, 512);
}

// Each leg stops one tile short of its end because the next leg starts there. From (0, 0) to (2,
// 1) it gives (1, 1), (2, 1) and (3, 1).
std::vector<QPoint> SampleWorld::roadWalk() const
{
    std::vector<QPoint> way;
    // A road is 4 tiles wide from its painted line; the walker keeps to its middle.
    auto walkTo = [&way](QPoint from, QPoint to) {
        const int stepX = to.x() >= from.x() ? 1 : -1;
        for (int x = from.x(); x != to.x(); x += stepX)
            way.emplace_back(x + 1, from.y() + 1);
        const int stepY = to.y() >= from.y() ? 1 : -1;
        for (int y = from.y(); y != to.y(); y += stepY)
            way.emplace_back(to.x() + 1, y + 1);
    };
    for (size_t i = 1; i < mTowns.size(); ++i)
        walkTo(mTowns[i - 1], mTowns[i]);
    // The copy is needed because inserting a vector's own range into itself is not allowed.
    const std::vector<QPoint> there = way;
    way.insert(way.end(), there.rbegin(), there.rend());
    // With fewer than two towns no leg is walked, so the centre is added to make sure the caller
    // gets at least one point.
    if (way.empty())
        way.emplace_back(int(mWidth / 2), int(mHeight / 2));
    return way;
}
