/*
 * Reads booleans and numbers leniently out of free text. Val, ValInteger and StartsWithNumber
 * share scanNumber, which only marks where a leading number lies; Qt then converts that slice, so
 * whatever follows the number is ignored. ValInteger converts plain whole numbers directly and
 * sends the others through Val and TruncateToInteger. No reader reports a failure: text without a
 * number simply gives 0 or false.
 */
#include "core/settings/ValueText.h"

#include <cmath>
#include <limits>

namespace core::settings {

bool CBool(const QString& text)
{
    static const char* const trueWords[] = {"true", "1", "t", "yes", "y"};
    for (const char* word : trueWords) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// Where the number at the start of a text lies, and whether it is a plain whole number.
struct NumberSpan {
    int start = 0;
    int end = 0; // empty span: no number
    bool whole = true;
};

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The index moves past an exponent only when it has digits, so "12e+" ends after the 12. For "
// -3.5x" the span runs from 1 to 5 and is not whole.
NumberSpan scanNumber(const QString& text)
{
    NumberSpan span;
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    span.start = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    while (i < n && isAsciiDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        const int afterPoint = i + 1;
        int j = afterPoint;
        while (j < n && isAsciiDigit(text.at(j)))
            ++j;
        // "5." and ".5" both count as numbers, a lone point does not.
        if (j > afterPoint || digits > 0) {
            digits += j - afterPoint;
            span.whole = false;
            i = j;
        }
    }
    // A sign alone also ends here. A real number ends at 1 or later, which leaves 0 free to mean
    // none.
    if (digits == 0)
        return span; // end == 0: no number
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')))
            ++j;
        const int exponentStart = j;
        while (j < n && isAsciiDigit(text.at(j)))
            ++j;
        if (j > exponentStart) {
            i = j;
            span.whole = false;
        }
    }
    span.end = i;
    return span;
}

} // namespace

bool StartsWithNumber(const QString& text)
{
    return scanNumber(text).end != 0;
}

double Val(const QString& text)
{
    const NumberSpan span = scanNumber(text);
    if (span.end == 0)
        return 0.0;
    bool ok = false;
    const double value = text.mid(span.start, span.end - span.start).toDouble(&ok);
    // An overflowing text such as "1e999" gives 0, not infinity.
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}

qint64 TruncateToInteger(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Converting a double outside the range of qint64 is undefined behaviour, so the bounds are
    // tested before the cast.
    constexpr double maxValue = 9223372036854774784.0; // largest double below 2^63
    if (value >= maxValue)
        return std::numeric_limits<qint64>::max();
    if (value <= -maxValue)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

qint64 ValInteger(const QString& text)
{
    const NumberSpan span = scanNumber(text);
    if (span.end == 0)
        return 0;
    if (span.whole) {
        // Read whole numbers exactly; a double would round those beyond 2^53.
        bool ok = false;
        const QString digits = text.mid(span.start, span.end - span.start);
        const qint64 value = digits.toLongLong(&ok);
        if (ok)
            return value;
        // The slice holds only an optional sign and digits, so a failed conversion means overflow
        // and the sign picks the limit.
        return digits.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                   : std::numeric_limits<qint64>::max();
    }
    // Fractions and exponents take this way: "-2.9" gives -2 and "1e3" gives 1000.
    return TruncateToInteger(Val(text));
}

} // namespace core::settings
