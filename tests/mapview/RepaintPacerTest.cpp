/*
 * Drives the pacer with made-up paint times and a counter in place of a real widget. The pacer is
 * given two callbacks: one repaints, the other reports how long the last paint took and how long
 * ago it was, in nanoseconds. The first test looks only at the decision made on a request, the
 * second lets the wait run out.
 */
#include "mapview/RepaintPacer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMs = 1'000'000; // nanoseconds

TEST(RepaintPacerTest, ALightPaintRepaintsAtOnceAHeavyOneWaitsItsOwnLength)
{
    const struct {
        const char* name;
        RepaintPacer::PaintTimes last;
        bool atOnce;
        int mostWaitMs; // when not at once
    } cases[] = {
        {"before the first paint", {0, -1}, true, 0},
        {"a light paint a tick ago", {1 * kMs, 10 * kMs}, true, 0},
        {"a paint as long as the time since", {12 * kMs, 12 * kMs}, true, 0},
        {"a heavy paint just over", {30 * kMs, 1 * kMs}, false, 29},
        {"a heavy paint half its length ago", {200 * kMs, 100 * kMs}, false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int repaints = 0;
        RepaintPacer pacer([&] { ++repaints; }, [&] { return c.last; });
        pacer.Request();
        EXPECT_EQ(repaints, c.atOnce ? 1 : 0);
        EXPECT_EQ(pacer.Waiting(), !c.atOnce);
        // A 30 ms paint with 1 ms gone since leaves at most 30 - 1 = 29 ms.
        if (!c.atOnce) {
            EXPECT_GT(pacer.WaitLeft(), 0);
            EXPECT_LE(pacer.WaitLeft(), c.mostWaitMs);
        }
    }
}

TEST(RepaintPacerTest, RequestsWhileOneWaitsGiveOneRepaint)
{
    int repaints = 0;
    RepaintPacer pacer([&] { ++repaints; }, [] { return RepaintPacer::PaintTimes{5 * kMs, 0}; });
    for (int i = 0; i < 10; ++i)
        pacer.Request();
    EXPECT_EQ(repaints, 0);
    // The wait can end only while events are processed, which qWaitFor does; 5000 ms is just the
    // upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return repaints > 0; }, 5000));
    EXPECT_EQ(repaints, 1);
    EXPECT_FALSE(pacer.Waiting());
}

} // namespace
