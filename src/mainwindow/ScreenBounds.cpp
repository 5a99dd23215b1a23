#include "mainwindow/ScreenBounds.h"

#include <QRegion>

#include <algorithm>
#include <limits>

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

QRect rectOf(const platform::ScreenArea& area) { return QRect(area.left, area.top, area.width, area.height); }

bool coveredWhole(const QRect& frame, const std::vector<platform::ScreenArea>& available)
{
    QRegion areas;
    for (const platform::ScreenArea& area : available)
        areas += rectOf(area);
    return QRegion(frame).subtracted(areas).isEmpty();
}

/// How far apart two rectangles lie, squared; 0 when they touch or overlap.
qint64 distanceSquared(const QRect& a, const QRect& b)
{
    const qint64 dx = std::max({qint64(0), qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max({qint64(0), qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

/// The area the frame overlaps most; without overlap the nearest; on a tie the earlier one
/// (the primary screen comes first).
QRect homeArea(const QRect& frame, const std::vector<platform::ScreenArea>& available)
{
    QRect best;
    qint64 mostOverlap = 0;
    qint64 leastDistance = std::numeric_limits<qint64>::max();
    for (const platform::ScreenArea& screen : available) {
        const QRect area = rectOf(screen);
        const QRect common = area.intersected(frame);
        const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        const qint64 distance = distanceSquared(frame, area);
        if (overlap > mostOverlap || (mostOverlap == 0 && overlap == 0 && distance < leastDistance)) {
            best = area;
            mostOverlap = overlap;
            leastDistance = distance;
        }
    }
    return best;
}

/// A frame's edge and length along one axis held within the area's [start, start + room):
/// the length cut to the room but not under `least`, the edge moved in so the far edge fits.
std::pair<int, int> fitted(int edge, int length, int least, int start, int room)
{
    const int held = std::max(least, std::min(length, room));
    const int latest = std::max(start, start + room - held);
    return {std::clamp(edge, start, latest), held};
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

QRect HoldOnScreen(QRect content, QMargins frame, QSize least, const std::vector<platform::ScreenArea>& available)
{
    const QRect outer = content.marginsAdded(frame);
    if (available.empty() || coveredWhole(outer, available))
        return content;
    const QRect area = homeArea(outer, available);
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const auto [left, width] = fitted(outer.left(), outer.width(), least.width() + frameWidth, area.left(), area.width());
    const auto [top, height] = fitted(outer.top(), outer.height(), least.height() + frameHeight, area.top(), area.height());
    return QRect(left, top, width, height).marginsRemoved(frame);
}

} // namespace ScreenBounds
