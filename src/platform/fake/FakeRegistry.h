#pragma once

#include "platform/Registry.h"
#include "platform/WinePrefix.h"

#include <QString>

#include <map>

namespace platform {

/// Registry keys a test scripted, and a drive C: in a folder the test chose (no drive when
/// empty).
class FakeRegistry final : public Registry {
public:
    std::optional<RegistryKey> openKey(const std::string& keyPath) const override
    {
        for (const auto& [path, key] : keys) {
            if (QString::fromStdString(path).compare(QString::fromStdString(keyPath), Qt::CaseInsensitive) == 0)
                return key;
        }
        return std::nullopt;
    }

    std::string nativePath(const std::string& path) const override
    {
        return WinePrefix::toNativePath(QString::fromStdString(path), QString::fromStdString(prefixRoot)).toStdString();
    }

    void setValue(const std::string& keyPath, const std::string& name, const std::string& text)
    {
        keys[keyPath].values.emplace_back(name, text);
    }

    std::map<std::string, RegistryKey> keys;
    std::string prefixRoot; // drive C: is its "drive_c"
};

} // namespace platform
