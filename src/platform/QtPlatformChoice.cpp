#include "platform/QtPlatformChoice.h"

#include <QByteArray>

#include <cstdlib>

namespace platform {
namespace {

bool isSet(const EnvironmentLookup& environment, const std::string& name)
{
    const std::optional<std::string> value = environment(name);
    return value && !value->empty();
}

// Qt reads "-platform NAME" and "--platform NAME" wherever they stand; a last "-platform"
// without a name is no choice, for Qt passes over it.
bool platformArgumentGiven(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            return true;
    }
    return false;
}

} // namespace

std::string QtPlatformToAsk(const EnvironmentLookup& environment, const std::vector<std::string>& arguments)
{
    if (isSet(environment, "QT_QPA_PLATFORM") || platformArgumentGiven(arguments))
        return {};
    const std::optional<std::string> session = environment("XDG_SESSION_TYPE");
    const bool waylandSession =
        (session && QByteArray::fromStdString(*session).compare("wayland", Qt::CaseInsensitive) == 0)
        || isSet(environment, "WAYLAND_DISPLAY");
    if (!waylandSession || !isSet(environment, "DISPLAY"))
        return {};
    // Qt tries the platforms of the list in turn: its X platform gives up where the display
    // takes no connection, where alone it would end the program.
    return "xcb;wayland";
}

QtApplicationArguments::QtApplicationArguments(int argc, char** argv)
    : QtApplicationArguments(argc, argv, [](const std::string& name) -> std::optional<std::string> {
          const char* value = std::getenv(name.c_str());
          if (!value)
              return std::nullopt;
          return std::string(value);
      })
{
}

QtApplicationArguments::QtApplicationArguments(int argc, char** argv, const EnvironmentLookup& environment)
{
    mValues.assign(argv, argv + argc);
    const auto userArguments = mValues.begin() + (argc > 0 ? 1 : 0);
    mPlatform = QtPlatformToAsk(environment, std::vector<std::string>(userArguments, mValues.end()));
    if (!mPlatform.empty()) {
        // Qt reads the first argument as the program's name.
        if (mValues.empty())
            mValues.push_back(mProgramName.data());
        mValues.insert(mValues.begin() + 1, {mPlatformOption.data(), mPlatform.data()});
    }
    mCount = int(mValues.size());
    mValues.push_back(nullptr);
}

} // namespace platform
