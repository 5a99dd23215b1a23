/*
 * Rethrows the exception being handled in order to sort it by type.
 */
#include "core/app/ThrownText.h"

#include "core/app/RuntimeException.h"

#include <exception>

namespace core::app {

QString ThrownText(const QString& unknown, bool withKind)
{
    try {
        // With no exception being handled this would end the program through std::terminate.
        throw;
    } catch (const RuntimeException& error) {
        // Caught ahead of std::exception, its base, which would otherwise take it.
        return withKind ? error.typeName() + QStringLiteral(": ") + error.message() : error.message();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return unknown;
    }
}

} // namespace core::app
