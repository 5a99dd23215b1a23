#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

// What the property list's JSON and XML forms share: the text form of a held value (a tag or a
// list item's side), the lenient whole number of a text, and the local time of a wall-clock
// reading taken in another time zone.
namespace PropertyListExchange {

/// The text of a held value: text as it is, "True" or "False", a whole number in decimal
/// (exactly, 64 bits), any other number in its shortest form that reads back the same, the
/// empty text for nothing (also for a null), and whatever Qt's conversion to text gives for
/// anything else (nothing when it has none).
QString TextOf(const QVariant& value);

/// The text as a whole number: exactly when it is one (64 bits), else the number it begins
/// with truncated toward zero, else 0.
qint64 WholeNumber(const QString& text);

/// The local date-time of that date and clock reading. A reading that the local zone skips
/// (a daylight-saving gap: the text was written in another zone) becomes the first valid time
/// after it. None for an invalid date or time.
std::optional<QDateTime> LocalDateTime(QDate date, QTime time);

} // namespace PropertyListExchange
