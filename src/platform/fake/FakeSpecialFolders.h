/*
 * Answers each folder query from a public string, read afresh on every call, so a test may change
 * a path midway. A path left unset comes back as an empty string, and no folder is created or
 * checked here.
 */
#pragma once

#include "platform/SpecialFolders.h"

namespace platform {

/// Folders a test chose, usually below one temporary directory.
class FakeSpecialFolders final : public SpecialFolders {
public:
    std::string documents() const override { return documentsPath; }
    std::string preferences() const override { return preferencesPath; }
    std::string applicationData() const override { return applicationDataPath; }
    std::string temporary() const override { return temporaryPath; }
    std::string desktop() const override { return desktopPath; }
    std::string applications() const override { return applicationsPath; }

    std::string documentsPath, preferencesPath, applicationDataPath, temporaryPath, desktopPath,
        applicationsPath;
};

} // namespace platform
