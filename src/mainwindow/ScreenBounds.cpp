#include "mainwindow/ScreenBounds.h"

#include <algorithm>

namespace ScreenBounds {
namespace {

/// `value` within [low, high − margin] of the spans given by each screen's start and length,
/// where low and high start at 0. A span narrower than the margin keeps its low end.
template <class Start, class Length>
qint64 within(qint64 value, const std::vector<platform::ScreenArea>& screens, Start start, Length length)
{
    qint64 low = 0;
    qint64 high = 0;
    for (const platform::ScreenArea& screen : screens) {
        low = std::min(low, qint64(start(screen)));
        high = std::max(high, qint64(start(screen)) + length(screen));
    }
    high = std::max(low, high - ReachableMargin);
    return std::clamp(value, low, high);
}

} // namespace

qint64 CorrectLeft(qint64 x, const std::vector<platform::ScreenArea>& screens)
{
    return within(x, screens, [](const auto& s) { return s.left; }, [](const auto& s) { return s.width; });
}

qint64 CorrectTop(qint64 y, const std::vector<platform::ScreenArea>& screens)
{
    return within(y, screens, [](const auto& s) { return s.top; }, [](const auto& s) { return s.height; });
}

} // namespace ScreenBounds
