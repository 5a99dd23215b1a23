/*
 * Encodes the data as a whole and then wraps the text, so padding can stand only at the very end.
 */
#include "core/model/Base64Lines.h"

namespace core::model {

namespace Base64Lines {

QByteArray encode(const QByteArray& data)
{
    constexpr qsizetype lineLength = 76;
    const QByteArray text = data.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < text.size(); at += lineLength) {
        // Breaks stand only between lines: none trails, and empty data gives an empty result.
        if (at > 0)
            lines += "\r\n";
        lines += text.mid(at, lineLength);
    }
    return lines;
}

} // namespace Base64Lines

} // namespace core::model
