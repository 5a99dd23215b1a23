// The picker driven by the pointer: real moves and clicks at the centres of the areas the last
// paint recorded.
#include "PickerFixture.h"

#include <QSignalSpy>

namespace {

using Picker = VexlinDateTimePicker;

// What the host heard, in order.
struct Heard {
    // One line per event, oldest first. Some tests pick events out by a substring, so "date " must
    // appear in day clicks alone; a hover is logged as "over" instead.
    QStringList log;
    // Puts its own handler in each event used here. The handlers hold `this`, so the object must
    // stay in place for as long as the picker can raise events.
    void listen(Picker& p)
    {
        p.events.DateClick = [this](const QDateTime& d) { log << "date " + d.toString("yyyy-MM-dd HH:mm:ss"); };
        p.events.MonthClick = [this](qint64 m) { log << QStringLiteral("month %1").arg(m); };
        p.events.YearClick = [this](qint64 y) { log << QStringLiteral("year %1").arg(y); };
        p.events.SelectionChanged = [this] { log << "changed"; };
        p.events.MouseOverDate = [this](const QDateTime& d) { log << "over " + d.toString("yyyy-MM-dd HH:mm"); };
        p.events.MouseOverMonth = [this](qint64 m) { log << QStringLiteral("over month %1").arg(m); };
        p.events.MouseOverYear = [this](qint64 y) { log << QStringLiteral("over year %1").arg(y); };
        p.events.TimeChange = [this](qint64 h, qint64 m) { log << QStringLiteral("time %1:%2").arg(h).arg(m); };
    }
    QStringList take() { return std::exchange(log, {}); }
};

class PickerInputTest : public PickerFixture {
protected:
    // The base constructor has made the picker by now. The click helpers below aim at areas of the
    // last paint; clickAt paints again afterwards, so the next helper finds the page the click led
    // to.
    PickerInputTest() { heard.listen(*picker); }
    void clickDay(const QString& key) { clickAt(centre(dayRect(key))); }
    // The area is an optional that stays empty until the arrows have been painted once, so a paint
    // with navigation must come first.
    void clickRight() { clickAt(centre(*picker->Icon_Right_Rect())); }
    void clickLeft() { clickAt(centre(*picker->Icon_Left_Rect())); }
    void clickHeader() { clickAt(centre(*picker->HeaderRect())); }
    void clickViewButton() { clickAt(centre(*picker->viewPosition())); }
    QStringList days() const
    {
        QStringList out;
        for (const QDateTime& d : picker->Values())
            out << d.toString("MM-dd HH:mm");
        return out;
    }
    Heard heard;
};

TEST_F(PickerInputTest, AClickedDayCarriesThePickersTimeOfDay)
{
    // The shown date has 08:00, yet the first click gives 00:00: a clicked day takes the picker's
    // own time, which is 00:00 until SetTime changes it, not that of the view.
    open(Picker::Days, local(2026, 3, 9, 8, 0));
    clickDay("2026-03-05");
    EXPECT_EQ(heard.take(), (QStringList{"over 2026-03-05 00:00", "date 2026-03-05 00:00:00", "changed"}));
    // With a day selected, SetTime leaves the view date at 08:00, as the last line checks, and
    // raises none of the logged events.
    picker->SetTime(14, 30);
    clickDay("2026-03-06");
    EXPECT_EQ(heard.take(), (QStringList{"over 2026-03-06 00:00", "date 2026-03-06 14:30:00", "changed"}));
    EXPECT_EQ(days(), QStringList{"03-06 14:30"}) << "single mode keeps one day";
    clickDay("2026-03-06");
    EXPECT_EQ(days(), QStringList{"03-06 14:30"}) << "the same day again stays selected";
    EXPECT_EQ(heard.take(), (QStringList{"date 2026-03-06 14:30:00", "changed"}));
    EXPECT_EQ(picker->ViewDate(), local(2026, 3, 9, 8, 0)) << "a day click moves no view";
}

TEST_F(PickerInputTest, SelectionModes)
{
    struct Case {
        const char* name;
        qint64 mode;
        QStringList clicks; // day keys; ">" is the right arrow
        QStringList selected;
        int dateClicks;
    };
    // A range takes in both ends and comes out in date order whichever end is clicked first: 20
    // then 10 gives the 11 days from the 10th to the 20th. A second click on the same end drops
    // it. In multiple mode 3, 4, 3, 3 adds, adds, removes and adds again, leaving 4, 3.
    const Case cases[] = {
        {"range backwards", Picker::Range, {"2026-03-20", "2026-03-10"},
         {"03-10 00:00", "03-11 00:00", "03-12 00:00", "03-13 00:00", "03-14 00:00", "03-15 00:00", "03-16 00:00",
          "03-17 00:00", "03-18 00:00", "03-19 00:00", "03-20 00:00"}, 2},
        {"range on one day twice", Picker::Range, {"2026-03-20", "2026-03-20"}, {}, 2},
        {"range across months", Picker::Range, {"2026-03-30", ">", "2026-04-02"},
         {"03-30 00:00", "03-31 00:00", "04-01 00:00", "04-02 00:00"}, 2},
        {"multiple takes a day off and puts it back at the end", Picker::Multiple,
         {"2026-03-03", "2026-03-04", "2026-03-03", "2026-03-03"}, {"03-04 00:00", "03-03 00:00"}, 4},
        {"single", Picker::Single, {"2026-03-03", "2026-03-04"}, {"03-04 00:00"}, 2},
    };
    for (const Case& c : cases) {
        // The cases share one picker, so the selection of one is dropped before the mode changes,
        // and the take below throws away what the set-up raised.
        picker->DeselectAll();
        picker->setSelectionType(c.mode);
        open(Picker::Days, local(2026, 3, 9));
        heard.take();
        for (const QString& click : c.clicks) {
            // The first end of a range outlasts the change of month, so its second end can be on
            // another page.
            if (click == ">")
                clickRight();
            else
                clickDay(click);
        }
        EXPECT_EQ(days(), c.selected) << c.name;
        EXPECT_EQ(heard.take().filter("date ").size(), c.dateClicks) << c.name;
    }
}

TEST_F(PickerInputTest, MonthAndYearClicksKeepTheDayWhereTheMonthHasIt)
{
    // 31 January can't become 31 February, so the day is cut to the last of the month: 29 in 2024,
    // and 28 once 2023 is clicked. The time 10:15 stays. Each click also goes one page in, from
    // months to days and from years to months.
    open(Picker::Months, local(2024, 1, 31, 10, 15));
    clickAt(centre(monthRect(2)));
    EXPECT_EQ(picker->ViewDate(), local(2024, 2, 29, 10, 15));
    EXPECT_EQ(picker->ViewType(), Picker::Days);
    EXPECT_EQ(heard.take(), (QStringList{"over month 2", "month 2", "changed"}));

    picker->ShowDate(local(2024, 2, 29), Picker::Years);
    picker->renderAt(1);
    clickAt(centre(yearRect(2023)));
    EXPECT_EQ(picker->ViewDate(), local(2023, 2, 28));
    EXPECT_EQ(picker->ViewType(), Picker::Months);
    EXPECT_EQ(heard.take(), (QStringList{"over year 2023", "year 2023", "changed"}));
}

TEST_F(PickerInputTest, ArrowsStepByMonthYearAndDecade)
{
    struct Case {
        qint64 page;
        QDateTime from;
        QDateTime right, left;
    };
    // A month or year step cuts the day to the month's length. A decade step keeps month and time
    // but puts the day to 1: 17 May 2024 leads to 1 May 2034.
    const Case cases[] = {
        {Picker::Days, local(2024, 1, 31, 10, 15), local(2024, 2, 29, 10, 15), local(2023, 12, 31, 10, 15)},
        {Picker::Days, local(2025, 12, 15), local(2026, 1, 15), local(2025, 11, 15)},
        {Picker::Months, local(2024, 2, 29), local(2025, 2, 28), local(2023, 2, 28)},
        {Picker::Years, local(2024, 5, 17, 9, 45), local(2034, 5, 1, 9, 45), local(2014, 5, 1, 9, 45)},
    };
    for (const Case& c : cases) {
        open(c.page, c.from);
        clickRight();
        EXPECT_EQ(picker->ViewDate(), c.right) << c.page << " " << c.from.toString().toStdString();
        // Starts the left step from the same date, not from the result of the right one, whose day
        // may have been cut (31 January to 29 February).
        picker->setViewDate(c.from);
        picker->renderAt(1);
        clickLeft();
        EXPECT_EQ(picker->ViewDate(), c.left) << c.page << " " << c.from.toString().toStdString();
        EXPECT_EQ(picker->ViewType(), c.page);
    }
    EXPECT_TRUE(heard.take().filter("changed").isEmpty()) << "steps raise no event";
}

TEST_F(PickerInputTest, TheTitleZoomsOutAndTheButtonSwitchesToTheTime)
{
    open(Picker::Days, local(2026, 3, 9));
    for (qint64 next : {Picker::Months, Picker::Years, Picker::Days}) {
        clickHeader();
        EXPECT_EQ(picker->ViewType(), next);
    }
    for (qint64 page : {Picker::Days, Picker::Months, Picker::Years}) {
        picker->setViewType(page);
        picker->renderAt(1);
        clickViewButton();
        EXPECT_EQ(picker->ViewType(), Picker::Time) << page;
        clickViewButton();
        EXPECT_EQ(picker->ViewType(), Picker::Days) << "the time page always returns to the days";
    }
    clickViewButton();
    clickHeader();
    EXPECT_EQ(picker->ViewType(), Picker::Time) << "the title does nothing on the time page";
}

TEST_F(PickerInputTest, LockViewAndNoNavigation)
{
    picker->setLockView(true);
    open(Picker::Months, local(2026, 3, 9));
    clickHeader();
    EXPECT_EQ(picker->ViewType(), Picker::Months);
    EXPECT_FALSE(picker->pointer().OverHeader) << "a locked title shows no hover";
    // The lock holds the page, not the date: July is taken into the view date while the months
    // stay shown, where an unlocked click would go on to the days.
    clickAt(centre(monthRect(7)));
    EXPECT_EQ(picker->ViewType(), Picker::Months) << "a month click keeps the page";
    EXPECT_EQ(picker->ViewDate(), local(2026, 7, 9));

    picker->setLockView(false);
    picker->setShowNavigation(false);
    picker->setViewType(Picker::Days);
    picker->renderAt(1);
    // The clicks below land on areas that are still recorded, so it is the navigation setting that
    // stops them, not a missing rectangle.
    ASSERT_TRUE(picker->Icon_Right_Rect().has_value()) << "kept from the first paint";
    clickRight();
    clickLeft();
    EXPECT_EQ(picker->ViewDate(), local(2026, 7, 9));
    EXPECT_FALSE(picker->pointer().OverLeft);
}

TEST_F(PickerInputTest, MovesCountOnlyInsideTheBorder)
{
    open(Picker::Months, local(2026, 3, 9));
    // The limits are exclusive: x 6 and 221 count, 5 and 222 don't. This point lies in January's
    // cell, which spans x 5 to 59 and y 35 to 86.
    moveTo(QPoint(6, 50));
    EXPECT_EQ(picker->pointer().HoverMonth, 1);
    // At x 5 and 222 (the border of 5 on 227 points) the move changes nothing; a release acts
    // on what the last move inside recorded.
    for (const QPoint at : {QPoint(5, 150), QPoint(222, 150), QPoint(100, 5), QPoint(100, 221)}) {
        moveTo(at);
        EXPECT_EQ(picker->pointer().HoverMonth, 1) << at.x() << "," << at.y();
    }
    moveTo(QPoint(221, 150));
    EXPECT_EQ(picker->pointer().HoverMonth, 12);
    // Outside again and level with the first row of months, so December can only come from the
    // record, not from where the pointer is.
    moveTo(QPoint(222, 40));
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, QPoint(222, 40));
    EXPECT_EQ(picker->ViewDate(), local(2026, 12, 9)) << "December, recorded inside, is clicked";
}

