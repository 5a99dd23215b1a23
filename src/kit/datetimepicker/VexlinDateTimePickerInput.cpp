// The picker's pointer handling: the hover state a move records, the release that acts on it,
// and the hit tests against the rectangles the last paint recorded.
#include "kit/datetimepicker/PickerCalendar.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"

#include <algorithm>

namespace {
// Every edge belongs to the rectangle, so a point on a line two cells share lies in both.
bool covers(const QRectF& r, const QPointF& p)
{
    return r.left() <= p.x() && p.x() <= r.left() + r.width() && r.top() <= p.y() && p.y() <= r.top() + r.height();
}

// An unset rectangle covers no point, so a part for which no rectangle is recorded can't be hit.
bool covers(const std::optional<QRectF>& r, const QPointF& p)
{
    return r && covers(*r, p);
}

// A date made from a shown date's parts keeps its time to the second.
QTime toTheSecond(const QTime& t)
{
    return QTime(t.hour(), t.minute(), t.second());
}
} // namespace

// ---- hit tests ----------------------------------------------------------------------------

QPointF VexlinDateTimePicker::bufferPoint(int x, int y) const
{
    // Pointer positions arrive in widget pixels while the cells are recorded in buffer pixels, so
    // both coordinates are multiplied by the scale: at 1.5, the point (10, 20) is tested as (15,
    // 30).
    const double s = Scale();
    return QPointF(s * x, s * y);
}

// The search stops at the first rectangle that holds the point. PaintDays records cells in date
// order, so a point on an edge shared by two days gives the earlier one.
std::optional<QDate> VexlinDateTimePicker::GetDayFromXY(int x, int y) const
{
    const QPointF p = bufferPoint(x, y);
    for (const auto& [key, rect] : mPositionMatrix) {
        if (!covers(rect, p))
            continue;
        // A key of a year past 9999 does not read back: no day rather than an invalid one.
        const QDate day = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
        return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    }
    return std::nullopt;
}

// Gives the key that paintGrid stored with the cell, 1 to 12, or -1 when the point is over no
// month. Callers test for >= 0.
qint64 VexlinDateTimePicker::GetMonthFromXY(int x, int y) const
{
    const QPointF p = bufferPoint(x, y);
    for (const auto& [month, rect] : mMonthMatrix) {
        if (covers(rect, p))
            return month;
    }
    return -1;
}

qint64 VexlinDateTimePicker::GetYearFromXY(int x, int y) const
{
    const QPointF p = bufferPoint(x, y);
    // Taking the smaller of the list's size and ten keeps the index in bounds when there are fewer
    // entries. paintGrid empties the list before it rejects a height below 1, so the loop may have
    // nothing to walk.
    const qsizetype decade = std::min<qsizetype>(mYearMatrix.size(), 10);
    for (qsizetype i = 0; i < decade; ++i) {
        if (covers(mYearMatrix[i].second, p))
            return mYearMatrix[i].first;
    }
    return -1;
}

bool VexlinDateTimePicker::IsOverArrowLeft(int x, int y) const
{
    return covers(mIconLeftRect, bufferPoint(x, y));
}

bool VexlinDateTimePicker::IsOverArrowRight(int x, int y) const
{
    return covers(mIconRightRect, bufferPoint(x, y));
}

bool VexlinDateTimePicker::IsOverHeader(int x, int y) const
{
    // A locked view never reports its header as hit, which keeps OverHeader false and so stops a
    // release on the header from changing the page.
    return !mLockView && covers(mHeaderRect, bufferPoint(x, y));
}

bool VexlinDateTimePicker::IsOverViewSelector(int x, int y) const
{
    return covers(mViewPosition, bufferPoint(x, y));
}

bool VexlinDateTimePicker::IsOverTimeArrow(const char* key, int x, int y) const
{
    const QPointF p = bufferPoint(x, y);
    // A name that is not in the list counts as not hit.
    for (const auto& [name, rect] : mTimeMatrix) {
        if (name == QLatin1String(key))
            return covers(rect, p);
    }
    return false;
}

// ---- the pointer's handlers ---------------------------------------------------------------

bool VexlinDateTimePicker::Event_MouseDown(int, int)
{
    // The canvas hands on only the main button's presses; a secondary one never arrives.
    return true;
}

