/*
 * Turns a network password into protected Base64 text and back through the platform's data
 * protection service. An empty password or attribute gives empty text.
 */
#include "core/NetworkPassword.h"

#include "core/RuntimeException.h"
#include "platform/DataProtection.h"
#include "platform/Services.h"

#include <QByteArray>

namespace NetworkPassword {
namespace {

constexpr int kLineLength = 76;

QString mimeLines(const QByteArray& bytes)
{
    const QByteArray text = bytes.toBase64();
    QString out;
    // 100 bytes make 136 Base64 characters, hence lines of 76 and 60; no break follows the last
    // one.
    for (qsizetype i = 0; i < text.size(); i += kLineLength) {
        if (i > 0)
            out += QStringLiteral("\r\n");
        out += QString::fromLatin1(text.mid(i, kLineLength));
    }
    return out;
}

} // namespace

QString encode(const QString& password)
{
    if (password.isEmpty())
        return {};
    const auto block = platform::service<platform::DataProtection>().protect(password.toUtf8().toStdString());
    if (!block)
        throw IOException(QStringLiteral("The network password could not be protected for this user."));
    return mimeLines(QByteArray::fromStdString(*block));
}

QString decode(const QString& attribute)
{
    // fromBase64 skips characters outside its alphabet, so the line breaks set by mimeLines need
    // no removal.
    const QByteArray bytes = QByteArray::fromBase64(attribute.toLatin1());
    if (bytes.isEmpty())
        return {};
    const auto plain = platform::service<platform::DataProtection>().unprotect(bytes.toStdString());
    // Bytes that unprotect gives no result for are themselves read as the UTF-8 password.
    return QString::fromUtf8(plain ? QByteArray::fromStdString(*plain) : bytes);
}

} // namespace NetworkPassword
