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

/// The platforms to ask Qt for, in the order Qt is to try them, or the empty text where Qt's own
/// choice stands. In a Wayland session (XDG_SESSION_TYPE "wayland", or WAYLAND_DISPLAY set) that
/// offers an X display (DISPLAY, as Xwayland's), it is "xcb;wayland": through the X display a
/// window stays on top, opens without taking the keyboard and is put back where it was, which a
/// Wayland client cannot ask of its compositor; where that display takes no connection (a stale
/// DISPLAY, an Xwayland whose XAUTHORITY the session did not pass on) the program is a Wayland
/// client all the same. A platform the user chose, QT_QPA_PLATFORM or Qt's own argument
/// `-platform NAME` (or `--platform NAME`) among `arguments` (those after the program), stands.
/// Variables set to the empty text count as unset, as Qt counts QT_QPA_PLATFORM.
std::string QtPlatformToAsk(const EnvironmentLookup& environment, const std::vector<std::string>& arguments);

/// The arguments to make the QApplication with: the program's own `argv`, with Qt's argument
/// `-platform` and what QtPlatformToAsk names for `environment` (this process's by default) right
/// after the program's name, where it names anything; so no argument of the user's that wants a
/// value (a last "-platform") takes it for its own. Qt takes that argument out of the arguments
/// as it reads it. The choice never enters the environment, so the programs the program starts
/// (the desktop's opener of addresses and folders, the game) get the user's. It must outlive the
/// QApplication, which keeps the count and the list it was given.
class QtApplicationArguments {
public:
    QtApplicationArguments(int argc, char** argv);
    QtApplicationArguments(int argc, char** argv, const EnvironmentLookup& environment);
    QtApplicationArguments(const QtApplicationArguments&) = delete;
    QtApplicationArguments& operator=(const QtApplicationArguments&) = delete;

    int& count() { return mCount; }
    char** values() { return mValues.data(); }

private:
    std::string mProgramName;
    std::string mPlatformOption = "-platform";
    std::string mPlatform;
    std::vector<char*> mValues; // ends with a null pointer, as argv does
    int mCount = 0;
};

} // namespace platform
