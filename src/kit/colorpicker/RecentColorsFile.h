#pragma once

#include "core/settings/Colour.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The colours the user confirmed lately in the colour selector, newest first, and their file
// "VexlinColors.sav" directly in the user's application-data folder: UTF-8 without a
// byte-order mark, one hex colour text per line, every line ended by CR LF.
namespace RecentColorsFile {

/// At most this many colours are kept.
inline constexpr int kMaximum = 81;

/// The file's path; empty when the user has no application-data folder.
QString FilePath();

struct Loaded {
    QStringList lines;
    /// The file is there but could not be read or is not UTF-8: it is kept aside before it is
    /// first overwritten.
    bool damaged = false;
};

/// The file's lines, split at CR, LF and CR LF alike; none for a missing file.
Loaded Read(const QString& path);

/// Removes the empty entries.
void RemoveNil(QStringList& colours);
/// Removes every entry equal to an earlier one when letter case is ignored (the newest stays
/// at its place), then cuts the list to kMaximum.
void KillDupesRecent(QStringList& colours);
/// Whether one of the first `count` entries equals `text`, letter case ignored.
bool isBelow(const QStringList& colours, int count, const QString& text);
/// The file's content: each entry with CR LF, leaving out entries equal to an earlier one.
QByteArray Encode(const QStringList& colours);

/// The colour of a line as the selector wrote it: red, green and blue from characters 2-3, 4-5
/// and 6-7, the transparency from 8-9 when the text is at least 9 bytes long. A piece that is
/// missing or not two hexadecimal digits reads as 0.
core::settings::Colour HexToRGB(const QString& text);

} // namespace RecentColorsFile
