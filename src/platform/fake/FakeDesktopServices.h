#pragma once

#include "platform/DesktopServices.h"

#include <vector>

namespace platform {

/// Records the folders the program asked to open instead of opening them.
class FakeDesktopServices final : public DesktopServices {
public:
    bool openFolder(const std::string& nativePath) override
    {
        openedFolders.push_back(nativePath);
        return true;
    }

    std::vector<std::string> openedFolders;
};

} // namespace platform
