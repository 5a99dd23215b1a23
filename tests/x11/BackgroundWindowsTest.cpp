// Runs under a private X server with the program's windows on it (Qt's xcb platform), under
// openbox (and, with a modal window of the program open, under fluxbox and icewm, which offer a
// new window the focus as they map it), against the program's group server: what the program
// opens by itself, while the player works in another program (the game), leaves that program
// the keyboard. The chat window that the first chat line opens flashes instead; a server's
// notice waits until the player turns to the program. What the player asks for in the program
// is activated.
#include "../mainwindow/ConnectedWindowFixture.h"
#include "ProgramWindowsTesting.h"
#include "ToolkitWindow.h"

#include "groupserver/wndChat.h"
#include "menus/MenuCommands.h"
#include "menus/controls/MiniMapButton.h"
#include "updates/wndAbout.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using x11test::eventually;
using x11test::throughout;

QPoint centreOf(const QWidget& widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

bool inSight(x11test::DisplayReader& reader, const QWidget& window, QPoint point)
{
    return reader.topLevelAt(point) == reader.topLevelOf(x11test::xidOf(window));
}

// Where the player can click `window`: other windows may cover part of it. (-1, -1) for nowhere.
QPoint aPlaceInSight(x11test::DisplayReader& reader, const QWidget& window)
{
    const QRect inside = window.geometry();
    for (int y = inside.top() + 10; y < inside.bottom(); y += 20)
        for (int x = inside.left() + 10; x < inside.right(); x += 20)
            if (inSight(reader, window, {x, y}))
                return {x, y};
    return {-1, -1};
}

// The program logged in to its server under `wm`, the player gone to another program.
class BackgroundWindowsFixture : public ConnectedWindowFixture {
protected:
    explicit BackgroundWindowsFixture(const x11test::WindowManagerCase& wm) : desktop(wm) {}

    void SetUp() override
    {
        ASSERT_TRUE(x11test::readyForProgramWindows(desktop));
        start(false);
        window->setGeometry(40, 40, 360, 300);
        ASSERT_TRUE(x11test::shownOnServer(reader, *window));
        // The player has gone to another program.
        ASSERT_TRUE(other.click());
        ASSERT_TRUE(eventually([&] { return reader.activeWindow() == other.id(); }));
    }
    void TearDown() override
    {
        delete wndChat::existing();
        ConnectedWindowFixture::TearDown();
    }

    x11test::ManagedDesktop desktop;
    x11test::DisplayReader& reader = desktop.reader;
    x11test::ToolkitWindow other{"Other", true};
};

class BackgroundWindowsTest : public BackgroundWindowsFixture {
protected:
    BackgroundWindowsTest() : BackgroundWindowsFixture(x11test::Openbox()) {}
};

class BackgroundWindowsOverAModalWindowTest : public BackgroundWindowsFixture,
                                              public ::testing::WithParamInterface<x11test::WindowManagerCase> {
protected:
    BackgroundWindowsOverAModalWindowTest() : BackgroundWindowsFixture(GetParam()) {}
};

TEST_F(BackgroundWindowsTest, TheChatWindowOfTheFirstLineFlashesAndLeavesTheKeyboardWithTheOtherProgram)
{
    server.command("chat " + GroupServerPeer::arg("Bob") + " " + GroupServerPeer::arg("Hello Wanderer"));
    ASSERT_TRUE(eventually([] { return wndChat::existing() && wndChat::existing()->isVisible(); }));
    wndChat& chat = *wndChat::existing();
    ASSERT_TRUE(x11test::shownOnServer(reader, chat));
    EXPECT_TRUE(chat.ChatView->document()->toPlainText().contains("Bob: Hello Wanderer"));
    EXPECT_TRUE(throughout([&] { return reader.activeWindow() == other.id(); }, 1500ms))
        << "the other program keeps the keyboard";
    EXPECT_TRUE(x11test::hasState(reader, chat, "_NET_WM_STATE_DEMANDS_ATTENTION")) << "the chat window flashes";

    // Asked for through the View menu, it is activated.
    MenuCommands::Chat();
    EXPECT_TRUE(eventually([&] { return reader.activeWindow() == x11test::xidOf(chat); }));
}

TEST_F(BackgroundWindowsTest, AServersNoticeWaitsWithoutTheKeyboardUntilThePlayerTurnsToTheProgram)
{
    QString text;
    x11test::DialogWatcher watcher(reader, [&](QWidget& notice) {
        text = static_cast<QMessageBox&>(notice).text();
        EXPECT_TRUE(throughout([&] { return reader.activeWindow() == other.id(); }, 1000ms))
            << "the other program keeps the keyboard";
        // The player clicks the map: the notice comes forward and takes the keyboard (the map
        // takes no click while the notice waits: tests/core/ui/DialogHelpersTest).
        const QPoint map = window->mapToGlobal(QPoint(15, window->height() - 15)); // beside the notice
        x11test::fakeClick(map.x(), map.y());
        EXPECT_TRUE(eventually([&] { return reader.activeWindow() == x11test::xidOf(notice); }));
        // And answers it.
        QAbstractButton* ok = static_cast<QMessageBox&>(notice).button(QMessageBox::Ok);
        ASSERT_TRUE(ok);
        const QPoint button = centreOf(*ok);
        x11test::fakeClick(button.x(), button.y());
        EXPECT_TRUE(eventually([&] { return !notice.isVisible(); }));
    });
    server.command("message " + GroupServerPeer::arg("Maintenance at noon"));
    EXPECT_TRUE(eventually([&] { return watcher.looked == 1; }));
    EXPECT_EQ(text, "Message from server:\nMaintenance at noon");
    EXPECT_EQ(WaitingDialog(), nullptr) << "answered by the click on its button";
}

// A modal window of the program left open (File > About) changes none of that: the notice stands
// over it without the keyboard, a click on it brings the notice forward, Return answers it, and
// the modal window works again after.
TEST_F(BackgroundWindowsTest, OverAModalWindowAServersNoticeWaitsWithoutTheKeyboardToo)
{
    const auto shownNotice = []() -> QWidget* {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && qobject_cast<QMessageBox*>(window))
                return window;
        return nullptr;
    };
    QString text;
    x11test::DialogWatcher aboutWatcher(reader, [&](QWidget& about) {
        // The player goes back to the other program and leaves the About window open.
        ASSERT_TRUE(other.click());
        ASSERT_TRUE(eventually([&] { return reader.activeWindow() == other.id(); }));
        const QPoint close = centreOf(*static_cast<wndAbout&>(about).MiniMapButton1);
        x11test::DialogWatcher noticeWatcher(
            reader,
            [&](QWidget& notice) {
                text = static_cast<QMessageBox&>(notice).text();
                EXPECT_TRUE(throughout([&] { return reader.activeWindow() == other.id(); }, 1000ms))
                    << "the other program keeps the keyboard";
                EXPECT_GT(x11test::stackingPlace(reader, notice), x11test::stackingPlace(reader, about))
                    << "over the About window";
                // The player clicks the About window: the notice comes forward with the keyboard.
                const QPoint place = aPlaceInSight(reader, about);
                ASSERT_NE(place, QPoint(-1, -1)) << "some of the About window is in sight";
                x11test::fakeClick(place.x(), place.y());
                EXPECT_TRUE(eventually([&] { return reader.activeWindow() == x11test::xidOf(notice); }));
                // Its Close is held while the notice waits.
                ASSERT_TRUE(eventually([&] { return inSight(reader, about, close); }))
                    << "the About window came to the front";
                x11test::fakeClick(close.x(), close.y());
                QTest::qWait(300);
                EXPECT_TRUE(about.isVisible()) << "held while the notice waits";
                EXPECT_TRUE(eventually([&] { return reader.activeWindow() == x11test::xidOf(notice); }));
                x11test::fakeKey(XK_Return);
                EXPECT_TRUE(eventually([&] { return !notice.isVisible(); })) << "answered by Return";
            },
            shownNotice);
        server.command("message " + GroupServerPeer::arg("Restart in five minutes"));
        EXPECT_TRUE(eventually([&] { return noticeWatcher.looked == 1; }, 10000ms));
        // Its Close works again.
        x11test::fakeClick(close.x(), close.y());
        EXPECT_TRUE(eventually([&] { return !about.isVisible(); })) << "the About window closed by its button";
    });
    MenuCommands::About(*window->cMap); // returns once the About window has closed
    EXPECT_EQ(aboutWatcher.looked, 1);
    EXPECT_EQ(text, "Message from server:\nRestart in five minutes");
}

