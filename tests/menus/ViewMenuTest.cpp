// The View menu: its tree in the states it shows, each command's effect on the map, the window
// and the settings file, and the characters menu's road through the same evaluator.
#include "FakeTrackedCharacter.h"
#include "MenuFixture.h"
#include "StandInUOAssist.h"
#include "TestFacets.h"

#include "core/model/MapMembers.h"
#include "core/model/TrailPosition.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "groupserver/wndChat.h"
#include "platform/SimulatedDesktop.h"
#include "platform/fake/FakeClock.h"
#include "tracking/UOAssistMessage.h"
#include "tracking/UOA_API.h"
#include "tracking/modProc.h"
#include "finder/wndAtlas.h"
#include "travel/wndBoat.h"

#include <QApplication>
#include <QTest>

using core::app::App;
using core::model::MapMembers;
using Character = std::shared_ptr<TrackedCharacter>;

namespace {

// Counts the paints of a widget: the map's deferred repaint shows as one after the events ran.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

class ViewMenuTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        App::instance()->LogAll = true;
    }
    void TearDown() override
    {
        delete wndChat::existing();
        delete wndBoat::existing();
        MenuFixture::TearDown();
    }

    std::unique_ptr<MapMenuEntry> view() { return frame->Menu("View"); }
    QStringList viewTexts() { return textsOf(*view()); }
    /// Picks View > `path` from the "menu" control.
    void chooseView(QStringList path)
    {
        path.prepend("View");
        choose(path);
    }
    ClientSelect& selector() { return host.EnsureClientSelector(); }
    Character addCharacter(const QString& name, bool enhanced = false)
    {
        auto character = std::make_shared<FakeTrackedCharacter>(name, enhanced);
        selector().AddBrowserCharacter(character);
        return character;
    }
    /// The value the settings file holds for `key`, as a new start would read it; empty when
    /// it holds none.
    QString stored(const QString& key)
    {
        core::settings::AppSettings file;
        file.Load();
        return file.Contains(key) ? file.StoredValue(key, "").toString() : QString();
    }
    QStringList checkedTexts(const MapMenuEntry& menu)
    {
        QStringList texts;
        for (const auto& entry : menu.Children)
            if (entry->Checked)
                texts << entry->Text;
        return texts;
    }
    /// Shows the map and lets its first paints pass, so that a paint counted later is a
    /// repaint asked for since.
    PaintCounter& shownMap()
    {
        map->resize(300, 200);
        map->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(map.get()));
        QTest::qWait(20);
        counter = std::make_unique<PaintCounter>(*map);
        return *counter;
    }
    bool repainted(PaintCounter& paints)
    {
        return QTest::qWaitFor([&] { return paints.paints > 0; }, 2000);
    }

    /// Facets 0 and 2, with pictures for the map and listed for the menu.
    void listFacets(TestFacets& facets)
    {
        facets.add(0, QSize(40, 30), Qt::red, Qt::darkRed);
        facets.add(2, QSize(40, 30), Qt::blue, Qt::darkBlue);
        map->setFacetSource(facets.source());
        for (const qint64 id : {0, 2})
            modFacets::Facets() << std::make_shared<MapFacet>(id, "flat.jpg", "rotated.jpg");
    }

    std::unique_ptr<PaintCounter> counter;
};

// --- The tree ---------------------------------------------------------------------------------

