#pragma once

#include "platform/DesktopServices.h"

#include <vector>

namespace platform {

/// Records the folders and addresses the program asked to open instead of opening them.
class FakeDesktopServices final : public DesktopServices {
public:
    bool openFolder(const std::string& nativePath) override
    {
        openedFolders.push_back(nativePath);
        return true;
    }
    bool openUrl(const std::string& url) override
    {
        openedUrls.push_back(url);
        return browserOpens;
    }

    std::vector<std::string> openedFolders;
    std::vector<std::string> openedUrls;
    /// What openUrl answers: false as when no browser opened.
    bool browserOpens = true;
};

} // namespace platform
