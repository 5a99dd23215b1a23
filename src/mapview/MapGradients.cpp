/*
 * Blends two colours channel by channel and paints the results as plain filled rectangles. Both
 * fills pass `colour2` as the start of the blend and `colour1` as its end, so t = 0 shows
 * `colour2`.
 */
#include "mapview/MapGradients.h"

#include <QPainter>

#include <algorithm>

using core::settings::Colour;

namespace MapGradients {

// A channel going from 10 to 20 at t = 0.25 comes to 12.5 and is cut to 12.
Colour Blend(Colour from, Colour to, double t)
{
    // From the first channel by t of the way to the second: equal channels stay exactly equal.
    const auto channel = [t](int a, int b) { return int(a + t * (b - a)); };
    return Colour::Clamped(channel(from.red(), to.red()), channel(from.green(), to.green()),
                           channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

void DrawGradient(QPainter& g, int width, int height, Colour colour1, Colour colour2, bool vertical)
{
    const int lines = vertical ? height : width;
    // Also keeps the division by `lines` below from meeting a zero.
    if (lines < 1 || width < 1 || height < 1)
        return;
    // With 100 rows, row 0 has t = 0, row 25 has t = 0.25 and row 50 lies half-way.
    for (int n = lines; n >= 0; --n) {
        const Colour blended = Blend(colour2, colour1, double(n) / lines);
        const QColor opaque(blended.red(), blended.green(), blended.blue());
        if (vertical)
            g.fillRect(0, n, width, 1, opaque);
        else
            g.fillRect(n, 0, 1, height, opaque);
    }
}

void DrawRectGradient(QPainter& g, int width, int height, Colour colour1, Colour colour2, qint64 ringWidth)
{
    const int smaller = std::min(width, height);
    const qint64 last = ringWidth >= 1 ? ringWidth : smaller / 2;
    // For a 40 by 20 area and a `ringWidth` of 0, the last ring is 10 and the span 20, so the
    // blend stops at t = 0.5 in the middle. With a `ringWidth` of 4, ring 4 reaches t = 1.
    const double span = ringWidth >= 1 ? double(ringWidth) : double(smaller);
    if (span <= 0)
        return;
    for (qint64 i = 0; i <= last; ++i) {
        const int w = width - 2 * int(i);
        const int h = height - 2 * int(i);
        // Each ring takes two pixels off both sides, so a `ringWidth` too large for the area ends
        // here.
        if (w < 1 || h < 1)
            break;
        const QColor ring = Blend(colour2, colour1, double(i) / span).toQColor();
        const int x = int(i);
        // The one-pixel outline of (x, x, w, h), as four bands.
        g.fillRect(x, x, w, 1, ring);
        // The bands never share a pixel, even when the outline is one pixel high or wide: a
        // translucent colour painted twice would show stronger there.
        if (h > 1)
            g.fillRect(x, x + h - 1, w, 1, ring);
        if (h > 2) {
            g.fillRect(x, x + 1, 1, h - 2, ring);
            if (w > 1)
                g.fillRect(x + w - 1, x + 1, 1, h - 2, ring);
        }
    }
}

} // namespace MapGradients
