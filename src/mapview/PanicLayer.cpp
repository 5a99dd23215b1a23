#include "mapview/PanicLayer.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "kit/listbox/KitGraphics.h"
#include "mapview/MapGradients.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using core::settings::Colour;

namespace {

constexpr qint64 kFrameWidth = 50;
constexpr int kCaptionSize = 10;
constexpr int kCaptionBoxAlpha = 150; // transparency
constexpr double kNoWrap = 999;

} // namespace

QString PanicLayer::FlashKey(int width, int height, int opacity)
{
    return QStringLiteral("%1x%2@%3").arg(width).arg(height).arg(opacity);
}

QImage PanicLayer::BuildFlash(int width, int height, int opacity)
{
    QImage flash(width, height, QImage::Format_ARGB32_Premultiplied);
    if (flash.isNull())
        return flash;
    // The picture is what three painter steps would make: the frame blended from clear red at
    // the edge to solid red 50 pixels inside (MapGradients::DrawRectGradient), red of
    // transparency `opacity` filled over the whole, then the whole at that transparency again
    // (its alpha multiplied, so the frame stays stronger than the middle and 255 leaves
    // nothing). A pixel's look depends only on its distance from the nearest edge, so the
    // values are worked out once per distance and written row by row.
    const int fill = 255 - std::clamp(opacity, 0, 255);
    const auto pixel = [fill](int ringAlpha) {
        const int covered = ringAlpha + (fill * (255 - ringAlpha) + 127) / 255;
        const quint32 alpha = quint32((covered * fill + 127) / 255);
        return (alpha << 24) | (alpha << 16); // premultiplied red
    };
    const Colour clearRed(255, 0, 0, 255);
    const Colour solidRed(255, 0, 0, 0);
    quint32 byDistance[kFrameWidth + 2];
    for (int d = 0; d <= kFrameWidth; ++d)
        byDistance[d] = pixel(255 - MapGradients::Blend(clearRed, solidRed, double(d) / kFrameWidth).alpha());
    byDistance[kFrameWidth + 1] = pixel(0); // inside the frame
    const auto at = [&](int distance) { return byDistance[std::min<int>(distance, kFrameWidth + 1)]; };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(flash.scanLine(y));
        const int fromTopOrBottom = std::min(y, height - 1 - y);
        const int edge = std::min<int>(fromTopOrBottom, kFrameWidth + 1);
        // Left and right of the row's middle run, the distance to the side edge counts; in a
        // picture narrower than the frame the two sides meet in the middle.
        for (int x = 0; x < std::min(edge, (width + 1) / 2); ++x) {
            row[x] = at(x);
            row[width - 1 - x] = at(x);
        }
        if (width > 2 * edge)
            std::fill(row + edge, row + width - edge, at(fromTopOrBottom));
    }
    return flash;
}

const QImage& PanicLayer::Flash(int width, int height, int opacity)
{
    const QString key = FlashKey(width, height, opacity);
    if (key != mPanicCacheKey) {
        mPanicCache = BuildFlash(width, height, opacity);
        mPanicCacheKey = key;
    }
    return mPanicCache;
}

void PanicLayer::Paint(QPainter& g, const MapFrame& frame)
{
    g.drawImage(0, 0, Flash(frame.Width, frame.Height, frame.Scene.panicOpacity));
    DrawPanicText(g, frame.Width, frame.Height, frame.Scene.panicPlayer->Username);
}

void PanicLayer::DrawPanicText(QPainter& g, int width, int height, const QString& username)
{
    const QString text = username + QStringLiteral(" is in trouble!");
    const QFont font = KitFont::make(core::app::App::instance()->fontName, kCaptionSize, 0, true, false, false);
    const QFontMetricsF metrics(font);
    const double tw = std::ceil(metrics.horizontalAdvance(text));
    const double th =
        std::ceil(metrics.boundingRect(QRectF(0, 0, kNoWrap, 1e6), Qt::TextWordWrap, text).height());
    const double ascent = metrics.ascent();
    const int x = int(width / 2.0 - tw / 2);
    const int y = int(height / 2.0 - th / 2 + ascent - th); // the baseline
    g.save();
    g.fillRect(QRectF(x - 4, y - ascent - 4, tw + 8, th + 8), Colour(255, 0, 0, kCaptionBoxAlpha).toQColor());
    g.setFont(font);
    g.setPen(Qt::black);
    g.drawText(QPointF(x + 2, y + 2), text);
    g.setPen(Qt::white);
    g.drawText(QPointF(x, y), text);
    g.restore();
}
