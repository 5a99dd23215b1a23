/*
 * Builds a marker's anchor from the link MarkerLink writes and the description passed through
 * HtmlText.
 */
#include "markers/MarkerAnchor.h"

#include "core/links/MarkerLink.h"
#include "core/model/MapMarker.h"

using core::model::MapMarker;

namespace MarkerAnchor {

QString Html(const MapMarker& marker)
{
    // A marker holds a marker facet, while the link is written with a map facet, hence the
    // conversion.
    const QString link = core::links::MarkerLink::Write(marker.Description, marker.X, marker.Y,
                                                        core::model::MarkerFacetToMapFacet(marker.Facet));
    return QStringLiteral("<a href=\"") + link + QStringLiteral("\">") + HtmlText(marker.Description)
        + QStringLiteral("</a>");
}

QString HtmlText(const QString& text)
{
    QString html;
    html.reserve(text.size());
    // Each input character is looked at once, so the ampersand of a reference just written is not
    // escaped again.
    for (const QChar c : text) {
        if (c == u'&')
            html += QStringLiteral("&amp;");
        else if (c == u'<')
            html += QStringLiteral("&lt;");
        else if (c == u'>')
            html += QStringLiteral("&gt;");
        else
            html += c;
    }
    return html;
}

} // namespace MarkerAnchor
