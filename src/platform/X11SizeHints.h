#pragma once

#include <cstdint>

// The size hints (WM_NORMAL_HINTS) the program's X windows carry: only the sizes a window asks
// for, never a resize step or base size that Qt makes up on a scaled screen.
namespace platform {

/// WM_NORMAL_HINTS as the ICCCM lays them out (xcb's xcb_size_hints_t), 18 values of 32 bits.
struct X11SizeHints {
    std::uint32_t flags;
    std::int32_t x, y;
    std::int32_t width, height;
    std::int32_t minWidth, minHeight;
    std::int32_t maxWidth, maxHeight;
    std::int32_t widthStep, heightStep;
    std::int32_t minAspectNumerator, minAspectDenominator;
    std::int32_t maxAspectNumerator, maxAspectDenominator;
    std::int32_t baseWidth, baseHeight;
    std::uint32_t gravity;

    /// The flags that say which of the values hold.
    static constexpr std::uint32_t MinSize = 1u << 4;
    static constexpr std::uint32_t MaxSize = 1u << 5;
    static constexpr std::uint32_t ResizeStep = 1u << 6;
    static constexpr std::uint32_t BaseSize = 1u << 8;
};
static_assert(sizeof(X11SizeHints) == 18 * 4);

/// The hints a window means. Where it asked for no resize step, the step and the base size go
/// (Qt writes both at every scale but 1); where it did, a negative base goes, so that a window
/// manager takes the minimum size as the base as the ICCCM says. The rest stays as it was.
X11SizeHints SizeHintsAsMeant(X11SizeHints hints, bool windowAskedForStep);

} // namespace platform
