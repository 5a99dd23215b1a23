#pragma once

#include <QString>
#include <QtGlobal>

namespace core::settings {

// The lenient readers of texts that the settings, the links and the records share.

/// True exactly for "true", "1", "t", "yes" and "y", in any letter case, nothing trimmed.
bool CBool(const QString& text);

/// The value of the number at the start of `text` (blanks before it skipped), 0 when the
/// text does not begin with one. Never infinite or NaN.
double Val(const QString& text);

/// True when `text` begins with a number that `Val` reads (blanks before it skipped).
bool StartsWithNumber(const QString& text);

/// `Val` truncated toward zero into an integer, clamped to the 64-bit range.
qint64 ValInteger(const QString& text);

/// A real truncated toward zero into an integer; 0 for a value that is not finite.
qint64 TruncateToInteger(double value);

} // namespace core::settings
