/*
 * Reads the table of allowed edges out of a Markdown text and holds the include lines of a source
 * tree against it. Parse() fills the rows, and Check() walks the tree and asks Violation() about
 * each quoted include that has a folder in its path. Violation() places both sides with
 * FolderOf(), so paths must be relative to the source folder, as the table's are.
 */
#include "IncludeRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The added slash keeps "core/models/a.h" out of "core/model".
bool within(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QStringList backticked(const QString& cell)
{
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    QStringList words;
    for (auto it = quoted.globalMatch(cell); it.hasNext();)
        words << it.next().captured(1);
    return words;
}

} // namespace

IncludeRules IncludeRules::Parse(const QString& architecture)
{
    IncludeRules rules;
    bool inside = false;
    for (const QString& line : architecture.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("allowed-edges:begin"))) {
            inside = true;
        } else if (line.contains(QLatin1String("allowed-edges:end"))) {
            inside = false;
        } else if (inside && line.startsWith(QLatin1String("| `"))) {
            // A line starts with a bar, so piece 0 is empty and the folder is piece 1. A missing
            // cell reads as empty and gives an empty list.
            const QStringList cells = line.split(QLatin1Char('|'));
            const QStringList folder = backticked(cells.value(1));
            if (folder.isEmpty())
                continue;
            rules.rows.append({folder.first(), backticked(cells.value(2)), backticked(cells.value(3))});
        }
    }
    return rules;
}

QString IncludeRules::FolderOf(const QString& path) const
{
    QString best;
    for (const Row& row : rows) {
        // With rows for "core" and "core/model", "core/model/a.h" belongs to the second, whatever
        // their order.
        if (within(path, row.folder) && row.folder.size() > best.size())
            best = row.folder;
    }
    return best;
}

// The order of the tests matters: the "never" list comes before the same-folder and allowed tests,
// so it overrides both.
QString IncludeRules::Violation(const QString& file, const QString& header) const
{
    const QString from = FolderOf(file);
    const QString to = FolderOf(header);
    if (to.isEmpty())
        return {};
    if (from.isEmpty())
        return QStringLiteral("%1 lies in no folder of the table").arg(file);
    // Finds a row for certain, since the folder name was taken from one.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.folder == from; });
    for (const QString& never : row->never) {
        // Tests the header's full path, so an entry can name a single header.
        if (within(header, never))
            return QStringLiteral("%1 never includes %2").arg(from, never);
    }
    if (to == from)
        return {};
    for (const QString& allowed : row->allowed) {
        // Tests the header's folder: an allowed "core" also admits "core/model".
        if (within(to, allowed))
            return {};
    }
    return QStringLiteral("%1 -> %2 is no allowed edge").arg(from, to);
}

QStringList IncludeRules::Check(const QString& srcFolder) const
{
    // Asks for quotes and a slash, so includes in angle brackets and bare names such as "a.h" are
    // passed over.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+/[^\"]+)\""));
    QStringList problems;
    const QDir root(QDir(srcFolder).absolutePath());
    QStringList files;
    QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    // The iterator promises no order; sorting keeps the report the same from run to run.
    files.sort();
    for (const QString& file : files) {
        QFile source(root.filePath(file));
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Reported as a problem, so that an unread file does not pass as one without
            // violations.
            problems << file + QStringLiteral(": cannot be read");
            continue;
        }
        QTextStream in(&source);
        int number = 0;
        QString line;
        while (in.readLineInto(&line)) {
            ++number;
            const QRegularExpressionMatch match = include.match(line);
            if (!match.hasMatch())
                continue;
            const QString header = match.captured(1);
            const QString why = Violation(file, header);
            if (!why.isEmpty())
                problems << QStringLiteral("%1:%2: includes \"%3\" (%4)").arg(file).arg(number).arg(header, why);
        }
    }
    return problems;
}
