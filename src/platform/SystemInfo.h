#pragma once

#include <string>

namespace platform {

/// The operating system's version, in the parts the program reports.
struct OsVersion {
    std::string name;        // "Windows 7" on Windows; the distribution's name here
    int major = 0;
    int minor = 0;
    int build = 0;
    std::string servicePack; // often empty
};

/// Facts about the running program and its system.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    /// The native path of the program's own executable.
    virtual std::string executablePath() const = 0;
    virtual OsVersion osVersion() const = 0;
};

} // namespace platform
