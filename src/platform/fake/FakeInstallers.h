#pragma once

#include "platform/Installers.h"

#include <vector>

namespace platform {

/// Answers every check with `verdict` and every start with `launchResult`, recording the paths.
class FakeInstallers final : public Installers {
public:
    Verdict verify(const std::string& nativePath) override
    {
        verified.push_back(nativePath);
        return verdict;
    }
    LaunchResult launch(const std::string& nativePath) override
    {
        launched.push_back(nativePath);
        return launchResult;
    }

    Verdict verdict = Verdict::Valid;
    LaunchResult launchResult = LaunchResult::Started;
    std::vector<std::string> verified;
    std::vector<std::string> launched;
};

} // namespace platform
