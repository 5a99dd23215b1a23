#pragma once

#include <string>
#include <vector>

namespace platform {

/// What the program was started with.
class CommandLine {
public:
    virtual ~CommandLine() = default;
    /// The arguments after the program itself, each whole as the system passed it (UTF-8).
    virtual std::vector<std::string> arguments() const = 0;
};

} // namespace platform
