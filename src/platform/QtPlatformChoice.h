#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Which of Qt's platforms the program's windows go through. Qt settles it as the application
// object is made, so the program decides before that.
namespace platform {

/// A variable of the environment by name: its value, none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

/// The platform to ask Qt for, or the empty text where Qt's own choice stands. In a Wayland
/// session (XDG_SESSION_TYPE "wayland", or WAYLAND_DISPLAY set) that offers an X display
/// (DISPLAY, as Xwayland's), it is "xcb": through the X display a window stays on top, opens
/// without taking the keyboard and is put back where it was, which a Wayland client cannot ask
/// of its compositor. A platform the user chose, QT_QPA_PLATFORM or Qt's own argument
/// `-platform NAME` (or `--platform NAME`) among `arguments` (those after the program), stands.
/// Variables set to the empty text count as unset, as Qt counts QT_QPA_PLATFORM.
std::string QtPlatformToAsk(const EnvironmentLookup& environment, const std::vector<std::string>& arguments);

/// Asks Qt for the platform QtPlatformToAsk names for this process (its environment and its
/// `argv`), through QT_QPA_PLATFORM; it must run before the QApplication is made.
void AskForQtPlatform(int argc, const char* const* argv);

} // namespace platform
