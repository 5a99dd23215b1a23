// Where the picker draws its parts and the hit areas it records, at the scale factors of the
// screens it meets.
#include "PickerFixture.h"

#include "kit/datetimepicker/PickerDrawing.h"

#include <QFontMetricsF>

namespace {

using Picker = VexlinDateTimePicker;

// Each test gets a fresh window and picker. The rectangles read here are those the last paint
// recorded, in buffer pixels, so a change of page, scale, size or setting is followed by a paint
// before the areas are read again.
class PickerGeometryTest : public PickerFixture {};

TEST_F(PickerGeometryTest, TheLaidOutPickerAtScaleOne)
{
    open(Picker::Days, local(2026, 3, 9, 10, 15));
    EXPECT_EQ(picker->Buffer().size(), QSize(227, 226));
    // The button is centred, (227 - 36) / 2 = 95.5, and the half pixel is kept. The right arrow
    // mirrors the left one: 227 - 15 - 20 = 192.
    EXPECT_EQ(picker->viewPosition(), QRectF(95.5, 190, 36, 26));
    EXPECT_EQ(picker->Icon_Left_Rect(), QRectF(15, 10, 20, 20));
    EXPECT_EQ(picker->Icon_Right_Rect(), QRectF(192, 10, 20, 20));

    // The header is 30 high from y 5, the weekday strip 24, then 5 pixels less for the days:
    // 126 pixels for the five rows March 2026 takes with Sunday first.
    const auto& days = picker->positionMatrix();
    ASSERT_EQ(days.size(), 31);
    // A column is 217 / 7 = 31 wide and a row 126 / 5 = 25.2, cut to 25. 1 March 2026 is a Sunday,
    // so it takes the first cell; the 31st is in column 2 of row 4, counted from 0: x 5 + 2 * 31 =
    // 67, y 59 + 4 * 25 = 159.
    EXPECT_EQ(days.front(), std::pair(QStringLiteral("2026-03-01"), QRectF(5, 59, 31, 25)));
    EXPECT_EQ(dayRect("2026-03-07"), QRectF(191, 59, 31, 25));
    EXPECT_EQ(dayRect("2026-03-31"), QRectF(67, 159, 31, 25));

    picker->setViewType(Picker::Months);
    picker->renderAt(1);
    ASSERT_EQ(picker->monthMatrix().size(), 12);
    // Four columns and three rows: 217 / 4 and 155 / 3 are cut to 54 and 51. December, in column 3
    // of row 2, lies at x 5 + 162 and y 35 + 102.
    EXPECT_EQ(monthRect(1), QRectF(5, 35, 54, 51)) << "the page starts at y 35 with 155 pixels";
    EXPECT_EQ(monthRect(12), QRectF(167, 137, 54, 51));
    EXPECT_TRUE(picker->positionMatrix().isEmpty()) << "only the page shown keeps its cells";

    picker->setViewType(Picker::Years);
    picker->renderAt(1);
    ASSERT_EQ(picker->yearMatrix().size(), 10);
    EXPECT_EQ(picker->yearMatrix().front().first, 2020);
    // The decade of 2026 fills two rows of four, and its last two years take the middle columns of
    // the third, so 2028 starts one column in, at x 5 + 54 = 59.
    EXPECT_EQ(yearRect(2028), QRectF(59, 137, 54, 51)) << "D+8 sits at (54, 102) of the page";
    EXPECT_EQ(yearRect(2029), QRectF(113, 137, 54, 51));
    EXPECT_TRUE(picker->monthMatrix().isEmpty());
}

TEST_F(PickerGeometryTest, TheScaleSizesTheBufferArrowsAndButton)
{
    struct Case {
        double s;
        QSize buffer;
        QSize button;
        QSizeF leftArrow;
    };
    // Buffer sizes are cut, not rounded: 227 * 1.25 = 283.75 gives 283. The arrows and the button
    // don't grow in proportion to the scale (an arrow of 20 at scale 1 is 32.5 at 1.25, not 25),
    // so each scale states its own sizes.
    const Case cases[] = {
        {1, {227, 226}, {36, 26}, {20, 20}},
        {1.25, {283, 282}, {73, 60}, {32.5, 32.5}},
        {1.5, {340, 339}, {78, 63}, {35, 35}},
        {2, {454, 452}, {88, 68}, {40, 40}},
    };
    open(Picker::Days, local(2026, 3, 9));
    for (const Case& c : cases) {
        // DrawViewSelectorButton takes no scale, so the override is set to the same value that
        // renderAt is given.
        picker->setScaleFactorOverride(c.s);
        picker->renderAt(c.s);
        EXPECT_EQ(picker->Buffer().size(), c.buffer) << c.s;
        EXPECT_EQ(picker->DrawViewSelectorButton().size(), c.button) << c.s;
        EXPECT_EQ(picker->viewPosition()->size(), QSizeF(c.button)) << c.s;
        EXPECT_EQ(picker->Icon_Left_Rect()->size(), c.leftArrow) << c.s;
        EXPECT_EQ(picker->DrawLeftIcon(false).size(), QSize(20, 20)) << "the glyphs keep their source size";
        EXPECT_EQ(picker->DrawDownIcon(false).size(), QSize(64, 64));
    }
}

TEST_F(PickerGeometryTest, TheBufferIsReplacedOnlyWhenItsPixelSizeChanges)
{
    open(Picker::Days, local(2026, 3, 9), 1.5);
    // The same memory, or another (a new buffer is made before the old one goes).
    const uchar* first = picker->Buffer().constBits();
    // constBits leaves shared pixels alone, where bits would copy them and give a new address even
    // for an unchanged buffer.
    picker->renderAt(1.5);
    EXPECT_EQ(picker->Buffer().constBits(), first);
    picker->resize(228, 226);
    picker->renderAt(1.5);
    EXPECT_NE(picker->Buffer().constBits(), first);
    EXPECT_EQ(picker->Buffer().size(), QSize(342, 339));
}

TEST_F(PickerGeometryTest, TimeArrowsGrowWithTheScale)
{
    struct Case {
        double s;
        qint64 arrow;
        qint64 gap;
    };
    for (const Case& c : {Case{1, 21, 5}, Case{2, 32, 10}}) {
        open(Picker::Time, local(2026, 3, 9, 9, 5), c.s);
        const QRectF up = timeRect(QStringLiteral("hour_up")), down = timeRect(QStringLiteral("hour_down"));
        EXPECT_EQ(up.size(), QSizeF(c.arrow, c.arrow)) << c.s;
        // Between the arrows: the value's height and a gap above and below it.
        const QFont font = PickerDrawing::Font(QStringLiteral("System"), 24 * c.s, false, false, false);
        const QFontMetricsF fm(font);
        // The height is measured from the font, as it differs between machines. The arrow and gap
        // are fixed numbers per scale, and the arrow isn't doubled at scale 2 (21 to 32).
        const qint64 textHeight = PickerDrawing::Trunc(fm.height());
        EXPECT_EQ(down.top() - up.top(), c.arrow + textHeight + 2 * c.gap) << c.s;
        EXPECT_EQ(timeRect(QStringLiteral("minute_up")).top(), up.top());
        EXPECT_EQ(picker->timeMatrix().size(), 4) << "no AM/PM arrows on the 24-hour clock";
    }
}

TEST_F(PickerGeometryTest, The24HourPageSitsRightOfCentreByTheBorderAnd12HourPageIsCentred)
{
    open(Picker::Time, local(2026, 3, 9, 9, 5));
    const auto middle = [&](const QString& first, const QString& last) {
        return (timeRect(first).left() + timeRect(last).right()) / 2;
    };
    // The content's middle, measured from the arrows, against the page's (x 5 to 222).
    const double pageMiddle = 5 + 217 / 2.0;
    const double offset24 = middle(QStringLiteral("hour_up"), QStringLiteral("minute_up")) - pageMiddle;
    picker->setTime24Hour(false);
    picker->renderAt(1);
    ASSERT_EQ(picker->timeMatrix().size(), 6);
    const double offset12 = middle(QStringLiteral("hour_up"), QStringLiteral("period_up")) - pageMiddle;
    // This alone would accept a difference from -1 to 11; the next line raises the lower end to
    // more than 2, so two pages centred alike fail.
    EXPECT_NEAR(offset24 - offset12, 5, 6) << "the 24-hour content lies the border further right";
    EXPECT_GT(offset24, offset12 + 2);

    picker->setTime24Hour(true);
    picker->renderAt(1);
    EXPECT_EQ(picker->timeMatrix().size(), 4) << "the AM/PM arrows go with the 12-hour page";
}

TEST_F(PickerGeometryTest, NoBorderKeepsTheHeaderOnePixelDown)
{
    picker->setBorderSize(0);
    open(Picker::Months, local(2026, 3, 9));
    EXPECT_EQ(monthRect(1).left(), 0);
    // The header starts at trunc(s) = 1 and is 30 high.
    EXPECT_EQ(monthRect(1).top(), 31);
}

TEST_F(PickerGeometryTest, TheHeaderIsMeasuredAtTheRawFontSizeWithA30PixelFloor)
{
    struct Case {
        qint64 size;
        double s;
    };
    for (const Case& c : {Case{0, 1}, Case{12, 1}, Case{40, 1}, Case{40, 2}, Case{0, 2}}) {
        picker->setHeaderFontSize(c.size);
        open(Picker::Months, local(2026, 3, 9), c.s);
        const QFont raw = PickerDrawing::Font(QString(), double(c.size) * c.s, false, false, false);
        const qint64 line = PickerDrawing::Trunc(QFontMetricsF(raw).lineSpacing());
        const qint64 header = PickerDrawing::Trunc(std::max(double(line), 30 * c.s));
        // The months start under the border and the header. Where the line is lower than 30 * s
        // the floor decides: size 0 at scale 2 gives 5 * 2 + 60 = 70 if its line is at most 60.
        EXPECT_EQ(monthRect(1).top(), 5 * c.s + header) << c.size << " at " << c.s;
        EXPECT_GE(header, 30 * c.s);
    }
}

TEST_F(PickerGeometryTest, HiddenPartsKeepTheirLastAreas)
{
    open(Picker::Days, local(2026, 3, 9));
    // Copies from the first paint, to compare after a paint without arrows and button; locking the
    // view is what takes the button away.
    const auto left = picker->Icon_Left_Rect();
    const auto button = picker->viewPosition();
    picker->setShowNavigation(false);
    picker->setLockView(true);
    picker->renderAt(1);
    EXPECT_EQ(picker->Icon_Left_Rect(), left);
    EXPECT_EQ(picker->viewPosition(), button);
    // Without the button no room is kept for it: the days reach further down.
    EXPECT_GT(picker->positionMatrix().front().second.height(), 25);
}

TEST_F(PickerGeometryTest, ABareNewPickerStartsWithTheDefaultsOfCode)
{
    // Made without UseLayoutDefaults, so it has neither the border nor the navigation of the
    // fixture's picker. It is never shown: renderAt paints it without a window on screen.
    VexlinDateTimePicker bare;
    EXPECT_EQ(bare.BorderSize(), 0);
    EXPECT_EQ(bare.HeaderFontSize(), 0);
    EXPECT_EQ(bare.TimeTextSize(), 0);
    EXPECT_FALSE(bare.ShowNavigation());
    EXPECT_FALSE(bare.WeekdayBold());
    EXPECT_TRUE(bare.ShowViewButton());
    EXPECT_TRUE(bare.Time24Hour());
    EXPECT_EQ(bare.pointer().HoverMonth, -1);
    EXPECT_EQ(bare.pointer().HoverYear, -1);
    EXPECT_EQ(bare.Locale_Days(), QString());
    EXPECT_EQ(bare.Locale_Months(), QString());
    EXPECT_FALSE(bare.ViewDate().has_value());
    bare.resize(227, 226);
    bare.renderAt(1);
    EXPECT_EQ(bare.Locale_Days(), QStringLiteral("Su;Mo;Tu;We;Th;Fr;Sa")) << "a paint puts the names in";
    EXPECT_EQ(bare.Locale_Months(), QStringLiteral("Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec"));
    EXPECT_FALSE(bare.Icon_Left_Rect().has_value()) << "no navigation, no arrows";
}

} // namespace
