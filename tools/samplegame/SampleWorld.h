#pragma once

#include "GameFileWriters.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// A world of our own drawing for the sample game installation and the benchmark: seas and
// coasts, grass, forests, mountains with snow, a few towns joined by roads. Made from a seed,
// so the same facet always looks the same.
class SampleWorld {
public:
    enum Terrain : quint8 { Deep, Shallow, Sand, Grass, Forest, Rock, Snow, Road, Town, TerrainCount };

    /// A world of width x height tiles (multiples of 8).
    SampleWorld(qint64 width, qint64 height, quint32 seed);

    qint64 width() const { return mWidth; }
    qint64 height() const { return mHeight; }
    GameFileWriters::Cell cell(qint64 x, qint64 y) const;
    /// The map data: 196-byte blocks, column by column.
    QByteArray mapData() const;
    /// The statics index and statics files of the world's trees and houses.
    void staticsFiles(QByteArray& index, QByteArray& statics) const;

    /// A town's centre; the towns lie west to east, each joined to the next by a road that runs
    /// east or west along the first town's row, then north or south along the second's column.
    struct Place {
        qint64 x, y;
    };
    const std::vector<Place>& towns() const { return mTowns; }

    /// The radar colours of every tile and object the worlds use.
    static QByteArray radarColours();
    /// The tile data (older layout) naming and flagging every tile and object the worlds use.
    static QByteArray tileData();

private:
    struct House {
        qint64 x, y, w, h;
        qint8 altitude;
    };
    void shapeLand(quint32 seed);
    void placeTowns(quint32 seed);
    void paintRoad(qint64 x0, qint64 y0, qint64 x1, qint64 y1);
    quint8& terrain(qint64 x, qint64 y) { return mTerrain[size_t(y * mWidth + x)]; }
    quint8 terrain(qint64 x, qint64 y) const { return mTerrain[size_t(y * mWidth + x)]; }
    qint8 altitude(qint64 x, qint64 y) const { return mAltitude[size_t(y * mWidth + x)]; }

    qint64 mWidth;
    qint64 mHeight;
    quint32 mSeed;
    std::vector<quint8> mTerrain;
    std::vector<qint8> mAltitude;
    std::vector<House> mHouses;
    std::vector<Place> mTowns;
};
