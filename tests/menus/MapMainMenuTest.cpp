// The menu frame: titles, registration, the routing of a choice to its title's evaluator, the
// characters menu and the pop-up road of the on-map controls.
#include "FakeTrackedCharacter.h"
#include "MenuFixture.h"

#include "groupserver/records/ServerInfo.h"
#include "mapview/MapPopupMenu.h"

#include <QAction>

using core::app::App;

namespace {

// The frame with every evaluator replaced by a recorder, and a "Go" menu of one bare entry.
class ProbedMenu : public MapMainMenu {
public:
    using MapMainMenu::MapMainMenu;
    QStringList reached; // "File:Entry" for each evaluation

protected:
    std::unique_ptr<MapMenuEntry> Menu_Build_Go() override
    {
        auto menu = std::make_unique<MapMenuEntry>("Go", MapMenuEntry::TagValue{});
        menu->Add("Britain", QString("Britain"));
        return menu;
    }
    void Menu_Eval_File(const MapMenuEntry* e) override { record("File", e); }
    void Menu_Eval_Find(const MapMenuEntry* e) override { record("Find", e); }
    void Menu_Eval_Go(const MapMenuEntry* e) override { record("Go", e); }
    void Menu_Eval_Markers(const MapMenuEntry* e) override { record("Markers", e); }
    void Menu_Eval_View(const MapMenuEntry* e) override { record("View", e); }

private:
    void record(const QString& evaluator, const MapMenuEntry* e) { reached << evaluator + ":" + e->Text; }
};

class MainMenuFrameTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        probe = std::make_unique<ProbedMenu>(*map);
    }
    std::unique_ptr<ProbedMenu> probe;
};

// Every entry below `menu`, `menu` included, carries `title`.
void expectTitled(const MapMenuEntry& menu, const QString& title)
{
    EXPECT_EQ(menu.Title, title) << menu.Text.toStdString();
    for (const auto& child : menu.Children)
        expectTitled(*child, title);
}

TEST_F(MainMenuFrameTest, TitlesAreMatchedIgnoringCaseAndRecordedAsSpelled)
{
    EXPECT_EQ(MapMainMenu::Titles(), QStringList({"File", "Find", "Markers", "View", "Go"}));
    for (const QString title : {"File", "file", "FIND", "Markers", "mArKeRs", "View", "go"}) {
        const auto menu = probe->Menu(title);
        ASSERT_NE(menu, nullptr) << title.toStdString();
        EXPECT_EQ(menu->Text.toLower(), title.toLower());
        expectTitled(*menu, title);
    }
    for (const QString title : {"", "Edit", " File", "Files", "Characters"})
        EXPECT_EQ(probe->Menu(title), nullptr) << title.toStdString();
}

TEST_F(MainMenuFrameTest, TheGoTitleHasNoMenuUntilTheTravelMenuBuildsIt)
{
    EXPECT_EQ(frame->Menu("Go"), nullptr);
    host.goAvailable = true;
    choose({});
    EXPECT_EQ(menus->shownTitles, QStringList({"File", "Find", "Markers", "View"})) << "a missing menu adds nothing";
}

TEST_F(MainMenuFrameTest, AChoiceReachesTheEvaluatorOfItsTopTitleAtAnyDepth)
{
    App::instance()->Networks << std::make_shared<ServerInfo>("", "Demo", "127.0.0.1", 12000, "demo");
    const auto file = probe->Menu("file");
    const auto again = probe->Menu("FILE");
    ASSERT_NE(file.get(), again.get());
    const MapMenuEntry* network = file->Child("Network")->Child("Demo");
    ASSERT_NE(network, nullptr);
    probe->Handle(network);
    probe->Handle(again->Child("Network")->Child("Disconnect"));
    probe->Handle(probe->Menu("Markers")->Child("Select"));
    probe->Handle(probe->Menu("Find")->Child("Coordinates"));
    probe->Handle(probe->Menu("Go")->Child("Britain"));
    EXPECT_EQ(probe->reached, QStringList({"File:Demo", "File:Disconnect", "Markers:Select", "Find:Coordinates",
                                           "Go:Britain"}));
}

TEST_F(MainMenuFrameTest, NothingOutsideARegisteredMenuIsHandled)
{
    // Before any menu, none, an entry made outside the frame and one under no title of ours.
    probe->Handle(nullptr);
    const MapMenuEntry outside("Exit", {});
    probe->Handle(&outside);
    MapMenuEntry foreign("Exit", {});
    MapMainMenu::Register(foreign, "Edit");
    probe->Handle(&foreign);
    EXPECT_TRUE(probe->reached.isEmpty());

    // An entry of the frame's pop-up that was dismissed is none too.
    menus->path.clear();
    probe->PopUpMainMenu(QPoint());
    EXPECT_TRUE(probe->reached.isEmpty());
}

