#include "platform/Registry.h"

#include <QString>

namespace platform {

std::optional<std::string> RegistryKey::text(const std::string& name) const
{
    const QString wanted = QString::fromStdString(name);
    for (const auto& [valueName, value] : values) {
        if (QString::fromStdString(valueName).compare(wanted, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace platform
