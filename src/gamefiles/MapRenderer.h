#pragma once

#include "gamefiles/FacetBitmap.h"

#include <QByteArray>
#include <QString>

#include <optional>

class ConverterFeedback;

// Draws a facet's flat picture from the classic client's map data: one pixel per tile, the radar
// colour of the land or of the highest static standing on it.
class MapRenderer {
public:
    /// What the renderer takes of the converter's settings.
    struct Settings {
        QString UOFolder;           // the classic client folder
        bool PreferXFiles = false;  // read the "x" form of the map first
        bool IncludeStatics = true; // draw statics over land
    };

    /// The game files one drawing reads, whole.
    struct Sources {
        QByteArray Map;         // 196-byte blocks, column by column
        QByteArray RadarColors; // 15-bit colours: land 0-16383, static s at 16384 + s
        QByteArray StaticIndex; // 12 bytes per block: offset, length, unused
        QByteArray Statics;     // 7 bytes per static: object, x, y, altitude, unused
    };

    /// Reads the facet's files from the classic folder and draws them. Nothing when cancelled
    /// between block columns; `fileName` receives the map file read. Throws IOException for missing
    /// map data or radar colours and UnsupportedFormatException for a map of unknown size.
    static std::optional<FacetBitmap> RenderMapData(qint64 facet, const Settings& settings,
                                                    ConverterFeedback& feedback, QString& fileName);

    /// Draws map data of the given height (a multiple of 8, at least 8). Statics are drawn only when
    /// both statics buffers are non-empty. Throws UnsupportedFormatException naming `fileName`
    /// when the data holds less than one block column. The block columns are shared out over
    /// `threads` workers (0: one per processor); the picture and the progress records do not
    /// depend on how many.
    static std::optional<FacetBitmap> Draw(qint64 facet, const Sources& sources, qint64 height,
                                           const QString& fileName, ConverterFeedback* feedback, int threads = 0);

    /// "x" when the map file read is of the alternative family ("map" + n + "x…"), else empty.
    static QString StaticsSuffix(qint64 facet, const QString& mapFileName);
};
