#pragma once

#include "kit/propertylist/PropertyListHeader.h"

#include <QString>

#include <vector>

class VexlinPropertyList;

// The property list's JSON form: an array of header objects ("text", "visible", "items"), each
// with its child objects ("text", "type", "tag", "visible", "readonly", "editorFormat",
// "editorMask", "selListTag", "value" by type, and "values" for pop-up and list children). A
// node without elements is written as the empty object "{}". Hidden records are written too.
namespace PropertyListJson {

/// The text of every header and child; indented four blanks a level, or compact.
QString Write(const std::vector<PropertyListHeaderPtr>& headers, bool prettyPrint);

/// Replaces the list's content with the document's and reloads the rows. Text that is not
/// JSON raises before anything changes; an empty or blank text, or a document that is not an
/// array, empties the list and raises. A malformed member or date stops the import where it
/// is: what was read stays in Headers, and the rows are not rebuilt.
void Read(VexlinPropertyList& list, const QString& json);

} // namespace PropertyListJson
