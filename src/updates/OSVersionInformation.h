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

} // namespace OSVersionInformation