TEST_F(ViewMenuTest, TheMenuReadsAsItsTableHasIt)
{
    const QStringList tail{"-", "Show My Marker", "Show My Health", "Show Others Health", "Rotate Map", "-",
                           "Show Window Border", "Keep On Top", "Show Extras", "Clear Movement Trail", "-",
                           "Zoom In", "Zoom Out", "-", "Current Facet", "-", "Window Opacity", "Marker Opacity",
                           "-", "Launch"};
    // No selector, then one that lists nothing: no character rows.
    EXPECT_EQ(viewTexts(), QStringList({"Center On Character", "Next Character"}) + tail);
    selector();
    EXPECT_EQ(viewTexts(), QStringList({"Center On Character", "Next Character"}) + tail);

    // Two characters of one name, the second followed: a line and both, only it checked.
    const Character first = addCharacter("Ann");
    const Character second = addCharacter("Ann");
    selector().Follow(second);
    const auto menu = view();
    ASSERT_EQ(textsOf(*menu), QStringList({"Center On Character", "Next Character", "-", "Ann", "Ann"}) + tail);
    EXPECT_FALSE(menu->Children[3]->Checked);
    EXPECT_TRUE(menu->Children[4]->Checked);
    EXPECT_EQ(*menu->Children[3]->TagAs<Character>(), first);
    EXPECT_EQ(*menu->Children[4]->TagAs<Character>(), second);

    // Only the opacity entries carry names; every entry but "Doderizov" is enabled.
    EXPECT_EQ(textsOf(*menu->Child("Launch")), QStringList({"Atlas", "Chat", "Doderizov"}));
    for (const auto& entry : menu->Children) {
        EXPECT_TRUE(entry->Enabled) << entry->Text.toStdString();
        if (entry->Text != "Window Opacity" && entry->Text != "Marker Opacity")
            for (const auto& child : entry->Children)
                EXPECT_TRUE(child->Name.isEmpty()) << child->Text.toStdString();
    }
}

TEST_F(ViewMenuTest, ChecksShowTheMapAndTheStoredChoicesAsTheyStand)
{
    // Off the map's own flags, and the stored "OnTop" rather than the window.
    map->setShowPlayerMarker(false);
    map->setShowCoords(false);
    host.onTop = true;
    host.border = false;
    QStringList texts = viewTexts();
    EXPECT_FALSE(texts.contains("Show My Health")) << "only while the own marker shows";
    EXPECT_EQ(texts.indexOf("Show Others Health"), texts.indexOf("Show My Marker") + 1);
    EXPECT_EQ(checkedTexts(*view()), QStringList({"Show Others Health"}));

    map->setShowPlayerMarker(true);
    map->setShowPlayerHealth(true);
    map->setShowOthersHealth(false);
    map->setMapIsRotated(true);
    map->setShowCoords(true);
    map->setCenterOnPlayer(true);
    host.border = true;
    store->SetValue("OnTop", true);
    EXPECT_EQ(checkedTexts(*view()), QStringList({"Center On Character", "Show My Marker", "Show My Health",
                                                  "Rotate Map", "Show Window Border", "Keep On Top",
                                                  "Show Extras"}));
}

TEST_F(ViewMenuTest, TheOpacitySubmenusHaveNineStepsAndCheckTheStoredOne)
{
    const auto steps = [](const MapMenuEntry& submenu) {
        QStringList texts;
        for (const auto& entry : submenu.Children)
            texts << entry->Text + "/" + entry->Name + "/" + QString::number(*entry->TagAs<qint64>());
        return texts;
    };
    const auto menu = view();
    EXPECT_EQ(steps(*menu->Child("Window Opacity")),
              QStringList({"100%/window100/100", "90%/window90/90", "80%/window80/80", "70%/window70/70",
                           "60%/window60/60", "50%/window50/50", "40%/window40/40", "30%/window30/30",
                           "20%/window20/20"}));
    EXPECT_EQ(steps(*menu->Child("Marker Opacity")).first(), "100%/marker100/100");
    EXPECT_EQ(steps(*menu->Child("Marker Opacity")).last(), "20%/marker20/20");

    const struct {
        const char* windowAlpha; // null: not stored
        const char* markerTrans;
        QStringList windowChecked;
        QStringList markerChecked;
    } cases[] = {
        {nullptr, nullptr, {"100%"}, {"100%"}},
        {"85", "50", {}, {"50%"}},
        {"20", "10", {"20%"}, {}},
    };
    for (const auto& c : cases) {
        profile.loadSettings();
        if (c.windowAlpha)
            App::instance()->mySettings->SetValue("WindowAlpha", c.windowAlpha);
        if (c.markerTrans)
            App::instance()->mySettings->SetValue("MarkerTrans", c.markerTrans);
        const auto built = view();
        EXPECT_EQ(checkedTexts(*built->Child("Window Opacity")), c.windowChecked) << c.windowAlpha;
        EXPECT_EQ(checkedTexts(*built->Child("Marker Opacity")), c.markerChecked) << c.markerTrans;
    }
}

