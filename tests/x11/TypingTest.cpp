// Runs under a private X server (xvfb-run): keys typed through XTEST into X11 windows that
// stand in for game clients under Wine, with and without a window manager.
#include "FakeMapHost.h"
#include "TestProfile.h"
#include "WineLikeWindow.h"
#include "WindowManagers.h"

#include "core/app/App.h"
#include "core/model/ClientType.h"
#include "core/ui/GameClientWindows.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/X11HostWindows.h"
#include "platform/X11Keyboard.h"
#include "travel/BoatButton.h"
#include "travel/TravelDestinations.h"
#include "travel/VB.h"
#include "travel/modGlobal.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace std::chrono_literals;

// Nothing more arrives after this.
constexpr auto Quiet = 300ms;
// Keys that do arrive are there well before this.
constexpr auto Arrival = 3000ms;

bool runTool(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    return !program.isEmpty() && QProcess::execute(program, arguments) == 0;
}

// Every phrase the program types into a game: each travel destination's and each boat
// command's.
QStringList GamePhrases()
{
    QStringList phrases;
    for (const TravelDestination& destination : TravelDestinations())
        if (!destination.IsSeparator())
            phrases << destination.phrase;
    for (qint64 type = 0; type <= 31; ++type)
        if (!BoatButton::Phrase(type).isEmpty())
            phrases << BoatButton::Phrase(type);
    return phrases;
}

// The layouts the program is typed on, each with the printable ASCII characters it has no key
// for at its first two levels (Shift included); they are AltGr's or dead keys.
struct LayoutCase {
    const char* name;
    const char* keyless;
};
const LayoutCase Layouts[] = {
    {"us", ""},
    {"de", "@[\\]^`{|}~"},
    {"fr", "#@[\\]^`{|}"},
    {"be", "#@[\\]^`{|}~"},
    {"cz", "#$&*<>@[]^`{}~"},
};

class TypingTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::getenv("DISPLAY")) << "run under an X server (xvfb-run)";
        // Without them the desktop keeps the keys to itself and nothing reaches the display.
        ASSERT_TRUE(connected) << "the display's windows or typing did not connect";
        ASSERT_TRUE(desktop->offersFunction("keybd_event"));
    }
    void TearDown() override { modGlobal::Current_Char.reset(); }

    std::unique_ptr<platform::HostWindows> displayWindows = platform::X11HostWindows::open();
    std::unique_ptr<platform::HostTyping> displayTyping = platform::X11Keyboard::openTyping();
    const bool connected = displayWindows && displayTyping;
    // The program's desktop as it is made on this machine: the display's windows and typing.
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop{std::move(displayWindows),
                                                                                  std::move(displayTyping)};
};

TEST(X11TypingTest, NoDisplayNoTyping)
{
    EXPECT_EQ(platform::X11Keyboard::openTyping(":4711"), nullptr);
    EXPECT_EQ(platform::X11Keyboard::openTyping(""), nullptr);
}

TEST_F(TypingTest, KeysReachTheActivatedWindowWholeAndNoOther)
{
    WineLikeWindow typist("uosa.exe", "UOSA - Typist");
    WineLikeWindow other("notepad.exe", "Other"); // opened last: in front
    ASSERT_TRUE(typist.opened());
    const platform::WindowHandle window = desktop->findWindow("UOWIN");
    ASSERT_EQ(window, platform::X11HostWindows::HandleBase | typist.id());

    ASSERT_TRUE(VB::AppActivateByHandle(window));
    VB::SendKeys("Stop~");
    EXPECT_EQ(typist.typed("Stop\n", Arrival), "Stop\n");
    VB::SendKeys("{+}(a)%");
    EXPECT_EQ(typist.typed("Stop\n+a", Arrival), "Stop\n+a");
    EXPECT_EQ(other.typed({}, Quiet), "");

    // A window that is not shown cannot take the focus: nothing is typed, here or anywhere.
    WineLikeWindow hidden("uosa.exe", "UOSA - Hidden", {.acceptsFocus = true, .mapped = false});
    modGlobal::Current_Char = WindowInstance("Hidden", platform::X11HostWindows::HandleBase | hidden.id(),
                                             core::model::ClientType::Classic);
    modGlobal::SayPortal(FakeMapHost(), "Forward");
    EXPECT_EQ(typist.typed({}, Quiet), "Stop\n+a");
    EXPECT_EQ(hidden.typed(), "");
    EXPECT_EQ(other.typed(), "");
}

