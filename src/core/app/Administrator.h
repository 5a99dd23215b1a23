#pragma once

#include <QString>
#include <QStringList>

namespace core::app {

// Administrator rights for the start-up's elevation step.

/// True when the process runs with administrator rights.
bool API_IsAdmin();

/// Starts `program` (a native path) with administrator rights and `arguments` joined by blanks
/// as its parameter text. True when the shell reports that it started (a result above 32).
bool LaunchAsAdministrator(const QString& program, const QStringList& arguments);

} // namespace core::app
