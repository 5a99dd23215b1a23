/*
 * Date arithmetic for the picker on top of Qt's QDate and QDateTime. Both forms of LocalAt end in
 * the same search for a valid local time, the hour-and-minute form passing through Carry first.
 * WeeksInMonth starts from WeekStartBefore, and both rest on the Sunday-first numbering of
 * Weekday. Nothing is kept between calls, and only Now reads a clock.
 */
#include "kit/datetimepicker/PickerCalendar.h"

#include "platform/Clock.h"
#include "platform/Services.h"

namespace PickerCalendar {

QDateTime LocalAt(const QDate& date, const QTime& time)
{
    QDateTime value(date, time, Qt::LocalTime);
    if (value.isValid())
        return value;
    // The gaps of the world's time zones are whole minutes; walk to the end of one.
    for (QTime later = time.addSecs(60); later > time; later = later.addSecs(60)) {
        value = QDateTime(date, later, Qt::LocalTime);
        if (value.isValid())
            return value;
    }
    // Reached when addSecs wraps past midnight, which makes `later` smaller than `time`, before a
    // valid moment was found. The result is then invalid, as it is for an invalid date.
    return value;
}

Carried Carry(qint64 hour, qint64 minute)
{
    constexpr qint64 minutesPerDay = 24 * 60;
    const qint64 total = hour * 60 + minute;
    qint64 days = total / minutesPerDay;
    qint64 rest = total % minutesPerDay;
    // C++ division truncates toward zero, so a negative remainder must borrow a day: 0 hours and
    // -1 minute give days 0 and rest -1, which become day -1 and 23:59.
    if (rest < 0) {
        rest += minutesPerDay;
        --days;
    }
    return {days, QTime(int(rest / 60), int(rest % 60))};
}

QDateTime LocalAt(const QDate& date, qint64 hour, qint64 minute)
{
    const Carried carried = Carry(hour, minute);
    return LocalAt(date.addDays(carried.days), carried.time);
}

QDateTime Now()
{
    const qint64 micro = platform::service<platform::Clock>().wallMicroseconds();
    return QDateTime::fromMSecsSinceEpoch(micro / 1000, Qt::LocalTime);
}

int Weekday(const QDate& date)
{
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday's 7 into 0, so Sunday gives 1 and
    // Saturday 7.
    return date.dayOfWeek() % 7 + 1;
}

int DaysInMonth(int year, int month)
{
    return QDate(year, month, 1).addMonths(1).addDays(-1).day();
}

QDate WeekStartBefore(const QDate& date, int firstDay)
{
    QDate start = date;
    // Needs `firstDay` within 0 to 6, because only a match ends the loop; a valid date then takes
    // at most six steps back.
    while (Weekday(start) - 1 != firstDay)
        start = start.addDays(-1);
    return start;
}

int WeeksInMonth(const QDate& first, int firstDay)
{
    QDate r = WeekStartBefore(first, firstDay);
    int count = 1;
    for (;;) {
        // A January's first row may begin in December, whose larger month number would otherwise
        // end the count at once with 1.
        const bool decemberBeforeJanuary = r.month() == 12 && first.month() == 1;
        if (first.month() < r.month() && !decemberBeforeJanuary)
            return count;
        // Ends a December, since the January after it has a smaller month number but a later year.
        if (first.year() < r.year())
            return count;
        r = r.addDays(1);
        // Counted before the next test for the end, so a week start on the 1st of the next month
        // adds a row: February 2015 with Sunday first counts the 1st, 8th, 15th, 22nd and 1 March,
        // giving 5.
        if (Weekday(r) == firstDay + 1)
            ++count;
    }
}

int DecadeStart(int year)
{
    return year - year % 10;
}

QString DayKey(const QDate& date)
{
    // Written by hand: the day page makes one key per cell at every paint.
    const int y = date.year(), m = date.month(), d = date.day();
    const QChar text[10] = {QChar('0' + y / 1000 % 10), QChar('0' + y / 100 % 10), QChar('0' + y / 10 % 10),
                            QChar('0' + y % 10),        QChar('-'),                QChar('0' + m / 10),
                            QChar('0' + m % 10),        QChar('-'),                QChar('0' + d / 10),
                            QChar('0' + d % 10)};
    return QString(text, 10);
}

bool SameDay(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->date() == b->date();
}

int Compare(const QDateTime& a, const QDateTime& b)
{
    const qint64 x = a.toMSecsSinceEpoch(), y = b.toMSecsSinceEpoch();
    return x > y ? 1 : (x < y ? -1 : 0);
}

} // namespace PickerCalendar
