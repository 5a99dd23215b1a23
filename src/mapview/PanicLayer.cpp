#include "mapview/PanicLayer.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "kit/listbox/KitGraphics.h"
#include "mapview/MapGradients.h"

#include <QFontMetricsF>
#include <QPainter>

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
    flash.fill(Qt::transparent);
    QPainter g(&flash);
    MapGradients::DrawRectGradient(g, width, height, Colour(255, 0, 0, 0), Colour(255, 0, 0, 255), kFrameWidth);
    g.fillRect(flash.rect(), Colour(255, 0, 0, opacity).toQColor());
    // The whole picture at transparency `opacity`: its alpha is multiplied, so the frame stays
    // stronger than the middle, and 255 leaves nothing visible.
    g.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    g.fillRect(flash.rect(), QColor(0, 0, 0, 255 - opacity));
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
