#pragma once

#include "tracking/records/PositionReport.h"

#include <QString>

#include <optional>

// One line of the Enhanced Client's position log. The position is in the text between the
// second and the third "]", after "XY:  ", as fields separated by ",", in one of two forms:
//   version 2: "v2", facet, x, y, health, in battle, dead, (not read), name… (the name may hold
//              commas; it counts from 9 fields on);
//   legacy:    facet, x, y[, health, in battle, dead].
// Numbers are read leniently (no number reads as 0) and truncated toward zero; the flags are
// true above 0.
struct ECPositionLine : PositionReport {
    std::optional<QString> name; // only a version-2 line names the character

    /// The position the line holds; none for an empty line, one of fewer than 3 fields, or a
    /// version-2 line cut short (fewer than 7 fields: the writer has not finished it).
    static std::optional<ECPositionLine> Parse(QString line);
};
