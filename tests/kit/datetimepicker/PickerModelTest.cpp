// The picker's properties and operations as a host uses them, without the pointer.
#include "PickerFixture.h"

namespace {

using Picker = VexlinDateTimePicker;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class PickerModelTest : public PickerFixture {};

TEST_F(PickerModelTest, NamesWithTooFewFieldsPutBackTheBuiltInOnes)
{
    struct Case {
        QString given;
        QString stored;
    };
    const QString days = QStringLiteral("Su;Mo;Tu;We;Th;Fr;Sa");
    // A name list is judged by its number of fields, not by their content. "A;B;C" has three and
    // "" has one, too few for a week, so the built-in names return. Six semicolons enclose seven
    // empty fields, which is enough, and eight fields are stored whole.
    for (const Case& c : {Case{"A;B;C", days}, Case{"", days}, Case{"1;2;3;4;5;6;7;8", "1;2;3;4;5;6;7;8"},
                          Case{";;;;;;", ";;;;;;"}}) {
        picker->setLocale_Days(c.given);
        EXPECT_EQ(picker->Locale_Days(), c.stored) << c.given.toStdString();
    }
    picker->setLocale_Days(QStringLiteral("1;2;3;4;5;6;7;8"));
    EXPECT_EQ(picker->WeekGetDayNames(), (QStringList{"1", "2", "3", "4", "5", "6", "7"})) << "the eighth is unused";

    picker->setLocale_Months(QStringLiteral("Jan;Feb"));
    EXPECT_EQ(picker->Locale_Months(), QStringLiteral("Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec"));
    // Months count from 1, and a number on either side of 1 to 12 gives an empty name.
    for (const auto& [month, name] : {std::pair{1, "Jan"}, {12, "Dec"}, {13, ""}, {0, ""}})
        EXPECT_EQ(picker->GetMonthName(month), QLatin1String(name)) << month;
}

TEST_F(PickerModelTest, TheWeekBeginsOnTheFirstDayOfWeek)
{
    // The names are rotated, not replaced: Saturday comes first and the list wraps round to
    // Friday.
    picker->setFirstDayOfWeek(Picker::Saturday);
    EXPECT_EQ(picker->WeekGetDayNames(), (QStringList{"Sa", "Su", "Mo", "Tu", "We", "Th", "Fr"}));
    // The refused values 7 and -1 lie just outside the week and leave the Saturday set above in
    // place.
    for (qint64 wrong : {7, -1}) {
        picker->setFirstDayOfWeek(wrong);
        EXPECT_EQ(picker->FirstDayOfWeek(), Picker::Saturday) << wrong;
    }
    picker->setFirstDayOfWeek(Picker::Monday);
    EXPECT_EQ(picker->WeekGetDayNames().front(), QStringLiteral("Mo"));
    open(Picker::Days, local(2026, 3, 9));
    // March 2026 begins on a Sunday: with Monday first it is the last cell of the first row.
    EXPECT_EQ(dayRect("2026-03-01").left(), 5 + 6 * 31);
    // The 2nd is a Monday, so it starts the next row at the left margin of 5, while the 1st stood
    // six cells of 31 further right, at 191.
    EXPECT_EQ(dayRect("2026-03-02").left(), 5);
}

TEST_F(PickerModelTest, SelectValueDeselectAndValues)
{
    // A day can be selected once: 20:00 on the 5th adds nothing and the entry keeps its 8:00. The
    // empty value is ignored too, so four calls leave two entries.
    picker->SelectValue(local(2026, 3, 5, 8));
    picker->SelectValue(local(2026, 3, 5, 20));
    picker->SelectValue(local(2026, 3, 7));
    picker->SelectValue(std::nullopt);
    EXPECT_EQ(picker->Values(), (QList<QDateTime>{local(2026, 3, 5, 8), local(2026, 3, 7)}));
    EXPECT_TRUE(picker->IsSelected(local(2026, 3, 5, 23)));
    EXPECT_FALSE(picker->IsSelected(std::nullopt));
    picker->Values().append(local(2026, 3, 9));
    EXPECT_EQ(picker->Values().size(), 2) << "a copy";
    // Like IsSelected, this matches the day and not the time, so noon removes the entry stored at
    // 8:00.
    picker->Deselect(local(2026, 3, 5, 12));
    EXPECT_EQ(picker->Values(), QList<QDateTime>{local(2026, 3, 7)});
    picker->Deselect(std::nullopt);
    picker->DeselectAll();
    EXPECT_TRUE(picker->Values().isEmpty());
    EXPECT_TRUE(picker->IsToday(local(2026, 6, 10, 23, 59)));
    EXPECT_FALSE(picker->IsToday(local(2026, 6, 11)));
}

TEST_F(PickerModelTest, SetTimeGivesTheSelectionOrTheViewTheTime)
{
    picker->setViewDate(local(2026, 3, 9, 8, 15));
    // With nothing selected, the time goes to the view date.
    picker->SetTime(14, 30);
    EXPECT_EQ(picker->ViewDate(), local(2026, 3, 9, 14, 30));
    picker->SelectValue(local(2026, 3, 1, 8));
    picker->SelectValue(local(2026, 3, 2, 9));
    // Only the time of the given value counts; its date in 2000 is dropped. Now that days are
    // selected they take the time, and the view date keeps its 14:30.
    picker->SetTime(local(2000, 1, 1, 16, 45));
    EXPECT_EQ(picker->Values(), (QList<QDateTime>{local(2026, 3, 1, 16, 45), local(2026, 3, 2, 16, 45)}));
    EXPECT_EQ(picker->ViewDate(), local(2026, 3, 9, 14, 30));
    picker->SetTime(std::nullopt);
    EXPECT_EQ(picker->lastSelHour(), 16);
    // Beyond the day: the dates move on, the clicked days' time is the time of day.
    picker->SetTime(25, 10);
    // 1 March at 25:10 is 2 March at 1:10: the 25th hour carries one day into the date and leaves
    // hour 1.
    EXPECT_EQ(picker->Values().front(), local(2026, 3, 2, 1, 10));
    EXPECT_EQ(picker->lastSelHour(), 1);
    EXPECT_EQ(picker->lastSelMinute(), 10);
}

TEST_F(PickerModelTest, ShowDateAndSteps)
{
    // Without a date the whole call is ignored, the requested page included.
    picker->ShowDate(std::nullopt, Picker::Years);
    EXPECT_EQ(picker->ViewType(), Picker::Days);
    EXPECT_FALSE(picker->ViewDate().has_value());
    picker->ShowDate(local(2025, 12, 31, 7), Picker::Months);
    EXPECT_EQ(picker->ViewType(), Picker::Months);
    picker->NextMonth();
    EXPECT_EQ(picker->ViewDate(), local(2026, 1, 31, 7));
    // 31 January has no counterpart in February 2026, so the day is cut to the 28th.
    picker->NextMonth();
    EXPECT_EQ(picker->ViewDate(), local(2026, 2, 28, 7));
    picker->PreviousYear();
    EXPECT_EQ(picker->ViewDate(), local(2025, 2, 28, 7));
    // The day that was cut does not come back: from 28 February 2026 the step back gives 28
    // January, not the 31st.
    picker->NextYear();
    picker->PreviousMonth();
    EXPECT_EQ(picker->ViewDate(), local(2026, 1, 28, 7));
    picker->setViewType(42);
    EXPECT_EQ(picker->ViewType(), 42) << "stored unchecked";
    // A view type that names no page still renders, but leaves no day or month cells to hit.
    picker->renderAt(1);
    EXPECT_TRUE(picker->positionMatrix().isEmpty() && picker->monthMatrix().isEmpty());
}

TEST_F(PickerModelTest, OpeningKeepsAGivenDateOrTakesNowAndTellsTheHost)
{
    int opened = 0;
    // The handler has to be in place before show(), which is what raises the event.
    picker->events.Open = [&] { ++opened; };
    picker->setViewDate(local(2024, 2, 29));
    show();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(picker->ViewDate(), local(2024, 2, 29));

    VexlinDateTimePicker second(&window);
    second.show();
    EXPECT_EQ(second.ViewDate(), local(2026, 6, 10, 12, 0)) << "the fake wall clock's now";
}

} // namespace
