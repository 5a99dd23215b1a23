// The boat window: its controls and their places, the list of game windows it offers or the
// UOAssist link's window it chooses by itself, what a choice makes the target, and that one
// window is open at a time, its list taken when it opens.
#include "../tracking/UOAssistFixture.h"
#include "FakeMapHost.h"

#include "core/model/ClientType.h"
#include "core/ui/GameClientWindows.h"
#include "core/ui/WindowExtensions.h"
#include "platform/OwnWindows.h"
#include "travel/BoatButton.h"
#include "travel/wndBoat.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using core::model::ClientType::Classic;
using core::model::ClientType::Enhanced;

void expectRecord(const std::optional<WindowInstance>& record, const QString& name, qint64 handle, qint64 type,
                  const char* what)
{
    // The assertion leaves this function before an empty record is dereferenced. It does not end
    // the calling test, which goes on with its next line.
    ASSERT_TRUE(record) << what;
    EXPECT_EQ(record->Name, name) << what;
    EXPECT_EQ(record->hWnd, handle) << what;
    EXPECT_EQ(record->Type, type) << what;
}

// The boat window is reached through wndBoat::existing() and outlives the call that opened it, so
// the fixture closes it after each test and clears the target that the window or the test has set.
class wndBoatTest : public UOAssistTest {
protected:
    // The body of the destructor runs before the members are destroyed. The window is therefore
    // gone while `host`, which it was opened with, and `mainWindow`, its parent, still exist.
    ~wndBoatTest() override
    {
        closeWindow();
        modGlobal::Current_Char.reset();
    }
    /// The open window closed by its user, and gone as after the event loop's turn.
    static void closeWindow()
    {
        // Without an open window there is nothing to close, so this may be called again after a
        // test has closed the window itself.
        if (wndBoat* window = wndBoat::existing())
            window->close();
        // The tests run no event loop that would carry out a deferred deletion, so the pending
        // ones are delivered here, for all receivers. Without it existing() could still return the
        // closed window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList rows(const wndBoat& window)
    {
        QStringList texts;
        for (int i = 0; i < window.pmInstance->count(); ++i)
            texts << window.pmInstance->itemText(i);
        return texts;
    }
    /// Three game windows: two classic clients, then an Enhanced Client.
    void openThreeGameWindows()
    {
        // Dan is added after Bea and so stands in front; the list reads Dan, Bea, Cid.
        desktop->addWindow("Ultima Online", "Ultima Online - Bea");
        desktop->addWindow("Ultima Online", "Ultima Online - Dan");
        desktop->addWindow("UOWIN", "UOSA - Cid");
    }

    FakeMapHost host;
    QWidget mainWindow;
};

TEST_F(wndBoatTest, TheWindowHoldsTheListTheTwentySevenButtonsAndTheLabelInTheirOrder)
{
    // The rows follow the order in which the buttons are children of the window, not their places:
    // btnPillar comes last though it sits between the two turn buttons. Each button is 30 by 30,
    // so only left and top are listed.
    const struct {
        const char* name;
        int left;
        int top;
        qint64 type;
    } buttons[] = {
        {"btnAnchorDown", 20, 46, 0},   {"btnStart", 50, 46, 18},       {"btnAnchorUp", 80, 46, 1},
        {"btnLeft", 20, 76, 5},         {"btnStop", 50, 76, 10},        {"btnRight", 80, 76, 9},
        {"btnTurnLeft", 20, 104, 11},   {"btnTurnRight", 80, 104, 12},  {"btnForward1", 20, 134, 3},
        {"btnForwardSlow", 50, 134, 4}, {"btnForwardFast", 80, 134, 2}, {"btnReverseFast", 20, 164, 7},
        {"btnReverseSlow", 50, 164, 6}, {"btnReverse1", 80, 164, 8},    {"btnMap1", 20, 199, 19},
        {"btnMap2", 50, 199, 20},       {"btnMap3", 80, 199, 21},       {"btnMap4", 20, 229, 22},
        {"btnMap5", 50, 229, 23},       {"btnMap6", 80, 229, 24},       {"btnMap7", 20, 259, 25},
        {"btnMap8", 50, 259, 26},       {"btnMap9", 80, 259, 27},       {"btnMapStart", 20, 289, 28},
        {"btnMapNav", 50, 289, 29},     {"btnMapCont", 80, 289, 30},    {"btnPillar", 50, 104, 31},
    };
    wndBoat* window = wndBoat::ShowOver(&mainWindow, host);
    EXPECT_EQ(window->windowTitle(), "Doderizov");
    EXPECT_EQ(window->size(), QSize(130, 332));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = window->windowFlags();
    // Over the main window and out of the task bar, but no utility window, which window
    // managers hide while the game is active.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(core::ui::WindowExtensions::TestWindowStyleEx(*window, platform::WS_EX_TOOLWINDOW));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(core::ui::WindowExtensions::Topmost(*window));
    EXPECT_EQ(window->parentWidget(), &mainWindow);

    // children() keeps the order in which children were added, so the positions in this list prove
    // the order of the controls. Children that are no widgets are left out.
    QList<QWidget*> controls;
    for (QObject* child : window->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            controls << widget;
    // The list, 27 buttons and the label make 29. The size is asserted because the loop below
    // indexes up to 27.
    ASSERT_EQ(controls.size(), 29);
    EXPECT_EQ(controls.first(), window->pmInstance);
    EXPECT_EQ(window->pmInstance->geometry(), QRect(20, 14, 90, 20));
    EXPECT_EQ(controls.last(), window->lblName);
    EXPECT_EQ(window->lblName->geometry(), QRect(20, 15, 90, 23));
    EXPECT_TRUE(window->lblName->isHidden());
    EXPECT_EQ(window->lblName->font().family(), "Calibri");
    // Index 0 is the list, so button i is control i + 1: btnAnchorDown is control 1 and btnPillar
    // control 27.
    for (int i = 0; i < 27; ++i) {
        const auto* button = qobject_cast<BoatButton*>(controls.at(i + 1));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->objectName(), buttons[i].name);
        EXPECT_EQ(button->geometry(), QRect(buttons[i].left, buttons[i].top, 30, 30)) << buttons[i].name;
        EXPECT_EQ(button->Type(), buttons[i].type) << buttons[i].name;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << buttons[i].name;
    }
}

// With an active link the window offers a single hidden row, selects it and replaces the earlier
// target with the link's game window.
TEST_F(wndBoatTest, AnActiveLinkChoosesItsGameWindowAndShowsItsCharacter)
{
    StandInUOAssist uoa(*desktop);
    openThreeGameWindows(); // not offered: the link decides
    host.link = startLink(uoa);
    host.link->currentCharacter = QStringLiteral(" Alice "); // kept as the link holds it
    // An earlier target of another name, handle and type, so that each field checked below must
    // have been written by opening the window.
    modGlobal::Current_Char = WindowInstance("Earlier", 77, Enhanced);
    // Requests made while the link started are counted beforehand; only the one caused by opening
    // the window may be added.
    const int handleRequests = uoa.count(1237);

    wndBoat* window = wndBoat::ShowOver(&mainWindow, host);
    EXPECT_TRUE(window->pmInstance->isHidden());
    EXPECT_EQ(rows(*window), QStringList{"UOA"});
    EXPECT_EQ(window->pmInstance->currentIndex(), 0);
    EXPECT_FALSE(window->lblName->isHidden());
    EXPECT_EQ(window->lblName->text(), " Alice ");
    expectRecord(modGlobal::Current_Char, " Alice ", uoa.gameWindow(), Classic, "the link's record");
    EXPECT_EQ(uoa.count(1237), handleRequests + 1) << "the window handle is asked once";
}

TEST_F(wndBoatTest, WithoutALinkTheGameWindowsAreOfferedAndNoneIsChosen)
{
    // The case without windows has to come first: windows opened in the loop stay on the fixture's
    // desktop for the later turns.
    const struct {
        const char* what;
        bool gameWindows;
        QStringList rows;
    } cases[] = {
        {"no game window", false, {}},
        // The classic clients front to back, then the Enhanced Client.
        {"three game windows", true, {"Dan", "Bea", "Cid"}},
    };
    for (const auto& c : cases) {
        if (c.gameWindows)
            openThreeGameWindows();
        // Opening the window must leave this target untouched, since no row is selected until the
        // user picks one.
        modGlobal::Current_Char = WindowInstance("Earlier", 77, Enhanced);

        wndBoat* window = wndBoat::ShowOver(&mainWindow, host);
        EXPECT_FALSE(window->pmInstance->isHidden()) << c.what;
        EXPECT_EQ(rows(*window), c.rows) << c.what;
        // Index -1 is a combo box without a selection, which holds for the empty list and for the
        // filled one.
        EXPECT_EQ(window->pmInstance->currentIndex(), -1) << c.what;
        EXPECT_TRUE(window->lblName->isHidden()) << c.what;
        expectRecord(modGlobal::Current_Char, "Earlier", 77, Enhanced, c.what);
        // Otherwise the next turn's ShowOver would return the window still open, with the list it
        // took before.
        closeWindow();
    }
}

TEST_F(wndBoatTest, ChoosingARowMakesItsRecordTheTarget)
{
    openThreeGameWindows();
    // Taken from the desktop before the window opens, so that row i of the window can be compared
    // with record i.
    const QList<WindowInstance> listed = core::ui::GetWindowInstances();
    ASSERT_EQ(listed.size(), 3);
    wndBoat* window = wndBoat::ShowOver(&mainWindow, host);
    // Rows count from 0 here and from 1 in the messages: index 1 is "row 2". The selection starts
    // at -1, so this is a real change.
    window->pmInstance->setCurrentIndex(1);
    expectRecord(modGlobal::Current_Char, listed[1].Name, listed[1].hWnd, listed[1].Type, "row 2");
    window->pmInstance->setCurrentIndex(2);
    expectRecord(modGlobal::Current_Char, "Cid", listed[2].hWnd, Enhanced, "row 3");
}

TEST_F(wndBoatTest, TheOpenWindowKeepsItsListAndANewOneListsAnew)
{
    desktop->addWindow("Ultima Online", "Ultima Online - Bea");
    wndBoat* window = wndBoat::ShowOver(&mainWindow, host);
    desktop->addWindow("UOWIN", "UOSA - Cid");
    // The second call returns the open window and does not refresh it, so Cid, opened in between,
    // is missing from the rows.
    EXPECT_EQ(wndBoat::ShowOver(&mainWindow, host), window);
    EXPECT_EQ(rows(*window), QStringList{"Bea"});

    closeWindow();
    ASSERT_EQ(wndBoat::existing(), nullptr);
    // The old pointer is assigned anew because closeWindow() has deleted the window it pointed to.
    window = wndBoat::ShowOver(&mainWindow, host);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rows(*window), (QStringList{"Bea", "Cid"}));
}

} // namespace
