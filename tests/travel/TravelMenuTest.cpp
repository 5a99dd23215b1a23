// The travel menu "Go" as a tree: which game windows it lists and checks, when it offers the
// facets, and every destination with its phrase.
#include "FakeMapHost.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/ui/GameClientWindows.h"
#include "mapview/MapMenuEntry.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "travel/modGlobal.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using core::app::App;

/// `menu`'s entries one a line: the text, "[x]" when checked, "(off)" when disabled, "-" for a
/// separator, "[w]" for a window's tag.
QStringList lines(const MapMenuEntry& menu)
{
    // Separators are asked for before the text is looked at, so a bare "-" in the result stands
    // only for a real separator. A window that happens to be named "-" takes the text path and
    // comes out as "- [w]".
    QStringList out;
    for (const auto& child : menu.Children) {
        if (child->IsSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        QString line = child->Text;
        // The marks are added in a fixed order, "[w]", then "[x]", then "(off)", which the
        // expected strings must follow: a chosen window reads "Ann [w] [x]".
        if (child->TagAs<WindowInstance>())
            line += QStringLiteral(" [w]");
        if (child->Checked)
            line += QStringLiteral(" [x]");
        if (!child->Enabled)
            line += QStringLiteral(" (off)");
        out << line;
    }
    return out;
}

/// Every leaf below `menu` as "Path/To/Text = phrase" and every separator as "Path/-", in
/// menu order.
void walk(const MapMenuEntry& menu, const QString& path, QStringList& out)
{
    // Recursion hands each submenu its own text and a slash as the new path, so "Felucca/" becomes
    // "Felucca/Mints/" and a leaf there "Felucca/Mints/Britain = Fel Britain Mint". Submenus add
    // no line themselves. A leaf without a string tag is written as "(no phrase)", which makes the
    // comparison fail with its place shown instead of dereferencing null. Lines are appended;
    // `out` is not cleared.
    for (const auto& child : menu.Children) {
        if (child->IsSeparator())
            out << path + QStringLiteral("-");
        else if (child->IsSubmenu())
            walk(*child, path + child->Text + QLatin1Char('/'), out);
        else
            out << path + child->Text + QStringLiteral(" = ") + (child->TagAs<QString>() ? *child->TagAs<QString>() : QStringLiteral("(no phrase)"));
    }
}

// The chosen character and the list of enabled maps are shared state that outlives a test, so the
// fixture sets both to a known start and puts them back.
class TravelMenuTest : public ProfileTest {
protected:
    void SetUp() override
    {
        modGlobal::Current_Char.reset();
        // Saved before the next line overwrites it; TearDown has no other copy to restore from.
        savedMaps = App::instance()->enabledMaps;
        // All six maps are enabled, so a test sees every facet unless it sets a shorter list
        // itself.
        App::instance()->enabledMaps = {0, 1, 2, 3, 4, 5};
    }
    void TearDown() override
    {
        modGlobal::Current_Char.reset();
        App::instance()->enabledMaps = savedMaps;
    }

    // Windows added to this desktop are the ones the menu finds. It lives as long as the fixture
    // object, hence one test.
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    FakeMapHost host;
    QList<qint64> savedMaps;
};

// The facets in menu order, which is also the order the joined comparisons depend on.
const QStringList AllFacets{"Felucca", "Trammel", "Malas", "Tokuno", "TerMur", "Ilshenar"};

// Each case sets the desktop, the choice and the link, then builds the menu anew and compares it
// whole. The facets appear when the link is active or a character has been chosen, and with an
// inactive link a separator divides them from the windows above.
TEST_F(TravelMenuTest, WindowsAndFacetsFollowTheLinkTheWindowsAndTheChoice)
{
    // Ann stands for the second listed window and AnnByOtherHandle for the first, both bearing
    // that name. Gone has the name but a handle that belongs to no listed window.
    enum class Chosen { None, Ann, AnnByOtherHandle, Gone };
    // The root is enabled when the link is active or a window exists. An earlier choice does not
    // enable it: with no windows and Gone chosen, the facets are listed below the placeholder
    // while the root stays off.
    const struct {
        const char* what;
        bool linkActive;
        bool windows;
        Chosen chosen;
        QStringList entries;
        bool rootEnabled;
    } cases[] = {
        {"the active link: destinations only, none chosen", true, true, Chosen::None, AllFacets, true},
        {"no windows, none chosen", false, false, Chosen::None, {"(No Clients) (off)"}, false},
        {"no windows, one chosen earlier", false, false, Chosen::Gone,
         QStringList{"(No Clients) (off)", "-"} + AllFacets, false},
        {"windows, none chosen", false, true, Chosen::None, {"Ann [w]", "Ann [w]", "Cid [w]"}, true},
        {"a window chosen", false, true, Chosen::Ann,
         QStringList{"Ann [w]", "Ann [w] [x]", "Cid [w]", "-"} + AllFacets, true},
        {"the other window of that name chosen", false, true, Chosen::AnnByOtherHandle,
         QStringList{"Ann [w] [x]", "Ann [w]", "Cid [w]", "-"} + AllFacets, true},
        {"a chosen window since closed", false, true, Chosen::Gone,
         QStringList{"Ann [w]", "Ann [w]", "Cid [w]", "-"} + AllFacets, true},
    };
    // The trace names the case in every failure below it, since the expectations are the same
    // lines for all cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new desktop for each turn, so the windows of one case do not add up with those of the
        // next; the count asserted below relies on it.
        platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> scene;
        if (c.windows) {
            // Classic clients are listed first, then Enhanced Clients.
            scene->addWindow("UOWIN", "UOSA - Cid");
            // Two windows with one name on purpose: only the handle can tell which of them is to
            // be checked.
            scene->addWindow("Ultima Online", "Ultima Online - Ann");
            scene->addWindow("Ultima Online", "Ultima Online - Ann");
        }
        // The same listing supplies the handles for the choice and the records the tags are
        // compared with. The size is asserted first because the cases rely on having two windows
        // named Ann at the front.
        const QList<WindowInstance> listed = core::ui::GetWindowInstances();
        ASSERT_EQ(listed.size(), c.windows ? 3 : 0);
        const platform::WindowHandle second = listed.size() > 1 ? listed[1].hWnd : 0;
        // Without windows both handles stay 0. No such case uses them, as Ann and AnnByOtherHandle
        // occur only together with windows.
        const platform::WindowHandle first = listed.size() > 0 ? listed[0].hWnd : 0;
        // Letter case of the chosen name does not matter, its handle does.
        modGlobal::Current_Char.reset();
        // "ANN" with the second handle must check the second "Ann" entry and leave the first
        // unchecked, although the name fits both.
        if (c.chosen == Chosen::Ann)
            modGlobal::Current_Char = WindowInstance("ANN", second, 0);
        if (c.chosen == Chosen::AnnByOtherHandle)
            modGlobal::Current_Char = WindowInstance("ann", first, 0);
        // The name fits two listed windows but the handle fits neither, so no entry may be
        // checked; the choice still brings the facets.
        if (c.chosen == Chosen::Gone)
            modGlobal::Current_Char = WindowInstance("Ann", 999999, 0);
        host.link->setIsActive(c.linkActive);

        // The menu is built from the state at the time of the call, so the choice and the link
        // have to be set before it.
        const auto go = modGlobal::Menu_Portal(host);
        EXPECT_EQ(go->Text, "Go");
        EXPECT_TRUE(std::holds_alternative<std::monostate>(go->Tag));
        EXPECT_EQ(go->Enabled, c.rootEnabled);
        // Joined into one string, so that a failure prints the whole menu, order and marks
        // included.
        EXPECT_EQ(lines(*go).join(" | "), c.entries.join(" | "));
        // Every window entry must carry the handle and the name of a window really listed. Entries
        // without a window tag, such as facets, separators and the placeholder, are passed over.
        for (const auto& child : go->Children)
            if (const WindowInstance* w = child->TagAs<WindowInstance>())
                EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const WindowInstance& l) { return l.hWnd == w->hWnd && l.Name == w->Name; }));
    }
    host.link->setIsActive(false);
}

