/*
 * Checks the spectrum picture, and the picking built on it, by comparing single pixels with
 * expected colours. The static drawing functions are tested on plain images; the widget test
 * paints at a chosen scale before it picks, because a press yields nothing until a picture has
 * been painted. Colour counts alpha as transparency, with 0 opaque, while qAlpha runs the other
 * way, with 0 invisible, and both scales appear in the checks.
 */
#include "ColourTesting.h"
#include "Pointer.h"
#include "kit/colorpicker/VexlinColorSpectrum.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

QImage drawnGradient(int width, int height, Colour first, Colour second, bool vertical)
{
    // One pixel more each way than the extent makes room for the closing line at index width or
    // height. The clear fill lets a test see which pixels were never drawn.
    QImage picture(width + 1, height + 1, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    VexlinColorSpectrum::DrawGradient(g, width, height, first, second, vertical);
    return picture;
}

TEST(ColorSpectrumTest, TheSelectorsSpectrumAtScale1And1Point5)
{
    // A strip starts with the pure hue of its stop, which is why the columns 73, 146, 219 and 292
    // are read. Row 117 is the middle, where neither the white fade above nor the black one below
    // shows.
    const QImage small = VexlinColorSpectrum::DrawSpectrum(VexlinColorSpectrum::SpectrumStops(), 367, 234);
    ASSERT_EQ(small.size(), QSize(367, 234));
    // Five strips of 73 columns; the two left over keep the last stop, red.
    EXPECT_EQ(pixelColour(small, 365, 117), Colour(255, 0, 0));
    EXPECT_EQ(pixelColour(small, 366, 117), Colour(255, 0, 0));
    EXPECT_EQ(pixelColour(small, 73, 117), Colour(255, 255, 0));
    EXPECT_EQ(pixelColour(small, 146, 117), Colour(50, 205, 50));
    EXPECT_EQ(pixelColour(small, 219, 117), Colour(0, 255, 255));
    EXPECT_EQ(pixelColour(small, 292, 117), Colour(0, 0, 255));
    for (int x = 0; x < 367; ++x) {
        ASSERT_EQ(pixelColour(small, x, 0), Colour(255, 255, 255)) << x;
        // Black of transparency 2 over the hue: at most 2 of each channel shows, all opaque.
        const Colour bottom = pixelColour(small, x, 233);
        ASSERT_EQ(bottom.alpha(), 0);
        ASSERT_LE(std::max({bottom.red(), bottom.green(), bottom.blue()}), 2) << x;
    }
    EXPECT_EQ(pixelColour(small, 0, 233).red(), 2);

    const QImage large = VexlinColorSpectrum::DrawSpectrum(VexlinColorSpectrum::SpectrumStops(), 550, 351);
    // Strips of 110 cover the width; the middle row keeps the pure hues.
    EXPECT_EQ(pixelColour(large, 0, 175), Colour(255, 0, 0));
    EXPECT_EQ(pixelColour(large, 110, 175), Colour(255, 255, 0));
    EXPECT_EQ(pixelColour(large, 440, 175), Colour(0, 0, 255));
    // The last column is step 109 of 110 from blue to red, so blue has dropped to 255 * 1 / 110 =
    // 2.3, cut to 2.
    EXPECT_EQ(pixelColour(large, 549, 175).blue(), 2);
}

TEST(ColorSpectrumTest, FewStopsAndTinySpectra)
{
    EXPECT_TRUE(VexlinColorSpectrum::DrawSpectrum({}, 0, 10).isNull());
    EXPECT_TRUE(VexlinColorSpectrum::DrawSpectrum({}, 10, 0).isNull());
    EXPECT_EQ(pixelColour(VexlinColorSpectrum::DrawSpectrum({}, 5, 5), 2, 4), Colour(0, 0, 0));
    // A single stop is painted flat: the top and bottom corners match, so neither fade is applied.
    const QImage plain = VexlinColorSpectrum::DrawSpectrum({Colour(10, 20, 30)}, 6, 6);
    EXPECT_EQ(pixelColour(plain, 0, 0), Colour(10, 20, 30));
    EXPECT_EQ(pixelColour(plain, 5, 5), Colour(10, 20, 30));
    // Under five pixels the strips have no width: the last stop under the fades.
    const QImage narrow = VexlinColorSpectrum::DrawSpectrum(VexlinColorSpectrum::SpectrumStops(), 4, 1);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixelColour(narrow, x, 0), Colour(255, 0, 0));
}

