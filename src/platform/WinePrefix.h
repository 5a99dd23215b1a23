#pragma once

#include <QString>

// The game clients run under Wine on this machine: their registry and their drives are files
// of the user's Wine prefix. Only platform/ uses these.
namespace platform::WinePrefix {

/// The prefix folder: WINEPREFIX when set, else ".wine" in the home folder. It need not exist.
QString root();

/// The path below `prefixRoot` for a Windows path: "C:\\…" lies in drive_c, other drive
/// letters in dosdevices; each part of the path matches a folder entry of another letter
/// case when there is no exact one, as Windows names ignore case. An absolute path of this
/// machine is returned cleaned; anything else (relative, UNC, empty) gives the empty text.
QString toNativePath(const QString& path, const QString& prefixRoot);

/// The prefix's "Program Files" folder.
QString programFiles();

} // namespace platform::WinePrefix
