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

/// The extent from the lowest start to the highest end of the spans; 0 without screens.
template <class Start, class Length>
qint64 spanOf(const std::vector<platform::ScreenArea>& screens, Start start, Length length)
{
    if (screens.empty())
        return 0;
    qint64 low = start(screens.front());
    qint64 high = low + length(screens.front());
    for (const platform::ScreenArea& screen : screens) {
        low = std::min(low, qint64(start(screen)));
        high = std::max(high, qint64(start(screen)) + length(screen));
    }
    return high - low;
}

/// `value` within [least, most], and within `span` when there is one; never under `least`.
int heldTo(qint64 value, int least, int most, qint64 span)
{
    qint64 high = most;
    if (span > 0)
        high = std::min(high, span);
    return int(std::clamp(value, qint64(least), std::max(qint64(least), high)));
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

QSize CorrectSize(QSize saved, QSize least, QSize most, const std::vector<platform::ScreenArea>& available)
{
    const qint64 width = spanOf(available, [](const auto& s) { return s.left; }, [](const auto& s) { return s.width; });
    const qint64 height = spanOf(available, [](const auto& s) { return s.top; }, [](const auto& s) { return s.height; });
    return {heldTo(saved.width(), least.width(), most.width(), width),
            heldTo(saved.height(), least.height(), most.height(), height)};
}

} // namespace ScreenBounds
