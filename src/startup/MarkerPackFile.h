#pragma once

#include <QString>

// The marker pack files: XML documents in the resource folder's "Markers" folder, root
// "Pack" (its "Name" the category of every marker in it), one "Marker" element per marker.
// The user's own pack "user.xml" holds markers of any category, each naming its own.
namespace MarkerPackFile {

/// "user.xml".
QString UserPackName();
/// The resource folder's "Markers" folder (native path), whether or not it exists; empty
/// without a resource folder.
QString MarkersFolder();
/// True when `category` + ".xml" names a file directly inside "Markers": no "/", "\\", ":",
/// "..", and no control character.
bool IsPlainCategory(const QString& category);

} // namespace MarkerPackFile
