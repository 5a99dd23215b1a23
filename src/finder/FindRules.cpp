/*
 * Decides which rows a search keeps and turns sizes and typed texts into numbers for the find and
 * go-to windows. The functions share no state, so they may be called in any order. ReadTileNumber
 * reports unusable text as an empty optional, which callers must test.
 */
#include "finder/FindRules.h"

#include <QRegularExpression>

#include <cmath>

namespace finder {

bool TextMatches(const QString& candidate, const QString& search)
{
    if (search.isEmpty())
        return true;
    return candidate.contains(search, Qt::CaseInsensitive);
}

bool CategoryPasses(const QString& chosen, const QString& category)
{
    return chosen.compare(AnyCategory, Qt::CaseInsensitive) == 0 || chosen.compare(category, Qt::CaseInsensitive) == 0;
}

int CentredLeft(int windowWidth, int controlWidth)
{
    return int(std::trunc(windowWidth * 0.5 - controlWidth * 0.5));
}

int HealthBarWidth(qint64 hp, double cellWidth)
{
    // 37 percent of a cell 61 wide is 22.57, so 22 pixels. The percentage is not clamped: above
    // 100 the result exceeds the cell.
    return int(std::trunc(double(hp) * cellWidth / 100.0));
}

std::optional<double> ReadTileNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // QString::toDouble reads the C locale
    if (!ok || std::abs(value) >= 1000000.0)
        return std::nullopt;
    return value;
}

QString SextantText(const QString& latDegrees, const QString& latMinutes, const QString& latLetter,
                    const QString& longDegrees, const QString& longMinutes, const QString& longLetter)
{
    const QString degree = QStringLiteral("\u00B0");
    const QString minute = QStringLiteral("'");
    return latDegrees + degree + latMinutes + minute + latLetter + QLatin1Char(' ') + longDegrees + degree
           + longMinutes + minute + longLetter;
}

} // namespace finder
