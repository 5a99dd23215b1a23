/*
 * Drives a real, shown button with simulated mouse input and directly set state flags, then judges
 * it by its signal and by pixels read back from its picture buffer. The fixture paints on demand:
 * a test sets the state, faceAt() forces a paint and samples the buffer, and gradientRow()
 * supplies the colour to expect. State must therefore be set before faceAt() is called. The last
 * three tests need no widget and call the static text, gradient and colour functions directly.
 */
#include "menus/controls/MiniMapButton.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MiniMapButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button.setGeometry(0, 0, 40, 20);
        button.setText("Go");
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    }

    // grab() renders the widget at once, so flags set just before are already in the buffer. The
    // grabbed pixmap itself is dropped.
    QColor faceAt(int y)
    {
        button.grab();
        return button.picBuffer().pixelColor(3, y); // beside the text
    }

    /// Row `y` of the face's gradient: the face colour at the top, 100 less per channel at the
    /// bottom.
    static QColor gradientRow(QColor face, int y, int height = 20)
    {
        // Weighted mean of the top value and the darkened one, cut to an integer. For a top of 152
        // at row 10 of 20 that is 0.5 * 152 + 0.5 * 52 = 102; a top of 75 gives 37, because its
        // dark end stops at 0.
        const auto channel = [&](int top) {
            return int((height - y) / double(height) * top + y / double(height) * std::max(0, top - 100));
        };
        return QColor(channel(face.red()), channel(face.green()), channel(face.blue()));
    }

    // One step per channel is allowed, so a different rounding of the same gradient still passes.
    static bool near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
               && std::abs(a.blue() - b.blue()) <= 1;
    }

    MiniMapButton button;
};

TEST_F(MiniMapButtonTest, AReleaseRaisesActionWhereverThePointerWent)
{
    QSignalSpy action(&button, &MiniMapButton::Action);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.IsMouseDown);
    EXPECT_EQ(action.count(), 0);
    // The point lies far outside the 40 x 20 button, so the release below happens off it.
    QTest::mouseMove(&button, QPoint(200, 200));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_FALSE(button.IsMouseDown);
    EXPECT_EQ(action.count(), 1);
}

TEST_F(MiniMapButtonTest, TheFaceShowsPressedOverAndNormal)
{
    button.IsMouseOver = false; // wherever the pointer stands
    EXPECT_TRUE(near(faceAt(1), gradientRow(QColor(191, 151, 94), 1))) << faceAt(1).name().toStdString();
    EXPECT_TRUE(near(faceAt(15), gradientRow(QColor(191, 151, 94), 15)));
    button.IsMouseOver = true;
    EXPECT_TRUE(near(faceAt(1), gradientRow(QColor(226, 179, 113), 1)));
    button.IsMouseDown = true; // pressed wins over the pointer
    EXPECT_TRUE(near(faceAt(10), gradientRow(QColor(152, 120, 75), 10))) << faceAt(10).name().toStdString()
        << gradientRow(QColor(152, 120, 75), 10).name().toStdString();
    // Reads the buffer painted by the faceAt(10) call above, so the button is still pressed here.
    EXPECT_EQ(button.picBuffer().pixelColor(0, 0), QColor(157, 124, 73)); // the corner shows the fill
}

TEST_F(MiniMapButtonTest, ADisabledButtonIsWashedWhite)
{
    const QColor normal = faceAt(1);
    button.setEnabled(false);
    const QColor washed = faceAt(1);
    EXPECT_GT(washed.red(), normal.red());
    EXPECT_GT(washed.blue(), normal.blue());
}

TEST_F(MiniMapButtonTest, TheBufferFollowsTheButtonsSize)
{
    // Called for its paint, not its colour: the buffer's size is checked after a paint at each
    // button size.
    faceAt(1);
    EXPECT_EQ(button.picBuffer().size(), QSize(40, 20));
    button.resize(60, 30);
    faceAt(1);
    EXPECT_EQ(button.picBuffer().size(), QSize(60, 30));
}

TEST(MiniMapButtonTextTest, SymbolsOfAMissingSymbolFontAreDrawnAsLookAlikes)
{
    struct Case {
        const char* text;
        const char* face;
        const char* matched;
        QString drawn;
    };
    // A look-alike needs both a symbol font as the requested face, in either letter case, and a
    // different matched face. "Go" stays as it is even then.
    const Case cases[] = {
        {"q", "Webdings", "DejaVu Sans", QString(QChar(0x21BB))},
        {":", "webdings", "DejaVu Sans", QString(QChar(0x00BB))},
        {"Go", "Webdings", "DejaVu Sans", "Go"},
        {"q", "Webdings", "Webdings", "q"}, // the font is there: its own symbol shows
        {"q", "", "DejaVu Sans", "q"},
        {"q", "Arial", "DejaVu Sans", "q"}, // a text font's stand-in draws the same letters
    };
    for (const Case& c : cases)
        EXPECT_EQ(MiniMapButton::DrawnText(c.text, c.face, c.matched), c.drawn) << c.text << " in " << c.face;
}

TEST(MiniMapButtonGradientTest, RowsRunFromTheTopColourTowardTheBottomOne)
{
    using core::settings::Colour;
    const Colour a(0, 20, 40);    // bottom
    const Colour b(200, 100, 80); // top
    QImage picture(3, 4, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter g(&picture);
        MiniMapButton::DrawGradient(g, picture.size(), a, b, true);
    }
    // Row y takes (4 - y) / 4 of the top colour and y / 4 of the bottom one: red runs 200, 150,
    // 100, 50. The pure bottom colour is not reached.
    const QColor rows[] = {{200, 100, 80}, {150, 80, 70}, {100, 60, 60}, {50, 40, 50}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(picture.pixelColor(x, y), rows[y]) << x << ", " << y;

    // No height: nothing is drawn.
    QImage untouched(3, 4, QImage::Format_ARGB32);
    untouched.fill(Qt::transparent);
    {
        QPainter g(&untouched);
        MiniMapButton::DrawGradient(g, QSize(3, 0), a, b, true);
    }
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(untouched.pixelColor(1, y), QColor(Qt::transparent)) << y;
}

TEST(MiniMapButtonGradientTest, TheDarkEndIsHeldAtZero)
{
    using core::settings::Colour;
    // Each channel loses 100 and stops at 0. Blue 94 would become -6, which wraps to 250 in a
    // byte; blue 113 simply becomes 13.
    const struct {
        Colour face;
        Colour dark;
    } cases[] = {
        {Colour(191, 151, 94), Colour(91, 51, 0)}, // not 250: the bottom of the face would be blue
        {Colour(152, 120, 75), Colour(52, 20, 0)},
        {Colour(226, 179, 113), Colour(126, 79, 13)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniMapButton::DarkEnd(c.face), c.dark) << c.face.blue();
}

} // namespace
