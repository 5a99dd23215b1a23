/*
 * Turns loosely typed values into the plain forms a property list exchanges: variants into text,
 * text into whole numbers, and a date with a time into a local moment. The functions are
 * independent and share no state, and a value with no counterpart gives empty text or nullopt.
 */
#include "kit/propertylist/PropertyListExchange.h"

#include "core/settings/ValueText.h"

#include <QLocale>

namespace PropertyListExchange {

QString TextOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return {};
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: return QString::number(value.toULongLong());
    case QMetaType::Double:
    // Shortest form that still reads back as the same double: 0.1 gives "0.1", without trailing
    // noise digits.
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: return value.canConvert<QString>() ? value.toString() : QString();
    }
}

qint64 WholeNumber(const QString& text)
{
    bool whole = false;
    const qint64 exact = text.trimmed().toLongLong(&whole);
    return whole ? exact : core::settings::ValInteger(text);
}

std::optional<QDateTime> LocalDateTime(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    // Qt gives no time inside a gap. Zones move their clocks at whole minutes, so the first
    // valid minute after the reading is where the gap ends; no gap lasts a day.
    const QDateTime reading(date, QTime(time.hour(), time.minute()), Qt::UTC);
    // Counting in UTC keeps the steps even, and dropping the seconds lands them on whole minutes.
    // If clocks jump from 02:00 to 03:00, 02:30:15 starts from 02:30 and ends at step 30 with
    // 03:00.
    for (int minutes = 1; minutes <= 24 * 60; ++minutes) {
        const QDateTime later = reading.addSecs(60 * minutes);
        local = QDateTime(later.date(), later.time(), Qt::LocalTime);
        if (local.isValid())
            return local;
    }
    return std::nullopt;
}

} // namespace PropertyListExchange
