/*
 * Builds and reads the byte layouts of the group-server messages, with names and texts as UTF-8;
 * the functions keep no state.
 */
#include "groupserver/ServerPayload.h"

#include <QCryptographicHash>
#include <QStringList>

namespace ServerPayload {

ChatPayload ChatPayload::Read(const QByteArray& payload)
{
    const qsizetype first = payload.indexOf('\0');
    if (first < 0)
        return {QString::fromUtf8(payload), QString()};
    const qsizetype second = payload.indexOf('\0', first + 1);
    const qsizetype end = second < 0 ? payload.size() : second;
    // For "Ann", 0, "Hi", 0, "x" first is 3 and end is 6, which leaves 6 - 3 - 1 = 2 bytes of
    // text, "Hi".
    return {QString::fromUtf8(payload.left(first)), QString::fromUtf8(payload.mid(first + 1, end - first - 1))};
}

QByteArray PanicSignal()
{
    // The hex escape stops at P because that is no hex digit; a word starting with A to F would be
    // read into it.
    return QByteArray("\x01PANIC!");
}

bool IsPanicSignal(const QString& text)
{
    return text.compare(QString::fromLatin1(PanicSignal()), Qt::CaseInsensitive) == 0;
}

QByteArray PanicCall(const QString& ownName)
{
    return PanicSignal() + '\0' + ownName.toUtf8();
}

QByteArray KickBanRecord(const QString& memberName, const QString& reason)
{
    return (memberName + QLatin1Char('|') + reason).toUtf8();
}

QString PositionRecord(qint64 x, qint64 y, qint64 facet, qint64 health, bool inBattle, bool dead)
{
    return QStringList{QString::number(x), QString::number(y), QString::number(facet), QString::number(health),
                       QLatin1String(inBattle ? "1" : "0"), QLatin1String(dead ? "1" : "0")}
        .join(QLatin1Char(','));
}

QByteArray PasswordDigest(const QString& password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5);
}

} // namespace ServerPayload