TEST_F(TypingTest, TheCharacterTableFollowsTheLayout)
{
    WineLikeWindow typist("uosa.exe", "UOSA - Typist");
    ASSERT_TRUE(VB::AppActivateByHandle(platform::X11HostWindows::HandleBase | typist.id()));
    struct Layout {
        const char* name;
        qint64 slash, brace, y, z;
        std::vector<xcb_keycode_t> codes; // of y and z
    };
    Layout us{"us", 0xBF, 0x1DB, 0x59, 0x5A, {}};
    Layout de{"de", 0x137, -1, 0x59, 0x5A, {}};
    for (Layout* layout : {&us, &de}) {
        ASSERT_TRUE(runTool("setxkbmap", {layout->name})) << "setxkbmap is missing";
        EXPECT_EQ(VB::ASCIIToScanKey("/"), layout->slash) << layout->name;
        EXPECT_EQ(VB::ASCIIToScanKey("{"), layout->brace) << layout->name;
        EXPECT_EQ(VB::ASCIIToScanKey("y"), layout->y) << layout->name;
        EXPECT_EQ(VB::ASCIIToScanKey("z"), layout->z) << layout->name;
        typist.forget();
        VB::SendKeys("yz/Y");
        EXPECT_EQ(typist.typed("yz/Y", Arrival), "yz/Y") << layout->name;
        const auto& codes = typist.pressedCodes();
        ASSERT_GE(codes.size(), 2u);
        layout->codes = {codes[0], codes[1]};
    }
    runTool("setxkbmap", {"us"});
    EXPECT_EQ(de.codes, (std::vector<xcb_keycode_t>{us.codes[1], us.codes[0]})) << "y and z swap places";
}

// The display's own keys, as user32's VkKeyScan and keybd_event give them, with Shift for the
// second level: every character a layout types at its first two levels arrives as itself.
TEST_F(TypingTest, EveryCharacterOfTheLayoutsFirstTwoLevelsIsTyped)
{
    WineLikeWindow typist("uosa.exe", "UOSA - Typist");
    ASSERT_TRUE(VB::AppActivateByHandle(platform::X11HostWindows::HandleBase | typist.id()));
    const auto press = [&](std::uint8_t key, bool up) {
        desktop->keybdEvent(key, up ? platform::KeyEventFlags::KeyUp : 0);
    };
    for (const LayoutCase& layout : Layouts) {
        ASSERT_TRUE(runTool("setxkbmap", {layout.name})) << "setxkbmap is missing";
        typist.forget();
        std::string typable;
        for (char c = ' '; c <= '~'; ++c) {
            const std::int16_t code = desktop->vkKeyScan(char32_t(c));
            const bool keyless = std::string_view(layout.keyless).find(c) != std::string_view::npos;
            EXPECT_EQ(code == -1, keyless) << layout.name << " '" << c << "'";
            if (code == -1)
                continue;
            typable += c;
            if (code & 0x100)
                press(16, false);
            press(std::uint8_t(code & 0xff), false);
            press(std::uint8_t(code & 0xff), true);
            if (code & 0x100)
                press(16, true);
        }
        EXPECT_EQ(typist.typed(typable, Arrival), typable) << layout.name;
    }
    runTool("setxkbmap", {"us"});
}

