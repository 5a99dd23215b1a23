// The colours the picker paints with, in the light and the dark theme and in its own colours.
#include "PickerFixture.h"

#include "ColourTesting.h"
#include "kit/colors/VexlinColorsSystemAware.h"

namespace {

using Picker = VexlinDateTimePicker;
using core::settings::Colour;
namespace Theme = VexlinColors::SystemAware;

class PickerPixelsTest : public PickerFixture {
protected:
    // Each test starts in the light theme; those that need the dark one switch to it themselves.
    PickerPixelsTest() { classicTheme(false); }
    // A pixel inside a cell's box, clear of its rounded corners and of its text.
    Colour boxPixel(const QRectF& cell) { return pixelColour(picker->Buffer(), int(cell.left()) + 4, int(cell.top()) + 4); }
};

TEST_F(PickerPixelsTest, SelectedDaysFrameAndBackgroundFollowTheTheme)
{
    // Both passes use the same picker, so the second begins with 12 March already selected, and
    // selecting it again changes nothing.
    for (bool dark : {false, true}) {
        classicTheme(dark);
        picker->SelectValue(local(2026, 3, 12));
        open(Picker::Days, local(2026, 3, 9));
        // This is a reference, so the checks after renderAt below read the newly painted picture
        // through it.
        const QImage& b = picker->Buffer();
        EXPECT_EQ(boxPixel(dayRect("2026-03-12")), Theme::Accent());
        EXPECT_EQ(boxPixel(dayRect("2026-03-13")), Theme::BackgroundControl()) << "an unmarked cell has no box";
        // If the two bevel colours were equal, the frame checks below could not tell which of them
        // was chosen.
        ASSERT_NE(Theme::BevelLight(), Theme::BevelDark());
        const Colour frame = dark ? Theme::BevelLight() : Theme::BevelDark();
        // One point on each side, left, right, top and bottom; 226 and 225 are the last column and
        // row of the picture.
        for (const QPoint& at : {QPoint(0, 100), QPoint(226, 100), QPoint(100, 0), QPoint(100, 225)})
            EXPECT_EQ(pixelColour(b, at.x(), at.y()), frame) << (dark ? "dark " : "light ") << at.x() << "," << at.y();
        picker->setUseCustomColors(true);
        picker->setBGColor(Colour(10, 200, 30));
        picker->renderAt(1);
        EXPECT_EQ(pixelColour(b, 0, 100), frame) << "own colours leave the frame to the theme";
        // Two pixels in from the left edge is already past the frame, so the picker's own
        // background shows here.
        EXPECT_EQ(pixelColour(b, 2, 100), Colour(10, 200, 30));
        picker->setUseCustomColors(false);
    }
}

TEST_F(PickerPixelsTest, ArrowsAreTheirColourAndClearElsewhere)
{
    // Both arrow colours are set before the theme's turn, so the themed pictures also show that
    // they are ignored while custom colours are off.
    picker->setArrowColor(Colour(0, 0, 255));
    picker->setArrowColorHover(Colour(255, 0, 0));
    for (bool dark : {false, true}) {
        classicTheme(dark);
        struct Case {
            QImage picture;
            Colour colour;
        };
        picker->setUseCustomColors(false);
        open(Picker::Days, local(2026, 3, 9));
        // Each picture is drawn at the moment of its call, so this one and the next must be taken
        // before custom colours are switched on.
        const Case themed{picker->DrawLeftIcon(false), Theme::TextControl()};
        const Case hovered{picker->DrawUpIcon(true), Theme::TextMenuItem()};
        picker->setUseCustomColors(true);
        const Case custom{picker->DrawRightIcon(true), Colour(255, 0, 0)};
        for (const Case& c : {themed, hovered, custom}) {
            int visible = 0;
            for (int y = 0; y < c.picture.height(); ++y) {
                for (int x = 0; x < c.picture.width(); ++x) {
                    // Faint edge pixels lose their colour to the premultiplied rounding.
                    const QColor p = c.picture.pixelColor(x, y);
                    // For example, a red of 200 at alpha 10 is stored as 8 and reads back as 204,
                    // far outside the tolerance of 1 used below.
                    if (p.alpha() < 128)
                        continue;
                    ++visible;
                    ASSERT_NEAR(p.red(), c.colour.red(), 1) << x << "," << y;
                    ASSERT_NEAR(p.green(), c.colour.green(), 1) << x << "," << y;
                    ASSERT_NEAR(p.blue(), c.colour.blue(), 1) << x << "," << y;
                }
            }
            // Without this count an empty picture would pass, since the loop above would have
            // compared nothing.
            EXPECT_GT(visible, 20);
            EXPECT_EQ(c.picture.pixelColor(0, 0).alpha(), 0) << "corners clear";
            EXPECT_EQ(c.picture.pixelColor(c.picture.width() - 1, c.picture.height() - 1).alpha(), 0);
        }
    }
}

TEST_F(PickerPixelsTest, TheViewButtonIsABareGlyphUntilThePointerIsOverIt)
{
    open(Picker::Days, local(2026, 3, 9));
    QImage button = picker->DrawViewSelectorButton();
    int mostOpaque = 0;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x)
            mostOpaque = std::max(mostOpaque, button.pixelColor(x, y).alpha());
    // The clear points checked next would also be clear on an empty button, so first some pixel
    // must be nearly opaque.
    EXPECT_GT(mostOpaque, 200) << "the clock is drawn";
    for (const QPoint& at : {QPoint(1, 1), QPoint(18, 1), QPoint(1, 13), QPoint(34, 24)})
        EXPECT_EQ(button.pixelColor(at).alpha(), 0) << "clear around the glyph";
    // The button's look depends on where the pointer is, so it has to be drawn again after the
    // move; the earlier picture stays as it was.
    moveTo(centre(*picker->viewPosition()));
    button = picker->DrawViewSelectorButton();
    // The middle of each side of the 36 by 26 button, and a point close to a corner.
    for (const QPoint& at : {QPoint(18, 0), QPoint(0, 13), QPoint(35, 13), QPoint(18, 25), QPoint(2, 2)})
        EXPECT_EQ(pixelColour(button, at.x(), at.y()), Theme::Accent()) << "the plate fills the button";
}

