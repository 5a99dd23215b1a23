// Two real processes of the program: a running instance holding the single-instance lock, and
// a second start with a link, which must hand the link over and quit. The second process is
// this test program again, on a test that runs the real start-up with the real services.
#include "FakeLinkActions.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/links/InviteLink.h"
#include "core/model/MapMarker.h"
#include "core/settings/AppSettings.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "platform/InstanceLock.h"
#include "platform/InstanceLocks.h"
#include "startup/wndSplash.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace core::app;
using namespace core::links;

namespace {

const char* const kRole = "CORVANDEL_HANDOVER_SECOND_START";

TEST(HandOverSecondStart, HandsItsLinkOverAndQuits)
{
    if (qEnvironmentVariableIsEmpty(kRole))
        GTEST_SKIP() << "runs only as the second process of HandOverProcessTest";
    App* app = App::instance();
    app->Event_Opening();
    std::printf("quit: %d\n", app->quitRequested() ? 1 : 0);
    std::fflush(stdout);
    delete wndSplash::existing();
}

class HandOverProcessTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        profile.loadSettings();
        mLock = platform::service<platform::InstanceLocks>().create("corvandel");
        ASSERT_TRUE(mLock->tryLock());
        mMain = wndMain::instance();
        mMain->setIsReady(true);
    }

    void TearDown() override
    {
        delete wndMain::existing();
        delete wndSplash::existing();
    }

    // Starts the program with `link` as the desktop does, in this profile's folders.
    void runSecondStart(const QString& link)
    {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kRole, "1");
        env.insert("HOME", profile.root());
        env.insert("XDG_CONFIG_HOME", profile.preferences());
        env.insert("XDG_DATA_HOME", profile.applicationData());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=HandOverSecondStart.HandsItsLinkOverAndQuits", link});
        ASSERT_TRUE(second.waitForFinished(60000));
        const QString output = QString::fromUtf8(second.readAllStandardOutput());
        EXPECT_EQ(second.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("quit: 1")) << output.toStdString();
    }

    // Lets the running instance's timers run until `done` holds, for at most `seconds`.
    template <class Condition>
    bool waitUntil(Condition done, int seconds)
    {
        QDeadlineTimer deadline(seconds * 1000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return done();
    }

    std::unique_ptr<platform::InstanceLock> mLock;
    wndMain* mMain = nullptr;
};

TEST_F(HandOverProcessTest, TheRunningInstancePlacesTheMarkerAndAddsTheNetwork)
{
    platform::ScopedService<LinkActions, FakeLinkActions> actions;
    const QString handOver = QDir(profile.applicationData()).filePath("org.corvandel.handover");

    runSecondStart("zvmarker://name=Gate%20Key&x=1496&y=1720&facet=1");
    ASSERT_TRUE(QFile::exists(handOver));
    const auto placed = [&] {
        for (const auto& marker : *mMain->cMap->Scene().myMarkers)
            if (marker->Description == "Gate Key")
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(placed, 6));
    EXPECT_FALSE(QFile::exists(handOver));
    ASSERT_NE(mMain->cMap->Scene().Destination, nullptr);
    EXPECT_EQ(mMain->cMap->Scene().Destination->X, 1496);

    const ServerInfo network(QString(), "My Net", "group.example.org", 12000, "s3cr+t/pw");
    runSecondStart(InviteLink::Write(network));
    ASSERT_TRUE(waitUntil([] { return App::instance()->Networks.size() == 1; }, 6));
    EXPECT_EQ(actions->questions.size(), 1);
    EXPECT_EQ(App::instance()->Networks[0]->Password, "s3cr+t/pw");
    // The second start never wrote the network list itself.
    EXPECT_FALSE(QFile::exists(QDir(profile.resourceFolder()).filePath("networks.xml")));
}

} // namespace
