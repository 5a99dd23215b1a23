/*
 * Recognises plain decimal texts and writes numbers by a placeholder pattern. Format splits the
 * pattern into prefix, body and suffix, takes its digit counts from the body, then rounds, trims,
 * pads and groups the digits in that order. Point and comma are fixed, whatever the locale.
 */
#include "kit/propertylist/PropertyListNumberText.h"

#include <QRegularExpression>

#include <cmath>

namespace PropertyListNumberText {

bool IsNumeric(const QString& text)
{
    // Accepts "5." and ".5", but no lone point, exponent or grouping comma.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return decimal.match(text.trimmed()).hasMatch();
}

namespace {
bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}
} // namespace

QString Format(double number, const QString& pattern)
{
    // A pattern without placeholders becomes all prefix, and the rounded whole number follows it.
    qsizetype first = 0;
    while (first < pattern.size() && !isPlaceholder(pattern[first]))
        ++first;
    qsizetype last = pattern.size();
    while (last > first && !isPlaceholder(pattern[last - 1]))
        --last;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last);
    const QString body = pattern.mid(first, last - first);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString fractionPart = point < 0 ? QString() : body.mid(point + 1);
    const int places = int(fractionPart.count(QLatin1Char('0')) + fractionPart.count(QLatin1Char('#')));
    const int shownPlaces = int(fractionPart.count(QLatin1Char('0')));
    const int minDigits = int(integerPart.count(QLatin1Char('0')));
    const bool grouped = integerPart.contains(QLatin1Char(','));

    // The sign is left off until the end, so padding and grouping see digits only.
    QString digits = QString::number(std::fabs(number), 'f', places);
    QString whole = digits, fraction;
    if (const qsizetype dot = digits.indexOf(QLatin1Char('.')); dot >= 0) {
        whole = digits.left(dot);
        fraction = digits.mid(dot + 1);
    }
    // With "0.0#", 2.5 is first "2.50" and then "2.5"; the one "0" place stops further trimming.
    while (fraction.size() > shownPlaces && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // With "#.##", 0.5 gives ".5", while 0 keeps its digit because no fraction is left.
    if (whole == QLatin1String("0") && minDigits == 0 && !fraction.isEmpty())
        whole.clear();
    while (whole.size() < minDigits)
        whole.prepend(QLatin1Char('0'));
    if (grouped) {
        // Works from the right: 1234567 becomes 1234,567 and then 1,234,567.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(','));
    }
    QString text = whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    // A number rounded to zero loses its sign: -0.001 with "0.00" gives "0.00".
    const bool negative = number < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return prefix + (negative ? QStringLiteral("-") : QString()) + text + suffix;
}

} // namespace PropertyListNumberText