TEST_F(TravelMenuTest, OnlyTheFacetsWithMapsAreOfferedFeluccaAlways)
{
    // With the link active the menu holds no windows and no separator, so its lines are the facet
    // names alone.
    host.link->setIsActive(true);
    // The order of the map numbers has no effect: {5, 2} still gives TerMur before Ilshenar, and
    // the shuffled list of all six gives AllFacets. The empty list and {0} give the same menu,
    // because Felucca does not depend on the list.
    const struct {
        QList<qint64> maps;
        QStringList facets;
    } cases[] = {
        {{}, {"Felucca"}},
        {{5, 2}, {"Felucca", "TerMur", "Ilshenar"}},
        {{1, 3}, {"Felucca", "Trammel", "Malas"}},
        {{0}, {"Felucca"}},
        {{4, 2, 1, 0, 5, 3}, AllFacets},
    };
    for (const auto& c : cases) {
        // Changed without restoring here, as TearDown puts back the list that was saved before the
        // test.
        App::instance()->enabledMaps = c.maps;
        EXPECT_EQ(lines(*modGlobal::Menu_Portal(host)).join(','), c.facets.join(','));
    }
    host.link->setIsActive(false);
}

// Windows are named by other programs: a name that looks like a line or the placeholder is a
// window all the same.
TEST_F(TravelMenuTest, WindowsNamedLikeALineOrThePlaceholderAreWindows)
{
    // The part after "Ultima Online - " is the window's name, so these three are called "(No
    // Clients)", "-" and "A&B".
    desktop->addWindow("Ultima Online", "Ultima Online - (No Clients)");
    desktop->addWindow("Ultima Online", "Ultima Online - -");
    desktop->addWindow("Ultima Online", "Ultima Online - A&B");
    const auto go = modGlobal::Menu_Portal(host);
    // The real placeholder would leave the root disabled. A window of the same text must not, so
    // the decision cannot rest on the text.
    EXPECT_TRUE(go->Enabled);
    // The window added last is listed first. Every entry has "[w]" and none "(off)", and the
    // ampersand stays as it is in the name.
    EXPECT_EQ(lines(*go).join(" | "), "A&B [w] | - [w] | (No Clients) [w]");
}

