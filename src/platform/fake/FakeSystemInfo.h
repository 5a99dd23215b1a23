/*
 * Reports an executable path and a system version from plain fields that a test can overwrite.
 */
#pragma once

#include "platform/SystemInfo.h"

namespace platform {

class FakeSystemInfo final : public SystemInfo {
public:
    std::string executablePath() const override { return exePath; }
    OsVersion osVersion() const override { return version; }

    std::string exePath = "/opt/corvandel/corvandel";
    OsVersion version{"Test OS", 10, 0, 19045, ""};
};

} // namespace platform
