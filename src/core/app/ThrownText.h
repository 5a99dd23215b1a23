#pragma once

#include <QString>

namespace core::app {

/// Describes the exception being handled, for a log line or a message; call it only inside a
/// catch block. A RuntimeException gives its message (with `withKind`, its kind's name, ": "
/// and the message), a standard exception its what(), anything else `unknown`.
QString ThrownText(const QString& unknown, bool withKind = false);

} // namespace core::app
