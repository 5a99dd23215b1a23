#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The payload texts of the group-server messages that are more than one plain text.
namespace ServerPayload {

/// A chat message from the server: the sender's name, a zero byte, the text. Text after a
/// second zero byte is ignored; without a zero byte the whole payload is the sender.
struct ChatPayload {
    QString Sender;
    QString Text;
    static ChatPayload Read(const QByteArray& payload);
};

/// The text that marks a chat message as a panic call: the byte 1, then "PANIC!".
QByteArray PanicSignal();
/// True for a chat text equal to the panic signal, letters compared without regard to case.
bool IsPanicSignal(const QString& text);
/// The panic call the user's own character sends: the signal, a zero byte, then its name.
QByteArray PanicCall(const QString& ownName);

/// A kick or ban request: the member's name, "|", the reason; neither part is escaped.
QByteArray KickBanRecord(const QString& memberName, const QString& reason);

/// The own character's position as sent to the server: x, y, facet, health, in-battle flag
/// and dead flag joined by ",", the flags as "1" or "0".
QString PositionRecord(qint64 x, qint64 y, qint64 facet, qint64 health, bool inBattle, bool dead);

/// The login's password answer: the 16 raw bytes of MD5 over the password's UTF-8.
QByteArray PasswordDigest(const QString& password);

} // namespace ServerPayload
