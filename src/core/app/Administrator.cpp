/*
 * Asks the platform's elevation service whether this process has administrator rights, and starts
 * programs with them.
 */
#include "core/app/Administrator.h"

#include "core/log/DebugLog.h"
#include "platform/Elevation.h"
#include "platform/Services.h"

namespace core::app {

namespace {

// The shell's results of 32 or less are its error codes.
constexpr qint64 kLastShellError = 32;

} // namespace

bool API_IsAdmin()
{
    return platform::service<platform::Elevation>().isUserAnAdmin();
}

bool LaunchAsAdministrator(const QString& program, const QStringList& arguments)
{
    const qint64 result = platform::service<platform::Elevation>().runElevated(
        program.toStdString(), arguments.join(QLatin1Char(' ')).toStdString());
    core::log::LogMessage(QStringLiteral("Admin Check: ") + QString::number(result));
    // A result of 32 gives false, 33 gives true; the number is passed to the log either way.
    return result > kLastShellError;
}

} // namespace core::app