TEST_F(PickerInputTest, AReleaseActsOnTheRecordedHover)
{
    open(Picker::Months, local(2026, 3, 9));
    const QPoint august = centre(monthRect(8));
    clickAt(august);
    ASSERT_EQ(picker->ViewType(), Picker::Days);
    heard.take();
    // No move in between: the release finds no day there and acts on the month recorded.
    picker->setViewType(Picker::Months);
    picker->renderAt(1);
    picker->setViewDate(local(2026, 3, 9));
    // mouseClick is called directly because clickAt would first move the pointer and so record the
    // header in place of August.
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, centre(*picker->HeaderRect()));
    EXPECT_EQ(picker->ViewDate(), local(2026, 8, 9));
    EXPECT_EQ(heard.take(), (QStringList{"month 8", "changed"}));
}

TEST_F(PickerInputTest, BlankCellsAndTheSecondaryButtonDoNothing)
{
    open(Picker::Days, local(2026, 4, 9));
    // April 2026 begins on a Wednesday: the first three cells are blank.
    const QRectF first = dayRect("2026-04-01");
    // The 1st is in column 3, at x 5 + 3 * 31 = 98; 40 less is 58, inside the blank cell of column
    // 1 (36 to 67).
    const QPoint blank(int((first.left() - 40) ), int(first.center().y()));
    clickAt(blank);
    EXPECT_TRUE(picker->Values().isEmpty());
    EXPECT_EQ(picker->ViewDate(), local(2026, 4, 9));
    EXPECT_TRUE(heard.take().isEmpty());
    const QPoint day = centre(first);
    // Hovers the day first, so that a release would have a day to act on and the button alone
    // makes the difference.
    moveTo(day);
    QTest::mouseClick(picker, Qt::RightButton, Qt::NoModifier, day);
    EXPECT_TRUE(picker->Values().isEmpty());
}

