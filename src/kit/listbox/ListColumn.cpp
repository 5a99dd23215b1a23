/*
 * Turns width expressions into whole-point column widths and passes each change of a column on to
 * the list that owns it. The setters store their value and then tell the owner with
 * columnsChanged; the actual width is asked from the owner by index, so no computed width is kept
 * here that could go stale. In compute, parse reads each expression, points and percentages are
 * settled first, the shares divide what is left, and the limits come last.
 */
#include "kit/listbox/ListColumn.h"

#include "kit/listbox/lbBody.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

double ListColumn::WidthActual() const
{
    return mOwner->ColumnWidthActual(mIndex);
}

void ListColumn::setWidthActual(double width)
{
    // The cast cuts the fraction, so 40.9 is stored as "40", which parse later reads as fixed
    // points.
    setWidthExpression(QString::number(qint64(width)));
}

void ListColumn::setWidthExpression(const QString& expression)
{
    mWidthExpression = expression.trimmed();
    mOwner->columnsChanged();
}

void ListColumn::setMinimumWidthActual(double width)
{
    mMinimumWidth = std::max(0.0, width);
    mOwner->columnsChanged();
}

void ListColumn::setMaximumWidthActual(double width)
{
    mMaximumWidth = std::max(0.0, width);
    mOwner->columnsChanged();
}

namespace ColumnWidths {

Entry parse(const QString& expression)
{
    const QString e = expression.trimmed();
    Entry entry;
    if (e.isEmpty() || e == QLatin1String("*"))
        return entry;
    bool ok = false;
    if (e.endsWith(QLatin1Char('*'))) {
        const double weight = e.chopped(1).trimmed().toDouble(&ok);
        // A weight that is unreadable, zero or negative counts as one share, so "0*" behaves like
        // "*". The sum of shares that compute divides by is therefore above zero as soon as one
        // share column exists.
        entry.value = ok && weight > 0 ? weight : 1;
        return entry;
    }
    if (e.endsWith(QLatin1Char('%'))) {
        const double percent = e.chopped(1).trimmed().toDouble(&ok);
        if (ok)
            return {Entry::Percent, std::max(0.0, percent)};
        return entry;
    }
    const double points = e.toDouble(&ok);
    if (ok)
        return {Entry::Points, std::max(0.0, points)};
    return entry;
}

std::vector<int> compute(const std::vector<QString>& expressions, int available,
                         const std::vector<double>& minimum, const std::vector<double>& maximum)
{
    const size_t n = expressions.size();
    std::vector<int> widths(n, 0);
    std::vector<Entry> entries(n);
    double fixed = 0;
    double shares = 0;
    for (size_t i = 0; i < n; ++i) {
        entries[i] = parse(expressions[i]);
        if (entries[i].kind == Entry::Points)
            widths[i] = int(entries[i].value);
        else if (entries[i].kind == Entry::Percent)
            widths[i] = int(available * entries[i].value / 100.0);
        else
            shares += entries[i].value;
        if (entries[i].kind != Entry::Share)
            fixed += widths[i];
    }
    if (shares > 0) {
        // With 300 points and "40", "25%", "*", "2*": 40 + 75 are fixed, so 185 are left for three
        // shares. They get 61 and 123, which makes 184, and the last share takes the missing point
        // and becomes 124.
        const int rest = std::max(0, available - int(fixed));
        int given = 0;
        size_t last = n;
        for (size_t i = 0; i < n; ++i) {
            if (entries[i].kind != Entry::Share)
                continue;
            widths[i] = int(std::floor(rest * entries[i].value / shares));
            given += widths[i];
            last = i;
        }
        if (last < n)
            widths[last] += rest - given;
    }
    // The limits are applied after the division and nothing is redistributed, so the widths may
    // add up to more or less than `available`. The maximum is tested second and wins over a larger
    // minimum.
    for (size_t i = 0; i < n; ++i) {
        if (i < minimum.size() && widths[i] < minimum[i])
            widths[i] = int(minimum[i]);
        if (i < maximum.size() && maximum[i] > 0 && widths[i] > maximum[i])
            widths[i] = int(maximum[i]);
    }
    return widths;
}

std::vector<QString> split(const QString& text)
{
    std::vector<QString> result;
    for (const QString& part : text.split(QLatin1Char(',')))
        result.push_back(part.trimmed());
    return result;
}

} // namespace ColumnWidths
