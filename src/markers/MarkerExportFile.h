#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace core::model {
class MapMarker;
}

// The marker text file the export writes and the import reads back: the line "4", then one
// tab-separated line per marker (icon, x, y, facet, description, identifier), UTF-8 without a
// byte-order mark, every line ended by CR LF.
namespace MarkerExportFile {

/// One marker's line without its line end. A tab, CR or LF inside a text field is written as a
/// blank: any of them would split the line when it is read back.
QString Line(const core::model::MapMarker& marker);
/// The whole file for `markers`, in their order.
QByteArray Text(const QList<std::shared_ptr<core::model::MapMarker>>& markers);
/// Writes the file whole through a temporary file; on false the old file is untouched and
/// `error` says why.
bool Write(const QString& path, const QList<std::shared_ptr<core::model::MapMarker>>& markers, QString* error);

} // namespace MarkerExportFile
