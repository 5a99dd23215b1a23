#include "platform/QtPlatformChoice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace platform;

using Environment = std::map<std::string, std::string>;

EnvironmentLookup lookupIn(const Environment& environment)
{
    return [&environment](const std::string& name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end())
            return std::nullopt;
        return found->second;
    };
}

Environment with(Environment environment, const std::string& name, const std::string& value)
{
    environment[name] = value;
    return environment;
}

TEST(QtPlatformChoiceTest, AWaylandSessionsXDisplayIsAskedForUnlessTheUserChoseAPlatform)
{
    struct Case {
        const char* name;
        Environment environment;
        std::vector<std::string> arguments;
        const char* platform;
    };
    const Environment wayland{{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};
    const Case cases[] = {
        {"Wayland session with Xwayland", wayland, {}, "xcb"},
        {"Wayland session told by its session type alone", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, {}, "xcb"},
        {"session type in capitals", {{"XDG_SESSION_TYPE", "Wayland"}, {"DISPLAY", ":1"}}, {}, "xcb"},
        {"Wayland display without a session type", {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}}, {}, "xcb"},
        {"Wayland session without an X display", {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, ""},
        {"Wayland session whose X display is empty",
         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, {}, ""},
        {"X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {}, ""},
        {"X display without a session type", {{"DISPLAY", ":0"}}, {}, ""},
        {"Empty Wayland display in an X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, {}, ""},
        {"Console session without a display", {{"XDG_SESSION_TYPE", "tty"}}, {}, ""},
        {"user's QT_QPA_PLATFORM", with(wayland, "QT_QPA_PLATFORM", "wayland"), {}, ""},
        {"user's QT_QPA_PLATFORM of xcb", with(wayland, "QT_QPA_PLATFORM", "xcb"), {}, ""},
        {"empty QT_QPA_PLATFORM, which Qt passes over", with(wayland, "QT_QPA_PLATFORM", ""), {}, "xcb"},
        {"user's -platform", wayland, {"-platform", "wayland"}, ""},
        {"user's --platform after other arguments", wayland, {"zvmarker://1,2,3", "--platform", "wayland"}, ""},
        {"-platform without a name, which Qt passes over", wayland, {"zvmarker://1,2,3", "-platform"}, "xcb"},
        {"a platform's name that is no -platform argument", wayland, {"wayland", "-platformtheme", "gtk3"}, "xcb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtPlatformToAsk(lookupIn(c.environment), c.arguments), c.platform) << c.name;
}

} // namespace
