#pragma once

#include <QtGlobal>

// One report of where one of the user's own characters stands and how it fares, as every
// position source gives it (a UOAssist link, the Enhanced Client's log, a loopback connection)
// and the main window routes it: the tile, the facet, health in per cent, the in-battle flag
// (the game's war mode) and the dead flag. A UOAssist link also reports before it knows its
// coordinates: such a report is not `located`, and the routing drops it.
struct PositionReport {
    qint64 x = 0;
    qint64 y = 0;
    qint64 facet = 0;
    qint64 health = 0;
    bool inBattle = false;
    bool dead = false;
    bool located = true;

    bool operator==(const PositionReport&) const = default;
};
