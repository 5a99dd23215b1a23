/*
 * Checks the house display from its data up to its pixels. A multi type is turned into an icon key
 * and the key into a picture, while a store keeps buildings and single pieces; the pieces of a
 * facet are grouped into footprints or small symbols. The early tests call these parts directly
 * with hand-made tables and tile sets, so they need no canvas. The later ones fill the store of a
 * real canvas, paint it and look at chosen pixels of its back buffer.
 */
#include "MapCanvasFixture.h"

#include "core/model/HouseIconTable.h"
#include "core/model/MapMembers.h"
#include "mapview/HouseFootprints.h"
#include "mapview/HouseIconKey.h"
#include "mapview/HousePictures.h"
#include "mapview/HouseStore.h"

#include <QPainter>

#include <algorithm>

using namespace core::model;
using Rule = HouseIconKey::Rule;

namespace {

struct KeyCase {
    qint16 type;
    Rule rule;
    const char* key;
};

// Many rows stand at the ends of a range of types, where an off-by-one would show: 0 and 7 give
// SmallBoat, 8 already gives MediumBoat. Some types lie far from their range, such as 5246, a Keep
// like 124 and 125. The rows from 5100 to 5243 expect the number itself as the key.
TEST(HouseIconKeyTest, EachMultiTypeHasItsKeyNoPictureOrTheFallback)
{
    const KeyCase cases[] = {
        {0, Rule::Icon, "SmallBoat"},       {7, Rule::Icon, "SmallBoat"},      {8, Rule::Icon, "MediumBoat"},
        {15, Rule::Icon, "MediumBoat"},     {16, Rule::Icon, "LargeBoat"},     {23, Rule::Icon, "LargeBoat"},
        {24, Rule::Icon, "Galleon"},        {71, Rule::Icon, "Galleon"},       {72, Rule::Fallback, ""},
        {99, Rule::Fallback, ""},           {100, Rule::Icon, "SmallHouse"},   {111, Rule::Icon, "SmallHouse"},
        {112, Rule::Icon, "Tent"},          {115, Rule::Icon, "Tent"},         {116, Rule::Icon, "LargeHouse"},
        {117, Rule::Icon, "LargeHouse"},    {118, Rule::Icon, "TwoStory"},     {121, Rule::Icon, "TwoStory"},
        {122, Rule::Icon, "Tower"},         {123, Rule::Icon, "Tower"},        {124, Rule::Icon, "Keep"},
        {125, Rule::Icon, "Keep"},          {5246, Rule::Icon, "Keep"},        {126, Rule::Icon, "Castle"},
        {127, Rule::Icon, "Castle"},        {5247, Rule::Icon, "Castle"},      {5249, Rule::Icon, "Castle"},
        {128, Rule::Fallback, ""},          {134, Rule::Fallback, ""},         {135, Rule::Icon, "Patio"},
        {136, Rule::Fallback, ""},          {140, Rule::Icon, "Patio"},        {141, Rule::Icon, "Patio"},
        {150, Rule::Icon, "Patio"},         {152, Rule::Icon, "SmallTower"},   {153, Rule::Fallback, ""},
        {154, Rule::Icon, "LogCabin"},      {156, Rule::NoPicture, ""},        {158, Rule::Icon, "Villa"},
        {160, Rule::Icon, "SmallStoneShop"}, {162, Rule::Icon, "SmallShop"},   {163, Rule::Fallback, ""},
        {5099, Rule::Fallback, ""},         {5100, Rule::Icon, "5100"},        {5120, Rule::Icon, "5120"},
        {5243, Rule::Icon, "5243"},         {5244, Rule::Fallback, ""},        {5250, Rule::Fallback, ""},
        {-1, Rule::Fallback, ""},           {16383, Rule::Fallback, ""},
    };
    for (const KeyCase& c : cases) {
        const HouseIconKey key = HouseIconKey::Of(c.type);
        EXPECT_EQ(key.rule, c.rule) << c.type;
        EXPECT_EQ(key.Key, QLatin1String(c.key)) << c.type;
    }
}

// One flat colour, so that a single pixel is enough to tell which picture was found or drawn.
QImage filled(QColor colour, QSize size = QSize(4, 4))
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// Keys are found whatever their case: type 124 has the key Keep and finds the entry keep, and 5120
// rotated finds ROT_5120. A rotated icon has rot_ before the plain key and counts only while the
// plain icon exists too.
TEST(HousePicturesTest, TheRotatedIconIsLookedUpOnlyOnceThePlainOneExists)
{
    auto icons = std::make_shared<HouseIconTable>();
    icons->insert("keep", filled(Qt::green));
    icons->insert("rot_Tower", filled(Qt::blue)); // without a plain "Tower"
    icons->insert("5120", filled(Qt::yellow));
    icons->insert("ROT_5120", filled(Qt::cyan));
    HousePictures pictures([icons] { return icons; });

    EXPECT_EQ(pictures.House_GetImage_Specific(124, false).pixelColor(0, 0), QColor(Qt::green));
    // The plain icon does not stand in for a missing rotated one; the result is a null picture.
    EXPECT_TRUE(pictures.House_GetImage_Specific(124, true).isNull()) << "no rotated keep";
    EXPECT_TRUE(pictures.House_GetImage_Specific(122, true).isNull()) << "no plain tower";
    EXPECT_TRUE(pictures.House_GetImage_Specific(122, false).isNull());
    EXPECT_EQ(pictures.House_GetImage_Specific(5120, false).pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(pictures.House_GetImage_Specific(5120, true).pixelColor(0, 0), QColor(Qt::cyan));
    // Type 156 has the rule NoPicture and gives a null picture, unlike an unknown type, which gets
    // the small fallback square.
    EXPECT_TRUE(pictures.House_GetImage_Specific(156, false).isNull());

    const QImage fallback = pictures.House_GetImage_Specific(80, true);
    EXPECT_EQ(fallback.size(), QSize(2, 2));
    EXPECT_EQ(fallback.pixelColor(1, 1), QColor(51, 51, 51));
    // Copies of a QImage keep the same cacheKey while they share their pixels, so equal keys mean
    // one shared picture and not two that look alike.
    EXPECT_EQ(pictures.House_GetImage_Specific(4000, false).cacheKey(), fallback.cacheKey()) << "made once";

    HousePictures none([] { return std::shared_ptr<HouseIconTable>(); });
    EXPECT_TRUE(none.House_GetImage_Specific(124, false).isNull());
}

// The lookup takes no facet, so the building on facet 1 is found like the one on facet 0.
// HouseIndexAt gives the place in Buildings, or -1 when no building stands there.
TEST(HouseStoreTest, BuildingsAreFoundByPositionWhateverTheirFacet)
{
    HouseStore houses;
    houses.Buildings << UOBuilding(MapPoint{100, 200}, 122, 0) << UOBuilding(MapPoint{5, 6}, 3, 1);
    EXPECT_TRUE(houses.HasHouse(MapPoint{5, 6}));
    EXPECT_FALSE(houses.HasHouse(MapPoint{6, 5}));
    EXPECT_EQ(houses.HouseIndexAt(MapPoint{100, 200}), 0);
    EXPECT_EQ(houses.HouseIndexAt(MapPoint{5, 6}), 1);
    EXPECT_EQ(houses.HouseIndexAt(MapPoint{0, 0}), -1);
}

TEST(HouseStoreTest, PiecesAreKeptByFacetAndTileAndATileGoesWithItsLastPiece)
{
    // The key is x * 65536 + y, here 1 * 65536 + 2 = 65538. So y has to stay below 65536, or it
    // would run into the next x and TileOfKey could not split the key again.
    EXPECT_EQ(HouseStore::HousePieceKey(1, 2), 65538);
    EXPECT_EQ(HouseStore::HousePieceKey(0, 65535), 65535);
    EXPECT_EQ(HouseStore::TileOfKey(HouseStore::HousePieceKey(1234, 567)), (MapPoint{1234, 567}));

    HouseStore houses;
    EXPECT_FALSE(houses.HasPieceStore());
    houses.RemoveHousePiece(MapPoint{1, 1}, 16384, 0); // never recorded: nothing happens
    EXPECT_FALSE(houses.HasPieceStore());

    // These four calls leave two ids on facet 0 and one on facet 3: the second 16384 is a
    // duplicate in a set, and the same id on another facet is kept apart.
    houses.AddHousePiece(MapPoint{1, 2}, 16384, 0);
    houses.AddHousePiece(MapPoint{1, 2}, 16384, 0);
    houses.AddHousePiece(MapPoint{1, 2}, 16500, 0);
    houses.AddHousePiece(MapPoint{1, 2}, 16384, 3);
    ASSERT_TRUE(houses.PiecesOn(0));
    EXPECT_EQ(houses.PiecesOn(0)->size(), 1);
    EXPECT_EQ(houses.PiecesOn(0)->value(65538), (HouseStore::PieceIds{16384, 16500}));
    EXPECT_FALSE(houses.PiecesOn(1));

    houses.RemoveHousePiece(MapPoint{1, 2}, 16500, 0);
    EXPECT_TRUE(houses.PiecesOn(0)->contains(65538)) << "one piece is left";
    // 16999 was never on this tile, so removing it changes nothing. One removal of 16384 is enough
    // although it was added twice, and the tile's entry goes with it.
    houses.RemoveHousePiece(MapPoint{1, 2}, 16999, 0);
    houses.RemoveHousePiece(MapPoint{1, 2}, 16384, 0);
    ASSERT_TRUE(houses.PiecesOn(0)) << "the facet's tiles stay";
    EXPECT_TRUE(houses.PiecesOn(0)->isEmpty());
    EXPECT_EQ(houses.PiecesOn(3)->size(), 1);
}

HouseStore::Tiles tiles(const QList<MapPoint>& covered)
{
    HouseStore::Tiles pieces;
    for (const MapPoint& p : covered)
        pieces[HouseStore::HousePieceKey(p.X, p.Y)].insert(16384);
    return pieces;
}

// With step 1 the tiles touch; step 2 leaves one empty tile between neighbours and step 3 leaves
// two.
QList<MapPoint> row(qint64 firstX, qint64 y, int count, int step = 1)
{
    QList<MapPoint> points;
    for (int i = 0; i < count; ++i)
        points << MapPoint{firstX + i * step, y};
    return points;
}

const VisibleMapArea kEverything{-10, -10, 100000, 100000};

// Six tiles are the fewest drawn as a footprint, since a cluster of five still becomes a symbol.
// The 14 edges are six tops, six bottoms and the two ends.
TEST(HouseFootprintsTest, SixPiecesInARowAreOneFootprintOutlinedByFourteenEdges)
{
    const HouseStore::Tiles pieces = tiles(row(10, 10, 6));
    EXPECT_EQ(HouseFootprints::Clusters(pieces).size(), 1);
    const HouseFootprints shapes = HouseFootprints::Of(pieces, kEverything);
    EXPECT_EQ(shapes.Squares.size(), 6);
    EXPECT_EQ(shapes.Edges.size(), 14);
    EXPECT_TRUE(shapes.Symbols.isEmpty());
    // No edge between neighbours: the only vertical edges are the two ends.
    int vertical = 0;
    for (const HouseFootprints::Edge& e : shapes.Edges) {
        if (e.A.X == e.B.X) {
            ++vertical;
            EXPECT_TRUE(e.A.X == 10 || e.A.X == 16) << e.A.X;
        }
    }
    EXPECT_EQ(vertical, 2);
    EXPECT_TRUE(shapes.Edges.contains(HouseFootprints::Edge{{10, 10}, {11, 10}})) << "top of the first tile";
}

TEST(HouseFootprintsTest, TheTintAndOutlineAreDrawnInJoinedPieces)
{
    // A 3 x 2 block with a tail of two tiles below its left column.
    const HouseFootprints shapes =
        HouseFootprints::Of(tiles({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {0, 3}}), kEverything);
    // A block is its top left tile, its width and its height. Column 0 is 4 tiles high and stays
    // alone, while columns 1 and 2 are both 2 high and join: 1 * 4 + 2 * 2 covers the 8 tiles
    // once.
    EXPECT_EQ(shapes.TintBlocks(), (QList<HouseFootprints::Block>{{{0, 0}, 1, 4}, {{1, 0}, 2, 2}}));
    const QList<HouseFootprints::Edge> joined = shapes.JoinedEdges();
    // The outline has six straight sides of 3, 2, 2, 2, 1 and 4 tiles, which add up to the 14
    // single edges checked below.
    EXPECT_EQ(joined.size(), 6);
    EXPECT_TRUE(joined.contains(HouseFootprints::Edge{{0, 0}, {3, 0}}));
    EXPECT_TRUE(joined.contains(HouseFootprints::Edge{{0, 0}, {0, 4}}));
    EXPECT_EQ(shapes.Edges.size(), 14);
}

TEST(HouseFootprintsTest, AGapOfOneTileJoinsTheClusterButEveryTileIsOutlinedAlone)
{
    // The tiles at x 10, 12 and on to 20 touch nowhere, so each keeps its four sides: 6 * 4 = 24.
    // Were they not one cluster, they would come out as six symbols without squares.
    const HouseFootprints shapes = HouseFootprints::Of(tiles(row(10, 10, 6, 2)), kEverything);
    EXPECT_EQ(shapes.Squares.size(), 6) << "the empty tiles between are not tinted";
    EXPECT_EQ(shapes.Edges.size(), 24);
    EXPECT_EQ(HouseFootprints::Clusters(tiles(row(10, 10, 6, 3))).size(), 6) << "a gap of two splits";
}

TEST(HouseFootprintsTest, FiveTilesOrFewerGetASymbolAtTheTileNearestTheirCentre)
{
    // The mean x is 54 / 5 = 10.8 and the mean y is 52 / 5 = 10.4; half a tile more reaches the
    // centres of the tiles, at 11.3 and 10.9.
    const HouseFootprints five =
        HouseFootprints::Of(tiles({{10, 10}, {11, 10}, {12, 10}, {10, 11}, {11, 11}}), kEverything);
    EXPECT_TRUE(five.Squares.isEmpty());
    EXPECT_TRUE(five.Edges.isEmpty());
    EXPECT_EQ(five.Symbols, (QList<MapPoint>{{11, 10}})); // (11.3, 10.9) cut towards zero
    EXPECT_EQ(HouseFootprints::Of(tiles({{40, 7}}), kEverything).Symbols, (QList<MapPoint>{{40, 7}}));

    const VisibleMapArea leftOnly{0, 0, 30, 100};
    EXPECT_TRUE(HouseFootprints::Of(tiles({{40, 7}}), leftOnly).Symbols.isEmpty());
}

QList<qint64> xs(const QList<MapPoint>& points)
{
    QList<qint64> values;
    for (const MapPoint& p : points)
        values << p.X;
    std::sort(values.begin(), values.end());
    return values;
}

TEST(HouseFootprintsTest, OnlyTheVisibleTilesOfAFootprintAreTintedAndTheirEdgesDrawn)
{
    // The row runs from x 10 to 15; the view ends at x 12, so tiles 10 to 12 lie (partly) in it.
    const VisibleMapArea visible{0, 0, 12, 100};
    const HouseFootprints shapes = HouseFootprints::Of(tiles(row(10, 10, 6)), visible);
    EXPECT_EQ(xs(shapes.Squares), (QList<qint64>{10, 11, 12}));
    // Three tops, three bottoms and the west end; none toward the covered tile 13 outside.
    EXPECT_EQ(shapes.Edges.size(), 7);
    // Neighbours are looked up among the covered tiles, visible or not. Otherwise a false wall
    // would stand at x 13 and move along with the view.
    EXPECT_FALSE(shapes.Edges.contains(HouseFootprints::Edge{{13, 10}, {13, 11}}));
}

// The house layer on a canvas: the footprint's outline and the building pictures.
class HousingLayerTest : public MapCanvasFixture {
protected:
    // Each test puts a new table into the App instance, so icons added by one test do not reach
    // the next.
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        icons = std::make_shared<HouseIconTable>();
        core::app::App::instance()->HouseIcons = icons;
    }

    HouseStore& houses() { return canvas().Scene().Houses; }

    /// Paints with map point `centre` at the middle of the canvas (100, 75), at `zoom`.
    const QImage& paintAt(MapPoint centre, double zoom)
    {
        // The offset that brings a point to the middle depends on the zoom, so the zoom is set
        // before centring.
        canvas().setZoomLevel(zoom);
        canvas().CenterOnPoint(centre, 0);
        canvas().grab();
        // This is the canvas's own buffer and not a copy, so a later paintAt changes the picture
        // that an earlier call returned.
        return canvas().BackBuffer();
    }

    /// How many pixels of the outline colour the column at x holds from y0 to y1.
    static int outlinePixels(const QImage& picture, int x, int y0, int y1)
    {
        int count = 0;
        for (int y = y0; y <= y1; ++y)
            count += picture.pixelColor(x, y) == QColor(242, 193, 78);
        return count;
    }

    std::shared_ptr<HouseIconTable> icons;
};

TEST_F(HousingLayerTest, TheOutlineIsTwoPixelsWideFromZoomFourOn)
{
    for (const MapPoint& p : row(10, 10, 6))
        houses().AddHousePiece(p, 16384, 0);
    for (const auto& [zoom, width] : {std::pair{3.9, 1}, std::pair{4.0, 2}}) {
        const QImage& shown = paintAt(MapPoint{13, 10}, zoom);
        const QPoint top = canvas().XYFromCoords(MapPoint{13, 10});
        // Tile (13, 10) lies inside the row, so no vertical edge crosses this column. The four
        // rows about the tile's top take in the whole line at either width.
        EXPECT_EQ(outlinePixels(shown, top.x() + 1, top.y() - 2, top.y() + 1), width) << zoom;
        // Inside the footprint: the picture's red under the dark tint.
        const QColor inside = shown.pixelColor(top.x() + 1, top.y() + 2);
        // A value below 200 shows that the tint darkens the map's red of 255, and the lead over
        // green shows that the red still comes through.
        EXPECT_LT(inside.red(), 200);
        EXPECT_GT(inside.red(), inside.green() + 50);
    }
}

TEST_F(HousingLayerTest, OnTheRotatedMapAFootprintIsTintedWithoutSeamsAroundItsHole)
{
    // An L of 10 x 8 tiles with a hole at (3, 2): its tiles join into several blocks.
    for (qint64 dx = 0; dx < 10; ++dx)
        for (qint64 dy = 0; dy < 8; ++dy)
            if (!(dx >= 6 && dy >= 4) && !(dx == 3 && dy == 2))
                houses().AddHousePiece(MapPoint{100 + dx, 100 + dy}, 16384, 0);
    canvas().setMapIsRotated(true);
    const QImage& shown = paintAt(MapPoint{105, 104}, 6.0);
    const QColor ground = shown.pixelColor(2, 2);
    const auto centre = [&](double x, double y) { return canvas().View().MapToScreen().map(QPointF(x, y)).toPoint(); };
    EXPECT_EQ(shown.pixelColor(centre(103.5, 102.5)), ground) << "the hole";
    // Across the blocks of the tint, below the hole: tinted all the way.
    const QPoint from = centre(100.5, 104.5), to = centre(109.5, 102.5);
    for (int i = 0; i <= 100; ++i) {
        // The product comes before the division because a QPoint holds whole numbers. The line is
        // about 55 pixels long, so 101 samples skip none of its pixels.
        const QPoint p = from + (to - from) * i / 100;
        ASSERT_NE(shown.pixelColor(p), ground) << p.x() << ", " << p.y();
    }
}

TEST_F(HousingLayerTest, ASmallClusterIsAHouseSymbolOfTheSameSizeAtEveryZoom)
{
    for (const MapPoint& p : row(40, 30, 3))
        houses().AddHousePiece(p, 16384, 0);
    // The offsets checked are in screen pixels and equal at both zooms, so a symbol that grew with
    // the map would fail.
    for (const double zoom : {1.0, 5.0}) {
        const QImage& shown = paintAt(MapPoint{41, 30}, zoom);
        const QPoint s = canvas().XYFromCoords(MapPoint{41, 30});
        EXPECT_EQ(shown.pixelColor(s + QPoint(0, 6)), QColor(242, 193, 78)) << "the base, 6 px below";
        EXPECT_EQ(shown.pixelColor(s + QPoint(-6, 0)), QColor(242, 193, 78)) << "a wall, 6 px left";
        EXPECT_LT(shown.pixelColor(s).red(), 80) << "filled dark";
        EXPECT_EQ(shown.pixelColor(s + QPoint(8, 0)), QColor(Qt::red)) << "the map beside it";
    }
}

TEST_F(HousingLayerTest, ABuildingIsCentredOnTheTileBelowRightScaledWithTheZoom)
{
    icons->insert("Tower", filled(Qt::green, QSize(64, 64)));
    houses().Buildings << UOBuilding(MapPoint{100, 200}, 122, 0) << UOBuilding(MapPoint{150, 200}, 122, 2);
    const QImage& shown = paintAt(MapPoint{101, 201}, 0.5);
    const QPoint s = canvas().XYFromCoords(MapPoint{101, 201});
    // The icon's 64 pixels make 32 at zoom 0.5, so it covers s - 16 to s + 15, and the next pixel
    // on either side is map again.
    EXPECT_EQ(shown.pixelColor(s.x() - 16, s.y() - 16), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(s.x() + 15, s.y() + 15), QColor(Qt::green));
    EXPECT_NE(shown.pixelColor(s.x() - 17, s.y()), QColor(Qt::green));
    EXPECT_NE(shown.pixelColor(s.x() + 16, s.y()), QColor(Qt::green));
    // The tower of facet 2 would be centred 50 tiles, or 25 pixels, right of the middle. That is
    // well inside the canvas, so only its facet keeps it away.
    const QPoint other = canvas().XYFromCoords(MapPoint{151, 201});
    EXPECT_NE(shown.pixelColor(other), QColor(Qt::green)) << "a building of another facet waits for its facet";

    store->SetValue("ShowHousing", false);
    canvas().LoadSettings();
    EXPECT_NE(paintAt(MapPoint{101, 201}, 0.5).pixelColor(s), QColor(Qt::green));
    EXPECT_EQ(houses().Buildings.size(), 2) << "still recorded";
}

TEST_F(HousingLayerTest, AKeepWithoutARotatedIconIsDrawnOnlyOnTheFlatMap)
{
    icons->insert("Keep", filled(Qt::green, QSize(16, 16)));
    houses().Buildings << UOBuilding(MapPoint{100, 100}, 124, 0);
    EXPECT_EQ(paintAt(MapPoint{101, 101}, 1.0).pixelColor(100, 75), QColor(Qt::green));
    canvas().setMapIsRotated(true);
    // The rotated picture may arrive after the setter returns, so the test waits for it before
    // looking for the keep.
    ASSERT_TRUE(WaitForPictures(canvas()));
    const QImage& rotated = paintAt(MapPoint{101, 101}, 1.0);
    EXPECT_NE(rotated.pixelColor(100, 75), QColor(Qt::green));
}

} // namespace
