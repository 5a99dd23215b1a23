#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The date and time picker's calendar: Gregorian dates, local times of day and the week rows
// of a month page. Weekdays are counted 1 (Sunday) to 7 (Saturday); the first day of a week is
// 0 (Sunday) to 6 (Saturday).
namespace PickerCalendar {

/// The local time at `time` on `date`, or, when the clocks skip that moment (a daylight-saving
/// gap), the first local time after it on the same day.
QDateTime LocalAt(const QDate& date, const QTime& time);
/// An hour and a minute that may lie outside a day, as whole days and a time of day.
struct Carried {
    qint64 days;
    QTime time;
};
Carried Carry(qint64 hour, qint64 minute);
/// The same for an hour and a minute that may lie outside a day: the surplus (or the lack)
/// carries into the date, so 25:00 is 01:00 of the next day.
QDateTime LocalAt(const QDate& date, qint64 hour, qint64 minute);
/// The current local date and time, from the platform's wall clock.
QDateTime Now();

/// 1 Sunday … 7 Saturday.
int Weekday(const QDate& date);
/// 28 to 31.
int DaysInMonth(int year, int month);
/// The last date on or before `date` that falls on `firstDay` (0 Sunday … 6 Saturday).
QDate WeekStartBefore(const QDate& date, int firstDay);
/// The week rows the day page gives the month of `first` (its first day): 1 plus the week
/// starts after WeekStartBefore(first) up to and including the first day of the next month.
int WeeksInMonth(const QDate& first, int firstDay);
/// The first year of the decade of `year` (its last decimal digit made 0).
int DecadeStart(int year);

/// "yyyy-MM-dd".
QString DayKey(const QDate& date);
/// Both none, or both on the same calendar day.
bool SameDay(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);
/// 1 when `a` is the later instant, -1 when the earlier, 0 when they are the same.
int Compare(const QDateTime& a, const QDateTime& b);

} // namespace PickerCalendar
