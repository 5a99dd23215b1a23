/*
 * Checks when Qt is to be asked for a platform, and how the request gets into the application's
 * arguments. Environments are plain maps read through a lookup function, so a test need not change
 * the variables of its own process. The first table covers the decision, where an empty string
 * leaves the choice to Qt. The second covers the finished argument list, its order and its closing
 * null pointer.
 */
#include "platform/QtPlatformChoice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace platform;

using Environment = std::map<std::string, std::string>;

// The lookup keeps a reference, so the map must outlive it; the table rows used here do. A name
// that is absent gives nullopt while one set to nothing gives "", and the tables have rows for
// both.
EnvironmentLookup lookupIn(const Environment& environment)
{
    return [&environment](const std::string& name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end())
            return std::nullopt;
        return found->second;
    };
}

// Works on its own copy, so the shared wayland environment stays unchanged for the other rows.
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
    // "xcb;wayland" takes three things in these rows: a sign of Wayland (the session type in any
    // case, or a Wayland display), an X display that is not empty, and no platform chosen by the
    // user. The arguments here come without the program's name.
    const Case cases[] = {
        {"Wayland session with Xwayland", wayland, {}, "xcb;wayland"},
        {"Wayland session told by its session type alone", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, {}, "xcb;wayland"},
        {"session type in capitals", {{"XDG_SESSION_TYPE", "Wayland"}, {"DISPLAY", ":1"}}, {}, "xcb;wayland"},
        {"Wayland display without a session type", {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}}, {}, "xcb;wayland"},
        {"Wayland session without an X display", {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, ""},
        {"Wayland session whose X display is empty",
         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, {}, ""},
        {"X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {}, ""},
        {"X display without a session type", {{"DISPLAY", ":0"}}, {}, ""},
        {"Empty Wayland display in an X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, {}, ""},
        {"Console session without a display", {{"XDG_SESSION_TYPE", "tty"}}, {}, ""},
        {"user's QT_QPA_PLATFORM", with(wayland, "QT_QPA_PLATFORM", "wayland"), {}, ""},
        {"user's QT_QPA_PLATFORM of xcb", with(wayland, "QT_QPA_PLATFORM", "xcb"), {}, ""},
        {"empty QT_QPA_PLATFORM, which Qt passes over", with(wayland, "QT_QPA_PLATFORM", ""), {}, "xcb;wayland"},
        {"user's -platform", wayland, {"-platform", "wayland"}, ""},
        {"user's --platform after other arguments", wayland, {"zvmarker://1,2,3", "--platform", "wayland"}, ""},
        {"-platform without a name, which Qt passes over", wayland, {"zvmarker://1,2,3", "-platform"}, "xcb;wayland"},
        {"a platform's name that is no -platform argument", wayland, {"wayland", "-platformtheme", "gtk3"}, "xcb;wayland"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtPlatformToAsk(lookupIn(c.environment), c.arguments), c.platform) << c.name;
}

TEST(QtPlatformChoiceTest, TheApplicationsArgumentsAskForThePlatformRightAfterTheProgramsName)
{
    struct Case {
        const char* name;
        Environment environment;
        // With the program's name first, as main gets it.
        std::vector<std::string> argv;
        std::vector<std::string> application;
    };
    const Environment wayland{{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};
    const Case cases[] = {
        {"no choice to make", {{"DISPLAY", ":0"}}, {"corvandel", "zvmarker://1,2,3"}, {"corvandel", "zvmarker://1,2,3"}},
        {"a start by a link",
         wayland,
         {"corvandel", "zvmarker://1,2,3"},
         {"corvandel", "-platform", "xcb;wayland", "zvmarker://1,2,3"}},
        // Qt would read a platform argument after it as the name this one lacks.
        {"a last -platform without a name",
         wayland,
         {"corvandel", "zvmarker://1,2,3", "-platform"},
         {"corvandel", "-platform", "xcb;wayland", "zvmarker://1,2,3", "-platform"}},
        {"no program's name", wayland, {}, {"", "-platform", "xcb;wayland"}},
    };
    for (const Case& c : cases) {
        // The pointers collected below lead into these strings, so texts must neither grow nor be
        // reassigned while arguments is in use. A copy is needed because argv wants writable
        // characters and the row is const.
        std::vector<std::string> texts = c.argv;
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        // Closes the list as main's argv is closed, and is not counted: the link row passes a
        // count of 2 with three pointers.
        argv.push_back(nullptr);
        QtApplicationArguments arguments(int(texts.size()), argv.data(), lookupIn(c.environment));

        std::vector<std::string> application;
        // The link row yields four entries here, its two plus "-platform" and "xcb;wayland". With
        // no argv at all, an empty name still comes first, since Qt takes the first entry for the
        // program and would pass over a "-platform" there.
        for (int i = 0; i < arguments.count(); ++i)
            application.emplace_back(arguments.values()[i]);
        EXPECT_EQ(application, c.application) << c.name;
        // Reads one entry past the count, which therefore has to exist and be null.
        EXPECT_EQ(arguments.values()[arguments.count()], nullptr) << c.name << ": the list ends as argv does";
    }
}

} // namespace