TEST_F(ViewMenuTest, TheFacetSubmenuListsTheAvailableFacetsEvenNone)
{
    // The menu is kept while its entries are read: Child points into it.
    const auto withoutFacets = view();
    const MapMenuEntry* none = withoutFacets->Child("Current Facet");
    ASSERT_NE(none, nullptr) << "present without facets";
    EXPECT_TRUE(none->Children.empty());

    TestFacets facets(profile.root() + "/facets");
    listFacets(facets);
    map->setFacet(2);
    const auto menu = view();
    const MapMenuEntry& listed = *menu->Child("Current Facet");
    ASSERT_EQ(listed.Children.size(), 2u);
    EXPECT_EQ(listed.Children[0]->Text, modFacets::Facets()[0]->Name);
    EXPECT_EQ(*listed.Children[1]->TagAs<std::shared_ptr<MapFacet>>(), modFacets::Facets()[1]);
    EXPECT_EQ(checkedTexts(listed), QStringList{modFacets::Facets()[1]->Name});
}

// The boat window needs a game client to type into: an Enhanced Client followed, else a
// UOAssist link that knows the shard, asked only in that case and once.
TEST_F(ViewMenuTest, DoderizovIsOfferedForAnEnhancedClientOrAKnownShard)
{
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    StandInUOAssist uoa(*desktop);
    const auto active = std::make_shared<UOA_API>();
    active->OverridehWnd = uoa.messageWindow();
    active->RequestTimeout = 5000;
    active->Start();
    active->Resume();
    ASSERT_TRUE(active->isActive());
    const auto idle = host.link;

    const struct {
        const char* situation;
        bool enhancedFollowed;
        bool activeLink;
        const char* shard;
        bool enabled;
        int shardRequests;
    } cases[] = {
        {"enhanced client followed", true, true, "", true, 0},
        {"idle link", false, false, "Shard One", false, 0},
        {"active link, no shard", false, true, "", false, 1},
        {"active link, a shard", false, true, "Shard One", true, 1},
    };
    for (const auto& c : cases) {
        host.selector.reset();
        if (c.enhancedFollowed)
            selector().Follow(addCharacter("Bea", true));
        host.link = c.activeLink ? active : idle;
        uoa.setShard(c.shard);
        const int before = uoa.count(UOAssistMessage::GetShardName);
        const auto menu = view();
        EXPECT_EQ(menu->Child("Launch")->Child("Doderizov")->Enabled, c.enabled) << c.situation;
        EXPECT_EQ(uoa.count(UOAssistMessage::GetShardName) - before, c.shardRequests) << c.situation;
    }
    host.link = idle;
    // The link ends before the stand-in and the desktop go.
    modProc::UnregisterInstance(active->wnd_Proc->Handle());
    active->Stop();
    for (int i = 0; i < 5 && active->IsRunning(); ++i) {
        clock->advanceMilliseconds(1000);
        active->Resume();
    }
    QCoreApplication::processEvents();
}

// --- The commands -----------------------------------------------------------------------------

