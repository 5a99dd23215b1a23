/*
 * Checks how the windows of a host display join those a simulated desktop owns itself, in
 * searches, in the foreground and as takers of typed keys. Two fakes play the display and its
 * typing. A test moves them into a SimulatedDesktop but can keep a plain reference, through which
 * it changes what the display reports or reads what it was asked. Such a reference is good only
 * while the desktop lives. Separate tests cover the class names given to Wine windows and the
 * opening of displays that cannot be reached.
 */
#include "platform/SimulatedDesktop.h"
#include "platform/WineWindows.h"
#include "platform/X11HostWindows.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Executable and title must fit together, and either alone gives an empty class: "uosa.exe" titled
// "Launcher" gives "", and so does "notepad.exe" titled "UOSA - Alice". The row with the instance
// "wine" shows that the executable may also stand in the class part.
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
    // Handed out by value, so a test may edit list at any point and the desktop sees the change at
    // its next query.
    std::vector<HostWindow> windows() const override { return list; }
    WindowHandle activeWindow() const override { return active; }
    // Searches others, not list, and compares titles exactly, case included. 0 means that no
    // window has the title.
    WindowHandle findTitled(const std::string& title) const override
    {
        for (const HostWindow& w : others)
            if (w.title == title)
                return w.handle;
        return 0;
    }
    bool activate(WindowHandle window) override
    {
        // Recorded before the answer is decided, so a refused request can be told from one that
        // was never made. The active member stays as it is.
        activations.push_back(window);
        return window != refusing;
    }

    std::vector<HostWindow> others; // any program's windows, by title
    // The one handle that activate() turns down; at 0 it turns down no real window.
    WindowHandle refusing = 0;
    std::vector<WindowHandle> activations;

    std::vector<HostWindow> list;
    WindowHandle active = 0;
};

TEST(HostWindowsTest, TheDisplaysGameWindowsAreListedAfterTheDesktopsOwn)
{
    auto host = std::make_unique<FakeHostWindows>();
    // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the
    // object where it is, so the reference stays good.
    FakeHostWindows& display = *host;
    const WindowHandle wineAlice = X11HostWindows::HandleBase | 0x2a00007;
    const WindowHandle wineBob = X11HostWindows::HandleBase | 0x2c00003;
    display.list = {{wineAlice, "UOWIN", "UOSA - Alice"}, {wineBob, "UOWIN", "UOSA - Bob"}};
    SimulatedDesktop desktop(std::move(host));
    const WindowHandle own = desktop.addWindow("UOWIN", "UOSA - Carol");

    // The second argument is the window to go on after, so the calls walk own, wineAlice, wineBob
    // and then 0 for the end. Class names match in either case.
    EXPECT_EQ(desktop.findWindow("uowin"), own);
    EXPECT_EQ(desktop.findWindow("UOWIN", own), wineAlice);
    EXPECT_EQ(desktop.findWindow("UOWIN", wineAlice), wineBob);
    EXPECT_EQ(desktop.findWindow("UOWIN", wineBob), 0);
    EXPECT_EQ(desktop.findWindowTitled("UOWIN", "uosa - bob"), wineBob);
    EXPECT_EQ(desktop.windowTitle(wineAlice), "UOSA - Alice");
    EXPECT_TRUE(desktop.isWindow(wineBob));

    // Messages cannot cross to Wine.
    EXPECT_EQ(desktop.sendMessage(wineAlice, 1024, 0, 0, 100).status, SendStatus::NoWindow);
    // Refusal shows as nullptr; a window of the desktop's own would hand back its previous
    // procedure.
    EXPECT_EQ(desktop.setWindowProcedure(wineAlice, &SimulatedDesktop::defaultProcedure), nullptr);

    // The display's active window counts only while no window of the desktop's own is in front:
    // after own is set, display.active is still wineBob but no longer reported.
    EXPECT_EQ(desktop.foregroundWindow(), 0);
    display.active = wineBob;
    EXPECT_EQ(desktop.foregroundWindow(), wineBob);
    desktop.setForegroundWindow(own);
    EXPECT_EQ(desktop.foregroundWindow(), own);

    display.list.erase(display.list.begin()); // Alice's client closed
    EXPECT_FALSE(desktop.isWindow(wineAlice));
    EXPECT_EQ(desktop.findWindow("UOWIN", own), wineBob);
    // Going on after a handle that is no longer listed ends the search; starting over from the
    // front could make a caller's loop endless.
    EXPECT_EQ(desktop.findWindow("UOWIN", wineAlice), 0); // as for any window that went
}