TEST_F(PickerInputTest, HoverEventsOncePerCellAndExitClearsEverything)
{
    open(Picker::Days, local(2026, 3, 9));
    const QRectF cell = dayRect("2026-03-11");
    moveTo(centre(cell));
    // 3 right and 2 down of the centre is still inside the 31 by 25 cell, so no second event
    // comes.
    moveTo(centre(cell) + QPoint(3, 2));
    EXPECT_EQ(heard.take(), QStringList{"over 2026-03-11 00:00"});
    moveTo(centre(*picker->HeaderRect()));
    moveTo(centre(cell));
    EXPECT_EQ(heard.take(), QStringList{"over 2026-03-11 00:00"}) << "back from the header";
    moveTo(centre(*picker->Icon_Left_Rect()));
    EXPECT_TRUE(picker->pointer().OverLeft);
    EXPECT_FALSE(picker->pointer().HoverDate.has_value());

    picker->setTime24Hour(false);
    picker->setViewType(Picker::Time);
    picker->renderAt(1);
    moveTo(centre(timeRect("period_down")));
    EXPECT_TRUE(picker->pointer().OverPeriodDown);
    EXPECT_FALSE(picker->pointer().OverHourUp);
    moveTo(centre(*picker->viewPosition()));
    EXPECT_TRUE(picker->pointer().OverViewSelector);
    picker->setViewType(Picker::Months);
    picker->renderAt(1);
    moveTo(centre(monthRect(4)));
    leave();
    const Picker::PointerState& h = picker->pointer();
    EXPECT_FALSE(h.HoverDate.has_value());
    EXPECT_EQ(h.HoverMonth, -1);
    EXPECT_EQ(h.HoverYear, -1);
    for (bool flag : {h.OverHeader, h.OverLeft, h.OverRight, h.OverViewSelector, h.OverHourUp, h.OverHourDown,
                      h.OverMinuteUp, h.OverMinuteDown, h.OverPeriodUp, h.OverPeriodDown})
        EXPECT_FALSE(flag);
    EXPECT_TRUE(heard.take().filter("changed").isEmpty());
}

