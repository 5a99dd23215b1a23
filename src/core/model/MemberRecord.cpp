/*
 * Parses a member's record line leniently, so that any text gives a complete record. The name goes
 * through KeptName in both parse and NameOf, so the two agree on it.
 */
#include "core/model/MemberRecord.h"

#include "core/model/TextCut.h"
#include "core/settings/ValueText.h"

#include <QStringList>

#include <algorithm>

namespace core::model {

MemberRecord MemberRecord::parse(const QString& record)
{
    MemberRecord r;
    // split returns at least one part even for empty text, so at(0) is valid.
    const QStringList parts = record.split(QLatin1Char('|'));
    r.Username = KeptName(parts.at(0));
    const QStringList fields = parts.size() > 1 ? parts.at(1).split(QLatin1Char(',')) : QStringList();
    // Missing fields read as 0 or false: "Ann|10,20" gives X 10, Y 20 and zeros after them.
    const auto number = [&fields](int i) { return i < fields.size() ? core::settings::ValInteger(fields.at(i)) : 0; };
    const auto flag = [&fields](int i) { return i < fields.size() && core::settings::Val(fields.at(i)) > 0; };
    r.X = number(0);
    r.Y = number(1);
    r.Facet = number(2);
    // A negative health is no state a character can be in; the map would draw a bar of it.
    r.HP = std::max<qint64>(0, number(3));
    r.InBattle = flag(4);
    r.IsDead = flag(5);
    return r;
}

QString MemberRecord::KeptName(const QString& name)
{
    return TextCut::Shortened(name, MostNameCharacters);
}

QString MemberRecord::NameOf(const QString& record)
{
    return KeptName(record.section(QLatin1Char('|'), 0, 0));
}

} // namespace core::model