// Each display switch flips the map's flag through its setter, stores the flag as it then
// stands under the key the map reads at its start, and the map repaints afterwards.
TEST_F(ViewMenuTest, TheDisplaySwitchesFlipTheMapAndStoreItsFlag)
{
    const struct {
        const char* text;
        const char* key;
        std::function<bool()> flag;
    } cases[] = {
        {"Show My Marker", "ShowPlayerMarker", [&] { return map->ShowPlayerMarker(); }},
        {"Show My Health", "ShowPlayerHealth", [&] { return map->ShowPlayerHealth(); }},
        {"Show Others Health", "ShowOthersHealth", [&] { return map->ShowOthersHealth(); }},
        {"Rotate Map", "RotateMap", [&] { return map->MapIsRotated(); }},
        {"Show Extras", "ShowCoords", [&] { return map->ShowCoords(); }},
    };
    map->setShowPlayerMarker(true); // "Show My Health" shows only with it
    PaintCounter& paints = shownMap();
    for (const auto& c : cases) {
        for (int round = 0; round < 2; ++round) {
            const bool before = c.flag();
            paints.paints = 0;
            chooseView({c.text});
            EXPECT_EQ(paints.paints, 0) << c.text << ": the repaint waits for the event loop";
            EXPECT_EQ(c.flag(), !before) << c.text;
            EXPECT_EQ(stored(c.key), !before ? "True" : "False") << c.text;
            EXPECT_TRUE(repainted(paints)) << c.text;
        }
    }
    EXPECT_FALSE(readFile(profile.settingsFile()).contains("\"OthersHealth\""));
}

TEST_F(ViewMenuTest, HiddenOthersHealthSurvivesANewStart)
{
    map->setShowOthersHealth(true);
    chooseView({"Show Others Health"});
    ASSERT_FALSE(map->ShowOthersHealth());
    profile.loadSettings();
    MapCanvas next;
    next.LoadSettings();
    EXPECT_FALSE(next.ShowOthersHealth());
}

// "Center On Character" and "Keep On Top" go to the opposite of the check mark the menu was
// built with, whatever the state is when the entry is chosen.
TEST_F(ViewMenuTest, CentringAndStayOnTopActOnTheCheckMarkShown)
{
    const auto follow = std::make_shared<MapMembers>("Friend|10,10,1,100,0,0", store);
    const struct {
        const char* text;
        bool shownChecked;
        bool stateAtChoice;
        bool after;
    } cases[] = {
        {"Center On Character", true, true, false},
        {"Center On Character", false, true, true},
        {"Center On Character", true, false, false},
        {"Keep On Top", true, false, false},
        {"Keep On Top", false, false, true},
        {"Keep On Top", false, true, true},
    };
    for (const auto& c : cases) {
        const QString text = c.text;
        const bool centring = text == "Center On Character";
        if (centring)
            map->setCenterOnPlayer(c.shownChecked);
        else
            store->SetValue("OnTop", c.shownChecked);
        const auto menu = view();
        const MapMenuEntry* entry = menu->Child(text);
        ASSERT_EQ(entry->Checked, c.shownChecked) << c.text;
        // The state changes while the menu is open.
        map->setCenterOnPlayer(c.stateAtChoice);
        host.onTop = c.stateAtChoice;
        store->SetValue("OnTop", c.stateAtChoice);
        map->setFollowPlayer(follow);
        frame->Handle(entry);
        if (centring) {
            EXPECT_EQ(map->CenterOnPlayer(), c.after) << c.text << c.shownChecked;
            EXPECT_EQ(stored("CenterOnPlayer"), c.after ? "True" : "False");
            EXPECT_EQ(map->FollowPlayer(), nullptr) << "following a member ends either way";
        } else {
            EXPECT_EQ(host.onTop, c.after) << c.text << c.shownChecked;
            EXPECT_EQ(stored("OnTop"), c.after ? "True" : "False");
        }
    }
}

TEST_F(ViewMenuTest, TheBorderFlipsWhateverTheCheckMarkShowed)
{
    for (const bool border : {true, false}) {
        host.border = border;
        const auto menu = view();
        const MapMenuEntry* entry = menu->Child("Show Window Border");
        EXPECT_EQ(entry->Checked, border);
        host.border = !border; // changed behind the menu
        frame->Handle(entry);
        EXPECT_EQ(host.border, border);
    }
}

