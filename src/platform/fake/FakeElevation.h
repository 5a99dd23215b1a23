#pragma once

#include "platform/Elevation.h"

#include <vector>

namespace platform {

/// A standard user by default; every elevated launch is recorded and answered with `result`.
class FakeElevation final : public Elevation {
public:
    struct Launch {
        std::string program;
        std::string parameters;
    };

    bool isUserAnAdmin() const override { return admin; }
    std::int64_t runElevated(const std::string& program, const std::string& parameters) override
    {
        launches.push_back({program, parameters});
        return result;
    }

    bool admin = false;
    std::int64_t result = 42;
    std::vector<Launch> launches;
};

} // namespace platform
