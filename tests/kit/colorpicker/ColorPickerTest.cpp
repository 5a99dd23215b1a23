/*
 * Checks the colour swatch: its value, its drawing and the way it opens the selector. Colour and
 * hex text are two views of one value, and setting either updates the other and emits ColorChange,
 * unless the new value counts as the same. Drawing is checked on images from renderAt, from the
 * checkerboard up through the colour, the glare and the borders. A click first asks the host's
 * Click handler and opens the shared selector only if that returns false.
 */
#include "ColourTesting.h"
#include "Pointer.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

// No selector window from an earlier test.
void closeSelector()
{
    // Deleting a null pointer does nothing, so this also works when no selector was opened.
    delete VexlinColorPickerWindow::existing();
}

class ColorPickerTest : public ::testing::Test {
protected:
    ColorPickerTest()
    {
        closeSelector();
        swatch.resize(20, 20);
    }
    ~ColorPickerTest() override { closeSelector(); }
    VexlinColorPicker swatch;
    // Declared after swatch, since it connects to it on construction.
    QSignalSpy changes{&swatch, &VexlinColorPicker::ColorChange};
};

TEST_F(ColorPickerTest, TheColourAndItsHexTextChangeTogether)
{
    EXPECT_EQ(swatch.ColorValue(), Colour(0, 0, 0));
    EXPECT_EQ(swatch.HexValue(), "");
    // A new swatch is already black, so this is no change and the hex text stays empty instead of
    // becoming #000000.
    swatch.setColorValue(Colour(0, 0, 0));
    EXPECT_EQ(changes.count(), 0);

    swatch.setColorValue(Colour(255, 0, 0));
    EXPECT_EQ(swatch.HexValue(), "#FF0000");
    // The transparency is added as two more digits, 128 = 80 in hex, and is left out for an opaque
    // colour.
    swatch.setColorValue(Colour(255, 0, 0, 128));
    EXPECT_EQ(swatch.HexValue(), "#FF000080");
    EXPECT_EQ(changes.count(), 2);

    // The same colour again changes nothing, not even a hex text written in lower case.
    swatch.setHexValue("#ff000080");
    // 81 is 129, a real change, so the text is stored in the small letters it came in.
    swatch.setHexValue("#ff000081");
    EXPECT_EQ(swatch.HexValue(), "#ff000081");
    // Equal to the colour just set by text, so the text is not rewritten in capitals.
    swatch.setColorValue(Colour(255, 0, 0, 129));
    EXPECT_EQ(swatch.HexValue(), "#ff000081");
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(ColorPickerTest, HexTextIsStoredAsWrittenAndComparedWithoutCase)
{
    struct Step {
        const char* text;
        const char* stored;
        Colour colour;
        int events;
    };
    // Each from a swatch set to opaque red (stored text #FF0000).
    const Step steps[] = {
        {"#FF0000", "#FF0000", Colour(255, 0, 0), 0},
        {"#ff0000", "#FF0000", Colour(255, 0, 0), 0},
        {"", "#FF0000", Colour(255, 0, 0), 0},
        {"#F00", "#F00", Colour(255, 0, 0), 1},
        {"#abc", "#abc", Colour(0xAA, 0xBB, 0xCC), 1},
        {"#FF0000FF", "#FF0000FF", Colour(255, 0, 0, 255), 1},
        {"no colour", "no colour", Colour(0, 0, 0), 1},
    };
    for (const auto& step : steps) {
        VexlinColorPicker red;
        red.setColorValue(Colour(255, 0, 0));
        // Created after the red was set, so that change isn't counted.
        QSignalSpy spy(&red, &VexlinColorPicker::ColorChange);
        red.setHexValue(QString::fromLatin1(step.text));
        EXPECT_EQ(red.HexValue(), step.stored) << step.text;
        EXPECT_EQ(red.ColorValue(), step.colour) << step.text;
        EXPECT_EQ(spy.count(), step.events) << step.text;
    }
}

TEST_F(ColorPickerTest, AHandlerThatChangesTheColourAgainEndsWithTheSameColour)
{
    // The handler's own change emits the signal again, but the second time it sets the colour
    // already there, which ends the recursion: (9, 9, 9), then (1, 2, 3), two signals in all.
    QObject::connect(&swatch, &VexlinColorPicker::ColorChange, [this] { swatch.setColorValue(Colour(1, 2, 3)); });
    swatch.setColorValue(Colour(9, 9, 9));
    EXPECT_EQ(swatch.ColorValue(), Colour(1, 2, 3));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ColorPickerTest, ATransparentColourShowsTheCheckerboard)
{
    // A fourth value of 255 is full transparency, so nothing but the board is seen.
    swatch.setColorValue(Colour(0, 0, 0, 255));
    const QImage bare = swatch.renderAt(1);
    EXPECT_EQ(pixelColour(bare, 0, 0), Colour(150, 150, 150));
    EXPECT_EQ(pixelColour(bare, 4, 4), Colour(150, 150, 150));
    // The squares are 5 wide and the first is grey. They alternate in both directions, so (5, 5)
    // is grey again.
    EXPECT_EQ(pixelColour(bare, 5, 0), Colour(255, 255, 255));
    EXPECT_EQ(pixelColour(bare, 5, 5), Colour(150, 150, 150));
    // At 1.25 the cells start every 6 pixels.
    const QImage finer = swatch.renderAt(1.25);
    // 20 * 1.25 = 25. A square of 5 would be 6.25 wide and is cut to 6 whole pixels.
    EXPECT_EQ(finer.size(), QSize(25, 25));
    EXPECT_EQ(pixelColour(finer, 5, 0), Colour(150, 150, 150));
    EXPECT_EQ(pixelColour(finer, 6, 0), Colour(255, 255, 255));

    swatch.setColorValue(Colour(0, 0, 255));
    EXPECT_EQ(pixelColour(swatch.renderAt(1), 0, 0), Colour(0, 0, 255));
    swatch.setColorValue(Colour(0, 0, 255, 128));
    const QImage half = swatch.renderAt(1);
    // At half transparency the board still shows through, so neighbouring squares differ.
    EXPECT_NE(pixelColour(half, 0, 0), pixelColour(half, 5, 0));
}

TEST_F(ColorPickerTest, BordersAreOneDevicePixelAtEveryScale)
{
    swatch.setColorValue(Colour(0, 200, 0));
    swatch.setShowInnerBorder(true);
    swatch.setInnerBorderColor(Colour(255, 254, 254));
    swatch.setShowOuterBorder(true);
    swatch.setOuterBorderColor(Colour(10, 20, 30));
    // From the edge inwards come the outer border, the inner border and the colour, at pixels 0, 1
    // and 2 at every scale. A border that grew with the scale would cover pixel 1 or 2 at 2.0.
    for (const double s : {1.0, 1.5, 2.0}) {
        const QImage drawn = swatch.renderAt(s);
        const int last = drawn.width() - 1, middle = drawn.width() / 2;
        for (const QPoint p : {QPoint(0, middle), QPoint(last, middle), QPoint(middle, 0), QPoint(middle, last)})
            EXPECT_EQ(pixelColour(drawn, p.x(), p.y()), Colour(10, 20, 30)) << s;
        for (const QPoint p : {QPoint(1, middle), QPoint(last - 1, middle), QPoint(middle, 1), QPoint(middle, last - 1)})
            EXPECT_EQ(pixelColour(drawn, p.x(), p.y()), Colour(255, 254, 254)) << s;
        EXPECT_EQ(pixelColour(drawn, 2, middle), Colour(0, 200, 0)) << s;
    }
}

TEST_F(ColorPickerTest, TheGlareWhitensTheUpperHalfByTheBrightness)
{
    swatch.setColorValue(Colour(0, 0, 0));
    swatch.setShowGlare(true);
    EXPECT_EQ(pixelColour(swatch.renderAt(1), 10, 2), Colour(0, 0, 0)); // 255: invisible
    swatch.setBrightness(150);
    const QImage glared = swatch.renderAt(1);
    // The white is as opaque as the brightness falls short of 255: 255 - 150 = 105 over black. One
    // step either way is left for rounding.
    EXPECT_NEAR(pixelColour(glared, 10, 2).red(), 105, 1);
    EXPECT_EQ(pixelColour(glared, 10, 15), Colour(0, 0, 0));
    swatch.setBrightness(0);
    // Brightness 0 gives solid white, and row 9 is the last of the upper half of 20.
    EXPECT_EQ(pixelColour(swatch.renderAt(1), 10, 9), Colour(255, 255, 255));
}

TEST_F(ColorPickerTest, AReleaseAnywhereOpensTheSelectorUnlessTheHostClaimsIt)
{
    int clicks = 0;
    // True means that the host has dealt with the click, so no selector may appear.
    swatch.Click = [&clicks] {
        ++clicks;
        return true;
    };
    Pointer::press(&swatch, QPoint(5, 5));
    // Far outside the 20 by 20 swatch; the release still counts because the press was on it.
    Pointer::release(&swatch, QPoint(300, -40));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(VexlinColorPickerWindow::existing(), nullptr);

    swatch.Click = [&clicks] {
        ++clicks;
        return false;
    };
    Pointer::press(&swatch, QPoint(5, 5));
    Pointer::release(&swatch, QPoint(300, -40));
    EXPECT_EQ(clicks, 2);
    ASSERT_NE(VexlinColorPickerWindow::existing(), nullptr);
    // The selector must know which swatch opened it, as that is the one its choice goes to.
    EXPECT_EQ(VexlinColorPickerWindow::existing()->MyCaller(), &swatch);
    EXPECT_TRUE(VexlinColorPickerWindow::existing()->isVisible());
}

} // namespace
