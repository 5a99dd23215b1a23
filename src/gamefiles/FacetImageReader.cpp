/*
 * Decodes two kinds of facet picture into the same bottom-up 24-bit bitmap. The Read functions
 * load a file and pass its bytes to the matching Decode function, which checks the header and the
 * amount of data before it allocates the picture. The decoding loops rely on those checks and read
 * without further bounds tests, so the two must change together. Progress goes to an optional
 * feedback object, and both decoders report it on the same scale.
 */
#include "gamefiles/FacetImageReader.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/ConverterFeedback.h"
#include "gamefiles/UOPContainer.h"

#include <QFileInfo>
#include <QtEndian>

#include <array>
#include <cstring>
#include <vector>

using namespace core::app;

namespace {

// Indexed by a 15-bit colour, hence 32768 entries. Blue and green share one 16-bit entry, blue in
// the low byte.
struct RunColourTables {
    std::vector<quint16> blueGreen = std::vector<quint16>(32768);
    std::vector<uchar> red = std::vector<uchar>(32768);
};

// Built at the first call and shared afterwards; C++ makes the initialisation of a local static
// thread-safe. Colour 0x03E1 has green 31 and blue 1, so its blueGreen entry is 0xFF08 and its red
// entry is 0.
const RunColourTables& runColourTables()
{
    static const RunColourTables tables = [] {
        RunColourTables t;
        const auto& lookup = FacetBitmap::ColorLookup();
        for (int c = 0; c < 32768; ++c) {
            t.blueGreen[c] = quint16(lookup[c & 31] + 256 * lookup[(c / 32) & 31]);
            t.red[c] = uchar(lookup[(c / 1024) & 31]);
        }
        return t;
    }();
    return tables;
}

// Decoding fills the first 40 percent of the facet's progress, while the step runs over the full
// hundred: row 50 of 100 reports percent 20, step 50. `rows` must not be zero.
void reportRow(ConverterFeedback* feedback, qint64 row, qint64 rows)
{
    if (!feedback)
        return;
    const qint64 p = row * 100 / rows;
    feedback->ReportStep(p * 40 / 100, p);
}

// Writes `count` pixels of one colour from `out`, four at a time while at least four remain.
void fillRun(uchar* out, qint64 count, uchar blue, uchar green, uchar red)
{
    const uchar four[12] = {blue, green, red, blue, green, red, blue, green, red, blue, green, red};
    qint64 i = 0;
    // A run of 7 takes one 12-byte copy and three single pixels, so nothing is written past the
    // run's end.
    for (; i + 4 <= count; i += 4)
        std::memcpy(out + i * 3, four, 12);
    for (; i < count; ++i) {
        out[i * 3] = blue;
        out[i * 3 + 1] = green;
        out[i * 3 + 2] = red;
    }
}

// The zero defaults matter: a palette entry left unset in DecodeDDSImage is black.
struct Rgb {
    uchar r = 0, g = 0, b = 0;
};

// The first row whose count or runs the file does not hold whole (`height` when all are
// there): each row is its 4-byte count of run bytes, then runs of 3 bytes each.
qint64 rowCutShort(const uchar* data, qint64 size, qint64 height)
{
    // Rows begin after the 4 bytes of width and height.
    qint64 position = 4;
    for (qint64 row = 0; row < height; ++row) {
        if (size - position < 4)
            return row;
        const qint64 length = qFromLittleEndian<qint32>(data + position);
        position += 4;
        // A negative count is taken as no runs, and the division drops a partial run.
        // DecodeFacetImage must work out `runs` and move `position` in just this way, or its reads
        // would leave the range checked here.
        const qint64 runs = length > 0 ? length / 3 : 0;
        if (size - position < 3 * runs)
            return row;
        position += 3 * runs;
    }
    return height;
}

} // namespace

FacetBitmap FacetImageReader::ReadFacetImage(const QString& file, ConverterFeedback* feedback)
{
    const QString fileName = QFileInfo(file).fileName();
    const std::optional<QByteArray> bytes = UOFiles::ReadAllBytes(file);
    if (!bytes || bytes->size() < 4)
        throw IOException(QStringLiteral("Couldn't read ") + fileName);
    return DecodeFacetImage(*bytes, fileName, feedback);
}