// The display's typing as a test scripts it: it records what it is asked.
class FakeHostTyping final : public HostTyping {
public:
    // The low byte is the key (0x37) and the high byte the shift state (1). The US layout types a
    // slash without shift, so this answer can only have come from the fake.
    std::int16_t vkKeyScan(char32_t character) override { return character == U'/' ? 0x137 : -1; }
    bool keybdEvent(std::uint8_t virtualKey, bool keyUp) override
    {
        events.push_back({virtualKey, keyUp ? KeyEventFlags::KeyUp : 0u});
        return true;
    }
    std::vector<SimulatedKeyEvent> events;
};

TEST(HostWindowsTest, TheDisplaysWindowsComeToTheFrontThroughItAndTakeItsKeys)
{
    auto host = std::make_unique<FakeHostWindows>();
    auto typing = std::make_unique<FakeHostTyping>();
    FakeHostWindows& display = *host;
    FakeHostTyping& keys = *typing;
    const WindowHandle console = X11HostWindows::HandleBase | 0x800001;
    const WindowHandle refusing = X11HostWindows::HandleBase | 0x800002;
    display.others = {{console, "", "C:\\windows\\system32\\cmd.exe"}, {refusing, "", "Refusing"}};
    display.refusing = refusing;
    SimulatedDesktop desktop(std::move(host), std::move(typing));
    const WindowHandle own = desktop.addWindow("Notepad", "Own");

    // The desktop's own title matches in another case, "own" for "Own". The console is found by
    // the display's findTitled, whose fake wants the exact title.
    EXPECT_EQ(desktop.findWindowByTitle("own"), own);
    EXPECT_EQ(desktop.findWindowByTitle("C:\\windows\\system32\\cmd.exe"), console);
    EXPECT_EQ(desktop.vkKeyScan(U'/'), 0x137) << "the display's layout";

    EXPECT_TRUE(desktop.setForegroundWindow(own));
    desktop.keybdEvent(65, 0);
    EXPECT_TRUE(keys.events.empty()) << "the own window in front takes the keys";

    // A refused activation must leave the foreground alone: key 66 joins key 65 at the own window,
    // which makes the two events counted below.
    EXPECT_FALSE(desktop.setForegroundWindow(refusing));
    EXPECT_EQ(display.activations, std::vector<WindowHandle>{refusing});
    desktop.keybdEvent(66, 0);
    EXPECT_EQ(desktop.keyEvents(own).size(), 2u) << "still in front";

    // From here the keys go to the display's typing, key-down and key-up alike, with the flag
    // kept.
    EXPECT_TRUE(desktop.setForegroundWindow(console));
    desktop.keybdEvent(67, 0);
    desktop.keybdEvent(67, KeyEventFlags::KeyUp);
    EXPECT_EQ(keys.events, (std::vector<SimulatedKeyEvent>{{67, 0}, {67, KeyEventFlags::KeyUp}}));
    // Nothing was stored under the null handle while no own window was in front.
    EXPECT_TRUE(desktop.keyEvents(0).empty());
}

TEST(HostWindowsTest, WithoutTheDisplaysTypingItsWindowsTakeNoKeys)
{
    auto host = std::make_unique<FakeHostWindows>();
    const WindowHandle console = X11HostWindows::HandleBase | 0x800001;
    host->others = {{console, "", "Console"}};
    SimulatedDesktop desktop(std::move(host));
    // The offer follows the foreground: it is there at first, goes when the console comes to the
    // front with no typing to pass keys to, and returns with an own window.
    EXPECT_TRUE(desktop.offersFunction("keybd_event"));
    ASSERT_TRUE(desktop.setForegroundWindow(console));
    EXPECT_FALSE(desktop.offersFunction("keybd_event"));
    EXPECT_TRUE(desktop.offersFunction("VkKeyScanA")) << "the US layout";
    desktop.setForegroundWindow(desktop.addWindow("Notepad", "Own"));
    EXPECT_TRUE(desktop.offersFunction("keybd_event"));
}

TEST(HostWindowsTest, NoDisplayGivesNoHostWindows)
{
    // Failure to open is a null pointer, for an empty name as for a display nobody serves, so
    // callers have to test the result.
    EXPECT_EQ(X11HostWindows::open(""), nullptr);
    EXPECT_EQ(X11HostWindows::open(":99999"), nullptr);
}

} // namespace
