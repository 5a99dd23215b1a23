#pragma once

#include <QImage>

// Pictures and masks as the kit's self-drawn controls make them. A mask works by grey level:
// applied to a picture, black leaves a pixel opaque, white makes it fully transparent and a
// grey b gives an opacity of (255 - b) / 255, the inverse of QImage::setAlphaChannel.
namespace KitPictures {

/// A picture of max(1, width) by max(1, height) pixels, opaque white, with an alpha channel.
QImage gsNewPicture(int width, int height);
/// The same size, opaque black: a mask that leaves a picture opaque.
QImage gsNewMask(int width, int height);
/// Gives every pixel of `picture` the opacity the mask's pixel stands for; the mask is read
/// where it covers the picture (a pixel it does not reach stays opaque).
void ApplyMask(QImage& picture, const QImage& mask);
/// The mask a picture's transparency makes: black where it is opaque, white where it is clear.
QImage MaskOf(const QImage& picture);

} // namespace KitPictures
