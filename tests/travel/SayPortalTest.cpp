// Saying a travel phrase: which game window it goes to, with or without "/s ", that it is
// typed nowhere when that window is missing, closed or stays behind, and not at all, with a
// notice, when the keyboard layout cannot type it whole.
#include "../tracking/UOAssistFixture.h"
#include "FakeMapHost.h"
#include "KeyEventText.h"

#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/ClientType.h"
#include "core/ui/GameClientWindows.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/fake/FakeHostTyping.h"
#include "travel/modGlobal.h"

#include <gtest/gtest.h>

namespace {

using core::model::ClientType::Classic;
using core::model::ClientType::Enhanced;

// Each case sets up simulated windows and a fake map host, calls modGlobal::SayPortal once, and
// then reads which window received which keys, what notice the host got and which window is in
// front. The host supplies the followed window and the link; the chosen window comes from the
// global modGlobal::Current_Char, which has to be cleared between cases. The second test uses a
// single desktop for several phrases and changes the fake keyboard layout between them, so its
// later expectations build on the earlier calls.
enum class Window { None, Followed, Chosen, LinkGame };
// Closed and Refusing are set up as a classic window that is then removed or made to refuse the
// front.
enum class Chosen { None, Classic, Enhanced, Closed, Refusing };

// A followed window wins over the link and the chosen window. Without one, the link's game window
// comes next, but it is passed over when the followed client is Enhanced: with the link active and
// a classic window chosen, the phrase goes to the chosen one. With no window chosen either, it
// goes nowhere.
TEST(SayPortalTest, ThePhraseGoesToTheFollowedElseTheLinkedElseTheChosenWindow)
{
    const struct {
        const char* what;
        bool followedHasWindow;
        // This also decides the prefix when the phrase falls back to the chosen window: Enhanced
        // followed without a window and Classic chosen still gives "/s go".
        bool followedEnhanced;
        bool linkActive;
        Chosen chosen;
        Window target;
        // BF is the key for "/", so "/s go" reads BF S Space G O Enter and a plain "go" reads G O
        // Enter.
        const char* typed;
        const char* told = ""; // the notice shown, if any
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
        {"a chosen window that closed", false, false, false, Chosen::Closed, Window::None, "",
         "\"go\" was not typed into the game: the game window has closed."},
        {"a chosen window that stays behind", false, false, false, Chosen::Refusing, Window::None, "",
         "\"go\" was not typed into the game: the game window did not come to the front."},
        {"no target, followed Enhanced Client", false, true, true, Chosen::None, Window::None, ""},
    };
    for (const auto& c : cases) {
        UOAssistScene scene;
        platform::SimulatedDesktop& desktop = *scene.desktop;
        StandInUOAssist uoa(desktop);
        const auto followed = desktop.addWindow(c.followedEnhanced ? "UOWIN" : "Ultima Online", "Followed");
        const auto chosen = desktop.addWindow(c.chosen == Chosen::Enhanced ? "UOWIN" : "Ultima Online", "Chosen");
        const auto other = desktop.addWindow("Notepad", "In front before");
        // A window that is no target starts in front, so a failed phrase can be seen to leave the
        // front window as it was.
        desktop.setForegroundWindow(other);

        FakeMapHost host;
        // Handle 0 stands for a followed client whose window is not known, whatever
        // followedEnhanced says.
        host.followedWindow = c.followedHasWindow ? followed : 0;
        host.followedEnhanced = c.followedEnhanced;
        if (c.linkActive)
            host.link = scene.startLink(uoa);
        if (c.chosen != Chosen::None)
            modGlobal::Current_Char = WindowInstance("Bea", chosen, c.chosen == Chosen::Enhanced ? Enhanced : Classic);
        // The window is removed only after Current_Char has recorded it, so the record holds a
        // handle that no longer exists.
        if (c.chosen == Chosen::Closed)
            desktop.removeWindow(chosen);
        if (c.chosen == Chosen::Refusing)
            desktop.setRefusesForeground(chosen, true);

        modGlobal::SayPortal(host, "go");

        const auto typedInto = [&](platform::WindowHandle w) { return KeyEventText(desktop.keyEvents(w)); };
        // The expected window is turned into a handle after the call; 0 means that no window may
        // receive keys.
        const platform::WindowHandle target = c.target == Window::Followed ? followed
                                              : c.target == Window::Chosen ? chosen
                                              : c.target == Window::LinkGame ? uoa.gameWindow()
                                                                               : 0;
        // Handle 0 is checked too, because the simulated desktop records there what is typed while
        // no window is in front.
        for (const platform::WindowHandle w : {followed, chosen, uoa.gameWindow(), other, platform::WindowHandle(0)})
            EXPECT_EQ(typedInto(w), w == target && target ? c.typed : "") << c.what << ", window " << w;
        // Having no target at all gives no notice, while a chosen window that closed or stayed
        // behind gives exactly one.
        EXPECT_EQ(host.notices, *c.told ? QStringList{c.told} : QStringList()) << c.what;
        if (c.target == Window::None) {
            EXPECT_EQ(desktop.foregroundWindow(), other) << c.what;
            // A phrase that goes nowhere leaves exactly one log line, even where the user is told
            // nothing.
            const QStringList said = scene.log().filter("SayPortal:");
            EXPECT_EQ(said.size(), 1) << c.what;
        } else {
            EXPECT_EQ(desktop.foregroundWindow(), target) << c.what;
        }
        // Current_Char outlives the scene, so without this a later row with nothing chosen would
        // find this row's window.
        modGlobal::Current_Char.reset();
    }
}

// A display whose layout has no "/" (as some have none at their first two levels): the Enhanced
// Client's "/s " phrase is typed not at all, the game stays behind and the user is told; the
// classic client's phrase, which needs no "/", goes as ever. The layout is asked at each phrase.
TEST(SayPortalTest, APhraseTheLayoutCannotTypeWholeTypesNothingAndSaysSo)
{
    TestProfile profile;
    profile.useResourceFolder();
    profile.loadSettings();
    core::app::App::instance()->LogAll = true;
    auto typing = std::make_unique<platform::FakeHostTyping>(U"/");
    // The reference is taken before the pointer is moved into the desktop; the object itself stays
    // put, so the test can still read its events and change its keyless characters.
    platform::FakeHostTyping& layout = *typing;
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop(nullptr, std::move(typing));
    const auto game = desktop->addWindow("UOWIN", "UOSA - Bea");
    const auto other = desktop->addWindow("Notepad", "In front before");
    desktop->setForegroundWindow(other);
    const auto typedInto = [&](platform::WindowHandle w) { return KeyEventText(desktop->keyEvents(w)); };
    // The notice quotes the phrase with its prefix, since the "/" that cannot be typed comes from
    // the prefix and not from the caller's text.
    const QString refusal = QStringLiteral(
        "\"/s Fel Britain Moongate\" was not typed into the game: the keyboard layout has no key for \"/\".");

    FakeMapHost host;
    host.followedWindow = game;
    host.followedEnhanced = true;
    modGlobal::SayPortal(host, "Fel Britain Moongate");
    EXPECT_EQ(typedInto(game), "");
    EXPECT_EQ(typedInto(other), "");
    // The window records could be empty although keys had gone out to the display, so the fake
    // layout's own events are checked as well.
    EXPECT_EQ(layout.events.size(), 0u) << "nothing reached the display either";
    EXPECT_EQ(desktop->foregroundWindow(), other) << "the game stays behind";
    EXPECT_EQ(host.notices, QStringList{refusal});
    EXPECT_EQ(profile.logMessages().filter("SayPortal:"), QStringList{"SayPortal: " + refusal});

    // The same window now counts as classic, so the prefix is dropped. Its record was still empty,
    // so it holds this phrase alone.
    host.followedEnhanced = false;
    modGlobal::SayPortal(host, "go");
    EXPECT_EQ(typedInto(game), "G O Enter");
    // Still the one notice from the refused phrase: a phrase that is typed adds none.
    EXPECT_EQ(host.notices.size(), 1);

    // The layout changed: "/" has a key now, and "é" none.
    layout.keyless = U"é";
    // A new window starts with an empty record, so the keys already typed into the first one do
    // not mix in.
    const auto next = desktop->addWindow("UOWIN", "UOSA - Cid");
    host.followedWindow = next;
    host.followedEnhanced = true;
    modGlobal::SayPortal(host, "go");
    EXPECT_EQ(typedInto(next), "BF S Space G O Enter");
    modGlobal::SayPortal(host, "Café");
    // The record is unchanged from the phrase before: not even the C, A and F ahead of the missing
    // "é" were typed.
    EXPECT_EQ(typedInto(next), "BF S Space G O Enter");
    // Index 1 is the second refusal, as the "go" phrases between added nothing. value() gives an
    // empty string if that notice is absent, so the check fails without reading past the end.
    EXPECT_EQ(host.notices.value(1),
              "\"/s Café\" was not typed into the game: the keyboard layout has no key for \"é\".");
}

} // namespace
