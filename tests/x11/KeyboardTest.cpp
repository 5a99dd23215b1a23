// Runs under a private X server (xvfb-run): keys pressed there with xdotool, as a user holds
// them in another program, read back through the X server's keymap.
#include "platform/X11Keyboard.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// xdotool must be installed (tools/install-deps.sh); without it the test fails.
bool xdotool(const QString& action, const QString& keys)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (program.isEmpty())
        return false;
    return QProcess::execute(program, {action, keys}) == 0;
}

TEST(X11KeyboardTest, KeysHeldOnTheServerAreDown)
{
    const auto keyboard = platform::X11Keyboard::open();
    ASSERT_NE(keyboard, nullptr) << "no X server";
    EXPECT_FALSE(keyboard->shiftDown());
    EXPECT_FALSE(keyboard->keyDown('Z'));

    ASSERT_TRUE(xdotool("keydown", "shift+ctrl+alt+z")) << "xdotool is missing";
    EXPECT_TRUE(keyboard->shiftDown());
    EXPECT_TRUE(keyboard->controlDown());
    EXPECT_TRUE(keyboard->altDown());
    EXPECT_TRUE(keyboard->keyDown('Z'));
    EXPECT_TRUE(keyboard->keyDown('z'));
    EXPECT_FALSE(keyboard->keyDown('X'));
    EXPECT_FALSE(keyboard->keyDown('#')) << "only letters and digits";

    ASSERT_TRUE(xdotool("keyup", "shift+ctrl+alt+z"));
    EXPECT_FALSE(keyboard->shiftDown());
    EXPECT_FALSE(keyboard->controlDown());
    EXPECT_FALSE(keyboard->altDown());
    EXPECT_FALSE(keyboard->keyDown('Z'));
}

// On a German layout Z and Y swap places: a key counts by the symbol it carries after the
// switch, though the keyboard was opened before it.
TEST(X11KeyboardTest, ALayoutSwitchPutsTheLettersOnTheirNewKeys)
{
    const auto keyboard = platform::X11Keyboard::open();
    ASSERT_NE(keyboard, nullptr) << "no X server";
    const QString setxkbmap = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
    ASSERT_FALSE(setxkbmap.isEmpty()) << "setxkbmap is missing";
    ASSERT_EQ(QProcess::execute(setxkbmap, {QStringLiteral("de")}), 0);
    ASSERT_TRUE(xdotool("keydown", "z"));
    EXPECT_TRUE(keyboard->keyDown('Z'));
    EXPECT_FALSE(keyboard->keyDown('Y'));
    ASSERT_TRUE(xdotool("keyup", "z"));
    QProcess::execute(setxkbmap, {QStringLiteral("us")});
}

TEST(X11KeyboardTest, NoDisplayNoKeyboard)
{
    EXPECT_EQ(platform::X11Keyboard::open(":4711"), nullptr);
}

} // namespace
