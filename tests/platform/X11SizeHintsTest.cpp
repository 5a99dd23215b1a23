/*
 * Passes size hints in the form Qt writes them through SizeHintsAsMeant and compares the flags and
 * values that come out. Each case pairs a step and base with whether the window asked for a step,
 * while qtHints fills the other fields with fixed values that the loop expects back.
 */
#include "platform/X11SizeHints.h"

#include <gtest/gtest.h>

namespace {

using platform::X11SizeHints;

constexpr std::uint32_t Size = 1u << 3;
constexpr std::uint32_t Gravity = 1u << 9;

// Hints as Qt's xcb platform writes them: a size, a minimum, a gravity, and the given step and
// base.
X11SizeHints qtHints(int step, int base)
{
    X11SizeHints hints{};
    hints.flags = Size | X11SizeHints::MinSize | Gravity | X11SizeHints::ResizeStep | X11SizeHints::BaseSize;
    hints.width = 476;
    hints.height = 600;
    hints.minWidth = hints.minHeight = 96;
    hints.widthStep = hints.heightStep = step;
    hints.baseWidth = hints.baseHeight = base;
    hints.gravity = 10;
    return hints;
}

// Only the step and the base change; a window's size, minimum and gravity are what Qt wrote.
TEST(X11SizeHintsTest, AStepAndBaseGoUnlessTheWindowAskedForAStepAndANegativeBaseGoesAlways)
{
    // The flags left when both step and base go; a case adds back those that must survive, so
    // clearing a value but not its flag fails.
    const std::uint32_t sized = Size | X11SizeHints::MinSize | Gravity;
    struct Case {
        const char* name;
        X11SizeHints hints;
        bool asked;
        std::uint32_t flags;
        int step, base;
    };
    // With a step asked for, 6 and -2 become step 6 and base 0 without BaseSize, while base 10
    // stays. In the unasked case with base 0, only the flags show that the base went.
    const Case cases[] = {
        {"Qt's own at 1.5", qtHints(2, -2), false, sized, 0, 0},
        {"Qt's own at 1.25", qtHints(1, -1), false, sized, 0, 0},
        {"Qt's own at 2, base 0", qtHints(2, 0), false, sized, 0, 0},
        {"asked for, negative base", qtHints(6, -2), true, sized | X11SizeHints::ResizeStep, 6, 0},
        {"asked for with a base", qtHints(6, 10), true, sized | X11SizeHints::ResizeStep | X11SizeHints::BaseSize, 6,
         10},
    };
    for (const Case& c : cases) {
        // The expectations don't stop the loop, so the trace tells which case failed.
        SCOPED_TRACE(c.name);
        const X11SizeHints meant = platform::SizeHintsAsMeant(c.hints, c.asked);
        EXPECT_EQ(meant.flags, c.flags);
        EXPECT_EQ(meant.widthStep, c.step);
        EXPECT_EQ(meant.heightStep, c.step);
        EXPECT_EQ(meant.baseWidth, c.base);
        EXPECT_EQ(meant.baseHeight, c.base);
        EXPECT_EQ(meant.width, 476);
        EXPECT_EQ(meant.height, 600);
        EXPECT_EQ(meant.minWidth, 96);
        EXPECT_EQ(meant.gravity, 10u);
    }
}

} // namespace
