#include "mapview/ThinFill.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Each of the four bytes of `x` times a / 255, rounded.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// The smallest whole number not below `v`, for |v| up to about 2e9: without SSE4.1's rounding
// instruction std::ceil is a long sequence, and a slanted line needs two a row.
inline int ceiling(double v)
{
    const int truncated = int(v);
    return truncated < v ? truncated + 1 : truncated;
}

// The picture g paints on, when its pixels can be written directly.
QImage* directTarget(QPainter& g)
{
    QPaintDevice* device = g.device();
    if (!device || device->devType() != QInternal::Image || g.hasClipping()
        || g.compositionMode() != QPainter::CompositionMode_SourceOver || g.transform().type() > QTransform::TxTranslate
        || g.opacity() < 1.0)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // Writing into a shared picture would change its copies too.
    if (!image->isDetached())
        return nullptr;
    return image;
}

// Blends one colour into runs of pixels of a 32-bit picture. A grid crosses most rows with many
// runs of one or two pixels, so the blend of a run is written out here for the compiler to
// inline: a call per pixel would cost more than the pixel.
class RowWriter {
public:
    RowWriter(QImage& image, const QColor& colour)
        : mPixels(const_cast<uchar*>(image.constBits())), // bits() would detach the painted picture
          mStride(image.bytesPerLine()), mWidth(image.width()), mHeight(image.height()),
          mSource(qPremultiply(colour.rgba())), mKeep(255 - quint32(colour.alpha()))
    {
#if defined(__SSE2__)
        mSourceVector = _mm_set1_epi32(int(mSource));
        mKeepVector = _mm_set1_epi16(short(mKeep));
#endif
    }

    int height() const { return mHeight; }

    /// Pixels `left` to `right` (inclusive) of row `y`, held to the picture.
    void span(int y, int left, int right)
    {
        if (y < 0 || y >= mHeight)
            return;
        left = std::max(left, 0);
        right = std::min(right, mWidth - 1);
        if (left <= right)
            blend(row(y) + left, row(y) + right + 1);
    }

    /// The first pixel of row `y`, which must lie in the picture.
    quint32* row(int y) const { return reinterpret_cast<quint32*>(mPixels + y * mStride); }

    /// Pixels `p` up to `end` of one row of the picture: the colour over each.
    void blend(quint32* p, quint32* end) const
    {
        if (mKeep == 0) {
            std::fill(p, end, mSource);
            return;
        }
#if defined(__SSE2__)
        for (; end - p >= 4; p += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i low = scaled(_mm_unpacklo_epi8(d, _mm_setzero_si128()));
            const __m128i high = scaled(_mm_unpackhi_epi8(d, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_add_epi8(mSourceVector, _mm_packus_epi16(low, high)));
        }
        if (end - p >= 2) {
            const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), overLow(d));
            p += 2;
        }
        if (p < end)
            blendOne(p);
#else
        for (; p < end; ++p)
            *p = mSource + byteMul(*p, mKeep);
#endif
    }

    /// One pixel of the picture: the colour over it.
    void blendOne(quint32* p) const
    {
#if defined(__SSE2__)
        *p = mKeep == 0 ? mSource : quint32(_mm_cvtsi128_si32(overLow(_mm_cvtsi32_si128(int(*p)))));
#else
        *p = mSource + byteMul(*p, mKeep);
#endif
    }

private:
#if defined(__SSE2__)
    // Each 16-bit channel times keep / 255, rounded as byteMul (and Qt's own blend) round.
    __m128i scaled(__m128i channels) const
    {
        const __m128i t = _mm_mullo_epi16(channels, mKeepVector);
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80));
        return _mm_srli_epi16(sum, 8);
    }

    // The colour over the two pixels in the low eight bytes of `d`.
    __m128i overLow(__m128i d) const
    {
        const __m128i low = scaled(_mm_unpacklo_epi8(d, _mm_setzero_si128()));
        return _mm_add_epi8(mSourceVector, _mm_packus_epi16(low, low));
    }
#endif

    uchar* mPixels;
    qsizetype mStride;
    int mWidth;
    int mHeight;
    quint32 mSource;
    quint32 mKeep;
#if defined(__SSE2__)
    __m128i mSourceVector;
    __m128i mKeepVector;
#endif
};

} // namespace

