/*
 * Cuts the position text out of a log line, splits it at commas and lets the first field decide
 * which of the two forms is read.
 */
#include "tracking/ECPositionLine.h"

#include "core/settings/ValueText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

qint64 integerField(const QString& text)
{
    return core::settings::TruncateToInteger(core::settings::Val(text));
}

bool flagField(const QString& text)
{
    return core::settings::Val(text) > 0;
}

} // namespace

std::optional<ECPositionLine> ECPositionLine::Parse(QString line)
{
    // NUL characters go first, since trimming does not remove them and a line of NULs would not
    // count as empty.
    line.remove(QChar(0));
    if (line.trimmed().isEmpty())
        return std::nullopt;

    static const QRegularExpression label(QStringLiteral("XY:  "), QRegularExpression::CaseInsensitiveOption);
    // With fewer than two "]" this is empty and the line is rejected below. From "[a][b]XY:
    // 1,1400,1600!" the fields become 1, 1400 and 1600.
    QString s = line.split(QLatin1Char(']')).value(2).trimmed();
    s.remove(label);
    s = s.trimmed();
    s.remove(QLatin1Char('!'));

    const QStringList fields = s.split(QLatin1Char(','));
    ECPositionLine position;
    const bool version2 = fields.value(0).trimmed().compare(QLatin1String("v2"), Qt::CaseInsensitive) == 0;
    if (version2 && fields.size() >= 7) {
        position.facet = integerField(fields[1]);
        position.x = integerField(fields[2]);
        position.y = integerField(fields[3]);
        position.health = integerField(fields[4]);
        position.inBattle = flagField(fields[5]);
        position.dead = flagField(fields[6]);
        if (fields.size() >= 9)
            position.name = fields.mid(8).join(QLatin1Char(',')).trimmed();
        return position;
    }
    // A short version 2 line must not fall through, or its "v2" would be read as facet 0.
    if (version2 || fields.size() < 3)
        return std::nullopt;
    position.facet = integerField(fields[0]);
    position.x = integerField(fields[1]);
    position.y = integerField(fields[2]);
    if (fields.size() >= 6) {
        position.health = integerField(fields[3]);
        position.inBattle = flagField(fields[4]);
        position.dead = flagField(fields[5]);
    }
    return position;
}
