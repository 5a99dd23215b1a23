#pragma once

#include "core/settings/Colour.h"

#include <QHash>
#include <QImage>
#include <QString>

namespace core::model {
class MapMarker;
}
struct MapDisplayOptions;

// The label pictures of the markers: the description in a box above the icon, one line per
// "/n" of the description (a first-line label holds its first line only). Each picture is
// made once and kept under a key that holds everything its look depends on, compared with
// letter case; past Limit pictures the cache is emptied whole before the next is made.
class MarkerLabels {
public:
    static constexpr int Limit = 2000;
    /// The label font's size in points; the labels are bold.
    static constexpr int FontPoints = 10;

    /// The key of a label: the description, a NUL, "1" for a full label or "0" for a first
    /// line, the font's name, then the box colour and the text colour (ColorKey) with "/" between.
    static QString Key(const QString& description, bool full, const QString& fontName,
                       core::settings::Colour background, core::settings::Colour foreground);
    static QString Key(const QString& description, bool full, const QString& look);

    /// The label of `marker` as `options` draw it, from the cache or made and cached now.
    const QImage& Label(const core::model::MapMarker& marker, bool full, const MapDisplayOptions& options);
    /// Label with the part of the key that `options` give, Look(options), made once per paint.
    const QImage& Label(const core::model::MapMarker& marker, bool full, const MapDisplayOptions& options,
                        const QString& look);
    /// The part of every key that the font and colours of `options` make.
    static QString Look(const MapDisplayOptions& options);
    /// Makes the label picture of `description` without the cache.
    static QImage Draw(const QString& description, bool full, const MapDisplayOptions& options);

    int size() const { return int(mCache.size()); }
    bool contains(const QString& key) const { return mCache.contains(key); }
    void clear() { mCache.clear(); }

private:
    QHash<QString, QImage> mCache;
};
