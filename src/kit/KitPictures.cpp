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
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.convertToFormat(QImage::Format_RGB32);
    const int rows = std::min(result.height(), grey.height());
    const int columns = std::min(result.width(), grey.width());
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        const auto* maskLine = y < rows ? reinterpret_cast<const QRgb*>(grey.constScanLine(y)) : nullptr;
        for (int x = 0; x < result.width(); ++x) {
            const int opacity = maskLine && x < columns ? 255 - qGray(maskLine[x]) : 255;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), opacity);
        }
    }
    picture = result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
