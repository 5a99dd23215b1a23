#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// The values of one registry key, read when the key was opened. Names and texts are UTF-8.
struct RegistryKey {
    std::vector<std::pair<std::string, std::string>> values; // name ("" for the default) -> text

    /// The named value as text (letter case of the name ignored); nullopt when the key has no
    /// such value or the value holds no text.
    std::optional<std::string> text(const std::string& name) const;
};

/// The registry of the system the game clients run in, read only, and the paths of that
/// system. Nothing is cached: every call reads anew.
class Registry {
public:
    virtual ~Registry() = default;
    /// The key at its full path ("HKEY_LOCAL_MACHINE\\SOFTWARE\\…"), letter case ignored;
    /// nullopt when the key is missing or cannot be read. No key is ever created.
    virtual std::optional<RegistryKey> openKey(const std::string& keyPath) const = 0;
    /// This machine's path for a path of the game clients' system ("C:\\Program Files\\…");
    /// an absolute path of this machine stays as it is; empty when the path cannot be had.
    virtual std::string nativePath(const std::string& path) const = 0;
};

} // namespace platform
