/*
 * Converts between marker links and the place they describe. Parameters decodes the fields that
 * LinkText splits off into a dictionary, and FromParameters checks that the needed keys are there
 * before it reads the numbers. Write goes the other way.
 */
#include "core/links/MarkerLink.h"

#include "core/links/LinkText.h"
#include "core/settings/ValueText.h"

#include <QUrl>

using namespace core::settings;

namespace core::links {

namespace {

const QString scheme = QStringLiteral("zvmarker://");

} // namespace

TextDictionary<QString> MarkerLink::Parameters(const QString& linkText)
{
    TextDictionary<QString> parameters;
    // Decoding comes after the split, so a "%26" in a name becomes "&" without starting a new
    // field.
    for (const auto& [name, value] : LinkText::Fields(linkText, scheme))
        parameters.insert(name, QUrl::fromPercentEncoding(value.toUtf8()));
    // Tested first so that an absent facet stays absent and FromParameters can report it; "12"
    // becomes "1".
    if (parameters.contains(QStringLiteral("facet")))
        parameters.insert(QStringLiteral("facet"), parameters.value(QStringLiteral("facet")).left(1));
    return parameters;
}

std::optional<MarkerLink> MarkerLink::FromParameters(const TextDictionary<QString>& parameters, QString* missing)
{
    // Only presence counts here: a value that is no number passes and reads as ValInteger gives
    // it.
    for (const char* key : {"name", "facet", "x", "y"}) {
        if (!parameters.contains(QLatin1String(key))) {
            if (missing)
                *missing = QLatin1String(key);
            return std::nullopt;
        }
    }
    MarkerLink link;
    link.Description = parameters.value(QStringLiteral("name"));
    link.Facet = core::settings::ValInteger(parameters.value(QStringLiteral("facet")));
    link.X = core::settings::ValInteger(parameters.value(QStringLiteral("x")));
    link.Y = core::settings::ValInteger(parameters.value(QStringLiteral("y")));
    return link;
}

QString MarkerLink::Write(const QString& description, qint64 x, qint64 y, qint64 facetId)
{
    // Encoding the description keeps an "&" or "=" in it from breaking the link into wrong fields.
    return scheme + QStringLiteral("name=") + QString::fromUtf8(QUrl::toPercentEncoding(description))
        + QStringLiteral("&x=") + QString::number(x) + QStringLiteral("&y=") + QString::number(y)
        + QStringLiteral("&facet=") + QString::number(facetId);
}

} // namespace core::links
