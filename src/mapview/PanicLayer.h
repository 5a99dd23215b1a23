#pragma once

#include "mapview/MapLayer.h"
#include "mapview/MapScene.h"

#include <QImage>
#include <QString>

// The red flash over the whole map and the caption naming the member in trouble, while a
// panic display runs (PanicDisplay). The flash picture is kept for the area's size and the
// flash's transparency, so repaints between two steps of the flash reuse it.
class PanicLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Panic; }
    bool Shown(const MapFrame& frame) const override { return frame.Scene.panicPlayer != nullptr; }
    void Paint(QPainter& g, const MapFrame& frame) override;

    /// The flash picture of `width` by `height` at transparency `opacity` (255 invisible),
    /// built anew when the size or the transparency changed.
    const QImage& Flash(int width, int height, int opacity);
    /// A newly built flash picture: a red frame blended over the 50 pixels inside the edge,
    /// red over the whole, and the whole at transparency `opacity`.
    static QImage BuildFlash(int width, int height, int opacity);
    /// Writes the member's user name followed by " is in trouble!" in the middle of the area,
    /// white with a black shadow, on a translucent red box.
    static void DrawPanicText(QPainter& g, int width, int height, const QString& username);
    /// The cache key of a flash picture.
    static QString FlashKey(int width, int height, int opacity);

private:
    QImage mPanicCache;
    QString mPanicCacheKey;
};
