/*
 * Checks the date arithmetic behind a calendar page and the list of chosen dates that is marked on
 * it. Month lengths, weekdays and row counts are compared with a second implementation built on
 * std::chrono, so an error in one is unlikely to be repeated in the other; worked cases then fix
 * single results. The later tests cover local times that do not exist or run past the day, and the
 * selection's index by day, which has to follow when entries are removed or given another time.
 */
#include "kit/datetimepicker/PickerCalendar.h"
#include "kit/datetimepicker/PickerSelection.h"

#include "PickerFixture.h"

#include <chrono>

using namespace PickerCalendar;
namespace chr = std::chrono;

namespace {

// The calendar's rules again, on the standard library's calendar instead of Qt's.
struct Reference {
    static int daysInMonth(int y, int m)
    {
        return int(unsigned(chr::year_month_day_last(chr::year(y) / chr::month(m) / chr::last).day()));
    }
    // 1 Sunday … 7 Saturday.
    static int weekday(int y, int m, int d)
    {
        // The library counts from 0 for Sunday, so 1 is added.
        return int(chr::weekday(chr::sys_days(chr::year(y) / chr::month(m) / chr::day(d))).c_encoding()) + 1;
    }
    // One row, and one more for every week start after the first row's up to and including
    // the first day of the next month.
    static int weeksInMonth(int y, int m, int firstDay)
    {
        const chr::sys_days first = chr::year(y) / chr::month(m) / chr::day(1);
        // Days from the row's first day to the 1st. The 7 is added before subtracting because the
        // arithmetic is unsigned and would wrap. For March 2026, which starts on a Sunday, with
        // Monday first: (0 + 7 - 1) % 7 = 6.
        const unsigned back = (chr::weekday(first).c_encoding() + 7 - unsigned(firstDay)) % 7;
        const chr::sys_days rowStart = first - chr::days(back);
        const chr::sys_days next = chr::sys_days(chr::year_month_day(first) + chr::months(1));
        // In that example the row starts on 23 February, 37 days before 1 April, so there are 1 +
        // 37 / 7 = 6 rows. February 2026 with Sunday first fills four rows exactly and still gets
        // a fifth: 1 + 28 / 7.
        return 1 + int((next - rowStart).count() / 7);
    }
};

TEST(PickerCalendarTest, MonthsWeekdaysAndWeekRowsAgreeWithTheStandardCalendarFrom1900To2100)
{
    for (int y = 1900; y <= 2100; ++y) {
        for (int m = 1; m <= 12; ++m) {
            ASSERT_EQ(DaysInMonth(y, m), Reference::daysInMonth(y, m)) << y << "-" << m;
            const QDate first(y, m, 1);
            for (int d = 1; d <= DaysInMonth(y, m); ++d)
                ASSERT_EQ(Weekday(QDate(y, m, d)), Reference::weekday(y, m, d)) << y << "-" << m << "-" << d;
            for (int firstDay = 0; firstDay < 7; ++firstDay) {
                ASSERT_EQ(WeeksInMonth(first, firstDay), Reference::weeksInMonth(y, m, firstDay))
                    << y << "-" << m << " first day " << firstDay;
                const QDate start = WeekStartBefore(first, firstDay);
                // Weekday counts from 1 while the first day of the week counts from 0.
                ASSERT_EQ(Weekday(start) - 1, firstDay);
                ASSERT_TRUE(start <= first && start.daysTo(first) < 7);
            }
        }
    }
}

TEST(PickerCalendarTest, WorkedCalendarCases)
{
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    // A century year is a leap year only when 400 divides it, so 2100 has 28 days in February and
    // 2000 has 29.
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2026, 4), 30);
    struct Rows {
        QDate first;
        int firstDay;
        int rows;
    };
    for (const Rows& c : {Rows{{2026, 2, 1}, 0, 5}, Rows{{2026, 2, 1}, 1, 5}, Rows{{2026, 1, 1}, 0, 6},
                          Rows{{2026, 3, 1}, 1, 6}, Rows{{2026, 3, 1}, 0, 5}, Rows{{2025, 12, 1}, 4, 6}})
        EXPECT_EQ(WeeksInMonth(c.first, c.firstDay), c.rows) << c.first.toString().toStdString();
    // A Sunday with Sunday first is itself; with Monday first, the Monday six days before.
    EXPECT_EQ(WeekStartBefore(QDate(2026, 3, 1), 0), QDate(2026, 3, 1));
    EXPECT_EQ(WeekStartBefore(QDate(2026, 3, 1), 1), QDate(2026, 2, 23));
    for (const auto& [year, start] : {std::pair{2020, 2020}, {2029, 2020}, {2030, 2030}})
        EXPECT_EQ(DecadeStart(year), start);
    EXPECT_EQ(DayKey(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
}

TEST(PickerCalendarTest, SameDayIgnoresTheTimeAndCompareDoesNot)
{
    const QDateTime morning = local(2026, 3, 5, 8), evening = local(2026, 3, 5, 20);
    // Two absent dates count as the same day, an absent and a present one do not.
    EXPECT_TRUE(SameDay(std::nullopt, std::nullopt));
    EXPECT_FALSE(SameDay(std::nullopt, morning));
    EXPECT_TRUE(SameDay(morning, evening));
    EXPECT_FALSE(SameDay(morning, local(2026, 3, 6, 8)));
    EXPECT_EQ(Compare(morning, evening), -1);
    EXPECT_EQ(Compare(evening, morning), 1);
    EXPECT_EQ(Compare(morning, morning), 0);
}

TEST(PickerCalendarTest, ATimeTheClocksSkipBecomesTheFirstValidTimeOfThatDay)
{
    struct Case {
        const char* zone;
        QDate day;
        QTime asked;
        QTime given;
    };
    // In Berlin the clocks go from 2:00 to 3:00, so 2:30 becomes 3:00 and not 3:30. In Santiago
    // they skip the hour after midnight, so that day begins at 1:00 and even 0:00 has to move.
    const Case cases[] = {
        {"Europe/Berlin", {2026, 3, 29}, {2, 30}, {3, 0}},
        {"Europe/Berlin", {2026, 3, 29}, {1, 59}, {1, 59}},
        {"America/Santiago", {2025, 9, 7}, {0, 0}, {1, 0}},
        {"America/Santiago", {2025, 9, 7}, {0, 45}, {1, 0}},
        {"UTC", {2026, 3, 29}, {2, 30}, {2, 30}},
    };
    for (const Case& c : cases) {
        // The zone has to be in force while LocalAt runs, so it is set for each case and lasts to
        // the end of the pass.
        ScopedTimeZone zone(c.zone);
        const QDateTime made = LocalAt(c.day, c.asked);
        ASSERT_TRUE(made.isValid()) << c.zone;
        EXPECT_EQ(made.date(), c.day) << c.zone;
        EXPECT_EQ(made.time(), c.given) << c.zone << " " << c.asked.toString().toStdString();
    }
}

TEST(PickerCalendarTest, HoursAndMinutesOutOfRangeCarryIntoTheDay)
{
    struct Case {
        qint64 hour, minute;
        QDateTime expected;
    };
    // Minutes carry into hours and hours into days, in both directions: 23:75 is 1455 minutes, 15
    // past the 1440 of a day, and hour -1 is 23:00 the day before.
    const Case cases[] = {
        {25, 0, local(2026, 3, 6, 1, 0)},
        {23, 75, local(2026, 3, 6, 0, 15)},
        {-1, 0, local(2026, 3, 4, 23, 0)},
        {10, -30, local(2026, 3, 5, 9, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalAt(QDate(2026, 3, 5), c.hour, c.minute), c.expected) << c.hour << ":" << c.minute;
}

TEST(PickerSelectionTest, ARangeFillsInItsDaysAtTheFirstDaysTime)
{
    // The range crosses the end of a month, and the two days put in between take the 9:00 of the
    // first.
    PickerSelection selection;
    selection.append(local(2026, 3, 30, 9));
    selection.append(local(2026, 4, 2, 9));
    selection.fillRange();
    const QList<QDateTime> expected{local(2026, 3, 30, 9), local(2026, 3, 31, 9), local(2026, 4, 1, 9),
                                    local(2026, 4, 2, 9)};
    EXPECT_EQ(selection.values(), expected);
    EXPECT_TRUE(selection.contains(QDate(2026, 3, 31)));

    PickerSelection neighbours;
    neighbours.append(local(2026, 3, 30, 9));
    // Adjacent days have nothing between them, so the later time of the second must not produce an
    // extra entry.
    neighbours.append(local(2026, 3, 31, 20));
    neighbours.fillRange();
    EXPECT_EQ(neighbours.size(), 2);

    PickerSelection three;
    for (int d : {1, 5, 9})
        three.append(local(2026, 3, d));
    three.fillRange();
    EXPECT_EQ(three.size(), 3) << "only two dates make a range";
}

TEST(PickerSelectionTest, TheDayIndexFollowsRemovalsAndRetiming)
{
    PickerSelection selection;
    // Two entries share a day. Removing takes the one added first, at 8:00, and the day must stay
    // marked until the 20:00 entry is gone too; a third removal finds nothing and says so.
    selection.append(local(2026, 3, 5, 8));
    selection.append(local(2026, 3, 5, 20));
    EXPECT_TRUE(selection.removeFirstOn(QDate(2026, 3, 5)));
    EXPECT_EQ(selection.values(), QList<QDateTime>{local(2026, 3, 5, 20)});
    EXPECT_TRUE(selection.contains(QDate(2026, 3, 5))) << "one entry is left on that day";
    EXPECT_TRUE(selection.removeFirstOn(QDate(2026, 3, 5)));
    EXPECT_FALSE(selection.contains(QDate(2026, 3, 5)));
    EXPECT_FALSE(selection.removeFirstOn(QDate(2026, 3, 5)));

    selection.append(local(2026, 3, 5, 23));
    // Hour 25 counted from 5 March is 1:00 on 6 March. The entry changes its day, so the index has
    // to drop the old day and take in the new one.
    selection.retime(25, 0);
    EXPECT_EQ(selection.values(), QList<QDateTime>{local(2026, 3, 6, 1)});
    EXPECT_TRUE(selection.contains(QDate(2026, 3, 6)));
    EXPECT_FALSE(selection.contains(QDate(2026, 3, 5)));
}

} // namespace