TEST_F(ViewMenuTest, ClearingTheTrailEmptiesTheListInPlace)
{
    auto& trail = map->Scene().MovementTrail;
    trail << std::make_shared<core::model::TrailPosition>(1, 2, 0) << std::make_shared<core::model::TrailPosition>(3, 4, 0);
    const auto* list = &trail;
    PaintCounter& paints = shownMap();
    for (int round = 0; round < 2; ++round) { // an empty trail is still repainted
        paints.paints = 0;
        chooseView({"Clear Movement Trail"});
        EXPECT_TRUE(trail.isEmpty());
        EXPECT_EQ(&map->Scene().MovementTrail, list);
        EXPECT_TRUE(repainted(paints));
    }
}

TEST_F(ViewMenuTest, ZoomStepsStopAtTheMapsLimits)
{
    const struct {
        double level;
        qint64 step;
        const char* text;
        double after;
    } cases[] = {
        {1.0, 10, "Zoom In", 1.1},  {1.0, 10, "Zoom Out", 0.9}, {1.0, 25, "Zoom In", 1.25},
        {7.0, 10, "Zoom In", 7.0},  {0.1, 10, "Zoom Out", 0.1}, {6.9, 10, "Zoom In", 7.0},
        {2.0, 0, "Zoom In", 2.0},   {2.0, 0, "Zoom Out", 2.0},
    };
    for (const auto& c : cases) {
        map->setZoomLevel(c.level);
        map->Options().ZoomDelta = c.step;
        chooseView({c.text});
        EXPECT_NEAR(map->ZoomLevel(), c.after, 1e-9) << c.text << " at " << c.level << " by " << c.step;
    }
}

TEST_F(ViewMenuTest, AFacetChoiceSuspendsCentringUntilTheOwnCharacterMoves)
{
    TestFacets facets(profile.root() + "/facets");
    listFacets(facets);
    map->Scene().UserMember = std::make_shared<MapMembers>("Me|10,10,0,100,0,0", store);
    map->setFacet(0);

    for (const qint64 chosen : {2, 0}) { // another facet, then the one shown
        map->CenterOnCharacter(true);
        const QByteArray file = readFile(profile.settingsFile());
        chooseView({"Current Facet", modFacets::DisplayName(chosen)});
        ASSERT_TRUE(WaitForPictures(*map));
        EXPECT_EQ(map->Facet(), chosen);
        EXPECT_FALSE(map->CenterOnPlayer()) << chosen;
        EXPECT_EQ(readFile(profile.settingsFile()), file) << "nothing stored";
        map->UserMoved();
        EXPECT_TRUE(map->CenterOnPlayer()) << chosen;
        ASSERT_TRUE(WaitForPictures(*map));
        EXPECT_EQ(map->Facet(), 0) << "back on the character's facet";
    }

    // With centring off, a move leaves the chosen facet.
    map->CenterOnCharacter(false);
    chooseView({"Current Facet", modFacets::DisplayName(2)});
    map->UserMoved();
    EXPECT_FALSE(map->CenterOnPlayer());
    ASSERT_TRUE(WaitForPictures(*map));
    EXPECT_EQ(map->Facet(), 2);
}

TEST_F(ViewMenuTest, TheOpacityEntriesStoreTheirStepAndApplyItAtOnce)
{
    chooseView({"Window Opacity", "50%"});
    EXPECT_EQ(stored("WindowAlpha"), "50");
    EXPECT_EQ(mapWindow().alpha, 127);

    map->Options().MarkerOpacity = 100;
    chooseView({"Marker Opacity", "50%"});
    EXPECT_EQ(stored("MarkerTrans"), "50");
    EXPECT_EQ(map->Options().MarkerOpacity, 50) << "the markers show the step chosen";
    EXPECT_EQ(checkedTexts(*view()->Child("Marker Opacity")), QStringList{"50%"});
    EXPECT_EQ(checkedTexts(*view()->Child("Window Opacity")), QStringList{"50%"});

    // The name's first six letters decide, in any case; other names change nothing.
    const struct {
        const char* name;
        qint64 percent;
        int windowAlpha;
        qint64 markerOpacity;
    } cases[] = {{"WINDOW30", 30, 76, 50}, {"Marker20", 20, 76, 20}, {"windo40", 40, 76, 20}, {"", 40, 76, 20}};
    for (const auto& c : cases) {
        MapMenuEntry entry(QString::number(c.percent) + "%", c.percent);
        entry.Name = c.name;
        MapMainMenu::Register(entry, "View");
        frame->Handle(&entry);
        EXPECT_EQ(mapWindow().alpha, c.windowAlpha) << c.name;
        EXPECT_EQ(map->Options().MarkerOpacity, c.markerOpacity) << c.name;
    }
}