// Transcribed by hand, entry by entry, from the game's travel vocabulary.
const QStringList Destinations{
    "Felucca/Mints/Britain = Fel Britain Mint",
    "Felucca/Mints/Buc's Den = Fel Bucs Mint",
    "Felucca/Mints/Cove = Fel Cove Mint",
    "Felucca/Mints/Jhelom = Fel Jhelom Mint",
    "Felucca/Mints/Magincia = Fel Magincia Mint",
    "Felucca/Mints/Minoc = Fel Minoc Mint",
    "Felucca/Mints/Moonglow = Fel Moonglow Mint",
    "Felucca/Mints/Nujelm = Fel Nujelm Mint",
    "Felucca/Mints/Occlo = Fel Occlo Mint",
    "Felucca/Mints/Serpent's Hold = Fel Serpent Mint",
    "Felucca/Mints/Skara Brae = Fel Skara Mint",
    "Felucca/Mints/Trinsic = Fel Trinsic Mint",
    "Felucca/Mints/Vesper = Fel Vesper Mint",
    "Felucca/Mints/Wind = Fel Wind Mint",
    "Felucca/Mints/Yew = Fel Yew Mint",
    "Felucca/Moongates/Britain = Fel Britain Moongate",
    "Felucca/Moongates/Buc's Den = Bucs Moongate",
    "Felucca/Moongates/Jhelom = Fel Jhelom Moongate",
    "Felucca/Moongates/Magincia = Fel Magincia Moongate",
    "Felucca/Moongates/Minoc = Fel Minoc Moongate",
    "Felucca/Moongates/Moonglow = Fel Moonglow Moongate",
    "Felucca/Moongates/Skara = Fel Skara Moongate",
    "Felucca/Moongates/Trinsic = Fel Trinsic Moongate",
    "Felucca/Moongates/Vesper = Fel Vesper Moongate",
    "Felucca/Moongates/Yew = Fel Yew Moongate",
    "Felucca/Dungeons/Covetous = Fel Dungeon Covetous",
    "Felucca/Dungeons/Deceit = Fel Dungeon Deceit",
    "Felucca/Dungeons/Despise = Fel Dungeon Despise",
    "Felucca/Dungeons/Destard = Fel Dungeon Destard",
    "Felucca/Dungeons/Fire = Fel Dungeon Fire",
    "Felucca/Dungeons/Hythloth = Fel Dungeon Hythloth",
    "Felucca/Dungeons/Ice = Fel Dungeon Ice",
    "Felucca/Dungeons/Orc = Fel Dungeon Orc",
    "Felucca/Dungeons/Shame = Fel Dungeon Shame",
    "Felucca/Dungeons/Wind = Fel Dungeon Wind",
    "Felucca/Dungeons/Wrong = Fel Dungeon Wrong",
    "Trammel/Mints/Britain = Britain Mint",
    "Trammel/Mints/Buc's Den = Bucs Mint",
    "Trammel/Mints/Cove = Cove Mint",
    "Trammel/Mints/Haven = Occlo Mint",
    "Trammel/Mints/Jhelom = Jhelom Mint",
    "Trammel/Mints/Magincia = Magincia Mint",
    "Trammel/Mints/Minoc = Minoc Mint",
    "Trammel/Mints/Moonglow = Moonglow Mint",
    "Trammel/Mints/Nujelm = Nujelm Mint",
    "Trammel/Mints/Serpent's Hold = Serpent Mint",
    "Trammel/Mints/Skara Brae = Skara Mint",
    "Trammel/Mints/Trinsic = Trinsic Mint",
    "Trammel/Mints/Vesper = Vesper Mint",
    "Trammel/Mints/Wind = Wind Mint",
    "Trammel/Mints/Yew = Yew Mint",
    "Trammel/Moongates/Britain = Britain Moongate",
    "Trammel/Moongates/New Haven = Haven Moongate",
    "Trammel/Moongates/Jhelom = Jhelom Moongate",
    "Trammel/Moongates/Magincia = Magincia Moongate",
    "Trammel/Moongates/Minoc = Minoc Moongate",
    "Trammel/Moongates/Moonglow = Moonglow Moongate",
    "Trammel/Moongates/Skara = Skara Moongate",
    "Trammel/Moongates/Trinsic = Trinsic Moongate",
    "Trammel/Moongates/Vesper = Vesper Moongate",
    "Trammel/Moongates/Yew = Yew Moongate",
    "Trammel/Dungeons/Covetous = Dungeon Covetous",
    "Trammel/Dungeons/Deceit = Dungeon Deceit",
    "Trammel/Dungeons/Despise = Dungeon Despise",
    "Trammel/Dungeons/Destard = Dungeon Destard",
    "Trammel/Dungeons/Fire = Dungeon Fire",
    "Trammel/Dungeons/Hythloth = Dungeon Hythloth",
    "Trammel/Dungeons/Ice = Dungeon Ice",
    "Trammel/Dungeons/Orc = Dungeon Orc",
    "Trammel/Dungeons/Shame = Dungeon Shame",
    "Trammel/Dungeons/Underworld = Dungeon Underworld",
    "Trammel/Dungeons/Wind = Dungeon Wind",
    "Trammel/Dungeons/Wrong = Dungeon Wrong",
    "Malas/Luna Mint = Luna Mint",
    "Malas/Luna Gate = Luna Moongate",
    "Malas/Umbra Gate = Umbra Moongate",
    "Malas/-",
    "Malas/Bedlam = Dungeon Bedlam",
    "Malas/Labyrinth = Dungeon Labyrinth",
    "Tokuno/Zento Mint = Zento Mint",
    "Tokuno/-",
    "Tokuno/Isamu = Isamu Moongate",
    "Tokuno/Makoto = Makoto Moongate",
    "Tokuno/Homare = Homare Moongate",
    "Tokuno/-",
    "Tokuno/Citadel = Dungeon Citadel",
    "Tokuno/Fandancer = Dungeon Fandancer",
    "Tokuno/Mines = Dungeon Mines",
    "TerMur/Mint = TerMur Mint",
    "TerMur/Moongate = TerMur Moongate",
    "TerMur/-",
    "TerMur/Abyss = Dungeon Abyss",
    "Ilshenar/Mint = Ilshenar Mint",
    "Ilshenar/Moongates/Chaos = Chaos Moongate",
    "Ilshenar/Moongates/Compassion = Compassion Moongate",
    "Ilshenar/Moongates/Honesty = Honesty Moongate",
    "Ilshenar/Moongates/Honor = Honor Moongate",
    "Ilshenar/Moongates/Humility = Humility Moongate",
    "Ilshenar/Moongates/Justice = Justice Moongate",
    "Ilshenar/Moongates/Sacrifice = Sacrifice Moongate",
    "Ilshenar/Moongates/Valor = Valor Moongate",
};

