#pragma once

#include "core/settings/Colour.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <map>

namespace core::model {
class MapMarker;
}
struct MapDisplayOptions;

// The label pictures of the markers: the description in a box above the icon, one line per
// "/n" of the description (a first-line label holds its first line only). Each picture is
// made once and kept under a key that holds everything its look depends on, compared with
// letter case: the description, whether the label is full, the font and both colours (Key).
// Past Limit pictures the cache is emptied whole before the next is made.
//
// The key is kept in two parts, so that a paint finds a label without making a text: a shelf
// per look (font, colours and kind of label, Shelf), holding the pictures by description.
class MarkerLabels {
public:
    static constexpr int Limit = 2000;
    /// The label font's size in points; the labels are bold.
    static constexpr int FontPoints = 10;

    /// The key of a label: the description, a NUL, "1" for a full label or "0" for a first
    /// line, the font's name, then the box colour and the text colour (AppendColorKey) with "/" between.
    static QString Key(const QString& description, bool full, const QString& fontName,
                       core::settings::Colour background, core::settings::Colour foreground);

    /// The pictures of one look, by description. Valid until clear(); emptying a full cache
    /// keeps the shelves.
    class Shelf {
    public:
        Shelf(MarkerLabels& labels, bool full, const MapDisplayOptions& options);
        /// The label of `description`, from the cache or made and cached now.
        const QImage& Label(const QString& description);

    private:
        MarkerLabels& mLabels;
        bool mFull;
        const MapDisplayOptions& mOptions;
        QHash<QString, QImage>& mPictures;
    };

    /// The label of `marker` as `options` draw it, from the cache or made and cached now.
    const QImage& Label(const core::model::MapMarker& marker, bool full, const MapDisplayOptions& options);
    /// Makes the label picture of `description` without the cache.
    static QImage Draw(const QString& description, bool full, const MapDisplayOptions& options);

    int size() const { return mCount; }
    /// True when the picture of that key is cached.
    bool contains(const QString& description, bool full, const MapDisplayOptions& options) const;
    void clear();

private:
    static QString shelfKey(bool full, const MapDisplayOptions& options);
    /// Empties every shelf: the cache is full.
    void emptyShelves();

    std::map<QString, QHash<QString, QImage>> mShelves; // a node map: shelves stay where they are
    int mCount = 0;
};