// The travel menu's and the boat window's phrases, as an Enhanced Client is told them, on each
// layout: every one arrives whole.
TEST_F(TypingTest, EveryTravelAndBoatPhraseArrivesWholeOnEachLayout)
{
    WineLikeWindow typist("uosa.exe", "UOSA - Typist");
    const platform::WindowHandle window = platform::X11HostWindows::HandleBase | typist.id();
    FakeMapHost host;
    host.followedWindow = window;
    host.followedEnhanced = true;
    for (const LayoutCase& layout : Layouts) {
        ASSERT_TRUE(runTool("setxkbmap", {layout.name})) << "setxkbmap is missing";
        typist.forget();
        modGlobal::SayPortal(host, "Fel Britain Moongate");
        std::string expected = "/s Fel Britain Moongate\n";
        for (const QString& phrase : GamePhrases()) {
            VB::SendKeys("/s " + phrase + "~");
            expected += "/s " + phrase.toStdString() + "\n";
        }
        EXPECT_EQ(typist.typed(expected, Arrival), expected) << layout.name;
    }
    runTool("setxkbmap", {"us"});
}

// A Russian layout types "/" and the space but no Latin letter: the phrase is typed not at all,
// neither its first characters nor its Enter, and the user is told, as is the log.
TEST_F(TypingTest, APhraseTheLayoutCannotTypeWholeTypesNothingAndSaysSo)
{
    profile.useResourceFolder();
    profile.loadSettings();
    core::app::App::instance()->LogAll = true;
    WineLikeWindow typist("uosa.exe", "UOSA - Typist");
    FakeMapHost host;
    host.followedWindow = platform::X11HostWindows::HandleBase | typist.id();
    host.followedEnhanced = true;
    ASSERT_TRUE(runTool("setxkbmap", {"ru"})) << "setxkbmap is missing";
    typist.forget();
    modGlobal::SayPortal(host, "Stop");
    EXPECT_EQ(typist.typed({}, Quiet), "");
    const QString refusal = QStringLiteral("\"/s Stop\" was not typed into the game: the keyboard layout has no key "
                                           "for \"s\", \"S\", \"t\", \"o\", \"p\".");
    EXPECT_EQ(host.notices, QStringList{refusal});
    EXPECT_EQ(profile.logMessages().filter("SayPortal:"), QStringList{"SayPortal: " + refusal});

    runTool("setxkbmap", {"us"});
    modGlobal::SayPortal(host, "Stop");
    EXPECT_EQ(typist.typed("/s Stop\n", Arrival), "/s Stop\n") << "back on a layout that has the keys";
}

TEST_F(TypingTest, UnderAWindowManagerTheWindowIsActivatedThroughIt)
{
    x11test::WindowManager openbox(x11test::Openbox());
    ASSERT_TRUE(openbox.ready()) << "openbox is missing";
    WineLikeWindow typist("uosa.exe", "UOSA - Typist");
    WineLikeWindow refuser("uosa.exe", "UOSA - Refuser", {.acceptsFocus = false, .mapped = true});
    WineLikeWindow other("notepad.exe", "Other");
    // openbox takes them on; on a busy machine it may still be at it when the typing starts.
    std::this_thread::sleep_for(Quiet);
    const platform::WindowHandle window = desktop->findWindowTitled("UOWIN", "UOSA - Typist");
    ASSERT_EQ(window, platform::X11HostWindows::HandleBase | typist.id());

    modGlobal::Current_Char = WindowInstance("Typist", window, core::model::ClientType::Classic);
    modGlobal::SayPortal(FakeMapHost(), "Stop");
    EXPECT_EQ(typist.typed("Stop\n", Arrival), "Stop\n");
    // openbox named it active before the keys went; a window it was still taking on may take
    // the name for a moment afterwards.
    platform::WindowHandle named = 0;
    const auto deadline = std::chrono::steady_clock::now() + Arrival;
    while ((named = desktop->foregroundWindow()) != window && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(named, window);

    // A window that refuses the focus gets nothing, nor does the one that keeps it.
    modGlobal::Current_Char = WindowInstance("Refuser", platform::X11HostWindows::HandleBase | refuser.id(),
                                             core::model::ClientType::Classic);
    modGlobal::SayPortal(FakeMapHost(), "Forward");
    EXPECT_EQ(refuser.typed({}, Quiet), "");
    EXPECT_EQ(typist.typed(), "Stop\n");
    EXPECT_EQ(other.typed(), "");
}

} // namespace
