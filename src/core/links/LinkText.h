#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace core::links {

// The text of a start-up link: how it is taken from a command line or the hand-over file,
// which kind of link it holds, its fields, and the form in which it may be logged.
namespace LinkText {

enum class LinkKind { None, Marker, Server };

/// The command line as the desktop of the link schemes' home builds it: the program's path
/// in double quotes, then each argument in double quotes, one blank before each. A link that
/// arrives as one bare argument thus reads as it would there.
QString CommandLineFrom(const QString& program, const QStringList& arguments);

/// The link text of a command line (or of the hand-over file's text): everything after the
/// first double quote that a blank follows; without such a pair, the text less its first
/// character. Empty: no link.
QString FromCommandLine(const QString& commandLine);

/// A marker link when the text contains "zvmarker" anywhere, else a server link when it
/// contains "zvserver", letters compared without regard to case.
LinkKind KindOf(const QString& linkText);

/// The link's fields as (name, value) pairs in their order: the text after the first
/// `scheme` (e.g. "zvmarker://") up to the next one, split at every "&"; the name is what
/// stands before the first "=", the value what stands between the first and the second "="
/// (raw, still encoded). The line end and the closing double quote that a quoted link brings
/// along are no part of the last value.
QList<std::pair<QString, QString>> Fields(const QString& linkText, const QString& scheme);

/// The link text as a log line may show it: every value of a `w` parameter (name in any
/// letter case) left out up to the next "&" or the end, "w=" kept.
QString ForLog(const QString& linkText);

} // namespace LinkText

} // namespace core::links