TEST_F(PickerInputTest, TimeArrowsStepTheTimeWithCarry)
{
    struct Case {
        bool clock24;
        const char* arrow;
        QDateTime from, to;
        const char* heard;
    };
    // Minutes carry into the hour and hours into the date, both ways: 0:00 less a minute is 23:59
    // the day before. The AM/PM arrows move by 12 hours in their direction, so up from 23:30 is
    // 11:30 on the next day. Logged times have no leading zeros, as in "11:0".
    const Case cases[] = {
        {true, "hour_up", local(2026, 3, 9, 23, 30), local(2026, 3, 10, 0, 30), "time 0:30"},
        {true, "minute_up", local(2026, 3, 9, 10, 59), local(2026, 3, 9, 11, 0), "time 11:0"},
        {true, "minute_down", local(2026, 3, 9, 0, 0), local(2026, 3, 8, 23, 59), "time 23:59"},
        {true, "hour_down", local(2026, 3, 9, 10, 5), local(2026, 3, 9, 9, 5), "time 9:5"},
        {false, "period_up", local(2026, 3, 9, 23, 30), local(2026, 3, 10, 11, 30), "time 11:30"},
        {false, "period_down", local(2026, 3, 9, 13, 0), local(2026, 3, 9, 1, 0), "time 1:0"},
    };
    for (const Case& c : cases) {
        picker->setTime24Hour(c.clock24);
        open(Picker::Time, c.from);
        heard.take();
        clickAt(centre(timeRect(c.arrow)));
        EXPECT_EQ(picker->ViewDate(), c.to) << c.arrow;
        EXPECT_EQ(heard.take(), QStringList{c.heard}) << c.arrow;
    }
    // With days selected the step gives them the time and leaves their days.
    picker->setTime24Hour(true);
    open(Picker::Time, local(2026, 3, 9, 23, 30));
    // SelectValue adds to the selection even in single mode, where a click would replace it. The
    // step starts from the shown 23:30, not from the values' 08:00, so both get 00:30.
    picker->SelectValue(local(2026, 3, 1, 8, 0));
    picker->SelectValue(local(2026, 3, 2, 8, 0));
    clickAt(centre(timeRect("hour_up")));
    EXPECT_EQ(days(), (QStringList{"03-01 00:30", "03-02 00:30"}));
    EXPECT_EQ(picker->lastSelHour(), 0);
    EXPECT_EQ(picker->lastSelMinute(), 30);
}

