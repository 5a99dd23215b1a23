// Saying a travel phrase: which game window it goes to, with or without "/s ", and that it is
// typed nowhere when that window is missing, closed or stays behind.
#include "../tracking/UOAssistFixture.h"
#include "FakeMapHost.h"
#include "KeyEventText.h"

#include "core/model/ClientType.h"
#include "core/ui/GameClientWindows.h"
#include "travel/modGlobal.h"

#include <gtest/gtest.h>

namespace {

using core::model::ClientType::Classic;
using core::model::ClientType::Enhanced;

enum class Window { None, Followed, Chosen, LinkGame };
enum class Chosen { None, Classic, Enhanced, Closed, Refusing };

TEST(SayPortalTest, ThePhraseGoesToTheFollowedElseTheLinkedElseTheChosenWindow)
{
    const struct {
        const char* what;
        bool followedHasWindow;
        bool followedEnhanced;
        bool linkActive;
        Chosen chosen;
        Window target;
        const char* typed;
    } cases[] = {
        {"followed classic client", true, false, true, Chosen::Enhanced, Window::Followed, "G O Enter"},
        {"followed classic client, none chosen", true, false, false, Chosen::None, Window::Followed, "G O Enter"},
        {"followed Enhanced Client", true, true, true, Chosen::Classic, Window::Followed, "BF S Space G O Enter"},
        {"followed Enhanced Client without a window", false, true, true, Chosen::Classic, Window::Chosen,
         "BF S Space G O Enter"},
        {"followed Enhanced Client, an Enhanced one chosen", false, true, false, Chosen::Enhanced, Window::Chosen,
         "BF S Space G O Enter"},
        {"the link's game window", false, false, true, Chosen::Enhanced, Window::LinkGame, "G O Enter"},
        {"an Enhanced Client chosen", false, false, false, Chosen::Enhanced, Window::Chosen, "BF S Space G O Enter"},
        {"a classic client chosen", false, false, false, Chosen::Classic, Window::Chosen, "G O Enter"},
        {"no target", false, false, false, Chosen::None, Window::None, ""},
        {"a chosen window that closed", false, false, false, Chosen::Closed, Window::None, ""},
        {"a chosen window that stays behind", false, false, false, Chosen::Refusing, Window::None, ""},
        {"no target, followed Enhanced Client", false, true, true, Chosen::None, Window::None, ""},
    };
    for (const auto& c : cases) {
        UOAssistScene scene;
        platform::SimulatedDesktop& desktop = *scene.desktop;
        StandInUOAssist uoa(desktop);
        const auto followed = desktop.addWindow(c.followedEnhanced ? "UOWIN" : "Ultima Online", "Followed");
        const auto chosen = desktop.addWindow(c.chosen == Chosen::Enhanced ? "UOWIN" : "Ultima Online", "Chosen");
        const auto other = desktop.addWindow("Notepad", "In front before");
        desktop.setForegroundWindow(other);

        FakeMapHost host;
        host.followedWindow = c.followedHasWindow ? followed : 0;
        host.followedEnhanced = c.followedEnhanced;
        if (c.linkActive)
            host.link = scene.startLink(uoa);
        if (c.chosen != Chosen::None)
            modGlobal::Current_Char = WindowInstance("Bea", chosen, c.chosen == Chosen::Enhanced ? Enhanced : Classic);
        if (c.chosen == Chosen::Closed)
            desktop.removeWindow(chosen);
        if (c.chosen == Chosen::Refusing)
            desktop.setRefusesForeground(chosen, true);

        modGlobal::SayPortal(host, "go");

        const auto typedInto = [&](platform::WindowHandle w) { return KeyEventText(desktop.keyEvents(w)); };
        const platform::WindowHandle target = c.target == Window::Followed ? followed
                                              : c.target == Window::Chosen ? chosen
                                              : c.target == Window::LinkGame ? uoa.gameWindow()
                                                                               : 0;
        for (const platform::WindowHandle w : {followed, chosen, uoa.gameWindow(), other, platform::WindowHandle(0)})
            EXPECT_EQ(typedInto(w), w == target && target ? c.typed : "") << c.what << ", window " << w;
        if (c.target == Window::None) {
            EXPECT_EQ(desktop.foregroundWindow(), other) << c.what;
            const QStringList said = scene.log().filter("SayPortal:");
            EXPECT_EQ(said.size(), 1) << c.what;
        } else {
            EXPECT_EQ(desktop.foregroundWindow(), target) << c.what;
        }
        modGlobal::Current_Char.reset();
    }
}

} // namespace
