#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>

// What a JPEG file says of the quality it was written at: its luminance quantisation table,
// read from the file's DQT segment, against the table the standard encoder scales for a
// quality (the IJG scaling of the standard table, baseline values).
namespace JpegTables {

/// The 64 values of quantisation table 0 in the order the file holds them; empty when the
/// file has none.
inline QList<int> LuminanceTable(const QByteArray& file)
{
    const auto byte = [&](qsizetype i) { return i < file.size() ? int(uchar(file[i])) : -1; };
    for (qsizetype i = 2; i + 4 <= file.size();) {
        if (byte(i) != 0xFF)
            return {};
        const int marker = byte(i + 1);
        const qsizetype length = byte(i + 2) * 256 + byte(i + 3);
        if (marker == 0xDA) // the picture's data starts: no more tables
            return {};
        if (marker == 0xDB) {
            for (qsizetype at = i + 4; at < i + 2 + length;) {
                const int precision = byte(at) >> 4, id = byte(at) & 15;
                const int size = precision ? 2 : 1;
                if (id == 0 && precision == 0 && at + 65 <= file.size()) {
                    QList<int> table;
                    for (int k = 0; k < 64; ++k)
                        table << byte(at + 1 + k);
                    return table;
                }
                at += 1 + 64 * size;
            }
        }
        i += 2 + length;
    }
    return {};
}

/// The standard luminance table scaled for `quality`, in the same order as the standard
/// table; compare sorted, since a file holds it in zigzag order.
inline QList<int> ExpectedLuminanceTable(int quality)
{
    static const int standard[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                     14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                     18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                     49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    quality = std::clamp(quality, 1, 100);
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    QList<int> table;
    for (const int value : standard)
        table << std::clamp((value * scale + 50) / 100, 1, 255);
    return table;
}

/// True when `file` was written with the standard tables at `quality`.
inline bool WrittenAtQuality(const QByteArray& file, int quality)
{
    QList<int> found = LuminanceTable(file);
    QList<int> expected = ExpectedLuminanceTable(quality);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    return found == expected;
}

} // namespace JpegTables
