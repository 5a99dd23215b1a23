/*
 * Turns a picture by visiting the pixels of the target square, working out where each falls in the
 * source and blending the four source pixels around that point. Threads take bands of 32 rows from
 * an atomic counter; a row depends on the source alone and writes only its own bytes, so no lock
 * is needed.
 */
#include "gamefiles/RotatedPicture.h"

#include "gamefiles/LargeBuffer.h"
#include "gamefiles/WorkerGroup.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

constexpr double kCos45 = 0.70710678118654752440;
constexpr double kFixedOne = 4294967296.0; // 32.32 fixed point
constexpr int kBandRows = 32;

struct Geometry {
    const uchar* source;
    qint64 sourceStride;
    qint64 w, h, side;
    uchar* target;
    qint64 targetStride;
};

qint64 toFixed(double v) { return qint64(std::llround(v * kFixedOne)); }

// The three bytes of source pixel (x, y), black outside the picture.
inline const uchar* tap(const Geometry& g, qint64 x, qint64 y)
{
    static const uchar black[3] = {0, 0, 0};
    if (x < 0 || y < 0 || x >= g.w || y >= g.h)
        return black;
    return g.source + y * g.sourceStride + x * 3;
}

// The columns of row `y` whose sample may touch the source: where -1 < sx < w and -1 < sy < h,
// widened by a pixel; the samples themselves check every tap.
void rowSpan(const Geometry& g, double sx0, double sy0, qint64& first, qint64& last)
{
    // sx = sx0 + X·c grows with X; sy = sy0 - X·c falls with X.
    const double lo = std::max((-1 - sx0) / kCos45, (sy0 - g.h) / kCos45);
    const double hi = std::min((g.w - sx0) / kCos45, (sy0 + 1) / kCos45);
    // Clamped to the square, so the row never writes outside its own pixels. A row well clear of
    // the source ends with last below first and stays black.
    first = std::max<qint64>(0, qint64(std::floor(lo)) - 1);
    last = std::min<qint64>(g.side - 1, qint64(std::ceil(hi)) + 1);
}

void rotateRow(const Geometry& g, qint64 y)
{
    uchar* out = g.target + y * g.targetStride;
    // The target's memory starts uninitialised, and pixels outside the span or skipped in the loop
    // are not written again.
    std::memset(out, 0, size_t(g.side * 3));
    const double half = g.side * 0.5;
    // Adding 0.5 measures from the pixel's centre, so the turn is about the exact middle of the
    // square.
    const double dy = y + 0.5 - half;
    // Sample position, in source pixel centres, of column 0 of this row.
    const double sx0 = g.w * 0.5 - 0.5 + (0.5 - half) * kCos45 + dy * kCos45;
    const double sy0 = g.h * 0.5 - 0.5 - (0.5 - half) * kCos45 + dy * kCos45;
    qint64 first = 0;
    qint64 last = -1;
    rowSpan(g, sx0, sy0, first, last);
    // Fixed point replaces a multiplication per pixel by an addition. Rounding the step costs at
    // most half of 1/2^32 a column, far below the 1/256 used for blending even after tens of
    // thousands of columns.
    const qint64 step = toFixed(kCos45);
    qint64 sx = toFixed(sx0) + first * step;
    qint64 sy = toFixed(sy0) - first * step;
    for (qint64 x = first; x <= last; ++x, sx += step, sy -= step) {
        // The shift rounds down for negative positions too: -0.25 becomes pixel -1 with a fraction
        // of 0.75.
        const qint64 ix = sx >> 32;
        const qint64 iy = sy >> 32;
        // Index -1 is let through because its right or lower neighbour, 0, is in the picture; this
        // blends the edge into the black.
        if (ix < -1 || iy < -1 || ix >= g.w || iy >= g.h)
            continue;
        // Keeps the top 8 bits of the fraction, so 0.75 becomes 192. The four weights always add
        // up to 65536: fx 192 and fy 64 give 12288, 36864, 4096 and 12288.
        const quint32 fx = quint32(sx >> 24) & 0xFF;
        const quint32 fy = quint32(sy >> 24) & 0xFF;
        const quint32 w00 = (256 - fx) * (256 - fy);
        const quint32 w10 = fx * (256 - fy);
        const quint32 w01 = (256 - fx) * fy;
        const quint32 w11 = fx * fy;
        const uchar *p00, *p10, *p01, *p11;
        // With all four pixels inside, they are addressed directly; only positions at the edge
        // need the checks in tap.
        if (ix >= 0 && iy >= 0 && ix + 1 < g.w && iy + 1 < g.h) {
            p00 = g.source + iy * g.sourceStride + ix * 3;
            p10 = p00 + 3;
            p01 = p00 + g.sourceStride;
            p11 = p01 + 3;
        } else {
            p00 = tap(g, ix, iy);
            p10 = tap(g, ix + 1, iy);
            p01 = tap(g, ix, iy + 1);
            p11 = tap(g, ix + 1, iy + 1);
        }
        uchar* pixel = out + x * 3;
        // Adding 32768, half of 65536, rounds to the nearest value. Four samples of 255 still give
        // 255, so the byte can't overflow.
        for (int c = 0; c < 3; ++c)
            pixel[c] = uchar((p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11 + 32768) >> 16);
    }
}

} // namespace

qint64 RotatedPicture::Side(qint64 width, qint64 height)
{
    // Rounded up so the corners fit: 100 x 100 gives 200 / 1.4142 = 141.4, so a side of 142.
    return qint64(std::ceil((width + height) / std::sqrt(2.0)));
}

QImage RotatedPicture::RotatePicture45(const QImage& picture, int threads)
{
    if (picture.isNull())
        return {};
    // The row code assumes three bytes per pixel but treats them alike, so either channel order
    // passes through unconverted.
    const bool threeBytes = picture.format() == QImage::Format_RGB888 || picture.format() == QImage::Format_BGR888;
    const QImage source = threeBytes ? picture : picture.convertToFormat(QImage::Format_RGB888);
    const qint64 side = Side(source.width(), source.height());
    QImage rotated = LargeBuffer::Picture(int(side), int(side), source.format());
    if (rotated.isNull())
        return {};
    // bits() is called once, before the threads start; they write through the raw pointer and
    // never touch the QImage.
    const Geometry g{source.constBits(), source.bytesPerLine(), source.width(), source.height(), side,
                     rotated.bits(), rotated.bytesPerLine()};

    // Rounded up to cover a short last band: a side of 142 gives 5 bands, the last with 14 rows.
    const qint64 bands = (side + kBandRows - 1) / kBandRows;
    std::atomic<qint64> nextBand{0};
    auto work = [&] {
        for (qint64 band; (band = nextBand.fetch_add(1)) < bands;)
            for (qint64 y = band * kBandRows; y < std::min(side, (band + 1) * kBandRows); ++y)
                rotateRow(g, y);
    };
    const int count = std::clamp<int>(threads > 0 ? threads : int(std::thread::hardware_concurrency()), 1, 64);
    // The last callback moves the counter to the end, so no further band is handed out.
    WorkerGroup::Run(
        int(std::min<qint64>(count, bands)) - 1, [&](bool) { work(); }, [&] { nextBand = bands; });
    return rotated;
}
