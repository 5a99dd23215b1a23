#pragma once

#include "core/settings/Colour.h"

#include <QVariant>
#include <QtGlobal>

#include <optional>

// The style of one cell of the kit's list box: what the host set of its background and text
// colour, the border style of each side and the one border colour, and the host's own tag.
// An empty optional is a style that is not set. The record lives in the cell's own slot of
// the inner list, so it moves with its row and goes with it.
struct CellStyle {
    std::optional<core::settings::Colour> bg;
    std::optional<core::settings::Colour> text;
    std::optional<qint64> borderTop;
    std::optional<qint64> borderBottom;
    std::optional<qint64> borderLeft;
    std::optional<qint64> borderRight;
    std::optional<core::settings::Colour> borderColor;
    /// Present (possibly holding an empty value) once the host set a tag.
    std::optional<QVariant> tag;
};
