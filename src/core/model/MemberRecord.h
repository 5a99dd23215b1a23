#pragma once

#include <QString>
#include <QtGlobal>

namespace core::model {

// One member's line as the group server sends it: the name, "|", then x, y, facet, health,
// in-battle flag and dead flag joined by ",". Every malformed or missing part reads as empty,
// 0 or false. A name longer than MostNameCharacters is kept cut to that length, the same way
// in every record, so the later records of a member of such a name still find it.
struct MemberRecord {
    /// The most characters of a member's name the program keeps and shows, an ellipsis ("…")
    /// last when cut: real names are short, and laying out a name of megabytes on the map
    /// would hold the window for seconds.
    static constexpr qsizetype MostNameCharacters = 255;

    QString Username;
    qint64 X = 0;
    qint64 Y = 0;
    qint64 Facet = 0; // a FacetID
    qint64 HP = 0;    // never negative
    bool InBattle = false;
    bool IsDead = false;

    /// The record's fields; text after a second "|" and fields after the sixth are ignored.
    static MemberRecord parse(const QString& record);
    /// The name as a record of it is kept: cut to MostNameCharacters.
    static QString KeptName(const QString& name);
    /// The kept name of `record`: the text before its first "|" (all of it without one), cut.
    static QString NameOf(const QString& record);
};

} // namespace core::model
