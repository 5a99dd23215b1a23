#include "kit/searchfield/SearchCompletion.h"

namespace SearchCompletion {

QString FindValue(const QStringList& candidates, const QString& text)
{
    if (text.isEmpty())
        return {};
    for (const QString& candidate : candidates)
        if (candidate.size() >= text.size()
            && QStringView(candidate).left(text.size()).compare(text, Qt::CaseInsensitive) == 0)
            return candidate;
    return {};
}

qint64 FindPreviousSpace(const QString& text, qint64 caret)
{
    qint64 result = 0;
    for (qint64 i = 1; i <= caret && i <= text.size(); ++i)
        if (text.at(i - 1) == QLatin1Char(' '))
            result = i;
    return result;
}

} // namespace SearchCompletion
