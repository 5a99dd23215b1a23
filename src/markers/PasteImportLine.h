#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// One pasted location line: "id x y facet [Name] ...", tokens cut at every single blank (two
// blanks leave an empty token, a tab separates nothing). Token 1 is not used; x, y and the facet
// are read as numbers truncated toward zero (0 for letters), the facet kept as written. The
// description runs from the first "[" to the next "[" or the line's end.
struct PasteImportLine {
    qint64 X = 0;
    qint64 Y = 0;
    qint64 Facet = 0;
    QString Description;

    /// The line read, or none for a line of fewer than four tokens.
    static std::optional<PasteImportLine> Read(const QString& line);
    /// The pasted text cut at CR LF, CR or LF alike; a text ending with a line end has an empty
    /// last line.
    static QStringList Lines(const QString& text);
    /// The refusal shown for a line that could not be read.
    static QString RefusalText(const QString& line);
};
