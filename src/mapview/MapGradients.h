#pragma once

#include "core/settings/Colour.h"

#include <QtGlobal>

class QPainter;

// The map's two gradient fills, on a drawing area of `width` by `height` pixels.
namespace MapGradients {

/// Fills the area with lines blended from `colour2` at the first row (or column) to `colour1`
/// at the last: vertical draws one full-width line per row, otherwise one full-height line per
/// column. The lines are opaque whatever the colours' alphas.
void DrawGradient(QPainter& g, int width, int height, core::settings::Colour colour1, core::settings::Colour colour2,
                  bool vertical);

/// Draws nested one-pixel rectangle outlines from the area's edge inward, ring i (from 0) in
/// the colour blended (1 - t) from `colour2` and t from `colour1`, alphas included. With a
/// `ringWidth` of 1 or more there are ringWidth + 1 rings and t = i / ringWidth; below 1 the
/// rings go on to the middle of the area with t = i / (the smaller side). The inside of the
/// last ring is left as it was.
void DrawRectGradient(QPainter& g, int width, int height, core::settings::Colour colour1,
                      core::settings::Colour colour2, qint64 ringWidth);

/// The colour of channels (1 - t) × `from` + t × `to`, each cut toward zero, alpha included.
core::settings::Colour Blend(core::settings::Colour from, core::settings::Colour to, double t);

} // namespace MapGradients
