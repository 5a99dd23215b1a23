#include "navigation/NavGrid.h"

#include "navigation/NavGridFile.h"

#include <QFile>

#include <new>

namespace {

qint64 levelClass(quint8 bits) { return bits & 3; }
qint64 levelAllowance(quint8 bits) { return bits >> 4; }

// Reads exactly `size` bytes into a new buffer; false when the file has fewer.
bool readSection(QFile& stream, qint64 size, QByteArray& into)
{
    into = QByteArray(size, Qt::Uninitialized);
    return size == 0 || stream.read(into.data(), size) == size;
}

} // namespace

bool NavGrid::Load(const QString& file)
{
    try {
        return readFile(file);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (...) {
        return false;
    }
}

bool NavGrid::readFile(const QString& file)
{
    QFile stream(file);
    if (!stream.open(QIODevice::ReadOnly))
        return false;
    // The staleness check takes a file by the same reading: what is refused here is rebuilt.
    std::optional<NavGridFile::Layout> layout = NavGridFile::ReadLayout(stream);
    if (!layout)
        return false;
    Width = layout->width;
    Height = layout->height;
    CellsWide = Width / 8;
    CellsHigh = Height / 8;
    BlockOffsets = std::move(layout->offsets);
    if (!stream.seek(NavGridFile::TilesAt) || !readSection(stream, 2 * Width * Height, Tiles)
        || !stream.seek(NavGridFile::RecordsAt(Width, Height)) || !readSection(stream, 4 * layout->records, Extras))
        return false;
    if (layout->records == 0)
        Extras = QByteArray(4, '\0');
    return readSection(stream, layout->blocks, Cells);
}

bool NavGrid::IsWalkable(qint64 x, qint64 y) const
{
    return inside(x, y) && (TileWord(x, y) & kWalkable);
}

void NavGrid::FindExtras(qint64 x, qint64 y, qint64& first, qint64& count) const
{
    first = -1;
    count = 0;
    // The last partial column or row of a grid whose sides are no multiple of 8 lies in no
    // block: its tiles have no records.
    if (x / 8 >= Width / 8 || y / 8 >= Height / 8)
        return;
    const qint64 block = (x / 8) * (Height / 8) + y / 8;
    const char* offsets = BlockOffsets.constData() + 4 * block;
    const qint64 end = qFromLittleEndian<quint32>(offsets + 4);
    const uchar place = uchar((y % 8) * 8 + x % 8);
    for (qint64 r = qFromLittleEndian<quint32>(offsets); r < end; ++r) {
        if (extra(r)[0] == place) {
            if (count == 0)
                first = r;
            ++count;
        } else if (count > 0) {
            break; // a tile's records lie together
        }
    }
}

qint64 NavGrid::LevelCount(qint64 x, qint64 y) const
{
    if (!inside(x, y))
        return 0;
    const quint16 word = TileWord(x, y);
    if (!(word & kWalkable))
        return 0;
    if (!(word & kMoreLevels))
        return 1;
    qint64 first = 0, count = 0;
    FindExtras(x, y, first, count);
    return 1 + count;
}

qint64 NavGrid::LevelZ(qint64 x, qint64 y, qint64 level) const
{
    if (level == 0)
        return qint8(TileWord(x, y) & 0xFF);
    qint64 first = 0, count = 0;
    FindExtras(x, y, first, count);
    return qint8(extra(first + level - 1)[1]);
}

qint64 NavGrid::LevelCost(qint64 x, qint64 y, qint64 level) const
{
    if (level == 0)
        return kClassCost[levelClass(quint8(TileWord(x, y) >> 8))];
    qint64 first = 0, count = 0;
    FindExtras(x, y, first, count);
    return kClassCost[levelClass(extra(first + level - 1)[2])];
}

qint64 NavGrid::StepLevel(qint64 fromZ, qint64 x, qint64 y) const
{
    int costClass = 0;
    return stepLevel(fromZ, x, y, costClass);
}

qint64 NavGrid::stepLevelOfMany(qint64 fromZ, qint64 x, qint64 y, quint16 word, int& costClass) const
{
    // A step climbs at most kStepUp above its height, plus the level's climb allowance; it may
    // go down any distance. The highest level it reaches is the one it lands on.
    const qint64 reach = fromZ + kStepUp;
    qint64 result = -1;
    if (qint8(word & 0xFF) - levelAllowance(quint8(word >> 8)) <= reach) {
        result = 0;
        costClass = int(levelClass(quint8(word >> 8)));
    }
    qint64 first = 0, count = 0;
    FindExtras(x, y, first, count);
    for (qint64 k = 1; k <= count; ++k) {
        const uchar* record = extra(first + k - 1);
        if (qint8(record[1]) - levelAllowance(record[2]) <= reach) {
            result = k;
            costClass = int(levelClass(record[2]));
        }
    }
    return result;
}
