/*
 * Checks that new pictures start white and masks black, and that a mask's grey level is taken from
 * the picture's opacity and can be read back from it.
 */
#include "kit/KitPictures.h"

#include <gtest/gtest.h>

namespace {

using namespace KitPictures;

TEST(KitPicturesTest, NewPicturesAreAtLeastOnePixelWhiteOrBlack)
{
    // Sizes below one are raised to one.
    const QImage picture = gsNewPicture(0, -3);
    EXPECT_EQ(picture.size(), QSize(1, 1));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    const QImage mask = gsNewMask(4, 2);
    EXPECT_EQ(mask.size(), QSize(4, 2));
    EXPECT_EQ(mask.pixel(3, 1), qRgb(0, 0, 0));
    EXPECT_TRUE(picture.hasAlphaChannel());
}

TEST(KitPicturesTest, AMaskWorksByGreyLevelAndIsItsPicturesInverse)
{
    // One column wider than the mask, to show what happens outside it.
    QImage picture = gsNewPicture(4, 1);
    QImage mask = gsNewMask(3, 1);
    mask.setPixel(1, 0, qRgb(255, 255, 255));
    mask.setPixel(2, 0, qRgb(150, 150, 150));
    ApplyMask(picture, mask);
    const QImage plain = picture.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(plain.pixel(1, 0)), 0);
    // 255 - 150 = 105.
    EXPECT_EQ(qAlpha(plain.pixel(2, 0)), 105);
    EXPECT_EQ(qAlpha(plain.pixel(3, 0)), 255); // beyond the mask
    EXPECT_EQ(qGray(MaskOf(picture).pixel(2, 0)), 150);
}

} // namespace
