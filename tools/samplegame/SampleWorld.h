#pragma once

#include "GameFileWriters.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QtGlobal>

#include <random>
#include <vector>

// A world of our own drawing for the sample game installation and the benchmark: seas and
// coasts, grass, forests, mountains with snow, a few towns joined by roads. Made from a seed,
// so the same facet always looks the same.
class SampleWorld {
public:
    enum Terrain : quint8 { Deep, Shallow, Sand, Grass, Forest, Rock, Snow, Road, Town, TerrainCount };

    /// Where a town stands: its centre and how far its square reaches from it, in tiles (0: a
    /// reach the seed chooses).
    struct TownSite {
        qint64 x, y, half;
    };

    /// A world of width x height tiles (multiples of 8) with its towns on `towns`, or, when
    /// none are given, on places the seed chooses.
    SampleWorld(qint64 width, qint64 height, quint32 seed, const std::vector<TownSite>& towns = {});

    qint64 width() const { return mWidth; }
    qint64 height() const { return mHeight; }
    GameFileWriters::Cell cell(qint64 x, qint64 y) const;
    /// The map data: 196-byte blocks, column by column.
    QByteArray mapData() const;
    /// The statics index and statics files of the world's trees and houses.
    void staticsFiles(QByteArray& index, QByteArray& statics) const;

    /// The towns' centres from west to east; a road joins each to the next, first along the
    /// row of the western one, then along the column of the eastern one.
    const std::vector<QPoint>& towns() const { return mTowns; }
    /// Every tile of the way from the first town to the last and back, along the middle of the
    /// roads; the world's centre alone when it has no towns.
    std::vector<QPoint> roadWalk() const;

    /// The radar colours of every tile and object the worlds use.
    static QByteArray radarColours();
    /// The tile data (older layout) naming and flagging every tile and object the worlds use.
    static QByteArray tileData();
    /// The entries of radarColours() a town is drawn in: its cobblestones, and its houses'
    /// walls and roofs.
    static QList<qint64> townRadarEntries();

private:
    struct House {
        qint64 x, y, w, h;
        qint8 altitude;
    };
    void shapeLand(quint32 seed);
    std::vector<TownSite> chooseTownSites(std::mt19937& random) const;
    void placeTowns(std::vector<TownSite> towns, std::mt19937& random);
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
    std::vector<QPoint> mTowns;
};
