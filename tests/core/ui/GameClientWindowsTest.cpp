/*
 * Checks how desktop windows become a list of game clients, each with a name, handle and type
 * taken from its window class and title. ScopedService puts a SimulatedDesktop in the place of
 * Desktop while it is in scope. The tests add windows to that desktop first and then call
 * GetWindowInstances, which reads them from there.
 */
#include "core/ui/GameClientWindows.h"

#include "platform/Desktop.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"

#include <gtest/gtest.h>

namespace {

using platform::Desktop;
using platform::SimulatedDesktop;

// One window and the entry expected for it; name and type are not compared when listed is false.
struct TitleCase {
    const char* windowClass;
    const char* title;
    bool listed;
    const char* name;
    qint64 type;
};

TEST(GetWindowInstancesTest, TitlesGiveNamesAndTypes)
{
    // Class and title both have to fit: Notepad fails by its title, Other by its class. The
    // classic name is the title less 16 characters, the length of "Ultima Online - ", taken from
    // the right. "My Ultima Online - Bob" has 22, so its last 6 remain, and a title of 16 or fewer
    // gives an empty name.
    const TitleCase cases[] = {
        {"Ultima Online", "Ultima Online - Bob", true, "Bob", 0},
        {"ultima online", "ULTIMA ONLINE - Ann Lee", true, "Ann Lee", 0},
        {"Ultima Online", "Ultima Online - ", true, "", 0},
        {"Ultima Online", "Ultima Online", true, "", 0}, // before login: listed, its name left open
        {"Ultima Online", "ultima online -", true, "", 0},
        {"Ultima Online", "Notepad", false, "", 0},
        {"Ultima Online", "My Ultima Online - Bob", true, " - Bob", 0}, // the last L - 16 characters
        {"UOWIN", "UOSA - Bob", true, "Bob", 1},
        {"UOWIN", "uosa - Zoë", true, "Zoë", 1},
        {"UOWIN", "Enhanced Client", false, "", 1},
        {"Other", "Ultima Online - Bob", false, "", 0},
    };
    for (const TitleCase& c : cases) {
        // A new desktop for each case, so windows of earlier cases cannot add to the count.
        platform::ScopedService<Desktop, SimulatedDesktop> desktop;
        const platform::WindowHandle handle = desktop->addWindow(c.windowClass, c.title);
        const QList<WindowInstance> list = core::ui::GetWindowInstances();
        // Has to be an ASSERT, since list[0] is read below.
        ASSERT_EQ(list.size(), c.listed ? 1 : 0) << c.title;
        if (!c.listed)
            continue;
        EXPECT_EQ(list[0].Name, QString::fromUtf8(c.name)) << c.title;
        EXPECT_EQ(list[0].hWnd, handle);
        EXPECT_EQ(list[0].Type, c.type);
    }
}

TEST(GetWindowInstancesTest, ClassicWindowsComeFirstFrontToBack)
{
    platform::ScopedService<Desktop, SimulatedDesktop> desktop;
    EXPECT_TRUE(core::ui::GetWindowInstances().isEmpty());
    // A window added later stands in front of the earlier ones, so Newest is listed before Older;
    // the removed one leaves no entry.
    desktop->addWindow("UOWIN", "UOSA - Enhanced");
    desktop->addWindow("Ultima Online", "Ultima Online - Older");
    const auto closed = desktop->addWindow("Ultima Online", "Ultima Online - Gone");
    desktop->addWindow("Ultima Online", "Ultima Online - Newest");
    desktop->removeWindow(closed);

    QStringList names;
    for (const WindowInstance& w : core::ui::GetWindowInstances())
        names << w.Name;
    EXPECT_EQ(names, QStringList({"Newest", "Older", "Enhanced"}));
}

} // namespace
