#pragma once

#include <string>

namespace platform {

/// The folders the program keeps its files in. Paths are native and absolute; a folder that
/// this system does not have is the empty text.
class SpecialFolders {
public:
    virtual ~SpecialFolders() = default;
    virtual std::string documents() const = 0;
    /// Where per-user preferences live (the settings file).
    virtual std::string preferences() const = 0;
    /// The user's own application-data folder.
    virtual std::string applicationData() const = 0;
    virtual std::string temporary() const = 0;
    virtual std::string desktop() const = 0;
    /// Where programs are installed.
    virtual std::string applications() const = 0;
};

} // namespace platform
