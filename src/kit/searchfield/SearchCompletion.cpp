/*
 * Finds the first candidate that begins with the typed text, and the start of the word at the
 * caret. The free FindValue reads the list directly; Index keeps the folded first letters and
 * reuses them while the list's data stays the same.
 */
#include "kit/searchfield/SearchCompletion.h"

namespace SearchCompletion {

QString FindValue(const QStringList& candidates, const QString& text)
{
    if (text.isEmpty())
        return {};
    // The first letters decide most candidates; only those that agree are compared whole.
    const char32_t first = QChar::toCaseFolded(text.at(0).unicode());
    for (const QString& candidate : candidates) {
        // The size test comes first: text has at least one letter here, so an empty candidate
        // drops out before at(0) is read.
        if (candidate.size() < text.size() || QChar::toCaseFolded(candidate.at(0).unicode()) != first)
            continue;
        if (QStringView(candidate).left(text.size()).compare(text, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

QString Index::FindValue(const QStringList& candidates, const QString& text)
{
    if (text.isEmpty())
        return {};
    // Comparing pointer and size costs the same for a list of any length. An equal list with data
    // of its own is indexed anew.
    if (candidates.constData() != mCandidates.constData() || candidates.size() != mCandidates.size()) {
        mCandidates = candidates;
        mFirst.resize(size_t(candidates.size()));
        for (qsizetype i = 0; i < candidates.size(); ++i)
            mFirst[size_t(i)] = candidates[i].isEmpty() ? 0 : QChar::toCaseFolded(candidates[i].at(0).unicode());
    }
    const char32_t first = QChar::toCaseFolded(text.at(0).unicode());
    for (size_t i = 0; i < mFirst.size(); ++i) {
        if (mFirst[i] != first)
            continue;
        const QString& candidate = mCandidates[qsizetype(i)];
        if (candidate.size() >= text.size()
            && QStringView(candidate).left(text.size()).compare(text, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

qint64 FindPreviousSpace(const QString& text, qint64 caret)
{
    qint64 result = 0;
    // In "ab cd" with the caret at 5, the space at index 2 gives 3, where "cd" begins; with the
    // caret at 2 the result is 0.
    for (qint64 i = 1; i <= caret && i <= text.size(); ++i)
        if (text.at(i - 1) == QLatin1Char(' '))
            result = i;
    return result;
}

} // namespace SearchCompletion
