#include "RecordingFeedback.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/FacetBitmap.h"
#include "gamefiles/FacetImageReader.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace core::app;

namespace {

template <typename T> void add(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

struct PixelRun {
    quint8 count;
    quint16 colour;
};

// A run-length image: its size, then per row the runs (a row's byte count may be given apart).
QByteArray runLengthImage(qint16 width, qint16 height, const QList<QList<PixelRun>>& rows)
{
    QByteArray out;
    add<qint16>(out, width);
    add<qint16>(out, height);
    for (const auto& runs : rows) {
        add<qint32>(out, qint32(runs.size() * 3));
        for (const PixelRun& run : runs) {
            out.append(char(run.count));
            add<quint16>(out, run.colour);
        }
    }
    return out;
}

struct Block {
    quint16 c0, c1;
    quint32 indices;
};

QByteArray ddsImage(quint32 width, quint32 height, const QList<Block>& blocks, const char* fourCC = "DXT1")
{
    QByteArray out(128, '\0');
    out.replace(0, 4, "DDS ");
    qToLittleEndian<quint32>(height, out.data() + 12);
    qToLittleEndian<quint32>(width, out.data() + 16);
    out.replace(84, 4, fourCC);
    for (const Block& b : blocks) {
        add<quint16>(out, b.c0);
        add<quint16>(out, b.c1);
        add<quint32>(out, b.indices);
    }
    return out;
}

// Red, green, blue of a bitmap pixel (column x, row y from the top).
std::tuple<int, int, int> rgb(const FacetBitmap& bitmap, qint64 x, qint64 y)
{
    const auto* p = reinterpret_cast<const uchar*>(bitmap.Data.constData() + bitmap.PixelOffset(x, y));
    return {p[2], p[1], p[0]};
}

using Colour = std::tuple<int, int, int>;
const Colour black{0, 0, 0};

QString errorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const RuntimeException& e) {
        return e.typeName() + ": " + e.message();
    }
    return {};
}

TEST(FacetBitmapTest, HeaderAndRowLength)
{
    qint64 rowBytes = 0;
    const QByteArray bmp = FacetBitmap::NewBitmap(5, 2, rowBytes);
    EXPECT_EQ(rowBytes, 16);
    ASSERT_EQ(bmp.size(), 86);
    QByteArray expected = QByteArray::fromHex("424d5600000000000000360000002800000005000000020000000100180000000000"
                                              "20000000130b0000130b00000000000000000000");
    expected.append(32, '\0');
    EXPECT_EQ(bmp.toHex(), expected.toHex());
    qint64 four = 0;
    FacetBitmap::NewBitmap(4, 1, four);
    EXPECT_EQ(four, 12);
    EXPECT_EQ(FacetBitmap::ColorLookup()[3], 24);
    EXPECT_EQ(FacetBitmap::ColorLookup()[31], 255);
}

TEST(FacetBitmapTest, OurBitmapBecomesAPictureTopRowFirst)
{
    FacetBitmap bitmap = FacetBitmap::Make(3, 2);
    bitmap.Data[bitmap.PixelOffset(0, 0) + 2] = char(200); // red, top left
    bitmap.Data[bitmap.PixelOffset(2, 1)] = char(100);     // blue, bottom right
    const QImage picture = FacetBitmap::ToPicture(std::move(bitmap.Data));
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(picture.pixel(2, 1), qRgb(0, 0, 100));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(FacetBitmap::ToPicture("not a bitmap").isNull());
}

TEST(FacetImageTest, RunsFillRowsFromTheLeftAndStopAtTheRowsEnd)
{
    const QByteArray file = runLengthImage(8, 2, {{{5, 0x7C00}, {10, 0x001F}}, {{2, 0xFFFF}}});
    const FacetBitmap bitmap = FacetImageReader::DecodeFacetImage(file, "facet00.mul");
    ASSERT_EQ(bitmap.Width, 8);
    ASSERT_EQ(bitmap.Height, 2);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(rgb(bitmap, x, 0), Colour(255, 0, 0)) << x;
    for (int x = 5; x < 8; ++x)
        EXPECT_EQ(rgb(bitmap, x, 0), Colour(0, 0, 255)) << x;
    // Bit 15 is no colour; the rest of a short row stays black.
    EXPECT_EQ(rgb(bitmap, 1, 1), Colour(255, 255, 255));
    EXPECT_EQ(rgb(bitmap, 2, 1), black);
    // The top row is the last row of the file's pixels.
    EXPECT_EQ(uchar(bitmap.Data[54 + 1 * 24 + 2]), 255);
}

