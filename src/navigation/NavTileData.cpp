/*
 * Decodes tile data into flags, heights and cost classes per id, then condenses them into byte
 * tables for quick lookup. LoadTiledata picks a record layout from the data's size alone and uses
 * the name rules to find roads and rough ground. Tables works from the lists it leaves behind, so
 * loading comes first.
 */
#include "navigation/NavTileData.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Record sizes and offsets in bytes. Records come in groups of 32 behind a 4-byte header, and the
// land section is 512 such groups: 512 * (32 * 26 + 4) = 428032 in the older layout.
struct Layout {
    qint64 landRecord, landName, landSection;
    qint64 staticRecord, staticHeight, staticName;
};
constexpr Layout kOlder{26, 6, 428032, 37, 16, 17};
constexpr Layout kNewer{30, 10, 493568, 41, 20, 21};

const Layout& layoutFor(qint64 size)
{
    // The newer layout is chosen only if what follows its land section is a whole number of static
    // groups of 32 * 41 + 4 = 1316 bytes. Any other size is read as the older one.
    const qint64 groupBytes = 32 * kNewer.staticRecord + 4;
    return size > kNewer.landSection && (size - kNewer.landSection) % groupBytes == 0 ? kNewer : kOlder;
}

// Both layouts start a record with its flags; only the first four bytes are used.
quint32 lowFlags(const char* record) { return qFromLittleEndian<quint32>(record); }

// The characters Windows-1252 puts where Latin-1 has control codes (0x80 to 0x9F); the five
// codes it leaves unused stay as they are.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct IdRange {
    qint64 first, last;
};
// Land ids that are roads whatever their names.
constexpr IdRange kRoadIds[] = {{0x9, 0x15},     {0x71, 0x78},     {0xE8, 0xEB},     {0x150, 0x15C}, {0x442, 0x479},
                                {0x501, 0x510},  {0x7AE, 0x7B1},   {0x3FF4, 0x3FF4}, {0x3FF8, 0x3FFB}};

// A road word with the forms the name rules look for, made once.
struct RoadWord {
    QString word, followed, preceded;
};

const QList<RoadWord>& roadWords()
{
    // Built on the first call and shared afterwards; the language makes this initialization
    // thread-safe.
    static const QList<RoadWord> words = [] {
        QList<RoadWord> list;
        for (const char* word : {"cobblestone", "flagstone", "stone", "sand stone", "brick", "marble", "tile",
                                 "planks", "wooden floor", "path"}) {
            const QString text = QString::fromLatin1(word);
            list.append({text, text + QLatin1Char(' '), QLatin1Char(' ') + text});
        }
        return list;
    }();
    return words;
}

const char* const kRoughWords[] = {"forest", "jungle", "tree", "leaves", "snow", "sand", "rock"};

bool isRoadWord(const QString& name, const RoadWord& road)
{
    // The word must be the whole name, be followed by a space, or end the name after a space:
    // "stone floor" and "old stone" match "stone", "limestone" does not. "path" matches anywhere,
    // and "cobblest" at the start is enough for cobblestone.
    if (name == road.word || name.contains(road.followed) || name.endsWith(road.preceded))
        return true;
    if (road.word == QLatin1String("path"))
        return name.contains(road.word);
    if (road.word == QLatin1String("cobblestone"))
        return name.startsWith(QLatin1String("cobblest"));
    return false;
}

} // namespace

QString NavTileData::TileName(const QByteArray& data, qint64 offset)
{
    QString name;
    // The name field is 20 bytes and need not end in a zero. Lower case lets the name rules
    // compare against lower-case words only.
    for (qint64 i = 0; i < 20 && offset + i < data.size(); ++i) {
        const uchar c = uchar(data[offset + i]);
        if (c == 0)
            break;
        name += c >= 0x80 && c < 0xA0 ? QChar(kWindows1252High[c - 0x80]) : QChar(c);
    }
    return name.toLower();
}

