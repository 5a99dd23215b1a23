#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>

// The picker's selected dates: a list in the order they were added, beside a count of the
// entries on each calendar day, so that asking whether a day is selected costs the same for
// one day as for a range of a hundred years.
class PickerSelection {
public:
    const QList<QDateTime>& values() const { return mValues; }
    qsizetype size() const { return mValues.size(); }
    bool isEmpty() const { return mValues.isEmpty(); }

    /// Whether an entry falls on `day`.
    bool contains(const QDate& day) const { return mPerDay.contains(day.toJulianDay()); }
    void append(const QDateTime& value);
    /// Removes the first entry on `day`; false when there is none.
    bool removeFirstOn(const QDate& day);
    void clear();
    /// Orders the entries by instant, earliest first (entries at one instant keep their order).
    void sortAscending();
    /// With exactly two entries, start and end: every day from start to end, the days between
    /// at start's time of day, end as it is. Any other count leaves the entries as they are.
    void fillRange();
    /// Every entry at `hour`:`minute` of its own day, second 0 (see PickerCalendar::LocalAt).
    void retime(qint64 hour, qint64 minute);

private:
    void rebuildIndex();

    QList<QDateTime> mValues;
    QHash<qint64, int> mPerDay;
};
