#pragma once

#include <QString>
#include <QtGlobal>

// The program's shared free functions: the debug log and the lenient readers of texts.
namespace modGlobal {

/// Writes one time-stamped line to "debug.log" in the resource folder while logging is on.
/// Lines logged before the resource folder is known are dropped. Never fails to the caller.
void LogMessage(const QString& message);

/// Writes the version line and the operating-system line; called when the log is opened.
void WriteSystemInfo();

/// Closes the log, so that the next entry starts a new file as at the start of a run.
void CloseLog();

/// Takes the text of an error that a caller met and does nothing with it.
void RaiseError(const QString& message);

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

} // namespace modGlobal
