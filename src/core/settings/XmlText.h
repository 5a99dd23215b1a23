#pragma once

#include <QString>

namespace core::settings {

// XML 1.0 cannot hold most control characters (and U+FFFE, U+FFFF) even as character
// references. Texts that may carry them (keys made from server-sent names, lists joined by
// the characters 30 and 31) go through these helpers on their way into and out of a file.
namespace XmlText {

/// True when `c` may stand in an XML 1.0 document.
bool isAllowed(char32_t c);

/// Replaces every character that XML cannot hold by an escape that `unescape` undoes.
QString escape(const QString& text);
/// The exact text that `escape` was given.
QString unescape(const QString& text);

/// True when XML can hold every character of `text`.
bool canHold(const QString& text);
/// Drops the characters that XML cannot hold.
QString dropForbidden(const QString& text);

} // namespace XmlText

} // namespace core::settings
