#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Completion of typed text from a list of candidates, as the search box does it: the first
// candidate that begins with the text, without regard to letter case.
namespace SearchCompletion {

/// The first of `candidates` whose beginning equals `text` (letter case ignored); "" when
/// none does or `text` is empty.
QString FindValue(const QStringList& candidates, const QString& text);
/// The candidates with the first letter of each kept side by side, so that a search looks
/// at the texts of only those that begin with the right letter. It is made again when the
/// list it was made from changes (the list is held, so a change made to it afterwards comes
/// as a copy with data of its own).
class Index {
public:
    QString FindValue(const QStringList& candidates, const QString& text);

private:
    QStringList mCandidates;
    std::vector<char32_t> mFirst;
};

/// Where the word before `caret` begins: just after the last space before it, 0 for none.
qint64 FindPreviousSpace(const QString& text, qint64 caret);

} // namespace SearchCompletion
