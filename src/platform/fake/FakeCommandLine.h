#pragma once

#include "platform/CommandLine.h"

namespace platform {

/// The arguments a test starts the program with; none unless it sets some.
class FakeCommandLine final : public CommandLine {
public:
    std::vector<std::string> arguments() const override { return args; }

    std::vector<std::string> args;
};

} // namespace platform
