#include "UOAssistFixture.h"

#include "tracking/UOAssistMessage.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

using namespace core::model;

namespace {

namespace M = UOAssistMessage;

TEST_F(UOAssistTest, RegistrationRepliesDecideWhetherTheLinkIsActive)
{
    struct Case {
        qint64 reply;
        bool active;
        int registrations; // Register messages sent
        const char* logLine;
    };
    // Reply 0 refuses the link. Reply 2 makes it send a second Register message, and it is active
    // afterwards just as with reply 1.
    const Case cases[] = {
        {0, false, 1, "Unable to register."},
        {1, true, 1, "Registered"},
        {2, true, 2, "Registered with Add"},
    };
    for (const Case& c : cases) {
        // Each round needs an empty log, or a line from an earlier round would satisfy the check.
        // The list's contains() compares whole lines, so "Registered with Add" does not pass for
        // "Registered".
        clearLog();
        StandInUOAssist uoa(*desktop);
        uoa.setRegistrationReply(c.reply);
        uoa.setFacet(3);
        const auto link = startLink(uoa);
        EXPECT_EQ(link->isActive(), c.active) << c.reply;
        EXPECT_EQ(uoa.count(M::Register), c.registrations) << c.reply;
        EXPECT_TRUE(log().contains(c.logLine)) << c.reply;
        // A refused link sends nothing more and reads nothing.
        EXPECT_EQ(uoa.count(M::GetCoords), c.active ? 1 : 0) << c.reply;
        EXPECT_EQ(link->currentFacet(), c.active ? 3 : 0) << c.reply;
        EXPECT_EQ(link->CharacterName(), c.active ? "Alice" : "") << c.reply;
        EXPECT_EQ(link->GetUserID(), 0);
    }
}

TEST_F(UOAssistTest, TheOpeningLogsItsStepsInOrder)
{
    StandInUOAssist uoa(*desktop);
    startLink(uoa);
    const QString window = QString::number(uoa.messageWindow());
    const QStringList expected{
        "Creating UOA_Response window proc", "Initializing UOA Connection", "Registering with UOA",
        "Registering with UOA", "Using HWND Override: " + window, "Subclassing Message Receiver",
        "Subclass Window 64-bit"};
    const QStringList lines = log();
    // Two version lines precede the seven expected ones, so at least nine must be there before
    // mid() cuts out the middle.
    ASSERT_GE(lines.size(), expected.size() + 2);
    EXPECT_EQ(lines.mid(2, expected.size()), expected); // after the version lines
    EXPECT_TRUE(lines.contains("Notifying UOA (" + window + ") and Registering"));
    EXPECT_TRUE(lines.contains("Entering UOA Event Loop"));
    EXPECT_FALSE(lines.contains("New coords returned: (0,0)...updating map.")); // (0, 0) is where it starts
}

TEST_F(UOAssistTest, PollsEvery10MillisecondsOrEvery500WithRealTimePositionsOff)
{
    struct Case {
        const char* realTimePos;
        int interval;
    };
    for (const Case c : {Case{"True", 10}, Case{"False", 500}}) {
        // Set before the link starts, so its first sleep already uses this interval.
        settings().SetValue("RealTimePos", QString(c.realTimePos));
        StandInUOAssist uoa(*desktop);
        const auto link = startLink(uoa);
        ASSERT_EQ(uoa.count(M::GetCoords), 1) << c.realTimePos;
        // With 500 ms the clock moves 499 and the link stays asleep; 1 ms more wakes it for the
        // second request. The three full intervals below bring the count to 5.
        EXPECT_FALSE(pass(*link, c.interval - 1)) << c.realTimePos;
        EXPECT_EQ(uoa.count(M::GetCoords), 1) << c.realTimePos;
        EXPECT_TRUE(pass(*link, 1)) << c.realTimePos;
        EXPECT_EQ(uoa.count(M::GetCoords), 2) << c.realTimePos;
        for (int i = 0; i < 3; ++i)
            pass(*link, c.interval);
        EXPECT_EQ(uoa.count(M::GetCoords), 5) << c.realTimePos;
    }
}

TEST_F(UOAssistTest, CoordinatesAndFacetChangesRaiseOneReportEach)
{
    StandInUOAssist uoa(*desktop);
    uoa.setPosition(50, 100);
    const auto link = startLink(uoa);
    // The link starts at (0, 0), so the first answer already counts as a change and is reported by
    // the opening pass.
    EXPECT_EQ(reports.take(), QStringList({"50,100 f0 h100"}));
    pass(*link);
    EXPECT_TRUE(reports.take().isEmpty()); // nothing changed

    uoa.setPosition(51, 100);
    pass(*link);
    EXPECT_EQ(reports.take(), QStringList({"51,100 f0 h100"}));
    EXPECT_TRUE(log().contains("New coords returned: (51,100)...updating map."));

    uoa.notify(M::FacetChange, 2, 0);
    // The report comes straight from the notification, without a pass, and carries the position
    // read last.
    EXPECT_EQ(reports.take(), QStringList({"51,100 f2 h100"}));
    pass(*link); // the facet changed outside a pass: the pass sees no change
    EXPECT_TRUE(reports.take().isEmpty());
    EXPECT_EQ(link->CharacterPosition(), (MapPoint{51, 100}));
    EXPECT_EQ(link->CharacterFacet(), 2);
}

TEST_F(UOAssistTest, CoordinatesUnpackFromTheReply)
{
    StandInUOAssist uoa(*desktop);
    // x is the low 16 bits and y everything above them, so this reply is x 50 and y 100.
    uoa.setCoordsReply((qint64(100) << 16) | 50);
    const auto link = startLink(uoa);
    EXPECT_EQ(link->CharacterPosition(), (MapPoint{50, 100}));
    // y is not cut to 16 bits: the 7 from bit 32 lands at bit 16 of y, giving 7 * 65536 + 3 =
    // 458755, while x stays 9.
    EXPECT_EQ(UOA_API::IntegerToPoint((qint64(7) << 32) | (qint64(3) << 16) | 9), (MapPoint{9, (qint64(7) << 16) | 3}));
}

TEST_F(UOAssistTest, ANotificationDuringARequestIsHandledInsideIt)
{
    for (auto runs : {StandInUOAssist::Runs::OnCallerThread, StandInUOAssist::Runs::OnOwnThread}) {
        SCOPED_TRACE(runs == StandInUOAssist::Runs::OnOwnThread ? "own thread" : "caller thread");
        // The facet notification below stores 4 under this key. Without the reset the second round
        // would start on facet 4, and the same notification would change nothing.
        settings().SetValue("LastFacetAlice", qint64(0)); // as the earlier round left it
        StandInUOAssist uoa(*desktop, "Ultima Online - Alice (Shard One)", runs);
        uoa.setPosition(10, 20);
        const auto link = startLink(uoa);
        reports.take();

        // The facet changes while UOAssist answers the coordinates: the notification reports it,
        // and the pass reports it again with its coordinates.
        uoa.notifyDuring(M::GetCoords, M::FacetChange, 4, 0);
        pass(*link);
        EXPECT_EQ(reports.take(), QStringList({"10,20 f4 h100", "10,20 f4 h100"}));
        EXPECT_EQ(link->currentFacet(), 4);

        // The maximum travels first, then the current value: 20 of 80 is 25 percent. Unlike the
        // facet change, this gives a single report for the whole pass.
        uoa.notifyDuring(M::GetShardName, M::StrAndHP, 80, 20);
        pass(*link);
        EXPECT_EQ(reports.take(), QStringList({"10,20 f4 h25"}));
        EXPECT_EQ(link->currentHP, 25);
    }
}

TEST_F(UOAssistTest, TheTitleGivesTheNameAndTheShardAtTheStart)
{
    struct Case {
        const char* title;
        const char* name;
        const char* shardAtStart;
    };
    // The name runs from the dash to the first "(" and is trimmed, with its inner space kept. The
    // shard is the text of the first pair of brackets only, so the third title gives "Ann Lee" and
    // "Two".
    const Case cases[] = {
        {"Ultima Online - Alice (Shard One)", "Alice", "Shard One"},
        {"Ultima Online - Bob", "Bob", ""},
        {"Ultima Online -  Ann Lee  (Two) (Three) - extra", "Ann Lee", "Two"},
        {"Ultima Online", "", ""},
    };
    for (const Case& c : cases) {
        StandInUOAssist uoa(*desktop, c.title);
        uoa.setShard("");
        // Not startLink(): the handler below must be connected before the opening runs.
        auto link = makeLink(uoa.messageWindow());
        // The opening reads the title, then the first pass asks for it again and for the shard:
        // a notification inside that second request sees the shard of the opening.
        QStringList shards;
        QObject::connect(link.get(), &UOA_API::Logon, [&] { shards << link->currentShard; });
        // Queued twice because each entry serves one request: the first goes with the opening's
        // request for the window, the second with that of the first pass.
        uoa.notifyDuring(M::GetWindowHandle, M::Logon, 0, 0);
        uoa.notifyDuring(M::GetWindowHandle, M::Logon, 0, 0);
        link->Start();
        link->Resume();
        EXPECT_EQ(link->CharacterName(), c.name) << c.title;
        // Entry 0 was recorded during the opening's own request, before the title had been read;
        // entry 1 shows what the title gave.
        EXPECT_EQ(shards.value(1), c.shardAtStart) << c.title;
        EXPECT_EQ(link->currentShard, "") << c.title; // UOAssist names no shard
    }
}

TEST_F(UOAssistTest, TheShardNameIsReadThroughAnAtomThatIsThenDeleted)
{
    StandInUOAssist uoa(*desktop);
    uoa.setShard("Great Lakes");
    const auto link = startLink(uoa);
    EXPECT_EQ(link->currentShard, "Great Lakes");
    EXPECT_EQ(link->GetShardName(), "Great Lakes");
    // The first pass and the explicit call have both read the shard by now, so a count of 0 shows
    // that neither left its atom in the table.
    EXPECT_EQ(desktop->atomCount(), 0u);
}

TEST_F(UOAssistTest, TheRememberedFacetWinsUntilUOAssistReportsOne)
{
    settings().SetValue("LastFacetAlice", qint64(3));
    StandInUOAssist uoa(*desktop);
    uoa.setFacet(1);
    const auto link = startLink(uoa);
    EXPECT_EQ(link->currentFacet(), 3);

    uoa.notify(M::FacetChange, 5, 0);
    // The notified facet replaces the remembered one in the settings too, so the next start begins
    // with 5.
    EXPECT_EQ(settings().GetInteger("LastFacetAlice", "0"), 5);
    EXPECT_TRUE(log().contains("UOA Message: Facet Change: 5"));
}

TEST_F(UOAssistTest, ALostUOAssistIsLoggedAtEveryPassAndReportsNothing)
{
    StandInUOAssist uoa(*desktop);
    uoa.setPosition(10, 20);
    const auto link = startLink(uoa);
    reports.take();
    uoa.close();
    pass(*link);
    pass(*link);
    EXPECT_EQ(log().count("Unable to locate UOA or Client"), 2);
    EXPECT_TRUE(reports.take().isEmpty());
    EXPECT_EQ(link->WindowHandle(), 0);
}

TEST_F(UOAssistTest, ATimedOutRequestCountsAsALostLinkAndBlocksOnlyOnce)
{
    StandInUOAssist uoa(*desktop, "Ultima Online - Alice (Shard One)", StandInUOAssist::Runs::OnOwnThread);
    uoa.setPosition(10, 20);
    const auto link = startLink(uoa);
    reports.take();
    // Lowered only after the start, so that the opening keeps the long time-out of makeLink() on a
    // slow machine.
    link->RequestTimeout = 100;

    uoa.setAnswering(false);
    // Measures real time, because a request's wait does not run on the fake clock.
    QElapsedTimer waited;
    waited.start();
    pass(*link);
    pass(*link);
    // One request waited for its time-out; the others saw that UOAssist hangs.
    EXPECT_LT(waited.elapsed(), 1000);
    const QStringList lines = log();
    EXPECT_GE(lines.count("Unable to locate UOA or Client"), 2);
    EXPECT_TRUE(lines.contains("UO Connection appears to have been lost.  Reconnecting."));
    EXPECT_TRUE(reports.take().isEmpty()); // no (0, 0) from a request that got no answer

    // UOAssist answers again (first the request it left): the reconnect registers anew and the
    // positions come back.
    const auto answered = uoa.requests().size();
    uoa.setAnswering(true);
    for (int i = 0; i < 400 && uoa.requests().size() == answered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    uoa.setPosition(11, 20);
    link->RequestTimeout = 5000;
    for (int i = 0; i < 3; ++i)
        pass(*link);
    EXPECT_TRUE(link->isActive());
    EXPECT_EQ(reports.take(), QStringList({"11,20 f0 h100"}));
}

TEST_F(UOAssistTest, StopUnregistersAnActiveLinkOnly)
{
    for (qint64 reply : {1, 0}) {
        clearLog();
        StandInUOAssist uoa(*desktop);
        uoa.setRegistrationReply(reply);
        const auto link = startLink(uoa);
        link->Stop();
        // The loop has to run once more after Stop() to end, which is also why the scene's
        // destructor keeps passing until a link has stopped.
        EXPECT_TRUE(pass(*link));
        EXPECT_FALSE(link->IsRunning()) << reply;
        // Unregistering uses the Register message as well: an active link sends it twice, a
        // refused one only at the start.
        EXPECT_EQ(uoa.count(M::Register), reply ? 2 : 1) << reply;
        EXPECT_TRUE(log().contains("Closing UOA Connection."));
        EXPECT_EQ(log().contains("Killing previous UOA connection thread."), reply != 0);
        EXPECT_TRUE(log().contains("Singaling UOA stop."));
    }
}

TEST_F(UOAssistTest, ARunningLinkIsHeldByTheApplicationNotByItself)
{
    const auto holds = [] {
        return QCoreApplication::instance()->findChildren<QObject*>(QStringLiteral("running thread hold"),
                                                                   Qt::FindDirectChildrenOnly);
    };
    // Holds that were there before belong to other links and must survive the clean-up below, so
    // only new ones are deleted.
    const QList<QObject*> before = holds();
    StandInUOAssist uoa(*desktop);
    std::weak_ptr<UOA_API> watched;
    {
        // Made directly rather than with makeLink(), whose list of links would be a second owner
        // and keep this one alive.
        const auto link = std::make_shared<UOA_API>();
        link->OverridehWnd = uoa.messageWindow();
        link->Start();
        watched = link;
    }
    ASSERT_FALSE(watched.expired()); // running, with no owner but the application's hold
    // At the end of the run the application lets go of what it holds; nothing else keeps the
    // link.
    for (QObject* hold : holds())
        if (!before.contains(hold))
            delete hold;
    EXPECT_TRUE(watched.expired());
}

TEST_F(UOAssistTest, RequestsPassTheRepliesOn)
{
    StandInUOAssist uoa(*desktop);
    uoa.setUserId(4711);
    uoa.setHouseInfo(-3);
    // Skill levels travel in tenths: 853 is a displayed 85.3, 800 a base of 80.0. The last value
    // is the lock.
    uoa.setSkill(25, 853, 800, 2);
    const auto link = startLink(uoa);
    EXPECT_EQ(link->GetUserID(), 4711);
    EXPECT_EQ(link->GetHouseInfo(), -3);
    EXPECT_DOUBLE_EQ(link->GetDisplaySkillLevel(25), 85.3);
    EXPECT_DOUBLE_EQ(link->GetBaseSkillLevel(25), 80.0);
    EXPECT_EQ(link->GetSkillLock(25), 2);
    EXPECT_EQ(link->WindowHandle(), uoa.gameWindow());

    link->PlayMacro(7);
    const auto requests = uoa.requests();
    ASSERT_GE(requests.size(), 2);
    // A macro takes two messages in this order; its number goes in wParam of the second.
    EXPECT_EQ(requests[requests.size() - 2].message, M::PlayMacro1);
    EXPECT_EQ(requests.last().message, M::PlayMacro2);
    EXPECT_EQ(requests.last().wParam, 7);

    link->DisplayText("Hail, traveller");
    // Atom names hold at most 255 characters, so 256 is the shortest text that fails. The message
    // is still sent.
    link->DisplayText(QString(256, 'x')); // the atom table refuses it: atom 0
    EXPECT_EQ(uoa.displayedTexts(), QStringList({"Hail, traveller", ""}));
    EXPECT_EQ(uoa.requests().last().lParam, 0);
}

} // namespace
