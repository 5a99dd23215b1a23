/*
 * Turns one received message into a position report or a refusal. Read narrows the bytes step by
 * step, from size and encoding to JSON shape and then single fields, and returns at the first
 * check that fails. BrowserInteger screens the numbers as doubles, so the casts to integer types
 * come only after the range is known. Nothing is kept between calls.
 */
#include "mainwindow/BrowserPositionMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <cmath>

namespace {

using Reading = BrowserPositionMessage::Reading;

// Leaves valid at its default of false, so a refusal can't pass for a report.
Reading failure(int code, const char* reason)
{
    Reading reading;
    reading.closeCode = code;
    reading.closeReason = QString::fromLatin1(reason);
    return reading;
}

/// Malformed JSON, a member of the wrong kind and every other failure from parsing on.
Reading invalidPosition()
{
    return failure(1008, "Invalid position");
}

bool validUtf8(const QByteArray& bytes)
{
    // Stateless makes a multi-byte sequence cut off at the end count as an error instead of being
    // held for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode only prepares the conversion; storing it in a QString runs it, and hasError means
    // nothing before that.
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

} // namespace

// A missing key arrives as an undefined value and gives -1 like a wrong type, so required fields
// need no presence test. 12.5 fails because its floor is 12.
double BrowserPositionMessage::BrowserInteger(const QJsonValue& value, double bound)
{
    if (!value.isDouble())
        return -1;
    const double number = value.toDouble();
    if (std::isnan(number) || number < 0 || number > bound || std::floor(number) != number)
        return -1;
    return number;
}

BrowserPositionMessage::Reading BrowserPositionMessage::Read(const QByteArray& message)
{
    if (message.size() > MaxBytes)
        return failure(1009, "Position message is too large");
    if (!validUtf8(message))
        return failure(1007, "Position message must be UTF-8");

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(message, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return invalidPosition();
    if (document.isArray())
        return failure(1008, "Position message must be an object");
    if (!document.isObject())
        return invalidPosition();
    const QJsonObject root = document.object();

    if (BrowserInteger(root.value(QStringLiteral("version")), 1) != 1)
        return failure(1008, "Unsupported position version");

    const QJsonValue characterValue = root.value(QStringLiteral("character"));
    // A missing character is undefined, not null, and so gets the general reason below.
    if (characterValue.isNull() || characterValue.isArray())
        return failure(1008, "Character must be an object");
    if (!characterValue.isObject())
        return invalidPosition();
    const QJsonObject character = characterValue.toObject();

    const double serial = BrowserInteger(character.value(QStringLiteral("serial")), 4294967295.0);
    const double x = BrowserInteger(character.value(QStringLiteral("x")), 65535);
    const double y = BrowserInteger(character.value(QStringLiteral("y")), 65535);
    const double facet = BrowserInteger(character.value(QStringLiteral("facet")), 255);
    const QJsonValue nameValue = character.value(QStringLiteral("name"));
    // Counts code points, not UTF-16 units: an emoji stored as a surrogate pair counts once.
    const bool nameValid = nameValue.isUndefined()
        || (nameValue.isString() && nameValue.toString().toUcs4().size() <= MaxNameLength);
    // Only the pair 0, 0 is refused; 0, 5 passes.
    if (serial < 1 || x < 0 || y < 0 || (x == 0 && y == 0) || facet < 0 || !nameValid)
        return invalidPosition();

    Reading reading;
    BrowserPositionMessage& position = reading.message;
    position.serial = quint32(serial);
    position.x = qint64(x);
    position.y = qint64(y);
    position.facet = qint64(facet);
    position.name = nameValue.toString();
    position.health = 100;

    const QJsonValue hitsValue = character.value(QStringLiteral("hits"));
    const QJsonValue maxHitsValue = character.value(QStringLiteral("maxHits"));
    if (!hitsValue.isUndefined() || !maxHitsValue.isUndefined()) {
        const double maxHits = BrowserInteger(maxHitsValue, 65535);
        // The checked maximum is the bound, so 9 of 8 fails. If maxHits was absent or bad, the
        // bound is -1 and hits fails too: neither key is accepted alone.
        const double hits = BrowserInteger(hitsValue, maxHits);
        if (maxHits < 1 || hits < 0)
            return failure(1008, "Invalid character health");
        // An exact half goes up (1 of 8 hit points is 13 per cent).
        position.health = qint64(std::floor(100.0 * hits / maxHits + 0.5));
    }

    const QJsonValue warMode = character.value(QStringLiteral("warMode"));
    const QJsonValue dead = character.value(QStringLiteral("dead"));
    if ((!warMode.isUndefined() && !warMode.isBool()) || (!dead.isUndefined() && !dead.isBool()))
        return failure(1008, "Character flags must be booleans");
    // The default applies only to an absent flag, as other types were refused above.
    position.inBattle = warMode.toBool(false);
    position.dead = dead.toBool(false);

    reading.valid = true;
    return reading;
}
