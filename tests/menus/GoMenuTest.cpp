// The travel menu chosen through the map's menus on a simulated desktop: what each kind of
// entry types, and into which game window.
#include "KeyEventText.h"
#include "MenuFixture.h"

#include "core/model/ClientType.h"
#include "core/ui/GameClientWindows.h"
#include "platform/SimulatedDesktop.h"
#include "platform/fake/FakeKeyboard.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using core::model::ClientType::Classic;
using core::model::ClientType::Enhanced;

class GoMenuTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        modGlobal::Current_Char.reset();
        savedMaps = core::app::App::instance()->enabledMaps;
        core::app::App::instance()->enabledMaps = {0, 1};
        host.goAvailable = true;
        classic = desktop->addWindow("Ultima Online", "Ultima Online - Ann");
        enhanced = desktop->addWindow("UOWIN", "UOSA - Bea");
        other = desktop->addWindow("Notepad", "notes");
        desktop->setForegroundWindow(other); // the user works in another window
    }
    void TearDown() override
    {
        modGlobal::Current_Char.reset();
        core::app::App::instance()->enabledMaps = savedMaps;
        MenuFixture::TearDown();
    }

    /// What each window received, "window: text" for each that received any.
    QStringList typed() const
    {
        QStringList out;
        for (const auto& [name, window] : {std::pair{"classic", classic}, {"enhanced", enhanced}, {"other", other}})
            if (const QString text = TypedText(desktop->keyEvents(window)); !text.isEmpty())
                out << QStringLiteral("%1: %2").arg(name, text);
        return out;
    }

    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    platform::WindowHandle classic = 0;
    platform::WindowHandle enhanced = 0;
    platform::WindowHandle other = 0;
    QList<qint64> savedMaps;
};

TEST_F(GoMenuTest, ADestinationTypesItsPhraseIntoTheGameWindowThatTakesIt)
{
    enum class Target { Classic, FollowedEnhanced, ClosedClassic };
    const struct {
        const char* what;
        QStringList path;
        Target target;
        QStringList typed;
    } cases[] = {
        {"Buc's Den moongate, classic window chosen", {"Go", "Felucca", "Moongates", "Buc's Den"}, Target::Classic,
         {"classic: Bucs Moongate~"}},
        {"Haven mint, classic window chosen", {"Go", "Trammel", "Mints", "Haven"}, Target::Classic,
         {"classic: Occlo Mint~"}},
        {"followed Enhanced Client", {"Go", "Felucca", "Moongates", "Britain"}, Target::FollowedEnhanced,
         {"enhanced: /s Fel Britain Moongate~"}},
        {"the chosen window has closed", {"Go", "Felucca", "Moongates", "Britain"}, Target::ClosedClassic, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A desktop of its own for each case, so each reads only its own keys.
        platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> scene;
        const auto ann = scene->addWindow("Ultima Online", "Ultima Online - Ann");
        const auto bea = scene->addWindow("UOWIN", "UOSA - Bea");
        auto front = scene->addWindow("Notepad", "notes");
        scene->setForegroundWindow(front);
        host.followedWindow = c.target == Target::FollowedEnhanced ? bea : 0;
        host.followedEnhanced = c.target == Target::FollowedEnhanced;
        // The window is chosen the way a user does, in the menu itself.
        choose({"Go", "Ann"});
        ASSERT_TRUE(modGlobal::Current_Char.has_value());
        ASSERT_EQ(modGlobal::Current_Char->hWnd, ann);
        if (c.target == Target::ClosedClassic) {
            scene->removeWindow(ann);
            // Another window in front: a phrase typed anyway would land in it.
            front = scene->addWindow("Notepad", "in front");
            scene->setForegroundWindow(front);
        }

        choose(c.path);

        QStringList got;
        for (const auto& [name, window] : {std::pair{"classic", ann}, {"enhanced", bea}, {"other", front}, {"none", 0}})
            if (const QString text = TypedText(scene->keyEvents(window)); !text.isEmpty())
                got << QStringLiteral("%1: %2").arg(name, text);
        EXPECT_EQ(got.join(" | "), c.typed.join(" | "));
        if (c.target == Target::ClosedClassic)
            EXPECT_EQ(scene->foregroundWindow(), front) << "nothing came to the front";
        EXPECT_EQ(modGlobal::Current_Char->hWnd, ann) << "a phrase leaves the target as it was";
        modGlobal::Current_Char.reset();
        host.followedWindow = 0;
        host.followedEnhanced = false;
    }
}

// A destination picked with Enter: the phrase waits until the user has let that Enter go, so its
// own closing Enter reaches the game as a press of its own.
TEST_F(GoMenuTest, APhraseWaitsForTheUsersEnterToBeReleased)
{
    platform::ScopedService<platform::Keyboard, platform::FakeKeyboard> keyboard;
    choose({"Go", "Ann"});
    keyboard->enter = true;
    std::atomic<bool> released{false};
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
        keyboard->enter = false;
    });
    choose({"Go", "Felucca", "Moongates", "Britain"});
    const bool releasedBeforeTyping = released;
    user.join();
    EXPECT_TRUE(releasedBeforeTyping);
    EXPECT_EQ(typed(), QStringList{"classic: Fel Britain Moongate~"});
}

