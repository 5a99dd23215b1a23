#include "UOAssistFixture.h"

#include "tracking/UOAssistMessage.h"
#include "tracking/UOBuilding.h"

#include <QStringList>

using namespace core::model;

namespace {

namespace M = UOAssistMessage;

// Records every event of a link but the position reports, as "Name(arguments)".
void watchOtherEvents(UOA_API& link, QStringList& events)
{
    // Each connection ends up with a reference to the caller's list, so the list must exist for as
    // long as the link can raise events.
    auto add = [&events](const QString& e) { events << e; };
    // Keeps only the pointer to the name, which works because the callers pass string literals.
    auto two = [add](const char* name) {
        return [add, name](qint64 a, qint64 b) { add(QStringLiteral("%1(%2,%3)").arg(name).arg(a).arg(b)); };
    };
    QObject::connect(&link, &UOA_API::DexChange, two("DexChange"));
    QObject::connect(&link, &UOA_API::IntChange, two("IntChange"));
    QObject::connect(&link, &UOA_API::StrChange, two("StrChange"));
    QObject::connect(&link, &UOA_API::ResourceUpdate, two("ResourceUpdate"));
    QObject::connect(&link, &UOA_API::Logon, [add](qint64 v) { add(QStringLiteral("Logon(%1)").arg(v)); });
    QObject::connect(&link, &UOA_API::Logout, [add](qint64 v) { add(QStringLiteral("Logout(%1)").arg(v)); });
    QObject::connect(&link, &UOA_API::SpellCast, [add](qint64 v) { add(QStringLiteral("SpellCast(%1)").arg(v)); });
    QObject::connect(&link, &UOA_API::MacroFinished, [add] { add("MacroFinished()"); });
    QObject::connect(&link, &UOA_API::PowerHourStart, [add] { add("PowerHourStart()"); });
    QObject::connect(&link, &UOA_API::MagerySkillChange,
                     [add](double v) { add(QStringLiteral("MagerySkillChange(%1)").arg(v, 0, 'f', 1)); });
    QObject::connect(&link, &UOA_API::SkillChange,
                     [add](qint64 s, double v) { add(QStringLiteral("SkillChange(%1,%2)").arg(s).arg(v, 0, 'f', 1)); });
    QObject::connect(&link, &UOA_API::AddHouseBoat, [add] { add("AddHouseBoat"); });
    QObject::connect(&link, &UOA_API::DeleteHouseBoat, [add] { add("DeleteHouseBoat"); });
}

TEST_F(UOAssistTest, NotificationsRaiseTheirEventsWithTheirArguments)
{
    struct Case {
        std::uint32_t message;
        qint64 wParam, lParam;
        const char* event; // "" for none
        const char* logLine;
    };
    // The order of arguments differs by message. Strength, dexterity and intelligence arrive with
    // the maximum in wParam but are raised with the current value first: 70, 90 becomes
    // IntChange(90,70). The magery level comes as whole points and tenths, 85 and 3, whereas
    // SkillChange carries tenths in one number, 853; both give 85.3. The two house messages raise
    // none of the events watched, although their signals are connected.
    const Case cases[] = {
        {M::ResourceCountFinished, 3, 4, "ResourceUpdate(3,4)", nullptr},
        {M::SpellAttempted, 12, 0, "SpellCast(12)", nullptr},
        {M::Logon, 8, 0, "Logon(8)", "UOA Message: Logon"},
        {M::MagerySkillLevel, 85, 3, "MagerySkillChange(85.3)", nullptr},
        {M::MagerySkillLevel, 100, 0, "MagerySkillChange(100.0)", nullptr},
        {M::IntAndMana, 70, 90, "IntChange(90,70)", nullptr},
        {M::SkillChange, 25, 853, "SkillChange(25,85.3)", nullptr},
        {M::MacroFinished, 0, 0, "MacroFinished()", nullptr},
        {M::Logout, 9, 0, "Logout(9)", "UOA Message: Logout"},
        {M::StrAndHP, 120, 60, "StrChange(60,120)", "UOA Message: Str&HP Update: 60/120"},
        {M::DexAndStamina, 50, 40, "DexChange(40,50)", nullptr},
        {M::AddHouseBoat, (2000 << 16) | 1000, 0, "", nullptr},
        {M::DeleteHouseBoat, 0, 0, "", nullptr},
        {M::PowerHour, 0, 0, "PowerHourStart()", nullptr},
    };
    StandInUOAssist uoa(*desktop);
    const auto link = startLink(uoa);
    QStringList events;
    watchOtherEvents(*link, events);
    for (const Case& c : cases) {
        uoa.notify(c.message, c.wParam, c.lParam);
        // Joining the whole list also catches an event too many, and an empty list matches the ""
        // of the rows without an event.
        EXPECT_EQ(events.join(";"), QString(c.event)) << c.message;
        events.clear();
        if (c.logLine)
            EXPECT_TRUE(log().contains(c.logLine)) << c.logLine;
    }
    // Uses the full log, because log() leaves out the window procedure's lines.
    EXPECT_TRUE(profile.logMessages().contains(QStringLiteral("WindowProc( %1, 1338, 0, 0 )").arg(link->wnd_Proc->Handle())));
}

TEST_F(UOAssistTest, HealthIsAWholePercentAndDeathNeedsAMaximum)
{
    struct Case {
        qint64 current, maximum;
        const char* report;
    };
    // A maximum of 0 gives 0 percent instead of a division by zero, and is not death: 0 of 120 is
    // dead, 0 of 0 is not. The row 29 of 100 catches a calculation through 0.29 * 100, which in
    // double arithmetic falls just below 29 and would be cut to 28.
    const Case cases[] = {
        {0, 120, "0,0 f0 h0 dead"},
        {0, 0, "0,0 f0 h0"},
        {29, 100, "0,0 f0 h29"},
        {1, 3, "0,0 f0 h33"},
        {120, 120, "0,0 f0 h100"},
        {5, 0, "0,0 f0 h0"},
    };
    StandInUOAssist uoa(*desktop);
    const auto link = startLink(uoa);
    reports.take();
    for (const Case& c : cases) {
        // The maximum goes first, as wParam.
        uoa.notify(M::StrAndHP, c.maximum, c.current);
        EXPECT_EQ(reports.take(), QStringList({c.report})) << c.current << "/" << c.maximum;
    }
}

TEST_F(UOAssistTest, AFacetChangeActsOnceAndIsRememberedOnlyForANamedCharacter)
{
    struct Case {
        const char* title;
        const char* key;
    };
    // A title without a name would lead to the bare key "LastFacet", which must stay unset.
    for (const Case c : {Case{"Ultima Online - Alice (One)", "LastFacetAlice"}, Case{"Ultima Online", "LastFacet"}}) {
        StandInUOAssist uoa(*desktop, c.title);
        const auto link = startLink(uoa);
        reports.take();
        uoa.notify(M::FacetChange, 2, 0);
        // Repeats the facet the link already has: no second report, no second log line.
        uoa.notify(M::FacetChange, 2, 0);
        EXPECT_EQ(reports.take(), QStringList({"0,0 f2 h100"})) << c.title;
        EXPECT_EQ(log().count("UOA Message: Facet Change: 2"), 1);
        const bool stored = settings().GetText(c.key, "none") == "2";
        EXPECT_EQ(stored, QString(c.key) != "LastFacet") << c.title;
        settings().SetValue("LastFacetAlice", QString("none"));
        // The count of 1 above is per round, so the next one needs an empty log.
        clearLog();
    }
}

TEST_F(UOAssistTest, ANotificationBeforeTheThreadStartsHasNoPosition)
{
    StandInUOAssist uoa(*desktop);
    const auto link = makeLink(uoa.messageWindow());
    // Registered by hand, as the link's first registration would.
    modProc::RegisterInstance(link->wnd_Proc->Handle(), link);
    desktop->setWindowProcedure(link->wnd_Proc->Handle(), &modProc::WindowProc_64);
    desktop->sendMessage(link->wnd_Proc->Handle(), M::FacetChange, 3, 0, 1000);
    // No pass has read coordinates yet, so the report says it has no position; the health is still
    // the starting 100.
    EXPECT_EQ(reports.take(), QStringList({"none f3 h100"}));
}

// A message that is not UOAssist's reaches the procedure the window had before.
int64_t countingProcedure(platform::WindowHandle, std::uint32_t message, std::int64_t wParam, std::int64_t)
{
    // The answer shows who handled a message: wParam + 1 proves that this procedure ran, and -1
    // would mean that a UOAssist message had been passed on to it.
    return message == 0x000C ? wParam + 1 : -1;
}

TEST_F(UOAssistTest, OtherMessagesReachThePreviousProcedure)
{
    StandInUOAssist uoa(*desktop);
    const auto link = makeLink(uoa.messageWindow());
    const platform::WindowHandle hidden = link->wnd_Proc->Handle();
    // Must be in place before the start, when the link puts the shared procedure on the window and
    // keeps the one it finds.
    desktop->setWindowProcedure(hidden, &countingProcedure);
    link->Start();
    link->Resume();
    EXPECT_EQ(link->PrevProc, &countingProcedure);
    EXPECT_EQ(desktop->sendMessage(hidden, 0x000C, 41, 0, 1000).result, 42);
    // 0 and not -1: the link's own messages stop at the shared procedure.
    EXPECT_EQ(desktop->sendMessage(hidden, M::PowerHour, 0, 0, 1000).result, 0);

    // After the link is unregistered its notifications do nothing; other messages still go on.
    modProc::UnregisterInstance(hidden);
    reports.take();
    // Still 0: without a link the notification is dropped, not forwarded.
    EXPECT_EQ(desktop->sendMessage(hidden, M::FacetChange, 4, 0, 1000).result, 0);
    EXPECT_TRUE(reports.take().isEmpty());
    EXPECT_EQ(desktop->sendMessage(hidden, 0x000C, 1, 0, 1000).result, 2);

    // A later registration finds the shared procedure in place: it is not kept as the previous
    // one, so nothing loops.
    modProc::KeepPreviousProcedure(hidden, &modProc::WindowProc_64);
    // 1 + 1 = 2 shows that countingProcedure is still the one called.
    EXPECT_EQ(desktop->sendMessage(hidden, 0x000C, 1, 0, 1000).result, 2);
}

TEST(UOBuildingTest, CopiesThePointTheTypeAndTheFacet)
{
    // All four values differ, so a mix-up between two fields would show.
    const UOBuilding house(MapPoint{1200, 3400}, 7, 2);
    EXPECT_EQ(house.X, 1200);
    EXPECT_EQ(house.Y, 3400);
    EXPECT_EQ(house.Type, 7);
    EXPECT_EQ(house.Facet, 2);
}

} // namespace
