#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The table of allowed edges between the folders of src/ (docs/architecture.md) and the check
// of every include of src/ against it.
struct IncludeRules {
    struct Row {
        QString folder;      // a folder below src/, e.g. "core/model"
        QStringList allowed; // folders it may include, each with its sub-folders
        QStringList never;   // headers (or folders) it never includes although allowed
    };
    QList<Row> rows;

    /// The table between the markers "allowed-edges:begin" and "allowed-edges:end" of the
    /// architecture page's text; no rows when there is none.
    static IncludeRules Parse(const QString& architecture);

    /// The folder of the table that `path` (a file or folder below src/) lies in: the longest
    /// one; empty when none.
    QString FolderOf(const QString& path) const;

    /// Why `file` may not include `header` (both below src/); empty when it may. A header of
    /// no folder of the table (a header of the file's own folder, given without a folder) is
    /// always allowed.
    QString Violation(const QString& file, const QString& header) const;

    /// Every include of the project's folders in the sources below `srcFolder` that the table
    /// forbids, one line each: "file: includes header (folder -> folder)". A file of no folder
    /// of the table is a line too.
    QStringList Check(const QString& srcFolder) const;
};