// With File > About left open, the chat window that the first line opens leaves the keyboard
// with the other program too: what the player types there goes on there, not into the About
// window (whose Escape would close it). A click on the chat window brings About forward with the
// keyboard, as on any window About holds; once About is closed, the click gives the chat window
// the keyboard.
TEST_P(BackgroundWindowsOverAModalWindowTest, TheChatWindowOfTheFirstLineLeavesTheKeyboardWithTheOtherProgram)
{
    x11test::DialogWatcher aboutWatcher(reader, [&](QWidget& about) {
        // The player goes back to the other program and leaves the About window open.
        ASSERT_TRUE(other.click());
        ASSERT_TRUE(eventually([&] { return reader.activeWindow() == other.id(); }));
        server.command("chat " + GroupServerPeer::arg("Bob") + " " + GroupServerPeer::arg("Hello Wanderer"));
        ASSERT_TRUE(eventually([] { return wndChat::existing() && wndChat::existing()->isVisible(); }));
        EXPECT_TRUE(throughout([&] { return reader.activeWindow() == other.id(); }, 2000ms))
            << "the other program keeps the keyboard";
        wndChat& chat = *wndChat::existing();
        ASSERT_TRUE(x11test::shownOnServer(reader, chat));
        EXPECT_TRUE(other.typedInto(XK_Escape)) << "the player's key goes to the other program";
        QCoreApplication::processEvents();
        EXPECT_TRUE(about.isVisible()) << "no Escape reached the About window";

        const QPoint place = aPlaceInSight(reader, chat);
        ASSERT_NE(place, QPoint(-1, -1)) << "some of the chat window is in sight";
        x11test::fakeClick(place.x(), place.y());
        EXPECT_TRUE(eventually([&] { return reader.activeWindow() == x11test::xidOf(about); }))
            << "About comes forward with the keyboard";
    });
    MenuCommands::About(*window->cMap); // returns once the About window has closed
    ASSERT_EQ(aboutWatcher.looked, 1);
    ASSERT_TRUE(wndChat::existing());
    wndChat& chat = *wndChat::existing();
    EXPECT_TRUE(chat.ChatView->document()->toPlainText().contains("Bob: Hello Wanderer"));

    // The player clicks the chat window's send box and types into it.
    const QPoint sendBox = centreOf(*chat.txtSend);
    ASSERT_TRUE(eventually([&] { return inSight(reader, chat, sendBox); })) << "the send box is in sight";
    x11test::fakeClick(sendBox.x(), sendBox.y());
    EXPECT_TRUE(eventually([&] { return reader.activeWindow() == x11test::xidOf(chat); }));
    x11test::fakeKey(XK_a);
    EXPECT_TRUE(eventually([&] { return chat.txtSend->text() == "a"; })) << "typed into the send box";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BackgroundWindowsOverAModalWindowTest,
                         ::testing::Values(x11test::Openbox(), x11test::Fluxbox(), x11test::Icewm()),
                         x11test::caseName);

} // namespace
