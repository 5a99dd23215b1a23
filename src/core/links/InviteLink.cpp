/*
 * Converts a network to a link and back; Read undoes the encoding that Write applies to the name
 * and the password.
 */
#include "core/links/InviteLink.h"

#include "core/links/LinkText.h"
#include "core/settings/ValueText.h"

#include "core/model/Base64Lines.h"

#include <QByteArray>
#include <QUrl>

using namespace core::model;

namespace core::links {

namespace InviteLink {
namespace {

const QString scheme = QStringLiteral("zvserver://");
QString passwordFrom(const QString& value)
{
    // Percent-decoding comes first because it brings back the Base64 padding and line breaks:
    // "cGFzcw%3D%3D" becomes "cGFzcw==", which decodes to "pass".
    QByteArray base64 = QByteArray::fromPercentEncoding(value.toUtf8());
    base64.replace('\r', QByteArray()).replace('\n', QByteArray());
    return QString::fromUtf8(QByteArray::fromBase64(base64));
}

} // namespace

ServerInfo Read(const QString& linkText)
{
    ServerInfo network;
    for (const auto& [name, value] : LinkText::Fields(linkText, scheme)) {
        // Names match in either case, unknown ones are skipped, and a later value replaces an
        // earlier one.
        if (name.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0)
            network.Name = QUrl::fromPercentEncoding(value.toUtf8());
        else if (name.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0)
            network.Address = value;
        else if (name.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0)
            network.Port = core::settings::ValInteger(value);
        else if (name.compare(QLatin1String("w"), Qt::CaseInsensitive) == 0)
            network.Password = passwordFrom(value);
    }
    return network;
}

QString Write(const ServerInfo& network)
{
    // The name and password are percent-encoded so that an "&" in the name or "=" padding cannot
    // be taken for a separator: "A&B" goes out as "A%26B".
    return scheme + QStringLiteral("n=") + QString::fromUtf8(QUrl::toPercentEncoding(network.Name))
        + QStringLiteral("&a=") + network.Address + QStringLiteral("&p=") + QString::number(network.Port)
        + QStringLiteral("&w=") + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromLatin1(Base64Lines::encode(network.Password.toUtf8()))));
}

} // namespace InviteLink

} // namespace core::links