// The whole tree is compared with the list above as one text, so a missing, added, moved or
// reworded entry fails, and so does a misplaced separator.
TEST_F(TravelMenuTest, EveryDestinationWithItsPhraseInItsPlace)
{
    // The active link keeps windows out of the tree; walk would write them as leaves with "(no
    // phrase)".
    host.link->setIsActive(true);
    const auto go = modGlobal::Menu_Portal(host);
    // The link can be switched off before the tree is walked, since the menu is already built and
    // only its entries are read from here on.
    host.link->setIsActive(false);
    QStringList built;
    walk(*go, QString(), built);
    EXPECT_EQ(built.join('\n'), Destinations.join('\n'));
    // Separator lines have no " = " and drop out of the count. The rest is Felucca 36, Trammel 37,
    // Malas 5, Tokuno 7, TerMur 3 and Ilshenar 9, together 97. The figure guards against an entry
    // lost from both the menu and the list.
    EXPECT_EQ(built.filter(" = ").size(), 97);

    // Only the destinations carry a tag; the facet and group titles carry none and are enabled.
    const auto untagged = [](const MapMenuEntry& e) { return std::holds_alternative<std::monostate>(e.Tag); };
    // The root's children are the facets and nothing else here, because the link was active when
    // the menu was built.
    for (const auto& facet : go->Children) {
        EXPECT_TRUE(untagged(*facet) && facet->Enabled && !facet->Checked) << facet->Text.toStdString();
        // Groups such as "Mints" are found one level down. Direct destinations such as "Luna Mint"
        // are skipped, as they do carry a tag.
        for (const auto& entry : facet->Children)
            if (entry->IsSubmenu())
                EXPECT_TRUE(untagged(*entry) && entry->Enabled) << entry->Text.toStdString();
    }
}

