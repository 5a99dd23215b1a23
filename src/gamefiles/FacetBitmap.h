#pragma once

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <array>

// The common in-memory form of every facet picture source: a complete 24-bit BMP file image,
// rows bottom-up and padded to 4 bytes, pixels blue, green, red.
class FacetBitmap {
public:
    static constexpr qint64 HeaderSize = 54;

    QByteArray Data;
    qint64 Width = 0;
    qint64 Height = 0;
    qint64 RowBytes = 0;

    /// A zero-filled (black) bitmap of the size with its header filled in; sets rowBytes.
    static QByteArray NewBitmap(qint64 width, qint64 height, qint64& rowBytes);
    /// The same as a bitmap with its sizes.
    static FacetBitmap Make(qint64 width, qint64 height);
    /// The 32 steps of a 5-bit colour channel widened to 8 bits (v * 255 / 31).
    static const std::array<qint64, 32>& ColorLookup();

    /// Byte offset of the pixel at column x, row y counted from the top.
    qint64 PixelOffset(qint64 x, qint64 y) const { return HeaderSize + (Height - 1 - y) * RowBytes + 3 * x; }

    /// The bitmap file image as a picture (BGR888, top row first); a null picture when the bytes
    /// are no bitmap the picture facility can read. Our own bitmaps are turned into the picture in
    /// their own memory, so the picture takes the buffer over (pass it with std::move to save a copy).
    static QImage ToPicture(QByteArray bmp);
};
