#pragma once

#include <QString>

namespace core::model {
class MapMarker;
}

namespace MarkerAnchor {

/// The HTML anchor of a marker, one line: its marker link as the target and its description,
/// with "&", "<" and ">" written as character references, as the text.
QString Html(const core::model::MapMarker& marker);

/// `text` with the three characters HTML reserves in text written as named references.
QString HtmlText(const QString& text);

} // namespace MarkerAnchor