TEST_F(GoMenuTest, AWindowEntryBecomesTheTargetAndTypesNothingWhateverItsName)
{
    // Window names are other programs' titles: a line or the placeholder are names too.
    const platform::WindowHandle line = desktop->addWindow("Ultima Online", "Ultima Online - -");
    const platform::WindowHandle none = desktop->addWindow("Ultima Online", "Ultima Online - (No Clients)");
    desktop->setForegroundWindow(other);
    for (const auto& [name, window] : {std::pair{"Ann", classic}, {"Bea", enhanced}, {"-", line}, {"(No Clients)", none}}) {
        SCOPED_TRACE(name);
        choose({"Go", name});
        ASSERT_TRUE(modGlobal::Current_Char.has_value());
        EXPECT_EQ(modGlobal::Current_Char->hWnd, window);
        EXPECT_EQ(modGlobal::Current_Char->Name, name);
        EXPECT_EQ(modGlobal::Current_Char->Type, window == enhanced ? Enhanced : Classic);
    }
    // The next build checks the chosen one and offers the facets.
    const auto go = frame->Menu("Go");
    EXPECT_TRUE(go->Child("(No Clients)")->Checked);
    EXPECT_FALSE(go->Child("Ann")->Checked);
    EXPECT_NE(go->Child("Felucca"), nullptr);
    EXPECT_TRUE(typed().isEmpty());
    EXPECT_EQ(desktop->foregroundWindow(), other);
}

TEST_F(GoMenuTest, TitlesAndThePlaceholderDoNothing)
{
    modGlobal::Current_Char = WindowInstance("Ann", classic, Classic);
    for (const QStringList& path : {QStringList{"Go", "Felucca"}, {"Go", "Trammel", "Mints"}, {"Go", "Go"}}) {
        choose(path);
        EXPECT_EQ(modGlobal::Current_Char->hWnd, classic) << path.join('/').toStdString();
    }

    // No game window: the placeholder, which the pop-up never offers, does nothing either.
    desktop->removeWindow(classic);
    desktop->removeWindow(enhanced);
    modGlobal::Current_Char.reset();
    const auto go = frame->Menu("Go");
    const MapMenuEntry* placeholder = go->Child("(No Clients)");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->Enabled);
    EXPECT_FALSE(go->Enabled);
    frame->Handle(placeholder);
    EXPECT_FALSE(modGlobal::Current_Char.has_value());
    EXPECT_TRUE(typed().isEmpty());
    EXPECT_EQ(desktop->foregroundWindow(), other);
}

} // namespace