void VexlinDateTimePicker::Event_MouseMove(int x, int y)
{
    // The border is compared in widget pixels, unscaled, and its own edge counts as outside. A
    // move there returns before anything is recorded, so the hover state of the previous move
    // stays in place.
    const double border = double(mBordersize);
    if (!(border < x && x < width() - border && border < y && y < height() - border))
        return;
    PointerState& h = mPointer;
    switch (mViewType) {
    case Days: {
        const Date old = h.HoverDate;
        const std::optional<QDate> day = GetDayFromXY(x, y);
        h.HoverDate = day ? Date(PickerCalendar::LocalAt(*day, QTime(0, 0))) : std::nullopt;
        if (h.HoverDate && !PickerCalendar::SameDay(old, h.HoverDate) && events.MouseOverDate)
            events.MouseOverDate(*h.HoverDate);
        break;
    }
    case Months: {
        // The old value is kept so that the event fires on a change only. Going from month 3 to a
        // gap stores -1 silently; coming back to month 3 fires again, because 3 differs from -1.
        const qint64 old = h.HoverMonth;
        h.HoverMonth = GetMonthFromXY(x, y);
        if (h.HoverMonth >= 0 && h.HoverMonth != old && events.MouseOverMonth)
            events.MouseOverMonth(h.HoverMonth);
        break;
    }
    case Years: {
        const qint64 old = h.HoverYear;
        h.HoverYear = GetYearFromXY(x, y);
        if (h.HoverYear >= 0 && h.HoverYear != old && events.MouseOverYear)
            events.MouseOverYear(h.HoverYear);
        break;
    }
    case Time:
        h.OverHourUp = IsOverTimeArrow("hour_up", x, y);
        h.OverHourDown = IsOverTimeArrow("hour_down", x, y);
        h.OverMinuteUp = IsOverTimeArrow("minute_up", x, y);
        h.OverMinuteDown = IsOverTimeArrow("minute_down", x, y);
        h.OverPeriodUp = IsOverTimeArrow("period_up", x, y);
        h.OverPeriodDown = IsOverTimeArrow("period_down", x, y);
        break;
    default:
        break;
    }
    // The comparison relies on Days, Months and Years not ranking above Years in the enum, and on
    // Time ranking above it. On the time page both arrow flags are therefore cleared.
    const bool arrows = mShowNavigation && mViewType <= Years;
    h.OverLeft = arrows && IsOverArrowLeft(x, y);
    h.OverRight = arrows && IsOverArrowRight(x, y);
    h.OverViewSelector = IsOverViewSelector(x, y);
    h.OverHeader = IsOverHeader(x, y);
    // Every move inside the border repaints at once, changed or not.
    Refresh();
}

void VexlinDateTimePicker::Event_MouseExit()
{
    // Dropping the whole state leaves no arrow, header, month or year for a later release to act
    // on until another move records one. A day can still be hit, since its release uses its own
    // coordinates.
    mPointer = PointerState();
    update();
}

void VexlinDateTimePicker::Event_MouseUp(int x, int y)
{
    switch (mViewType) {
    case Days:
        releaseOnDays(x, y);
        break;
    case Months:
        releaseOnMonths();
        break;
    case Years:
        releaseOnYears();
        break;
    case Time:
        releaseOnTime();
        break;
    default:
        break;
    }
    // This runs after the page's own release, so mViewType is read as that left it. Any date page
    // switches to Time, and Time goes back to Days, whichever page was open before.
    if (mPointer.OverViewSelector)
        setViewType(mViewType <= Years ? Time : Days);
    update();
}

// A day is looked up where the button comes up; everything else acts on the last move.
void VexlinDateTimePicker::releaseOnDays(int x, int y)
{
    if (const std::optional<QDate> day = GetDayFromXY(x, y))
        dayClick(*day);
    else if (mPointer.OverRight)
        stepView(1, 0);
    else if (mPointer.OverLeft)
        stepView(-1, 0);
    else if (mPointer.OverHeader)
        setViewType(Months);
}

// A hovered month takes precedence over the arrows, and they over the header. Header releases lead
// from Days to Months, from Months to Years, and from Years back to Days.
void VexlinDateTimePicker::releaseOnMonths()
{
    if (mPointer.HoverMonth >= 0)
        monthClick(mPointer.HoverMonth);
    else if (mPointer.OverRight)
        stepView(0, 1);
    else if (mPointer.OverLeft)
        stepView(0, -1);
    else if (mPointer.OverHeader)
        setViewType(Years);
}

void VexlinDateTimePicker::releaseOnYears()
{
    const QDateTime shown = shownDate();
    const auto decadeStep = [&](int years) {
        // Using day 1 keeps the date valid in the target year: 29 February 2024 plus ten years
        // would be 29 February 2034, which does not exist.
        const QDate first(shown.date().year() + years, shown.date().month(), 1);
        setViewDate(PickerCalendar::LocalAt(first, toTheSecond(shown.time())));
    };
    if (mPointer.HoverYear >= 0)
        yearClick(mPointer.HoverYear);
    else if (mPointer.OverRight)
        decadeStep(10);
    else if (mPointer.OverLeft)
        decadeStep(-10);
    else if (mPointer.OverHeader)
        setViewType(Days);
}

