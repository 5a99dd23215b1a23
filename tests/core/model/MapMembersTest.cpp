/*
 * Checks how a group member is built from a text record and where its colour and font come from. A
 * record is a name, a bar and comma-separated numbers; the style is looked up in the settings
 * under the member's name. Reading a style must not store anything, whereas setting one must last
 * into the next run. Tests imitate a restart by loading the settings again, which replaces the
 * application's store.
 */
#include "TestProfile.h"
#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "core/model/TrailPosition.h"
#include "core/settings/AppSettings.h"

using namespace core::model;
using namespace core::settings;

namespace {

class MapMembersTest : public ProfileTest {
protected:
    void SetUp() override { settings = &profile.loadSettings(); }
    /// The application's store as it is now (a restart replaces it).
    static AppSettings* store() { return core::app::App::instance()->mySettings.get(); }
    // Points to the store loaded in SetUp. After a test loads the settings again it no longer
    // stands for the application's store, and store() has to be used.
    AppSettings* settings = nullptr;
};

// The numbers are x, y, facet, health, battle flag and death flag; absent, empty or unreadable
// ones count as 0. A flag is set when its value is above 0 before any cutting, so "0.5" is true
// and "-1" is false. Further numbers and anything behind a second bar are ignored.
TEST_F(MapMembersTest, RecordsGiveTheirFields)
{
    const struct {
        const char* record;
        const char* name;
        qint64 x, y, facet, hp;
        bool inBattle, isDead;
    } cases[] = {
        {"Anna|1500,1600,2,87,1,0", "Anna", 1500, 1600, 2, 87, true, false},
        {"no bar at all", "no bar at all", 0, 0, 0, 0, false, false},
        {"Bo|10.7,-3.2,1,-5,0.5,0", "Bo", 10, -3, 1, 0, true, false}, // health never below 0
        {"Cy|1,2,3,40,0,1|ignored,9", "Cy", 1, 2, 3, 40, false, true},
        {"Cy|1,2,3,40,0,1,7,8", "Cy", 1, 2, 3, 40, false, true},
        {"Di|5,,x", "Di", 5, 0, 0, 0, false, false},
        {"|1,2,3,4,-1,2", "", 1, 2, 3, 4, false, true},
    };
    for (const auto& c : cases) {
        const MapMembers m(QString::fromUtf8(c.record), store());
        EXPECT_EQ(m.Username, c.name) << c.record;
        EXPECT_EQ(m.X, c.x) << c.record;
        EXPECT_EQ(m.Y, c.y) << c.record;
        EXPECT_EQ(m.Facet, c.facet) << c.record;
        EXPECT_EQ(m.HP, c.hp) << c.record;
        EXPECT_EQ(m.InBattle, c.inBattle) << c.record;
        EXPECT_EQ(m.IsDead, c.isDead) << c.record;
        EXPECT_EQ(m.LastUpdate, 0) << c.record;
    }
}

TEST_F(MapMembersTest, LaterRecordsNeverGiveANegativeHealthEither)
{
    MapMembers m("Anna|1,1,1,50,0,0", store());
    m.Update("Anna|1,1,1,-20,0,0", false);
    EXPECT_EQ(m.HP, 0);
}

TEST_F(MapMembersTest, NamesMerelySeenGetTheDefaultStyleAndLeaveTheSettingsFileAlone)
{
    // Names come from the group server and from any local page: 200 of them, and one of
    // 100 KB, must not grow the file that every later save rewrites whole.
    settings->SetValue("HBSize", "14");
    settings->SetValue("Kept_font", "Serif");
    settings->Save();
    const QByteArray before = readFile(profile.settingsFile());
    const qsizetype keysBefore = settings->Values().size();
    // The name of 100,000 characters goes first, followed by 200 short ones, so both the length
    // and the number of names are covered.
    QStringList names{QString(100000, QLatin1Char('n'))};
    for (int i = 0; i < 200; ++i)
        names << QStringLiteral("Ghost %1").arg(i);
    for (const QString& name : names) {
        const MapMembers m(name + "|1,1,1,100,0,0", store());
        EXPECT_EQ(m.MemberColor(), Colour(0, 255, 0));
        EXPECT_EQ(m.MemberFont(), "System");
        EXPECT_EQ(m.MemberFontSize(), 0);
        // The bar size comes from the shared HBSize value and not from a key with the member's
        // name, so each of these members gets 14.
        EXPECT_EQ(m.HealthbarSize, 14);
    }
    EXPECT_EQ(MapMembers("Kept|1,1,1,100,0,0", store()).MemberFont(), "Serif") << "a stored style is read";
    // The key count shows that nothing was added in memory, and the comparison of the file after
    // another Save shows that nothing reached the disk.
    EXPECT_EQ(settings->Values().size(), keysBefore);
    settings->Save();
    EXPECT_EQ(readFile(profile.settingsFile()), before);
    EXPECT_EQ(profile.loadSettings().GetText("Kept_font", ""), "Serif") << "keys already stored stay";
}

TEST_F(MapMembersTest, MembersOfOneNameShareAStyleThatSurvivesARestart)
{
    MapMembers first("Anna|1,1,1,100,0,0", store());
    // No Save follows these three calls in the test, yet the values must be there after the
    // reload.
    first.setMemberColor(Colour(10, 20, 30, 40));
    first.setMemberFont("Serif");
    first.setMemberFontSize(12);
    MapMembers other("Ben|1,1,1,100,0,0", store());

    profile.loadSettings(); // what the next run reads from the file
    const MapMembers again("Anna|5,5,1,100,0,0", store());
    EXPECT_EQ(again.MemberColor(), Colour(10, 20, 30, 40));
    EXPECT_EQ(again.MemberFont(), "Serif");
    EXPECT_EQ(again.MemberFontSize(), 12);
    // Style keys carry the member's name, so Ben keeps the default green although Anna's colour
    // was changed.
    EXPECT_EQ(MapMembers("Ben|1,1,1,100,0,0", store()).MemberColor(), Colour(0, 255, 0));

    // An update without style keeps what the member shows.
    MapMembers kept("Anna|1,1,1,100,0,0", store());
    // The stored font now differs from the one the member shows; passing false to Update must
    // leave the shown one alone.
    profile.loadSettings().SetValue("Anna_font", "Mono");
    kept.Update("Anna|2,2,1,100,0,0", false);
    EXPECT_EQ(kept.MemberFont(), "Serif");
}

TEST(TrailPositionTest, KeepsItsPointAndFacet)
{
    const TrailPosition p(100, 200, 3);
    EXPECT_EQ(p.Point, (MapPoint{100, 200}));
    EXPECT_EQ(p.Facet, 3);
    EXPECT_EQ(p.Opacity, 0);
}

} // namespace
