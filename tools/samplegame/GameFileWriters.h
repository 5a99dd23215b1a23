#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

// Writers of the game's file formats, for the sample game installation, the benchmark and the
// tests' fixtures. All integers little-endian.
namespace GameFileWriters {

/// One record of a UOP block: its name hash, the data it points at (written after the blocks),
/// the length of the entry's own header before the data, and its compression flag. An unused
/// record has offset 0.
struct UOPRecord {
    quint64 Hash = 0;
    QByteArray Data;
    qint32 HeaderLength = 0;
    qint16 Compression = 0;
    bool Unused = false;
};

/// A UOP container whose blocks, in chain order, hold the given records.
QByteArray BuildUOP(const QList<QList<UOPRecord>>& blocks);

/// Records for entries 0, 1, 2 … of `prefix` holding the given chunks.
QList<UOPRecord> NumberedEntries(const QString& prefix, const QString& suffix, const QList<QByteArray>& chunks);

/// One map cell: tile number and altitude.
struct Cell {
    quint16 Tile = 0;
    qint8 Altitude = 0;
};

/// One static object inside its block.
struct StaticObject {
    quint16 Object = 0;
    quint8 X = 0;
    quint8 Y = 0;
    qint8 Altitude = 0;
};

/// Map data of width x height tiles (multiples of 8): 196-byte blocks, column by column.
QByteArray MapBlocks(qint64 width, qint64 height, const std::function<Cell(qint64 x, qint64 y)>& cell);

/// The statics index (12 bytes per block) and statics (7 bytes per object) of a map whose
/// blocks, in map order, hold the given objects; a block without objects gets offset -1.
void StaticsFiles(const QList<QList<StaticObject>>& perBlock, QByteArray& index, QByteArray& statics);

/// A 15-bit colour from 5-bit red, green and blue.
constexpr quint16 Colour15(int red, int green, int blue) { return quint16((red << 10) | (green << 5) | blue); }

/// A radar-colour file of the given entries.
QByteArray RadarColours(const QList<quint16>& entries);

/// A tile-data file in the older layout (26-byte land, 37-byte static records) with 16384 land
/// and `staticGroups` x 32 static ids; ids not named keep zero records.
struct LandTile {
    quint16 Id = 0;
    quint32 Flags = 0;
    QByteArray Name;
};
struct StaticTile {
    quint16 Id = 0;
    quint32 Flags = 0;
    quint8 Height = 0;
    QByteArray Name;
};
QByteArray TileData(const QList<LandTile>& land, const QList<StaticTile>& statics, int staticGroups);

/// The classic client's run-length facet image of a picture.
QByteArray RunLengthImage(const QImage& picture);

/// A DXT1 DDS image of a picture (one mipmap level).
QByteArray DDSImage(const QImage& picture);

} // namespace GameFileWriters
