// The map renderer on any map, statics index and statics bytes. The first bytes choose the
// facet's height and how the rest is shared between the three files; the radar-colour table is
// shorter than the land tiles reach, so entries past its end are met too.
#include "core/app/RuntimeException.h"
#include "gamefiles/MapRenderer.h"

#include <QtEndian>

using namespace core::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const qint64 height = 8 * (1 + data[0] % 8);
    const qint64 rest = qint64(size) - 5;
    const qint64 mapLength = qFromLittleEndian<quint16>(data + 1) % (rest + 1);
    const qint64 indexLength = qFromLittleEndian<quint16>(data + 3) % (rest - mapLength + 1);
    const char* bytes = reinterpret_cast<const char*>(data) + 5;

    static const QByteArray colours = [] {
        QByteArray table((16384 + 64) * 2, '\0');
        for (qsizetype i = 0; i < table.size(); ++i)
            table[i] = char(i * 37);
        return table;
    }();
    MapRenderer::Sources sources;
    sources.Map = QByteArray(bytes, mapLength);
    sources.StaticIndex = QByteArray(bytes + mapLength, indexLength);
    sources.Statics = QByteArray(bytes + mapLength + indexLength, rest - mapLength - indexLength);
    sources.RadarColors = data[0] & 0x80 ? colours.left(200) : colours;
    try {
        MapRenderer::Draw(0, sources, height, QStringLiteral("map0.mul"), nullptr, 1 + data[0] % 3);
    } catch (const RuntimeException&) {
    }
    return 0;
}