namespace ThinFill {

void FillRects(QPainter& g, const QList<QRect>& rects, const QColor& colour)
{
    QImage* image = directTarget(g);
    if (!image) {
        for (const QRect& r : rects)
            g.fillRect(r, colour);
        return;
    }
    if (colour.alpha() == 0)
        return;
    const QPoint shift(int(g.transform().dx()), int(g.transform().dy()));
    QList<QRect> shown;
    for (const QRect& r : rects) {
        const QRect on = r.translated(shift).intersected(image->rect());
        if (!on.isEmpty())
            shown << on;
    }
    if (shown.isEmpty())
        return;
    // Band by band: between two rows where a rectangle starts or ends the runs of pixels to
    // fill are the same, so they are worked out once and written row by row, each row of
    // memory touched once however many thin columns cross it.
    std::sort(shown.begin(), shown.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    QList<int> edges;
    for (const QRect& r : shown)
        edges << r.top() << r.bottom() + 1;
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    RowWriter rows(*image, colour);
    QList<std::pair<int, int>> runs;
    QList<int> columns; // the runs one pixel wide, a grid's lines across the band
    for (qsizetype band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band];
        const int next = edges[band + 1];
        runs.clear();
        for (const QRect& r : shown) {
            if (top < r.top() || top > r.bottom())
                continue;
            if (!runs.isEmpty() && r.left() <= runs.last().second + 1)
                runs.last().second = std::max(runs.last().second, r.right());
            else
                runs.append({r.left(), r.right()});
        }
        columns.clear();
        runs.removeIf([&](const std::pair<int, int>& run) {
            if (run.first != run.second)
                return false;
            columns.append(run.first);
            return true;
        });
        // The rectangles were held to the picture, so the runs need no further check.
        for (int y = top; y < next; ++y) {
            quint32* row = rows.row(y);
            for (const int x : columns)
                rows.blendOne(row + x);
            for (const auto& [left, right] : runs)
                rows.blend(row + left, row + right + 1);
        }
    }
}

void FillSweptLine(QPainter& g, QPoint from, QPoint to, int width, const QColor& colour)
{
    QImage* image = directTarget(g);
    width = std::max(1, width);
    if (!image) {
        g.save();
        g.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        g.drawLine(from, to);
        g.restore();
        return;
    }
    if (colour.alpha() == 0)
        return;
    // A screen point names a pixel: its centre is half a pixel further on.
    const QPointF shift(g.transform().dx() + 0.5, g.transform().dy() + 0.5);
    const QPointF a = QPointF(from) + shift;
    const QPointF b = QPointF(to) + shift;
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF along = length > 0 ? (b - a) / length : QPointF(1, 0);
    const QPointF across(-along.y(), along.x());
    const double half = width / 2.0;
    const QPointF corners[4] = {a - along * half + across * half, b + along * half + across * half,
                                b + along * half - across * half, a - along * half - across * half};
    double top = corners[0].y();
    double bottom = corners[0].y();
    for (const QPointF& c : corners) {
        top = std::min(top, c.y());
        bottom = std::max(bottom, c.y());
    }
    // The pen's four edges, each with what a row's crossing needs worked out once.
    struct Edge {
        QPointF from;
        double toY;
        double dx;
        double dy;
    };
    Edge edges[4];
    for (int i = 0; i < 4; ++i) {
        const QPointF& p = corners[i];
        const QPointF& q = corners[(i + 1) % 4];
        edges[i] = {p, q.y(), q.x() - p.x(), q.y() - p.y()};
    }
    RowWriter rows(*image, colour);
    const int firstRow = std::max(0, int(std::ceil(top - 0.5)));
    const int lastRow = std::min(rows.height() - 1, int(std::ceil(bottom - 0.5)) - 1);
    for (int y = firstRow; y <= lastRow; ++y) {
        // Where the row's centre line crosses the pen's four edges.
        const double cy = y + 0.5;
        double left = 1e300;
        double right = -1e300;
        for (const Edge& e : edges) {
            if ((cy < e.from.y()) == (cy < e.toY))
                continue;
            const double x = e.from.x() + (cy - e.from.y()) * e.dx / e.dy;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right)
            continue;
        const int firstColumn = ceiling(std::max(left, -1e9) - 0.5);
        const int lastColumn = ceiling(std::min(right, 1e9) - 0.5) - 1;
        if (firstColumn <= lastColumn)
            rows.span(y, firstColumn, lastColumn);
    }
}

} // namespace ThinFill
