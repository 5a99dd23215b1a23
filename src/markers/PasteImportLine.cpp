/*
 * Splits pasted text into lines and reads a location from each, taking the numbers by token
 * position and the description by its brackets.
 */
#include "markers/PasteImportLine.h"

#include "core/settings/ValueText.h"

#include <QRegularExpression>

std::optional<PasteImportLine> PasteImportLine::Read(const QString& line)
{
    const QStringList tokens = line.split(QLatin1Char(' '));
    if (tokens.size() < 4)
        return std::nullopt;
    PasteImportLine read;
    read.X = core::settings::ValInteger(tokens.at(1));
    read.Y = core::settings::ValInteger(tokens.at(2));
    read.Facet = core::settings::ValInteger(tokens.at(3));
    const qsizetype open = line.indexOf(QLatin1Char('['));
    if (open < 0) {
        // A line without a bracket still gets "[" as its description.
        read.Description = QStringLiteral("[");
    } else {
        const qsizetype next = line.indexOf(QLatin1Char('['), open + 1);
        // The blank before the next bracket stays: "a 10 20 0 [Mine] [Ore]" gives "[Mine] ".
        read.Description = next < 0 ? line.mid(open) : line.mid(open, next - open);
    }
    return read;
}

QStringList PasteImportLine::Lines(const QString& text)
{
    // CR LF comes first, so the pair counts as one line end.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

QString PasteImportLine::RefusalText(const QString& line)
{
    return QStringLiteral("Error importing ZID line.  Improper format. ") + QStringLiteral("\n\n") + line;
}
