#pragma once

#include <QString>
#include <QStringList>

// Completion of typed text from a list of candidates, as the search box does it: the first
// candidate that begins with the text, without regard to letter case.
namespace SearchCompletion {

/// The first of `candidates` whose beginning equals `text` (letter case ignored); "" when
/// none does or `text` is empty.
QString FindValue(const QStringList& candidates, const QString& text);
/// Where the word before `caret` begins: just after the last space before it, 0 for none.
qint64 FindPreviousSpace(const QString& text, qint64 caret);

} // namespace SearchCompletion