TEST_F(PickerInputTest, AtScaleTwoThePointerIsMultipliedByTwo)
{
    open(Picker::Days, local(2026, 3, 9), 2);
    // Areas are in buffer pixels, twice the points: 454 - 30 - 40 = 384. The helper centre divides
    // by the scale, so the click is sent at (202, 20) and the picker has to double it to hit.
    EXPECT_EQ(picker->Icon_Right_Rect(), QRectF(384, 20, 40, 40));
    clickDay("2026-03-18");
    EXPECT_EQ(days(), QStringList{"03-18 00:00"});
    clickRight();
    EXPECT_EQ(picker->ViewDate(), local(2026, 4, 9));
    clickViewButton();
    EXPECT_EQ(picker->ViewType(), Picker::Time);
}

TEST_F(PickerInputTest, NoViewDateAfterOpeningIsTakenAsNow)
{
    open(Picker::Days, local(2026, 3, 9));
    // With no view date the picker falls back on the clock, which the fixture holds at 10 June
    // 2026 12:00. A step starts from that moment, time included, and stores its result as the view
    // date, so the date is emptied again before the time page is tried.
    picker->setViewDate(std::nullopt);
    picker->renderAt(1);
    EXPECT_EQ(picker->positionMatrix().front().first, QStringLiteral("2026-06-01")) << "the month of now";
    clickRight();
    EXPECT_EQ(picker->ViewDate(), local(2026, 7, 10, 12, 0));
    picker->setViewDate(std::nullopt);
    picker->setViewType(Picker::Time);
    picker->renderAt(1);
    clickAt(centre(timeRect("minute_up")));
    EXPECT_EQ(picker->ViewDate(), local(2026, 6, 10, 12, 1));
}

TEST_F(PickerInputTest, DaysWhoseMidnightTheClocksSkipStillSelectAnInstant)
{
    struct Case {
        const char* zone;
        QDate day;
        qint64 hour, minute;
        QTime selected;
    };
    // In Santiago the clocks go from 00:00 to 01:00 on that day, in Berlin from 02:00 to 03:00. A
    // time in the gap becomes the first instant after it: 02:30 gives 03:00, not 03:30.
    const Case cases[] = {
        {"America/Santiago", {2025, 9, 7}, 0, 0, {1, 0}},
        {"Europe/Berlin", {2026, 3, 29}, 2, 30, {3, 0}},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        picker->DeselectAll();
        // Three days earlier is still in the same month, so the day under test has a cell on the
        // page.
        open(Picker::Days, QDateTime(c.day.addDays(-3), QTime(12, 0), Qt::LocalTime));
        picker->SetTime(c.hour, c.minute);
        QDateTime clicked;
        // Takes the place of the logging handler; `clicked` lives for one pass, so each pass sets
        // its own.
        picker->events.DateClick = [&](const QDateTime& d) { clicked = d; };
        moveTo(centre(dayRect(PickerCalendar::DayKey(c.day))));
        ASSERT_TRUE(picker->pointer().HoverDate.has_value());
        // A hovered day is reported at midnight, which Santiago skips, so the date has to be moved
        // to an instant that exists.
        EXPECT_TRUE(picker->pointer().HoverDate->isValid()) << c.zone;
        clickAt(centre(dayRect(PickerCalendar::DayKey(c.day))));
        ASSERT_EQ(picker->Values().size(), 1);
        const QDateTime value = picker->Values().front();
        EXPECT_TRUE(value.isValid()) << c.zone;
        EXPECT_EQ(value.date(), c.day) << c.zone;
        EXPECT_EQ(value.time(), c.selected) << c.zone;
        EXPECT_EQ(clicked, value);
        EXPECT_FALSE(value.toString(Qt::ISODate).isEmpty());
        // With nothing selected the time goes to the shown date.
        picker->DeselectAll();
        // Puts the view itself on the day of the change; noon exists there in both zones, so the
        // gap is met by SetTime alone.
        picker->setViewDate(QDateTime(c.day, QTime(12, 0), Qt::LocalTime));
        picker->SetTime(c.hour, c.minute);
        ASSERT_TRUE(picker->ViewDate()->isValid()) << c.zone;
        EXPECT_EQ(picker->ViewDate()->time(), c.selected) << c.zone;
    }
}

} // namespace
