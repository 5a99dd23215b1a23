/*
 * Turns a password into attribute text and back. The way out is UTF-8 bytes, the platform's
 * protection for the user, then Base64; decode takes the same steps in reverse.
 */
#include "core/model/NetworkPassword.h"

#include "core/app/RuntimeException.h"
#include "platform/DataProtection.h"
#include "platform/Services.h"

#include "core/model/Base64Lines.h"

#include <QByteArray>

using namespace core::app;

namespace core::model {

namespace NetworkPassword {

QString encode(const QString& password)
{
    if (password.isEmpty())
        return {};
    const auto block = platform::service<platform::DataProtection>().protect(password.toUtf8().toStdString());
    if (!block)
        throw IOException(QStringLiteral("The network password could not be protected for this user."));
    return QString::fromLatin1(Base64Lines::encode(QByteArray::fromStdString(*block)));
}

QString decode(const QString& attribute)
{
    // fromBase64 skips what is no Base64 character, so the line breaks that encode puts in do no
    // harm.
    const QByteArray bytes = QByteArray::fromBase64(attribute.toLatin1());
    if (bytes.isEmpty())
        return {};
    const auto plain = platform::service<platform::DataProtection>().unprotect(bytes.toStdString());
    // A block that opens to an empty text still counts as opened; only a failed unprotect falls
    // back to the bytes.
    return QString::fromUtf8(plain ? QByteArray::fromStdString(*plain) : bytes);
}

} // namespace NetworkPassword

} // namespace core::model
