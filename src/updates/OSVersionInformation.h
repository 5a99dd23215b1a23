#pragma once

#include <QString>
#include <QtGlobal>

// The operating system's version, gathered once per run.
namespace OSVersionInformation {

/// The build number; the first call gathers the version text too.
qint64 Build();

/// The system's name, a blank, major.minor.build, a blank and the service-pack text; empty
/// until Build() has run.
QString mVersionString();

/// The name of a Windows version as Windows reports it: `platformID` 2 is the NT line, any other
/// value the older one, whose releases the letters of the service-pack text `extraInfo` (in
/// either case) tell apart. Empty for every other combination, Windows after 6.2 included.
QString OSName(int platformID, int majorVersion, int minorVersion, const QString& extraInfo);

} // namespace OSVersionInformation
