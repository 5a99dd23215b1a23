/*
 * Holds the model side of the picker: its names, selection, shown date and time of day. Operations
 * change the shown date or the selection, going through PickerCalendar wherever a date and a time
 * of day are combined, and ask for a repaint. SelectValue and Deselect convert a date to local
 * time first, because the selection is keyed by calendar day. Without a stored view date the
 * current time stands in, until a step or a time change stores one.
 */
#include "kit/datetimepicker/VexlinDateTimePicker.h"

#include "kit/datetimepicker/PickerCalendar.h"

namespace {
// Must keep at least seven fields: storeDays falls back to it and then reads seven without a
// further check.
const QString kBuiltInDays = QStringLiteral("Su;Mo;Tu;We;Th;Fr;Sa");
const QString kBuiltInMonths = QStringLiteral("Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec");
} // namespace

VexlinDateTimePicker::VexlinDateTimePicker(QWidget* parent) : Vexlinor::BaseCanvas(parent)
{
}

void VexlinDateTimePicker::UseLayoutDefaults()
{
    setBorderSize(5);
    setDaysFontName(QStringLiteral("System"));
    setHeaderCornerRadius(5);
    setHeaderFontSize(12);
    // The setter also fills the split names in mDayStrings, which assigning the text alone would
    // leave empty.
    setLocale_Days(kBuiltInDays);
    setLocale_Months(kBuiltInMonths);
    setShowNavigation(true);
    setTimeHeader(QStringLiteral("Time"));
    setTimeTextSize(24);
    setWeekdayBold(true);
}

// ---- names --------------------------------------------------------------------------------

int VexlinDateTimePicker::fieldCount(const QString& text)
{
    // One more than the separators, so "a;b" gives 2 and empty fields count too.
    return text.isEmpty() ? 0 : int(text.count(QLatin1Char(';'))) + 1;
}

void VexlinDateTimePicker::storeDays(const QString& names)
{
    // This test is what makes the seven reads below stay in range. Names beyond the seventh remain
    // in the stored text but are not copied.
    mLocale_Days = fieldCount(names) < 7 ? kBuiltInDays : names;
    const QStringList fields = mLocale_Days.split(QLatin1Char(';'));
    for (int i = 0; i < 7; ++i)
        mDayStrings[i] = fields[i];
}

void VexlinDateTimePicker::setLocale_Days(const QString& names)
{
    storeDays(names);
    update();
}

void VexlinDateTimePicker::storeMonths(const QString& names)
{
    mLocale_Months = fieldCount(names) < 12 ? kBuiltInMonths : names;
}

void VexlinDateTimePicker::setLocale_Months(const QString& names)
{
    storeMonths(names);
    update();
}

QString VexlinDateTimePicker::GetMonthName(qint64 month) const
{
    const QStringList fields = mLocale_Months.split(QLatin1Char(';'));
    // The upper bound is the number of names held, which may exceed twelve; a month outside it
    // gives an empty string.
    if (mLocale_Months.isEmpty() || month < 1 || month > fields.size())
        return QString();
    return fields[month - 1];
}

QStringList VexlinDateTimePicker::WeekGetDayNames() const
{
    QStringList names;
    // With a week start of 1 the indexes run 1 to 6 and then 7 % 7 = 0, so Monday comes first and
    // Sunday last.
    for (int i = 0; i < 7; ++i)
        names.append(mDayStrings[(mWeekStart + i) % 7]);
    return names;
}

void VexlinDateTimePicker::setFirstDayOfWeek(qint64 day)
{
    // Keeping the value within 0 to 6 also keeps the index in WeekGetDayNames from going negative.
    if (day >= Sunday && day <= Saturday)
        mWeekStart = day;
    update();
}

// ---- the selection ------------------------------------------------------------------------

bool VexlinDateTimePicker::IsSelected(const Date& date) const
{
    return date && SelectedDates.contains(date->date());
}

bool VexlinDateTimePicker::IsToday(const Date& date) const
{
    return date && PickerCalendar::SameDay(date, PickerCalendar::Now());
}

void VexlinDateTimePicker::Deselect(const Date& date)
{
    // Repaints only when an entry was really removed.
    if (date && SelectedDates.removeFirstOn(date->toLocalTime().date()))
        update();
}

void VexlinDateTimePicker::DeselectAll()
{
    SelectedDates.clear();
    update();
}

void VexlinDateTimePicker::SelectValue(const Date& date)
{
    if (!date)
        return;
    // Converted before the duplicate test, because late evening in UTC can already be the next day
    // locally.
    const QDateTime local = date->toLocalTime();
    if (SelectedDates.contains(local.date()))
        return;
    SelectedDates.append(local);
    update();
}

// ---- navigation and time ------------------------------------------------------------------

// The host may set no date after opening; the picker then reads the current one, as opening
// would have given it.
QDateTime VexlinDateTimePicker::shownDate() const
{
    return mViewdate ? *mViewdate : PickerCalendar::Now();
}

void VexlinDateTimePicker::stepView(int months, int years)
{
    const QDateTime shown = shownDate();
    // addMonths shortens a day the month lacks, and the lost days do not return: 31 January 2025
    // steps to 28 February and then to 28 March. LocalAt then moves a time the clocks skip on that
    // date.
    setViewDate(PickerCalendar::LocalAt(shown.date().addMonths(months).addYears(years), shown.time()));
}

void VexlinDateTimePicker::NextMonth()
{
    stepView(1, 0);
    update();
}

void VexlinDateTimePicker::PreviousMonth()
{
    stepView(-1, 0);
    update();
}

void VexlinDateTimePicker::NextYear()
{
    stepView(0, 1);
    update();
}

void VexlinDateTimePicker::PreviousYear()
{
    stepView(0, -1);
    update();
}

void VexlinDateTimePicker::SetTime(const Date& date)
{
    if (date)
        SetTime(date->time().hour(), date->time().minute());
}

void VexlinDateTimePicker::SetTime(qint64 hour, qint64 minute)
{
    UpdateTime(hour, minute);
}

void VexlinDateTimePicker::UpdateTime(qint64 hour, qint64 minute)
{
    // The time of day a clicked day gets; what lies beyond a day went into the dates below.
    const QTime timeOfDay = PickerCalendar::Carry(hour, minute).time;
    mLastSelHour = timeOfDay.hour();
    mLastSelMinute = timeOfDay.minute();
    // The dates get the raw hour and minute, not the reduced ones, so that the surplus reaches
    // them: 25:00 on 3 March becomes 4 March 01:00, while mLastSelHour holds 1. The shown date
    // moves only when nothing is selected.
    if (SelectedDates.isEmpty())
        setViewDate(PickerCalendar::LocalAt(shownDate().date(), hour, minute));
    else
        SelectedDates.retime(hour, minute);
    update();
}

void VexlinDateTimePicker::ShowDate(const Date& date, qint64 page)
{
    if (!date)
        return;
    // Both setters just store and request a repaint, so their order does not matter. The date is
    // kept as given, without conversion to local time.
    setViewType(page);
    setViewDate(date);
}