FacetBitmap FacetImageReader::DecodeFacetImage(const QByteArray& bytes, const QString& fileName,
                                               ConverterFeedback* feedback)
{
    // Repeated from ReadFacetImage because this function can be called directly with bytes from
    // elsewhere.
    if (bytes.size() < 4)
        throw IOException(QStringLiteral("Couldn't read ") + fileName);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    // The sizes are signed 16-bit values, so a stored value above 32767 turns negative and fails
    // the check for at least 1.
    const qint64 width = qFromLittleEndian<qint16>(data);
    const qint64 height = qFromLittleEndian<qint16>(data + 2);
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        throw UnsupportedFormatException(fileName + QStringLiteral(" has an invalid size."));

    auto endsEarly = [&](qint64 row) {
        return UnsupportedFormatException(fileName + QStringLiteral(" ends early (row ") + QString::number(row)
                                          + QStringLiteral(")."));
    };
    // A file too short for its rows is refused before the picture is made; the row it cuts
    // short is named.
    if (const qint64 cut = rowCutShort(data, size, height); cut < height)
        throw endsEarly(cut);

    const RunColourTables& tables = runColourTables();
    FacetBitmap bitmap = FacetBitmap::Make(width, height);
    uchar* pixels = reinterpret_cast<uchar*>(bitmap.Data.data());
    qint64 position = 4;
    for (qint64 row = 0; row < height; ++row) {
        const qint64 length = qFromLittleEndian<qint32>(data + position);
        position += 4;
        const qint64 runs = length > 0 ? length / 3 : 0;
        // PixelOffset counts rows from the top, which turns the file's top-down rows into the
        // bitmap's bottom-up order.
        uchar* out = pixels + bitmap.PixelOffset(0, row);
        qint64 left = width;
        for (qint64 i = 0; i < runs; ++i, position += 3) {
            // Runs are clipped to what is left of the row: at width 10, runs of 8 and 5 write 8
            // and 2 pixels. Once the row is full, further runs count as 0 but are still stepped
            // over, keeping `position` right for the next row. A row whose runs fall short stays
            // black at its end, as the bitmap starts zero-filled.
            const qint64 count = qMin<qint64>(data[position], left);
            if (count == 0)
                continue;
            // Dropping the top bit keeps the index inside the 32768-entry tables.
            const int colour = qFromLittleEndian<quint16>(data + position + 1) & 0x7FFF;
            const quint16 blueGreen = tables.blueGreen[colour];
            fillRun(out, count, uchar(blueGreen & 0xFF), uchar(blueGreen >> 8), tables.red[colour]);
            out += 3 * count;
            left -= count;
        }
        if (row % 16 == 0)
            reportRow(feedback, row, height);
    }
    return bitmap;
}

FacetBitmap FacetImageReader::ReadDDSImage(const QString& file, ConverterFeedback* feedback)
{
    const QString fileName = QFileInfo(file).fileName();
    const std::optional<QByteArray> bytes = UOFiles::ReadAllBytes(file);
    // An unreadable file becomes empty bytes, so it is reported as not being a DDS image, not as
    // an IOException.
    return DecodeDDSImage(bytes.value_or(QByteArray()), fileName, feedback);
}

// The post must come before the decoding, because ReportStep repeats the facet and message of the
// last record.
FacetBitmap FacetImageReader::ReadECImage(qint64 id, const QString& file, ConverterFeedback& feedback)
{
    feedback.PostUpdate(id, 0, QStringLiteral("Reading ") + QFileInfo(file).fileName() + QStringLiteral("..."), 0);
    return ReadDDSImage(file, &feedback);
}

