#include "platform/SimulatedDesktop.h"
#include "platform/WineWindows.h"
#include "platform/X11HostWindows.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(WineWindowClassTest, GameClientsAreToldByExecutableAndTitle)
{
    struct Case {
        const char* instance;
        const char* cls;
        const char* title;
        const char* windowClass;
    };
    const Case cases[] = {
        {"uosa.exe", "uosa.exe", "UOSA - Alice", "UOWIN"},
        {"UOSA.EXE", "Wine", "uosa - Alice", "UOWIN"},
        {"uosa.exe", "uosa.exe", "UOSA", "UOWIN"},
        {"uosa.exe", "uosa.exe", "Launcher", ""},
        {"client.exe", "client.exe", "Ultima Online - Bob (Shard)", "Ultima Online"},
        {"wine", "client.exe", "Ultima Online", "Ultima Online"},
        {"client.exe", "client.exe", "Some other game", ""},
        {"notepad.exe", "notepad.exe", "UOSA - Alice", ""},
        {"", "", "Ultima Online - Bob", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WineWindowClass(c.instance, c.cls, c.title), c.windowClass) << c.instance << " " << c.title;
}

// The display's windows as a test scripts them.
class FakeHostWindows final : public HostWindows {
public:
    std::vector<HostWindow> windows() const override { return list; }
    WindowHandle activeWindow() const override { return active; }

    std::vector<HostWindow> list;
    WindowHandle active = 0;
};

TEST(HostWindowsTest, TheDisplaysGameWindowsAreListedAfterTheDesktopsOwn)
{
    auto host = std::make_unique<FakeHostWindows>();
    FakeHostWindows& display = *host;
    const WindowHandle wineAlice = X11HostWindows::HandleBase | 0x2a00007;
    const WindowHandle wineBob = X11HostWindows::HandleBase | 0x2c00003;
    display.list = {{wineAlice, "UOWIN", "UOSA - Alice"}, {wineBob, "UOWIN", "UOSA - Bob"}};
    SimulatedDesktop desktop(std::move(host));
    const WindowHandle own = desktop.addWindow("UOWIN", "UOSA - Carol");

    EXPECT_EQ(desktop.findWindow("uowin"), own);
    EXPECT_EQ(desktop.findWindow("UOWIN", own), wineAlice);
    EXPECT_EQ(desktop.findWindow("UOWIN", wineAlice), wineBob);
    EXPECT_EQ(desktop.findWindow("UOWIN", wineBob), 0);
    EXPECT_EQ(desktop.findWindowTitled("UOWIN", "uosa - bob"), wineBob);
    EXPECT_EQ(desktop.windowTitle(wineAlice), "UOSA - Alice");
    EXPECT_TRUE(desktop.isWindow(wineBob));

    // Messages cannot cross to Wine.
    EXPECT_EQ(desktop.sendMessage(wineAlice, 1024, 0, 0, 100).status, SendStatus::NoWindow);
    EXPECT_EQ(desktop.setWindowProcedure(wineAlice, &SimulatedDesktop::defaultProcedure), nullptr);

    EXPECT_EQ(desktop.foregroundWindow(), 0);
    display.active = wineBob;
    EXPECT_EQ(desktop.foregroundWindow(), wineBob);
    desktop.setForegroundWindow(own);
    EXPECT_EQ(desktop.foregroundWindow(), own);

    display.list.erase(display.list.begin()); // Alice's client closed
    EXPECT_FALSE(desktop.isWindow(wineAlice));
    EXPECT_EQ(desktop.findWindow("UOWIN", own), wineBob);
    EXPECT_EQ(desktop.findWindow("UOWIN", wineAlice), 0); // as for any window that went
}

TEST(HostWindowsTest, NoDisplayGivesNoHostWindows)
{
    EXPECT_EQ(X11HostWindows::open(""), nullptr);
    EXPECT_EQ(X11HostWindows::open(":99999"), nullptr);
}

} // namespace
