/*
 * Checks which marker a pointer position hits, without a canvas or a paint. The tests set the
 * markers' Bounds by hand, as a paint would leave them, and ask MarkerLayer::MarkerAt together
 * with the categories shown. A marker can be hit only if its category is visible and its box is
 * not empty; among several, the distance to the box's centre decides.
 */
#include "core/model/MapMarker.h"
#include "mapview/MarkerLayer.h"
#include "mapview/VisibleCategories.h"

#include <gtest/gtest.h>

using core::model::MapMarker;
using core::model::MarkerFacet;

namespace {

std::shared_ptr<MapMarker> marker(const QString& category, std::optional<QRect> bounds)
{
    auto m = std::make_shared<MapMarker>(0, 0, MarkerFacet::Felucca, "OTHER", "m", category,
                                         core::model::MarkerIconList());
    m->Bounds = bounds;
    return m;
}

std::shared_ptr<MapMarker> hit(QPoint p, const MapScene::MarkerList& markers, const QStringList& shown = {"Towns"})
{
    return MarkerLayer::MarkerAt(p, markers, VisibleCategories(shown));
}

TEST(MarkerHitTest, IconBoxHoldsItsEdges)
{
    const auto icon = marker("Towns", QRect(100, 100, 16, 16));
    struct Case {
        QPoint pointer;
        bool hits;
    };
    // Both edges count: a box at 100 with a width of 16 is hit from 100 to 116, which is 17
    // positions. QRect::contains would already stop at 115.
    const Case cases[] = {
        {{100, 100}, true}, {{116, 116}, true}, {{108, 116}, true}, {{116, 100}, true},
        {{117, 100}, false}, {{99, 100}, false}, {{100, 117}, false}, {{100, 99}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit(c.pointer, {icon}) == icon, c.hits) << c.pointer.x() << "," << c.pointer.y();
}

TEST(MarkerHitTest, SkippedAndUnpaintedMarkersAreNeverHit)
{
    // The empty box the last paint left on a skipped marker lies at (0, 0): nothing hits it.
    const auto skipped = marker("Towns", QRect(0, 0, 0, 0));
    const auto unpainted = marker("Towns", std::nullopt);
    // With edges that count, a box of size 0 at (0, 0) would still hold the point (0, 0), so empty
    // boxes have to be ruled out on their own.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(-1, 0)})
        EXPECT_EQ(hit(p, {skipped, unpainted}), nullptr);
}

TEST(MarkerHitTest, HiddenCategoryIsNeverHit)
{
    const auto hidden = marker("Dungeons", QRect(10, 10, 16, 16));
    EXPECT_EQ(hit({12, 12}, {hidden}), nullptr);
    EXPECT_EQ(hit({12, 12}, {hidden}, {"dungeons"}), hidden); // letter case ignored
    const auto own = marker("$internal$", QRect(10, 10, 16, 16));
    EXPECT_EQ(hit({12, 12}, {own}, {}), own); // the program's own markers are always shown
}

TEST(MarkerHitTest, NearestCentreWinsAndTheEarlierOnATie)
{
    // The pointer at (50, 50): one centre 5 away, the other 3, whatever the list order.
    const auto farther = marker("Towns", QRect(37, 42, 16, 16)); // centre (45, 50): 5
    const auto near = marker("Towns", QRect(45, 42, 16, 16));    // centre (53, 50): 3
    EXPECT_EQ(hit({50, 50}, {farther, near}), near);
    EXPECT_EQ(hit({50, 50}, {near, farther}), near);
    // The same box as near, so both centres are 3 away and only the list order can decide;
    // swapping the two shows that it does.
    const auto twin = marker("Towns", QRect(45, 42, 16, 16));
    EXPECT_EQ(hit({50, 50}, {near, twin}), near);
    EXPECT_EQ(hit({50, 50}, {twin, near}), twin);
}

} // namespace