TEST_F(TravelMenuTest, TenWindowsAndEveryFacetBuildWithinAMillisecond)
{
    // Odd numbers become Enhanced Clients and even ones classic clients, five of each, named Char0
    // to Char9.
    for (int i = 0; i < 10; ++i)
        desktop->addWindow(i % 2 ? "UOWIN" : "Ultima Online",
                           (i % 2 ? "UOSA - Char" : "Ultima Online - Char") + std::to_string(i));
    // One of the listed windows is chosen so that the separator and the facets are built too;
    // without a choice the menu would hold the ten windows alone.
    modGlobal::Current_Char = core::ui::GetWindowInstances().at(3);
    // Starts at the largest value, so the first run always replaces it.
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 5; ++run) { // the best of a few runs: the machine is shared
        QElapsedTimer clock;
        clock.start();
        // Only the build lies between start and reading. The menu is destroyed at the end of the
        // turn, after the time has been taken.
        const auto go = modGlobal::Menu_Portal(host);
        best = std::min(best, clock.nsecsElapsed());
        // Ten windows, one separator and six facets, 17 entries: the time counts only if the full
        // menu was built.
        ASSERT_EQ(go->Children.size(), 10u + 1u + 6u);
    }
    // The clock gives nanoseconds, and 1,000,000 of them are the millisecond in the test's name.
    EXPECT_LE(best, 1'000'000);
}

} // namespace