int NavTileData::ClassForLand(qint64 id, const QString& tileName)
{
    // The order decides: listed ids come before names, and road words before rough ones. So "sand
    // stone" is a road with class 0, although it starts with "sand", which alone would give 2.
    for (const IdRange& range : kRoadIds)
        if (id >= range.first && id <= range.last)
            return 0;
    QString name = tileName;
    if (name.startsWith(QLatin1String("decimated_")))
        name = name.mid(10);
    for (const RoadWord& road : roadWords())
        if (isRoadWord(name, road))
            return 0;
    for (const char* word : kRoughWords)
        if (name.startsWith(QLatin1String(word))) // also when the name is the word itself
            return 2;
    return 1;
}

void NavTileData::LoadTiledata(const QByteArray& data)
{
    const Layout& layout = layoutFor(data.size());
    LandFlags = QList<quint32>(kLandIds, 0);
    LandClass = QList<quint8>(kLandIds, 0);
    for (qint64 id = 0; id < kLandIds; ++id) {
        // Skips the whole groups before the id, then its own group's header. In the older layout
        // id 33 lies at 836 + 26 + 4 = 866.
        const qint64 offset = (id / 32) * (32 * layout.landRecord + 4) + (id % 32) * layout.landRecord + 4;
        // When the data ends early, the remaining ids keep flags 0 and class 0.
        if (offset + layout.landRecord > data.size())
            break;
        LandFlags[id] = lowFlags(data.constData() + offset);
        LandClass[id] = quint8(ClassForLand(id, TileName(data, offset + layout.landName)));
    }

    const qint64 groupBytes = 32 * layout.staticRecord + 4;
    // Only complete groups count, which is why the loop below reads its records without a bounds
    // check. Data shorter than the land section gives no statics.
    const qint64 statics = 32 * std::max<qint64>(0, (data.size() - layout.landSection) / groupBytes);
    StaticFlags = QList<quint32>(statics, 0);
    StaticHeight = QList<quint8>(statics, 0);
    StaticRoad = QList<bool>(statics, false);
    for (qint64 id = 0; id < statics; ++id) {
        const qint64 offset = (id / 32) * groupBytes + layout.landSection + (id % 32) * layout.staticRecord + 4;
        StaticFlags[id] = lowFlags(data.constData() + offset);
        StaticHeight[id] = quint8(data[offset + layout.staticHeight]);
        const QString name = TileName(data, offset + layout.staticName);
        StaticRoad[id] = name.contains(QLatin1String("bridge")) || name.contains(QLatin1String("cobblestone"));
    }
}

NavTileData::ByteTables NavTileData::Tables() const
{
    ByteTables tables;
    tables.LandWalk = QByteArray(kLandIds, '\0');
    tables.LandClass = QByteArray(kLandIds, '\0');
    // Before anything is loaded the flag list is empty and all land stays unwalkable.
    for (qint64 id = 0; id < std::min<qint64>(kLandIds, LandFlags.size()); ++id) {
        tables.LandWalk[id] = char((LandFlags[id] & (kImpassable | kWet)) == 0 ? 1 : 0);
        tables.LandClass[id] = char(LandClass[id]);
    }
    tables.StaticCount = StaticCount();
    // At least one byte is allocated even without statics; the count stays 0, so no id reaches it.
    tables.StaticKind = QByteArray(std::max<qint64>(1, tables.StaticCount), '\0');
    tables.StaticH = QByteArray(std::max<qint64>(1, tables.StaticCount), '\0');
    for (qint64 id = 0; id < tables.StaticCount; ++id) {
        const quint32 flags = StaticFlags[id];
        // A surface can be stood on unless it is impassable, in which case it blocks. Water blocks
        // only when it isn't also a surface. Bridge and road merely add to this: without the
        // standable or blocking bit, the level survey skips the static.
        quint8 kind = 0;
        if ((flags & kSurface) && !(flags & kImpassable))
            kind |= kStandable;
        if (flags & kBridge)
            kind |= kBridgeKind;
        if ((flags & kImpassable) || ((flags & kWet) && !(flags & kSurface)))
            kind |= kBlocking;
        if (StaticRoad[id])
            kind |= kRoad;
        tables.StaticKind[id] = char(kind);
        tables.StaticH[id] = char(StaticHeight[id]);
    }
    return tables;
}