TEST(FacetImageTest, DamagedFilesAreRefusedBeforeAPictureIsMade)
{
    QByteArray thirdRowCut = runLengthImage(4, 3, {{{4, 1}}, {{4, 2}}, {{4, 3}, {1, 4}}});
    thirdRowCut.chop(2);
    QByteArray negativeLength = runLengthImage(4, 1, {});
    add<qint32>(negativeLength, -9);
    // Runs in the rows before the cut: the row named is the one cut short, not one counted
    // from the file's size.
    QByteArray countCut = runLengthImage(8, 4, {{{4, 1}, {4, 2}}, {}, {{8, 3}}});
    countCut.chop(3 + 3);
    QByteArray runsCut = runLengthImage(8, 4, {{{4, 1}, {4, 2}}, {}, {{8, 3}}, {{2, 4}, {6, 5}}});
    runsCut.chop(1);
    const std::pair<QByteArray, QString> cases[] = {
        {"abc", "IOException: Couldn't read facet00.mul"},
        {runLengthImage(4, 0, {}), "UnsupportedFormatException: facet00.mul has an invalid size."},
        {runLengthImage(-1, 4, {}), "UnsupportedFormatException: facet00.mul has an invalid size."},
        {runLengthImage(8193, 8, {}), "UnsupportedFormatException: facet00.mul has an invalid size."},
        {thirdRowCut, "UnsupportedFormatException: facet00.mul ends early (row 2)."},
        {countCut, "UnsupportedFormatException: facet00.mul ends early (row 2)."},
        {runsCut, "UnsupportedFormatException: facet00.mul ends early (row 3)."},
        // A header that asks for 8192 x 8192 pixels from a 10-byte file is refused at once.
        {runLengthImage(8192, 8192, {{{1, 1}}}), "UnsupportedFormatException: facet00.mul ends early (row 1)."},
    };
    for (const auto& [file, expected] : cases) {
        const QByteArray& bytes = file; // clang before 16 cannot capture a structured binding
        EXPECT_EQ(errorOf([&] { FacetImageReader::DecodeFacetImage(bytes, "facet00.mul"); }), expected);
    }
    // A negative byte count is a row without runs.
    EXPECT_EQ(rgb(FacetImageReader::DecodeFacetImage(negativeLength, "facet00.mul"), 0, 0), black);
}

TEST(FacetImageTest, ReportsEverySixteenthRow)
{
    QList<QList<PixelRun>> rows(40, QList<PixelRun>{{1, 1}});
    RecordingFeedback feedback;
    feedback.PostUpdate(2, 0, "Reading facet02.mul...", 0);
    FacetImageReader::DecodeFacetImage(runLengthImage(1, 40, rows), "facet02.mul", &feedback);
    QList<qint64> steps;
    for (const auto& r : feedback.records)
        steps << r.step;
    EXPECT_EQ(steps, (QList<qint64>{0, 40, 80})) << "row 0 repeats step 0 and posts nothing";
}

TEST(DDSImageTest, DecodesFourAndThreeColourBlocks)
{
    // Four-colour mode: red and blue ends; indices 0, 1, 2, 3 along the top row.
    const Block four{0xF800, 0x001F, 0b11100100};
    // Three-colour mode: equal ends, one index 3 (black), the rest the shared colour.
    const Block three{0x07E0, 0x07E0, 0b11u << 30};
    const FacetBitmap bitmap = FacetImageReader::DecodeDDSImage(ddsImage(8, 4, {four, three}), "facet04.dds");
    EXPECT_EQ(rgb(bitmap, 0, 0), Colour(255, 0, 0));
    EXPECT_EQ(rgb(bitmap, 1, 0), Colour(0, 0, 255));
    EXPECT_EQ(rgb(bitmap, 2, 0), Colour(170, 0, 85));
    EXPECT_EQ(rgb(bitmap, 3, 0), Colour(85, 0, 170));
    EXPECT_EQ(rgb(bitmap, 0, 1), Colour(255, 0, 0));
    EXPECT_EQ(rgb(bitmap, 4, 0), Colour(0, 255, 0));
    EXPECT_EQ(rgb(bitmap, 6, 3), Colour(0, 255, 0));
    EXPECT_EQ(rgb(bitmap, 7, 3), black);
}

TEST(DDSImageTest, EdgeBlocksWriteOnlyInsideTheImage)
{
    // 5 x 3 pixels: two blocks across, one down, 144 bytes.
    const QByteArray file = ddsImage(5, 3, {{0xFFFF, 0xFFFF, 0}, {0xFFFF, 0xFFFF, 0}});
    ASSERT_EQ(file.size(), 144);
    const FacetBitmap bitmap = FacetImageReader::DecodeDDSImage(file, "facet04.dds");
    ASSERT_EQ(bitmap.Width, 5);
    ASSERT_EQ(bitmap.Height, 3);
    EXPECT_EQ(rgb(bitmap, 4, 2), Colour(255, 255, 255));
    // The padding after the fifth pixel of each row stays 0.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(bitmap.Data.mid(bitmap.PixelOffset(5, y), 1), QByteArray(1, '\0'));
}

TEST(DDSImageTest, RefusesWhatItCannotRead)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"", "UnsupportedFormatException: facet04.dds isn't a DDS image."},
        {QByteArray(127, 'D'), "UnsupportedFormatException: facet04.dds isn't a DDS image."},
        {ddsImage(4, 4, {}, "DXT5"), "UnsupportedFormatException: facet04.dds uses DXT5 compression; only DXT1 is supported."},
        {ddsImage(0, 4, {}), "UnsupportedFormatException: facet04.dds is shorter than its size says."},
        {ddsImage(5, 3, {{0, 0, 0}}), "UnsupportedFormatException: facet04.dds is shorter than its size says."},
        {ddsImage(0xFFFFFFFF, 0xFFFFFFFF, {{0, 0, 0}}), "UnsupportedFormatException: facet04.dds is shorter than its size says."},
    };
    for (const auto& [file, expected] : cases) {
        const QByteArray& bytes = file;
        EXPECT_EQ(errorOf([&] { FacetImageReader::DecodeDDSImage(bytes, "facet04.dds"); }), expected);
    }
    // Magic and FourCC are read without regard to letter case.
    QByteArray lower = ddsImage(4, 4, {{0, 0, 0}}, "dxt1");
    lower.replace(0, 4, "dds ");
    EXPECT_EQ(FacetImageReader::DecodeDDSImage(lower, "facet04.dds").Width, 4);
}

} // namespace
