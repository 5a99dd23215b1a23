#include "gamefiles/FacetBitmap.h"

#include "gamefiles/LargeBuffer.h"

#include <QtEndian>

#include <cstring>

namespace {

template <typename T> void put(QByteArray& data, qint64 offset, T value)
{
    qToLittleEndian<T>(value, data.data() + offset);
}

} // namespace

QByteArray FacetBitmap::NewBitmap(qint64 width, qint64 height, qint64& rowBytes)
{
    rowBytes = (width * 3 + 3) / 4 * 4;
    const qint64 pixelBytes = height * rowBytes;
    QByteArray data = LargeBuffer::Bytes(HeaderSize + pixelBytes, true);
    data[0] = 'B';
    data[1] = 'M';
    put<quint32>(data, 2, quint32(HeaderSize + pixelBytes));
    put<quint32>(data, 10, quint32(HeaderSize));
    put<quint32>(data, 14, 40);
    put<qint32>(data, 18, qint32(width));
    put<qint32>(data, 22, qint32(height));
    put<quint16>(data, 26, 1);
    put<quint16>(data, 28, 24);
    put<quint32>(data, 34, quint32(pixelBytes));
    put<qint32>(data, 38, 2835);
    put<qint32>(data, 42, 2835);
    return data;
}

FacetBitmap FacetBitmap::Make(qint64 width, qint64 height)
{
    FacetBitmap bitmap;
    bitmap.Width = width;
    bitmap.Height = height;
    bitmap.Data = NewBitmap(width, height, bitmap.RowBytes);
    return bitmap;
}

const std::array<qint64, 32>& FacetBitmap::ColorLookup()
{
    static const std::array<qint64, 32> table = [] {
        std::array<qint64, 32> values{};
        for (qint64 v = 0; v < 32; ++v)
            values[v] = v * 255 / 31;
        return values;
    }();
    return table;
}

QImage FacetBitmap::ToPicture(QByteArray bmp)
{
    // Our own bitmaps (24 bits, uncompressed, bottom-up) become a picture in their own memory:
    // the rows are put top-down in place and the picture keeps the buffer. That is many times
    // quicker than the general reader and needs no second copy of the facet.
    if (bmp.size() >= HeaderSize && bmp.startsWith("BM")) {
        const char* h = bmp.constData();
        const qint64 width = qFromLittleEndian<qint32>(h + 18);
        const qint64 height = qFromLittleEndian<qint32>(h + 22);
        const qint64 offset = qFromLittleEndian<quint32>(h + 10);
        const qint64 rowBytes = (width * 3 + 3) / 4 * 4;
        if (qFromLittleEndian<quint16>(h + 28) == 24 && qFromLittleEndian<quint32>(h + 30) == 0
            && width > 0 && height > 0 && width <= 65535 && height <= 65535
            && offset >= 0 && offset + height * rowBytes <= bmp.size() && quintptr(h) % 4 == 0) {
            auto* owner = new QByteArray(std::move(bmp));
            char* data = owner->data();
            char* rows = data + offset;
            QByteArray spare(rowBytes, Qt::Uninitialized);
            for (qint64 top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
                std::memcpy(spare.data(), rows + top * rowBytes, size_t(rowBytes));
                std::memcpy(rows + top * rowBytes, rows + bottom * rowBytes, size_t(rowBytes));
                std::memcpy(rows + bottom * rowBytes, spare.constData(), size_t(rowBytes));
            }
            // A picture's rows must start on a 4-byte boundary; they move over the header's end.
            char* aligned = rows - quintptr(rows) % 4;
            if (aligned < data) // a buffer not itself on a 4-byte boundary: rows at its start
                aligned = data;
            if (aligned != rows)
                std::memmove(aligned, rows, size_t(height * rowBytes));
            return QImage(reinterpret_cast<uchar*>(aligned), int(width), int(height), int(rowBytes),
                          QImage::Format_BGR888, [](void* info) { delete static_cast<QByteArray*>(info); }, owner);
        }
    }
    return QImage::fromData(bmp, "BMP");
}
