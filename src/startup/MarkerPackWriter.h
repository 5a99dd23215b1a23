#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace core::model {
class MapMarker;
}

// The writers of the marker pack files, which keep the files and the map's marker list
// (App::Markers, the list the main window's map draws) in step. UI thread only.
//
// Each returns true when the file was written and the list changed; on false nothing changed
// (the file keeps its old content) and `error`, when given, holds the logged reason. The packs
// are read and written piece by piece (MarkerPackRewrite), never held whole in memory; a marker
// stored holds afterwards the texts its pack holds.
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
/// `category` + ".xml") and takes it out of the map's list. The element that goes is one
/// equal to the marker in place, facet, icon, name and category, its numbers read as the
/// loader reads them; of several, one equal also in letters' case (then one whose text content
/// is the marker's Info) is preferred, and of equally good ones the last. When none matches,
/// or the category is not a plain file name, nothing changes and the result is false.
bool RemoveMarkerFromFileNew(const QString& category, const std::shared_ptr<core::model::MapMarker>& marker,
                             QString* error = nullptr);

/// Replaces `oldMarker` by `newMarker`, which goes to the user's pack "user.xml". A marker of
/// the user's pack is changed there in one write: its element, in its place, takes the new
/// marker's fields and keeps all else it holds (other attributes, children, text), and the new
/// marker takes the old one's place in the map's list and its Info. A marker of another pack is found in the file its category
/// came from (App::MarkerIDs), else in category + ".xml" (letters' case ignored); the new one
/// is added to "user.xml" first and only then is the old one removed from its pack, so no
/// failure loses it. False, with nothing changed, when the old marker's element is not found
/// or a file cannot be read or written before the new marker is stored; when only the final
/// removal from the other pack fails the result is true and `error` says the old one stayed.
bool ReplaceMarkerInFileNew(const std::shared_ptr<core::model::MapMarker>& oldMarker,
                            const std::shared_ptr<core::model::MapMarker>& newMarker, QString* error = nullptr);

} // namespace modGlobal