FacetBitmap FacetImageReader::DecodeDDSImage(const QByteArray& bytes, const QString& fileName,
                                             ConverterFeedback* feedback)
{
    // The pixel blocks start after 128 bytes: the 4-byte mark and the 124-byte header.
    if (bytes.size() < 128 || bytes.left(4).compare("DDS ", Qt::CaseInsensitive) != 0)
        throw UnsupportedFormatException(fileName + QStringLiteral(" isn't a DDS image."));
    const QByteArray fourCC = bytes.mid(84, 4);
    if (fourCC.compare("DXT1", Qt::CaseInsensitive) != 0)
        throw UnsupportedFormatException(fileName + QStringLiteral(" uses ") + QString::fromLatin1(fourCC)
                                         + QStringLiteral(" compression; only DXT1 is supported."));
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 height = qFromLittleEndian<quint32>(data + 12);
    const qint64 width = qFromLittleEndian<quint32>(data + 16);
    // Rounded up, since a partly covered block is still stored whole: a width of 5 takes two
    // blocks.
    const qint64 blocksAcross = (width + 3) / 4;
    const qint64 blocksDown = (height + 3) / 4;
    // Sizes come from 32-bit fields and are computed in 64 bits; the block data must be there
    // before the picture is made.
    const qint64 blocksInFile = (bytes.size() - 128) / 8;
    // Dividing avoids multiplying two large counts taken from the header, and the zero tests
    // before it keep `blocksDown` from being 0. An 8 by 8 picture needs 2 by 2 blocks; a file of
    // 160 bytes holds (160 - 128) / 8 = 4, and 2 > 4 / 2 is false, so it passes.
    if (width == 0 || height == 0 || blocksAcross > blocksInFile / blocksDown)
        throw UnsupportedFormatException(fileName + QStringLiteral(" is shorter than its size says."));

    std::array<uchar, 32> five{};
    std::array<uchar, 64> six{};
    for (int v = 0; v < 32; ++v)
        five[v] = uchar(v * 255 / 31);
    for (int v = 0; v < 64; ++v)
        six[v] = uchar(v * 255 / 63);
    // Red and blue have 5 bits and green has 6, hence the two tables.
    auto expand = [&](quint16 c) { return Rgb{five[c >> 11], six[(c >> 5) & 63], five[c & 31]}; };

    FacetBitmap bitmap = FacetBitmap::Make(width, height);
    uchar* pixels = reinterpret_cast<uchar*>(bitmap.Data.data());
    const uchar* block = data + 128;
    for (qint64 by = 0; by < blocksDown; ++by) {
        for (qint64 bx = 0; bx < blocksAcross; ++bx, block += 8) {
            const quint16 c0 = qFromLittleEndian<quint16>(block);
            const quint16 c1 = qFromLittleEndian<quint16>(block + 2);
            const quint32 indices = qFromLittleEndian<quint32>(block + 4);
            Rgb palette[4];
            palette[0] = expand(c0);
            palette[1] = expand(c1);
            const Rgb& p0 = palette[0];
            const Rgb& p1 = palette[1];
            // The order of the two stored colours selects the block's mode. When the first is
            // larger, the other two entries lie at thirds: channels of 255 and 0 give 170 and 85.
            // Otherwise entry 2 is the midpoint and entry 3 stays black.
            if (c0 > c1) {
                palette[2] = {uchar((2 * p0.r + p1.r) / 3), uchar((2 * p0.g + p1.g) / 3), uchar((2 * p0.b + p1.b) / 3)};
                palette[3] = {uchar((p0.r + 2 * p1.r) / 3), uchar((p0.g + 2 * p1.g) / 3), uchar((p0.b + 2 * p1.b) / 3)};
            } else {
                palette[2] = {uchar((p0.r + p1.r) / 2), uchar((p0.g + p1.g) / 2), uchar((p0.b + p1.b) / 2)};
            }
            const qint64 x0 = bx * 4;
            const qint64 y0 = by * 4;
            // One colour over the whole block: four rows of twelve bytes.
            bool plain = indices == 0;
            // With equal end colours entry 2 equals them too, so only index 3, which is black, can
            // break the single colour.
            if (!plain && c0 == c1) {
                plain = true;
                for (int i = 0; i < 16; ++i)
                    plain = plain && ((indices >> (2 * i)) & 3) != 3;
            }
            // fillRun writes four pixels across, so a block hanging over the right edge must take
            // the slower path below; the bottom edge is clipped in the loop.
            if (plain && x0 + 4 <= width) {
                for (qint64 y = y0; y < qMin(y0 + 4, height); ++y)
                    fillRun(pixels + bitmap.PixelOffset(x0, y), 4, p0.b, p0.g, p0.r);
                continue;
            }
            // Only pixels inside the picture are written; at width 5 the second block gives just
            // its first column.
            for (qint64 y = 0; y < 4 && y0 + y < height; ++y) {
                for (qint64 x = 0; x < 4 && x0 + x < width; ++x) {
                    // Each pixel has two index bits, starting from the lowest and going row by
                    // row: x 1, y 2 is pixel 9, read after a shift of 18.
                    const Rgb& colour = palette[(indices >> (2 * (4 * y + x))) & 3];
                    uchar* out = pixels + bitmap.PixelOffset(x0 + x, y0 + y);
                    out[0] = colour.b;
                    out[1] = colour.g;
                    out[2] = colour.r;
                }
            }
        }
        if (by % 8 == 0)
            reportRow(feedback, by, blocksDown);
    }
    return bitmap;
}
