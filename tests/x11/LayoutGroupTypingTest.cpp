// Runs under a private X server (xvfb-run): phrases typed into a window that stands in for a
// game client while the keyboard map has two layouts (groups), either of them in force, or while
// Caps Lock or Shift Lock is on.
#include "FakeMapHost.h"
#include "TestProfile.h"
#include "WineLikeWindow.h"

#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/X11HostWindows.h"
#include "platform/X11Keyboard.h"
#include "platform/X11XkbKeyboard.h"
#include "travel/modGlobal.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr auto Quiet = 300ms;
constexpr auto Arrival = 3000ms;
constexpr std::uint8_t NoLock = 0, CapsLock = XCB_MOD_MASK_LOCK, ShiftLock = XCB_MOD_MASK_SHIFT;

bool setLayouts(const char* layouts)
{
    const QString program = QStandardPaths::findExecutable("setxkbmap");
    return !program.isEmpty() && QProcess::execute(program, {"-layout", layouts}) == 0;
}

// The locks a user sets with the keyboard (a group switch, Caps Lock, Shift Lock), set and read
// on a connection of the test's own.
class UserLocks {
public:
    UserLocks() : mConnection(xcb_connect(nullptr, nullptr)), mXkb(mConnection) {}
    ~UserLocks() { xcb_disconnect(mConnection); }
    UserLocks(const UserLocks&) = delete;
    UserLocks& operator=(const UserLocks&) = delete;

    bool set(int group, std::uint8_t lockedModifiers)
    {
        mXkb.lock(group, CapsLock | ShiftLock, lockedModifiers);
        const auto now = mXkb.state();
        return now && now->group == group && (now->lockedModifiers & (CapsLock | ShiftLock)) == lockedModifiers;
    }
    std::pair<int, int> groupAndLocks() const
    {
        const auto now = mXkb.state();
        return now ? std::pair{now->group, now->lockedModifiers & (CapsLock | ShiftLock)} : std::pair{-1, -1};
    }

private:
    xcb_connection_t* mConnection;
    platform::X11XkbKeyboard mXkb;
};

class LayoutGroupTypingTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::getenv("DISPLAY")) << "run under an X server (xvfb-run)";
        ASSERT_TRUE(connected) << "the display's windows or typing did not connect";
    }
    void TearDown() override
    {
        locks.set(0, NoLock);
        setLayouts("us");
    }

    std::unique_ptr<platform::HostWindows> displayWindows = platform::X11HostWindows::open();
    std::unique_ptr<platform::HostTyping> displayTyping = platform::X11Keyboard::openTyping();
    const bool connected = displayWindows && displayTyping;
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop{std::move(displayWindows),
                                                                                  std::move(displayTyping)};
    UserLocks locks;
};

// Whichever group is in force and whatever case lock is on, a travel phrase and a boat
// command arrive as written, and the user has their group and lock back afterwards.
TEST_F(LayoutGroupTypingTest, PhrasesArriveAsWrittenWhateverGroupOrLockIsInForce)
{
    WineLikeWindow typist("uosa.exe", "UOSA - Typist");
    FakeMapHost host;
    host.followedWindow = platform::X11HostWindows::HandleBase | typist.id();
    host.followedEnhanced = true;
    const struct {
        const char* layouts;
        int group; // in force
        std::uint8_t lock;
    } cases[] = {
        {"us,ru", 0, NoLock},  {"us,ru", 1, NoLock},    {"ru,us", 0, NoLock},   {"ru,us", 1, NoLock},
        {"us", 0, CapsLock},   {"us", 0, ShiftLock},    {"de", 0, CapsLock},    {"us,ru", 1, CapsLock},
        {"ru,us", 0, ShiftLock},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.layouts) + ", group " + std::to_string(c.group + 1) + ", lock " +
                                 std::to_string(c.lock);
        ASSERT_TRUE(setLayouts(c.layouts)) << "setxkbmap is missing";
        ASSERT_TRUE(locks.set(c.group, c.lock)) << name;
        typist.forget();
        host.notices.clear();
        modGlobal::SayPortal(host, "Fel Britain Moongate");
        modGlobal::SayPortal(host, "Stop");
        const std::string expected = "/s Fel Britain Moongate\n/s Stop\n";
        EXPECT_EQ(typist.typed(expected, Arrival), expected) << name;
        EXPECT_EQ(host.notices, QStringList()) << name;
        EXPECT_EQ(locks.groupAndLocks(), (std::pair{c.group, int(c.lock)})) << name;
    }
}

// Neither group of a Russian and Greek map types a Latin letter: nothing is typed, the notice
// names the letters the group in force lacks, and the group stays.
TEST_F(LayoutGroupTypingTest, APhraseNoGroupTypesWholeTypesNothingAndSaysSo)
{
    WineLikeWindow typist("uosa.exe", "UOSA - Typist");
    FakeMapHost host;
    host.followedWindow = platform::X11HostWindows::HandleBase | typist.id();
    host.followedEnhanced = true;
    ASSERT_TRUE(setLayouts("ru,gr")) << "setxkbmap is missing";
    ASSERT_TRUE(locks.set(1, CapsLock));
    typist.forget();
    modGlobal::SayPortal(host, "Stop");
    EXPECT_EQ(typist.typed({}, Quiet), "");
    EXPECT_EQ(host.notices, QStringList{QStringLiteral("\"/s Stop\" was not typed into the game: the keyboard layout "
                                                       "has no key for \"s\", \"S\", \"t\", \"o\", \"p\".")});
    EXPECT_EQ(locks.groupAndLocks(), (std::pair{1, int(CapsLock)}));
}

} // namespace