TEST_F(MainMenuFrameTest, TheCharactersMenuListsTheCharactersUnderView)
{
    // No selector, then an empty one.
    for (int round = 0; round < 2; ++round) {
        const auto menu = probe->CharacterMenu();
        EXPECT_EQ(textsOf(*menu), QStringList({"No characters found", "-", "Next Character"}));
        EXPECT_FALSE(menu->Children[0]->Enabled);
        expectTitled(*menu, "View");
        host.EnsureClientSelector();
    }

    // Two characters of one name: both listed, only the followed one checked.
    auto first = makeCharacter("Ann");
    auto second = makeCharacter("Ann");
    host.selector->AddBrowserCharacter(first);
    host.selector->AddBrowserCharacter(second);
    host.selector->Follow(second);
    const auto menu = probe->CharacterMenu();
    ASSERT_EQ(textsOf(*menu), QStringList({"Ann", "Ann", "-", "Next Character"}));
    EXPECT_FALSE(menu->Children[0]->Checked);
    EXPECT_TRUE(menu->Children[1]->Checked);
    EXPECT_EQ(*menu->Children[1]->TagAs<std::shared_ptr<TrackedCharacter>>(), second);
    for (const auto& entry : menu->Children)
        probe->Handle(entry.get());
    EXPECT_EQ(probe->reached, QStringList({"View:Ann", "View:Ann", "View:-", "View:Next Character"}));

    // A followed character the selector no longer lists checks nothing.
    host.selector->Follow(nullptr);
    const auto unfollowed = probe->CharacterMenu();
    for (const auto& entry : unfollowed->Children)
        EXPECT_FALSE(entry->Checked);
}

TEST_F(MainMenuFrameTest, OnlyTheBuildersLinesAreSeparators)
{
    // Characters named like a line or a mnemonic are entries, shown as their names stand.
    for (const QString name : {"-", "A&B"})
        host.EnsureClientSelector().AddBrowserCharacter(makeCharacter(name));
    const auto menu = probe->CharacterMenu();
    MapPopupMenu popup(*menu);
    QStringList shown;
    for (const QAction* action : popup.Menu().actions())
        shown << (action->isSeparator() ? QString("(line)") : action->text());
    EXPECT_EQ(shown, QStringList({"-", "A&&B", "(line)", "Next Character"}));
    probe->Handle(popup.EntryFor(popup.Menu().actions().first()));
    EXPECT_EQ(probe->reached, QStringList{"View:-"});
}

TEST_F(MainMenuFrameTest, CharacterChoicesFollowAndNextCharacterIsTheOneCommand)
{
    auto ann = makeCharacter("Ann");
    auto bob = makeCharacter("Bob");
    auto* counting = new CountingSelector;
    host.selector.reset(counting);
    host.selector->AddBrowserCharacter(ann);
    host.selector->AddBrowserCharacter(bob);
    host.selector->Follow(ann);

    menus->path = QStringList{"Bob"};
    frame->PopUpCharacterMenu(QPoint());
    EXPECT_EQ(host.selector->Followed(), bob);

    menus->path = QStringList{"Next Character"};
    frame->PopUpCharacterMenu(QPoint());
    EXPECT_EQ(host.selector->Followed(), ann) << "after the last, the first";
    EXPECT_EQ(counting->nexts, 1);
}

TEST_F(MainMenuFrameTest, TheMenuControlShowsGoOnlyWhileItIsAvailable)
{
    probe->PopUpMainMenu(QPoint());
    EXPECT_EQ(menus->shownTitles, QStringList({"File", "Find", "Markers", "View"}));
    host.goAvailable = true;
    menus->path = QStringList{"Go", "Britain"};
    probe->PopUpMainMenu(QPoint());
    EXPECT_EQ(menus->shownTitles, QStringList({"File", "Find", "Markers", "View", "Go"}));
    EXPECT_EQ(probe->reached, QStringList{"Go:Britain"});

    // The strip's overflow: only the titles asked for, under one root.
    menus->path = QStringList{"Markers", "Import ZID"};
    probe->PopUpTitles({"Markers", "Go"}, QPoint());
    EXPECT_EQ(menus->shownTitles, QStringList({"Markers", "Go"}));
    EXPECT_EQ(probe->reached.last(), "Markers:Import ZID");

    // Titles of no menu show nothing.
    const int shown = menus->shownCount;
    probe->PopUpTitles({"Edit", ""}, QPoint());
    EXPECT_EQ(menus->shownCount, shown);
}

} // namespace
