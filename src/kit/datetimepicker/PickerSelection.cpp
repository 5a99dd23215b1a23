/*
 * Keeps the list of dates and the count per calendar day in step. Adding or removing one entry
 * adjusts a single count, while fillRange and retime, which can touch many days, rebuild them all.
 * Sorting leaves the counts alone, as order does not affect them. fillRange takes the two entries
 * in list order, so a reversed pair must be sorted first.
 */
#include "kit/datetimepicker/PickerSelection.h"

#include "kit/datetimepicker/PickerCalendar.h"

#include <algorithm>

void PickerSelection::append(const QDateTime& value)
{
    mValues.append(value);
    ++mPerDay[value.date().toJulianDay()];
}

bool PickerSelection::removeFirstOn(const QDate& day)
{
    for (qsizetype i = 0; i < mValues.size(); ++i) {
        if (mValues[i].date() != day)
            continue;
        mValues.removeAt(i);
        // The entry just removed was counted, so the lookup finds its day. The key must go at
        // zero, because contains asks only whether the key exists.
        const auto count = mPerDay.find(day.toJulianDay());
        if (--count.value() == 0)
            mPerDay.erase(count);
        return true;
    }
    return false;
}

void PickerSelection::clear()
{
    mValues.clear();
    mPerDay.clear();
}

void PickerSelection::sortAscending()
{
    std::stable_sort(mValues.begin(), mValues.end(),
                     [](const QDateTime& a, const QDateTime& b) { return PickerCalendar::Compare(a, b) < 0; });
}

void PickerSelection::fillRange()
{
    if (mValues.size() != 2)
        return;
    const QDateTime start = mValues[0];
    const QDateTime end = mValues[1];
    QList<QDateTime> range{start};
    // 3 March 09:00 to 6 March 18:00 gains the 4th and 5th at 09:00; two entries on one day gain
    // nothing.
    for (QDate day = start.date().addDays(1); day < end.date(); day = day.addDays(1))
        range.append(PickerCalendar::LocalAt(day, start.time()));
    range.append(end);
    mValues = std::move(range);
    rebuildIndex();
}

void PickerSelection::retime(qint64 hour, qint64 minute)
{
    for (QDateTime& value : mValues)
        value = PickerCalendar::LocalAt(value.date(), hour, minute);
    // Hour 25 moves each entry to 01:00 of the next day, so the old counts no longer fit.
    rebuildIndex();
}

void PickerSelection::rebuildIndex()
{
    mPerDay.clear();
    mPerDay.reserve(mValues.size());
    for (const QDateTime& value : mValues)
        ++mPerDay[value.date().toJulianDay()];
}
