// The Go menu's choices: a phrase goes to the game window, a game window becomes the target of
// later phrases, anything else does nothing. The tag's kind decides, never the text.
#include "MenuFixture.h"

#include "core/ui/GameClientWindows.h"
#include "platform/SimulatedDesktop.h"

namespace {

class GoDispatchTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        modGlobal::Current_Char.reset();
        game = desktop->addWindow("Ultima Online", "Ultima Online - Ann");
        other = desktop->addWindow("Notepad", "notes");
        desktop->setForegroundWindow(other); // the user works in another window
    }
    void TearDown() override
    {
        modGlobal::Current_Char.reset();
        MenuFixture::TearDown();
    }

    /// Chooses an entry of the Go menu carrying `tag`.
    void chooseGo(const QString& text, MapMenuEntry::TagValue tag)
    {
        MapMenuEntry go("Go", {});
        const MapMenuEntry& entry = go.Add(text, std::move(tag));
        MapMainMenu::Register(go, "Go");
        frame->Handle(&entry);
    }

    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    platform::WindowHandle game = 0;
    platform::WindowHandle other = 0;
};

TEST_F(GoDispatchTest, AWindowEntryBecomesTheTargetAndTypesNothing)
{
    const WindowInstance ann("Ann", game, 0);
    chooseGo("Ann", ann);
    ASSERT_TRUE(modGlobal::Current_Char.has_value());
    EXPECT_EQ(modGlobal::Current_Char->hWnd, game);
    EXPECT_EQ(desktop->foregroundWindow(), other) << "nothing was typed";

    // The second choice holds; a destination leaves the target as it was.
    chooseGo("Bob", WindowInstance("Bob", other, 1));
    chooseGo("Britain", QString("Britain"));
    EXPECT_EQ(modGlobal::Current_Char->Name, "Bob");
}

TEST_F(GoDispatchTest, EntriesOfOtherKindsDoNothing)
{
    modGlobal::Current_Char = WindowInstance("Ann", game, 0);
    frame->Handle(nullptr);
    chooseGo("Ann", {});               // untagged, though its text names the window
    chooseGo("Britain", qint64(42));   // a number is no phrase
    chooseGo("Trammel", core::model::MapPoint{1, 2});
    EXPECT_EQ(modGlobal::Current_Char->hWnd, game);
    EXPECT_EQ(desktop->foregroundWindow(), other);
}

TEST_F(GoDispatchTest, APhraseIsTypedIntoTheTargetWindowEvenWhenEmpty)
{
    for (const QString phrase : {"Britain", ""}) {
        SCOPED_TRACE(phrase.toStdString());
        desktop->setForegroundWindow(other);
        modGlobal::Current_Char = WindowInstance("Ann", game, 0);
        chooseGo("Ann", phrase); // the text looks like a window: the tag decides
        EXPECT_EQ(desktop->foregroundWindow(), game) << "the phrase went to the target window";
        EXPECT_EQ(modGlobal::Current_Char->hWnd, game);
    }
}

} // namespace