TEST_F(ViewMenuTest, LaunchOpensOneWindowEach)
{
    ASSERT_EQ(wndChat::existing(), nullptr);
    chooseView({"Launch", "Chat"});
    wndChat* chat = wndChat::existing();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->isVisible());
    EXPECT_EQ(chat->parentWidget(), nullptr);
    chat->close(); // only hidden
    chooseView({"Launch", "Chat"});
    EXPECT_EQ(wndChat::existing(), chat);
    EXPECT_TRUE(chat->isVisible());

    // The boat window over the map's window, one for both choices.
    selector().Follow(addCharacter("Bea", true));
    chooseView({"Launch", "Doderizov"});
    wndBoat* boat = wndBoat::existing();
    ASSERT_NE(boat, nullptr);
    EXPECT_TRUE(boat->isVisible());
    chooseView({"Launch", "Doderizov"});
    EXPECT_EQ(wndBoat::existing(), boat);

    // The atlas, one window for both choices.
    chooseView({"Launch", "Atlas"});
    wndAtlas* atlas = wndAtlas::existing();
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->isVisible());
    chooseView({"Launch", "Atlas"});
    EXPECT_EQ(wndAtlas::existing(), atlas);
    atlas->close();
}

// --- Characters -------------------------------------------------------------------------------

// A character is told by its tag: one named like a command is followed, and nothing else runs.
TEST_F(ViewMenuTest, ACharacterNamedLikeACommandIsFollowed)
{
    const Character first = addCharacter("First");
    const Character chat = addCharacter("Chat");
    const Character zoom = addCharacter("Zoom In");
    selector().Follow(first);
    map->setZoomLevel(1.0);
    for (const Character& wanted : {chat, zoom}) {
        chooseView({wanted == chat ? "Chat" : "Zoom In"});
        EXPECT_EQ(selector().Followed(), wanted);
    }
    menus->path = QStringList{"Chat"};
    frame->PopUpCharacterMenu(QPoint());
    EXPECT_EQ(selector().Followed(), chat);
    EXPECT_EQ(wndChat::existing(), nullptr);
    EXPECT_DOUBLE_EQ(map->ZoomLevel(), 1.0);
}

TEST_F(ViewMenuTest, NextCharacterLogsAndStepsOn)
{
    // None: the selector is made and searches (a desktop without game clients).
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    ASSERT_EQ(host.selector, nullptr);
    chooseView({"Next Character"});
    ASSERT_NE(host.selector, nullptr);
    EXPECT_EQ(profile.logMessages().filter("Next Character from View Menu").size(), 1);

    // One, followed: nothing changes.
    auto* counting = new CountingSelector;
    host.selector.reset(counting);
    const Character only = addCharacter("Ann");
    selector().Follow(only);
    chooseView({"Next Character"});
    EXPECT_EQ(selector().Followed(), only);

    // The last followed: the first comes next, from either menu.
    const Character last = addCharacter("Bob");
    selector().Follow(last);
    menus->path = QStringList{"Next Character"};
    frame->PopUpCharacterMenu(QPoint());
    EXPECT_EQ(selector().Followed(), only);
    EXPECT_EQ(counting->nexts, 2);
    EXPECT_EQ(profile.logMessages().filter("Next Character from View Menu").size(), 3);
}

} // namespace
