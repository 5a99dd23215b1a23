/*
 * Makes plain pictures and masks, and carries transparency between the two. ApplyMask turns a
 * mask's grey into a picture's alpha, and MaskOf turns alpha back into grey, so for a mask of the
 * picture's size the two undo each other. New pictures are premultiplied, the format ApplyMask
 * also converts its picture to before it touches the pixels.
 */
#include "kit/KitPictures.h"

#include <algorithm>

namespace KitPictures {
namespace {

QImage filled(int width, int height, QRgb colour)
{
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

} // namespace

QImage gsNewPicture(int width, int height)
{
    return filled(width, height, qRgb(255, 255, 255));
}

QImage gsNewMask(int width, int height)
{
    return filled(width, height, qRgb(0, 0, 0));
}

void ApplyMask(QImage& picture, const QImage& mask)
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // These three formats hold a pixel as one QRgb, which the loop below reads straight from the
    // line; other formats are converted first.
    const QImage grey = mask.format() == QImage::Format_RGB32 || mask.format() == QImage::Format_ARGB32
                                || mask.format() == QImage::Format_ARGB32_Premultiplied
                            ? mask
                            : mask.convertToFormat(QImage::Format_RGB32);
    const int rows = std::min(picture.height(), grey.height());
    const int columns = std::min(picture.width(), grey.width());
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* maskLine = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        for (int x = 0; x < columns; ++x) {
            // Grey 55 gives opacity 200, so a white pixel is stored premultiplied as 200, 200, 200
            // with alpha 200.
            const int opacity = 255 - qGray(maskLine[x]);
            const QRgb pixel = line[x];
            if (opacity == 255 && qAlpha(pixel) == 255)
                continue;
            // The mask's opacity replaces the old alpha and is not multiplied with it, so the old
            // alpha is divided out first. A fully clear pixel has no colour left and comes back as
            // black.
            const QRgb plain = qUnpremultiply(pixel);
            line[x] = qPremultiply(qRgba(qRed(plain), qGreen(plain), qBlue(plain), opacity));
        }
    }
    // Where the mask does not reach, the picture is made opaque.
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Rows the mask reaches start after its last column, rows below it at 0: with a mask 6
        // wide on a picture 10 wide, columns 6 to 9.
        for (int x = y < rows ? columns : 0; x < picture.width(); ++x) {
            const QRgb plain = qUnpremultiply(line[x]);
            line[x] = qRgba(qRed(plain), qGreen(plain), qBlue(plain), 255);
        }
    }
}

QImage MaskOf(const QImage& picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage mask(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int grey = 255 - qAlpha(line[x]);
            out[x] = qRgb(grey, grey, grey);
        }
    }
    return mask;
}

} // namespace KitPictures
