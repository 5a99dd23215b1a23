#pragma once

#include "core/settings/TextDictionary.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace core::links {

// A "zvmarker://" link: a named place on one facet of the map.
class MarkerLink {
public:
    QString Description;
    qint64 X = 0;
    qint64 Y = 0;
    qint64 Facet = 0; // the FacetID of the place's map, not a marker's facet number

    /// Every parameter of the marker link in `linkText`, values URL-decoded, `facet` cut to
    /// its first character; a later parameter of the same name wins.
    static core::settings::TextDictionary<QString> Parameters(const QString& linkText);

    /// The place that `parameters` describe. When one of name, facet, x and y is missing the
    /// result is none and `missing` (when given) names the first one absent.
    static std::optional<MarkerLink> FromParameters(const core::settings::TextDictionary<QString>& parameters,
                                                    QString* missing = nullptr);

    /// The link for a place: name, x, y and facet in that order, the name URL-encoded.
    static QString Write(const QString& description, qint64 x, qint64 y, qint64 facetId);
};

} // namespace core::links
