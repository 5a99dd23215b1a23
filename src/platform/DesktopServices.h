#pragma once

#include <string>

namespace platform {

/// What the user's desktop does for the program: showing a folder in the file manager and
/// opening a web address in the user's browser.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    /// Opens the folder (native path) in the file manager, in front. False when it could not.
    virtual bool openFolder(const std::string& nativePath) = 0;
    /// Opens the address in the user's default browser. False when it could not.
    virtual bool openUrl(const std::string& url) = 0;
};

} // namespace platform