TEST(ColorSpectrumTest, TheGradientDrawsExtentPlusOneLines)
{
    const Colour first(200, 100, 50), second(0, 0, 0);
    const QImage rows = drawnGradient(1, 10, first, second, true);
    EXPECT_EQ(pixelColour(rows, 0, 0), second);
    EXPECT_EQ(pixelColour(rows, 0, 10), first);
    EXPECT_EQ(pixelColour(rows, 0, 5), Colour(100, 50, 25));
    EXPECT_EQ(pixelColour(rows, 0, 3), Colour(60, 30, 15));
    // Transparency is blended like the colour channels.
    const QImage faded = drawnGradient(10, 1, Colour(0, 0, 0, 255), Colour(0, 0, 0, 55), false);
    EXPECT_EQ(pixelColour(faded, 5, 0).alpha(), 155);
    // No extent, no lines (and no division by it).
    const QImage none = drawnGradient(0, 4, first, second, false);
    EXPECT_EQ(qAlpha(none.pixel(0, 0)), 0);
}

TEST(ColorSpectrumTest, TheSamplerHasARimInTheReadableComplement)
{
    const std::pair<Colour, Colour> cases[] = {{Colour(20, 20, 120), Colour(255, 255, 255)},
                                               {Colour(250, 240, 100), Colour(0, 0, 0)}};
    // The dark colour gets a white rim and the light one a black rim. The corner pixel stays clear
    // in both.
    for (const auto& [colour, rim] : cases) {
        const QImage sampler = VexlinColorSpectrum::drawSampler(colour);
        EXPECT_EQ(sampler.size(), QSize(8, 8));
        EXPECT_EQ(pixelColour(sampler, 3, 0), rim);
        EXPECT_EQ(pixelColour(sampler, 0, 4), rim);
        EXPECT_EQ(pixelColour(sampler, 4, 4), colour);
        EXPECT_EQ(qAlpha(sampler.pixel(0, 0)), 0);
    }
}

TEST(ColorSpectrumTest, PressesAndDragsPickUnderThePointer)
{
    VexlinColorSpectrum spectrum;
    spectrum.resize(367, 234);
    QSignalSpy changed(&spectrum, &VexlinColorSpectrum::Changed);
    Pointer::press(&spectrum, QPoint(10, 10)); // before the first paint there is nothing to pick
    EXPECT_EQ(changed.count(), 0);
    Pointer::release(&spectrum, QPoint(10, 10));

    spectrum.renderAt(1);
    Pointer::press(&spectrum, QPoint(73, 117));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<Colour>(), Colour(255, 255, 0));
    EXPECT_EQ(spectrum.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(spectrum.cursor().hotSpot(), QPoint(4, 0));

    Pointer::drag(&spectrum, QPoint(73, 117)); // the same colour again still reports
    // x = 367 is one past the last column, 366, and is held to it; the top row there is white. The
    // drag to -1 is not held in the same way but ignored, so the count stays at 3.
    Pointer::drag(&spectrum, QPoint(367, 0));  // the edge picks the last column
    Pointer::drag(&spectrum, QPoint(-1, 50));  // outside: nothing
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(2).at(0).value<Colour>(), Colour(255, 255, 255));
    EXPECT_EQ(spectrum.currentColor(), Colour(255, 255, 255));
    Pointer::release(&spectrum, QPoint(-1, 50));
    EXPECT_EQ(spectrum.cursor().shape(), Qt::ArrowCursor);

    // The spectrum is built once per pixel size.
    const qint64 key = spectrum.spectrumImage().cacheKey();
    // An image that is rebuilt gets another cacheKey, so an equal key shows that this second paint
    // at scale 1 reused the picture. Scale 2 needs 2 * 367 by 2 * 234 pixels and forces a new one.
    spectrum.renderAt(1);
    EXPECT_EQ(spectrum.spectrumImage().cacheKey(), key);
    spectrum.renderAt(2);
    EXPECT_EQ(spectrum.spectrumImage().size(), QSize(734, 468));
}

} // namespace
