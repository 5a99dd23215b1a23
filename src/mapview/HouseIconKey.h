#pragma once

#include <QString>
#include <QtGlobal>

// Which of the house icons shows a building of a multi type: a named icon ("Tower", "5120" …,
// with "rot_" in front on the rotated map), no picture at all (type 156), or, for a type
// without a rule, the small grey square.
struct HouseIconKey {
    enum class Rule { Icon, NoPicture, Fallback };

    Rule rule = Rule::Fallback;
    QString Key; // for Rule::Icon

    /// The key of a multi type, taken as a 16-bit signed number.
    static HouseIconKey Of(qint16 type);
};