void VexlinDateTimePicker::releaseOnTime()
{
    // The first flag set decides the step, and with none set the release changes nothing and
    // raises no event.
    const PointerState& h = mPointer;
    qint64 seconds = 0;
    if (h.OverHourUp)
        seconds = 3600;
    else if (h.OverHourDown)
        seconds = -3600;
    else if (h.OverMinuteUp)
        seconds = 60;
    else if (h.OverMinuteDown)
        seconds = -60;
    else if (h.OverPeriodUp)
        seconds = 12 * 3600;
    else if (h.OverPeriodDown)
        seconds = -12 * 3600;
    else
        return;
    // Seconds are added to the full date and time, so a step can carry into another day: 23:30
    // plus 3600 seconds gives 00:30 on the next date, and a period step up from 21:15 gives 09:15
    // on the next.
    setViewDate(shownDate().addSecs(seconds));
    // The time is read back from mViewdate rather than taken from the sum, so UpdateTime gets what
    // setViewDate stored. mViewdate must be set by then, as it is dereferenced unchecked.
    const QTime now = mViewdate->time();
    UpdateTime(now.hour(), now.minute());
    if (events.TimeChange)
        events.TimeChange(mViewdate->time().hour(), mViewdate->time().minute());
}

// ---- clicks -------------------------------------------------------------------------------

void VexlinDateTimePicker::dayClick(const QDate& day)
{
    // The clicked day gets the last selected hour and minute, not the time of the shown date.
    const QDateTime c = PickerCalendar::LocalAt(day, mLastSelHour, mLastSelMinute);
    switch (mSelectionType) {
    case Single:
        SelectedDates.clear();
        SelectedDates.append(c);
        break;
    case Multiple:
        // Membership is looked up by date alone, so a second click on a day removes it even if the
        // stored time differs.
        if (SelectedDates.contains(c.date()))
            SelectedDates.removeFirstOn(c.date());
        else
            SelectedDates.append(c);
        break;
    case Range:
        // lastDateClick marks a range that is half made. The first click clears the selection and
        // sets it; the second, on the same day or another, resets it, so a third click starts
        // afresh.
        if (!lastDateClick) {
            SelectedDates.clear();
            SelectedDates.append(c);
            lastDateClick = c;
        } else if (PickerCalendar::SameDay(lastDateClick, c)) {
            SelectedDates.clear();
            lastDateClick.reset();
        } else {
            SelectedDates.append(c);
            // The second click may be the earlier day: 20 then 15 is put in order as 15, 20 before
            // fillRange runs.
            SelectedDates.sortAscending();
            SelectedDates.fillRange();
            lastDateClick.reset();
        }
        break;
    default:
        break;
    }
    update();
    // Handlers run once SelectedDates is up to date, DateClick before SelectionChanged. DateClick
    // also fires for a click that removed the day.
    if (events.DateClick)
        events.DateClick(c);
    if (events.SelectionChanged)
        events.SelectionChanged();
}

// The view moves to that month of that year, on the shown day where the month has it, else on
// its last day.
void VexlinDateTimePicker::moveViewTo(int year, int month)
{
    const QDateTime shown = shownDate();
    // The smaller value keeps the date valid: from 31 January to April it is min(31, 30) = 30, and
    // from 29 February 2024 to 2023 it is 28.
    const int day = std::min(shown.date().day(), PickerCalendar::DaysInMonth(year, month));
    setViewDate(PickerCalendar::LocalAt(QDate(year, month, day), toTheSecond(shown.time())));
}

// The shown year is kept and only the month is replaced. A locked view still moves to the month
// but stays on its page.
void VexlinDateTimePicker::monthClick(qint64 month)
{
    moveViewTo(shownDate().date().year(), int(month));
    if (!mLockView)
        setViewType(Days);
    if (events.MonthClick)
        events.MonthClick(month);
    if (events.SelectionChanged)
        events.SelectionChanged();
}

// Choosing a year leads down to Months, where choosing a month leads on to Days, unless the view
// is locked.
void VexlinDateTimePicker::yearClick(qint64 year)
{
    moveViewTo(int(year), shownDate().date().month());
    if (!mLockView)
        setViewType(Months);
    if (events.YearClick)
        events.YearClick(year);
    // Raised after a move of the view as well, so a handler can't take it as proof that
    // SelectedDates changed.
    if (events.SelectionChanged)
        events.SelectionChanged();
}
