#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace core::model {
class MapMarker;
}
class QDomDocument;

// The writers of the marker pack files, which keep the files and the map's marker list
// (App::Markers, the list the main window's map draws) in step. UI thread only.
//
// Each returns true when the file was written and the list changed; on false nothing changed
// (the file keeps its old content) and `error`, when given, holds the logged reason.
namespace modGlobal {

/// Stores `marker` in the user's pack "user.xml" (made when missing) under its own
/// Identifier, sets its UserFile and appends it to the map's list. `category` is not used:
/// the user's pack holds every category.
bool AddMarkerToFileNew(const QString& category, const std::shared_ptr<core::model::MapMarker>& marker,
                        QString* error = nullptr);

/// Stores every marker of `markers` as AddMarkerToFileNew does, writing the pack once; the
/// file is the one that adding them one by one would give.
bool AddMarkersToFileNew(const QString& category, const QList<std::shared_ptr<core::model::MapMarker>>& markers,
                         QString* error = nullptr);

/// Deletes `marker` from its pack ("user.xml" for a marker of the user's pack, else
/// `category` + ".xml") and takes it out of the map's list. Of several equal elements the
/// last goes; the file is rewritten also when none matched. A category that is not a plain
/// file name is refused.
bool RemoveMarkerFromFileNew(const QString& category, const std::shared_ptr<core::model::MapMarker>& marker,
                             QString* error = nullptr);

/// The document as indented UTF-8 XML text with an XML declaration, one element per line.
QByteArray Format(const QDomDocument& document);

} // namespace modGlobal
