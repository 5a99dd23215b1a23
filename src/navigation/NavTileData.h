#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the route-grid builder needs of the game's tile data ("tiledata.mul"): per land tile id
// its flags and cost class, per static tile id its flags, height and whether its name makes it
// a road; and from these the compact per-id byte tables the standing-level stage reads.
//
// Two layouts exist, told apart by the file's size: the newer (30-byte land and 41-byte static
// records, 64-bit flags of which the low 32 bits count) when the size exceeds 493568 by a
// multiple of 1316, else the older (26-byte and 37-byte records).
class NavTileData {
public:
    // Flag bits of the low 32 bits.
    static constexpr quint32 kImpassable = 0x40;
    static constexpr quint32 kWet = 0x80;
    static constexpr quint32 kSurface = 0x200;
    static constexpr quint32 kBridge = 0x400;

    // Kind bits of a static id in the byte tables.
    static constexpr quint8 kStandable = 0x01;
    static constexpr quint8 kBridgeKind = 0x02;
    static constexpr quint8 kBlocking = 0x04;
    static constexpr quint8 kRoad = 0x08;

    static constexpr qint64 kLandIds = 16384;

    QList<quint32> LandFlags;   // per land id; 0 for a record beyond the buffer
    QList<quint8> LandClass;    // per land id: 0 road, 1 normal, 2 rough
    QList<quint32> StaticFlags; // per static id
    QList<quint8> StaticHeight; // per static id
    QList<bool> StaticRoad;     // per static id: the name contains "bridge" or "cobblestone"

    /// Fills the tables from a tile-data buffer, replacing what they held. Land records that
    /// do not fit keep flags 0 and class 0; only whole groups of static records count.
    void LoadTiledata(const QByteArray& data);
    /// The number of static ids LoadTiledata found.
    qint64 StaticCount() const { return StaticFlags.size(); }

    /// The lower-cased name in the 20 bytes at `offset`, cut at the first zero byte and read
    /// as Windows-1252.
    static QString TileName(const QByteArray& data, qint64 offset);
    /// The cost class of a land tile from its id and name (as TileName gives it): 0 road,
    /// 1 normal, 2 rough.
    static int ClassForLand(qint64 id, const QString& name);

    /// The byte tables of a build.
    struct ByteTables {
        QByteArray LandWalk;   // 16384 bytes: 1 when neither impassable nor wet
        QByteArray LandClass;  // 16384 bytes
        QByteArray StaticKind; // max(1, static ids) bytes of kind bits
        QByteArray StaticH;    // max(1, static ids) bytes: the height
        qint64 StaticCount = 0;
    };
    ByteTables Tables() const;
};
