/*
 * Turns the bytes of a marker file into text and cuts that text into lines. Decode tries strict
 * UTF-8 first and falls back to a byte-by-byte table that cannot fail. ForEachLine does the
 * cutting, and Lines merely collects what it hands out.
 */
#include "core/model/MarkerText.h"

#include <QStringDecoder>

namespace core::model::MarkerText {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five codes it leaves unset keep
// their Latin-1 control character, so no byte is lost.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    // Each byte becomes exactly one character, so the length is known beforehand and every
    // position gets filled.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and miss the table; 0x80
        // takes entry 0, the euro sign.
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code < 0xA0) ? QChar(kHighControls[code - 0x80]) : QChar(code);
    }
    return text;
}

} // namespace

Decoded Decode(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return {text, false};
    return {fromWindows1252(view), true};
}

void ForEachLine(const QString& text, const std::function<bool(QStringView)>& each)
{
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype size = all.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = all.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        if (!each(all.sliced(start, i - start)))
            return;
        // CR LF is one line end: "a\r\nb" gives "a" and "b", with no empty line between.
        if (c == QLatin1Char('\r') && i + 1 < size && all.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        each(all.sliced(start));
}

QStringList Lines(const QString& text)
{
    QStringList lines;
    ForEachLine(text, [&lines](QStringView line) {
        lines << line.toString();
        return true;
    });
    return lines;
}

} // namespace core::model::MarkerText