TEST_F(PickerPixelsTest, MarkedCellsOfEachPage)
{
    // Three colours that differ clearly, so that a single pixel tells which rule painted a cell.
    picker->setUseCustomColors(true);
    picker->setSelectedDateBackground(Colour(200, 0, 0));
    picker->setCurrentDateBGColor(Colour(0, 150, 0));
    picker->setBGColor(Colour(250, 250, 250));
    // Now is 10 June 2026; the shown date 9 March 2024.
    open(Picker::Months, local(2024, 3, 9));
    EXPECT_EQ(boxPixel(monthRect(3)), Colour(200, 0, 0)) << "the shown month";
    EXPECT_EQ(boxPixel(monthRect(6)), Colour(0, 150, 0)) << "the current month, in any year";
    // July is neither shown nor current, so it has the plain background until the pointer reaches
    // it below.
    EXPECT_EQ(boxPixel(monthRect(7)), Colour(250, 250, 250));
    moveTo(centre(monthRect(7)));
    EXPECT_EQ(boxPixel(monthRect(7)), Colour(0, 150, 0)) << "a hovered month looks like the current one";

    // The decade page keeps the theme's boxes for the hovered and the current year.
    picker->ShowDate(local(2024, 3, 9), Picker::Years);
    picker->renderAt(1);
    // Custom colours are still on, yet on this page they reach only the shown year; the next two
    // checks expect theme colours.
    EXPECT_EQ(boxPixel(yearRect(2024)), Colour(200, 0, 0));
    EXPECT_EQ(boxPixel(yearRect(2026)), Theme::BackgroundTextHighlight());
    moveTo(centre(yearRect(2021)));
    EXPECT_EQ(boxPixel(yearRect(2021)), Theme::Accent());

    // Days: selected beats hovered beats today; custom hovered looks like today.
    picker->ShowDate(local(2026, 6, 1), Picker::Days);
    // 10 June is also the fake clock's today, so this cell has two claims on its colour and shows
    // which one wins.
    picker->SelectValue(local(2026, 6, 10));
    picker->renderAt(1);
    EXPECT_EQ(boxPixel(dayRect("2026-06-10")), Colour(200, 0, 0)) << "selected and today";
    moveTo(centre(dayRect("2026-06-12")));
    EXPECT_EQ(boxPixel(dayRect("2026-06-12")), Colour(0, 150, 0));
    picker->setUseCustomColors(false);
    // The pointer has not moved: the hover on the 12th outlasts the repaint and only its colour
    // changes.
    picker->renderAt(1);
    EXPECT_EQ(boxPixel(dayRect("2026-06-12")), Theme::Accent()) << "with the theme, hovered looks selected";
}

} // namespace
