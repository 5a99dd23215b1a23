#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// Administrator rights: whether the process has them, and starting a program with them.
class Elevation {
public:
    virtual ~Elevation() = default;
    /// True when the process runs with administrator rights.
    virtual bool isUserAnAdmin() const = 0;
    /// Starts `program` (a native path) with administrator rights and the command-line text
    /// `parameters`, as the shell's "runas" verb does. Answers the shell's result: above 32 the
    /// program started; 32 or less is an error (5: the user refused).
    virtual std::int64_t runElevated(const std::string& program, const std::string& parameters) = 0;
};

} // namespace platform
