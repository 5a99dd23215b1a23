// Runs under a private X server with the program's windows on it (Qt's xcb platform), under
// openbox, against the program's group server: what the program opens by itself, while the
// player works in another program (the game), leaves that program the keyboard. The chat window
// that the first chat line opens flashes instead; a server's notice waits until the player
// turns to the program. What the player asks for in the program is activated.
#include "../mainwindow/ConnectedWindowFixture.h"
#include "ProgramWindowsTesting.h"
#include "ToolkitWindow.h"

#include "groupserver/wndChat.h"
#include "menus/MenuCommands.h"
#include "menus/controls/MiniMapButton.h"
#include "updates/wndAbout.h"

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

class BackgroundWindowsTest : public ConnectedWindowFixture {
protected:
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

    x11test::ManagedDesktop desktop{x11test::Openbox()};
    x11test::DisplayReader& reader = desktop.reader;
    x11test::ToolkitWindow other{"Other", true};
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
        const auto inSight = [&](QPoint point) {
            return reader.topLevelAt(point) == reader.topLevelOf(x11test::xidOf(about));
        };
        // Where the player can click the About window: the other program may cover part of it.
        const auto aPlaceInSight = [&] {
            const QRect inside = about.geometry();
            for (int y = inside.top() + 10; y < inside.bottom(); y += 20)
                for (int x = inside.left() + 10; x < inside.right(); x += 20)
                    if (inSight({x, y}))
                        return QPoint(x, y);
            return QPoint(-1, -1);
        };
        x11test::DialogWatcher noticeWatcher(
            reader,
            [&](QWidget& notice) {
                text = static_cast<QMessageBox&>(notice).text();
                EXPECT_TRUE(throughout([&] { return reader.activeWindow() == other.id(); }, 1000ms))
                    << "the other program keeps the keyboard";
                EXPECT_GT(x11test::stackingPlace(reader, notice), x11test::stackingPlace(reader, about))
                    << "over the About window";
                // The player clicks the About window: the notice comes forward with the keyboard.
                const QPoint place = aPlaceInSight();
                ASSERT_NE(place, QPoint(-1, -1)) << "some of the About window is in sight";
                x11test::fakeClick(place.x(), place.y());
                EXPECT_TRUE(eventually([&] { return reader.activeWindow() == x11test::xidOf(notice); }));
                // Its Close is held while the notice waits.
                ASSERT_TRUE(eventually([&] { return inSight(close); })) << "the About window came to the front";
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

} // namespace
