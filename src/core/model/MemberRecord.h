#pragma once

#include <QString>
#include <QtGlobal>

namespace core::model {

// One member's line as the group server sends it: the name, "|", then x, y, facet, health,
// in-battle flag and dead flag joined by ",". Every malformed or missing part reads as empty,
// 0 or false.
struct MemberRecord {
    QString Username;
    qint64 X = 0;
    qint64 Y = 0;
    qint64 Facet = 0; // a FacetID
    qint64 HP = 0;    // never negative
    bool InBattle = false;
    bool IsDead = false;

    /// The record's fields; text after a second "|" and fields after the sixth are ignored.
    static MemberRecord parse(const QString& record);
};

} // namespace core::model
