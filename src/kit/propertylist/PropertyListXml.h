#pragma once

#include "kit/propertylist/PropertyListHeader.h"

#include <QString>

#include <vector>

class VexlinPropertyList;

// The property list's XML form: a document element "root" holding one element per header and
// in it one element per child, each named after its record with every blank made "_". A header
// carries "Visible"; a child "Type", "Tag", "Visible", for pop-up and list children
// "ListItems" ("text|tag" pairs joined with ","), and its value as text by type: dates as
// seconds since 1970 UTC, nothing for Password, Custom and unknown types.
namespace PropertyListXml {

/// The document of every header and child. Raises an XmlException naming the header or child
/// whose name is no XML element name even with its blanks made "_", or whose text holds a
/// character that XML cannot hold: the text it returns always reads back.
QString Write(const std::vector<PropertyListHeaderPtr>& headers);

/// Replaces the list's headers with the document's and reloads the rows. Text that is not
/// well-formed XML (the empty text included), or that XmlBounds refuses (a document type, or
/// elements nested too deep), changes nothing and raises nothing. The document
/// element's name plays no part; nodes other than elements between the records are skipped,
/// and a child's value is its leading text, whitespace and all.
void Read(VexlinPropertyList& list, const QString& xml);

} // namespace PropertyListXml
