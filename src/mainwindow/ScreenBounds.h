#pragma once

#include "platform/Screens.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <vector>

// Where a restored window may go, and how large it may be, so that it stays within reach: its saved left and top edges
// are kept inside the span of all screens (which always includes 0), and never closer to the
// far edge than ReachableMargin, so that at least that much of the window shows on a screen
// and can be taken with the mouse.
namespace ScreenBounds {

/// How far inside the right and bottom edges of the screens the window's corner at least
/// stays.
inline constexpr qint64 ReachableMargin = 100;

/// `x` within the horizontal span of `screens`: the leftmost left edge (or 0) up to the
/// rightmost right edge less the margin.
qint64 CorrectLeft(qint64 x, const std::vector<platform::ScreenArea>& screens);
/// `y` within the vertical span of `screens`: the topmost top edge (or 0) up to the lowest
/// bottom edge less the margin.
qint64 CorrectTop(qint64 y, const std::vector<platform::ScreenArea>& screens);

/// A saved window size held to what the window can be: at least `least`, at most `most`, and
/// no larger than the span of the screens' available areas `available` (ignored when the
/// system reports none). A size that asks for more than the screens show would only cost
/// memory, one under the least size would leave no window to take.
QSize CorrectSize(QSize saved, QSize least, QSize most, const std::vector<platform::ScreenArea>& available);

/// A restored window's content rectangle `content`, moved and if need be made smaller so that
/// the whole window, its window manager's `frame` included, lies within the available areas:
/// a window the areas together cover whole stays as it is (one spread over two screens);
/// any other is held to one area, the one it overlaps most, or the nearest when it overlaps
/// none. The content is never made smaller than `least`; a window that cannot fit even so
/// keeps its frame's left and top edges on the area. Without areas the content is kept.
QRect HoldOnScreen(QRect content, QMargins frame, QSize least, const std::vector<platform::ScreenArea>& available);

} // namespace ScreenBounds
