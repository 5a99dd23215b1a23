// Runs under a private X server (xvfb-run): a real Windows console under Wine, found by its
// title and typed into through XTEST, under the window managers players run and under none,
// each time right after a click on another window, as a player clicks the map or the boat
// window before a phrase goes. Wine's prefix is made under the build folder on the first run.
// Without Wine or a window manager of the table the test fails.
#include "TestProfile.h"
#include "ToolkitWindow.h"
#include "WindowManagers.h"

#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/X11HostWindows.h"
#include "platform/X11Keyboard.h"
#include "travel/VB.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using x11test::WindowManagerCase;

const QString ConsoleTitle = QStringLiteral("C:\\windows\\system32\\cmd.exe");
const QString Prefix = QStringLiteral(CORVANDEL_BINARY_DIR "/wine-typing/prefix");

// A program of the test, ended (and waited for) with the object.
class Peer {
public:
    Peer(const QString& tool, const QStringList& arguments, const QProcessEnvironment& environment)
    {
        mProgram = QStandardPaths::findExecutable(tool);
        if (mProgram.isEmpty())
            return;
        mProcess.setProcessEnvironment(environment);
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(mProgram, arguments);
        mProcess.waitForStarted(10000);
    }
    ~Peer()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.terminate();
        if (!mProcess.waitForFinished(5000))
            mProcess.kill();
        mProcess.waitForFinished(5000);
    }
    bool found() const { return !mProgram.isEmpty(); }
    /// Waits for the program to end; true when it ended with 0.
    bool finished(int milliseconds)
    {
        return mProcess.waitForFinished(milliseconds) && mProcess.exitStatus() == QProcess::NormalExit &&
               mProcess.exitCode() == 0;
    }

private:
    QString mProgram;
    QProcess mProcess;
};

template <class Condition>
bool waitFor(std::chrono::milliseconds limit, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

QProcessEnvironment wineEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEPREFIX", Prefix);
    environment.insert("WINEDEBUG", "-all");
    environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml="); // no installer asks for Mono or Gecko
    return environment;
}

QByteArray readWritten(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

class WineTypingTest : public ::testing::TestWithParam<WindowManagerCase> {
protected:
    static void SetUpTestSuite()
    {
        QDir().mkpath(Prefix);
        Peer boot("wineboot", {"-i"}, wineEnvironment()); // makes the prefix, or brings it up to date
        prefixReady = boot.found() && boot.finished(180000);
    }
    void TearDown() override
    {
        Peer stop("wineserver", {"-k"}, wineEnvironment());
        stop.finished(20000);
    }

    static inline bool prefixReady = false;
};

TEST_P(WineTypingTest, AConsoleTakesTheCommandTypedRightAfterAClickOnAnotherWindow)
{
    ASSERT_TRUE(std::getenv("DISPLAY")) << "run under an X server (xvfb-run)";
    ASSERT_TRUE(prefixReady) << "Wine is missing, or wineboot failed";
    x11test::WindowManager manager(GetParam());
    ASSERT_TRUE(manager.ready()) << GetParam().name << " is missing or did not start";

    Peer console("wineconsole", {"cmd"}, wineEnvironment());
    ASSERT_TRUE(console.found()) << "Wine is missing";
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop{platform::X11HostWindows::open(),
                                                                                  platform::X11Keyboard::openTyping()};
    ASSERT_TRUE(waitFor(60s, [&] { return desktop->findWindowByTitle(ConsoleTitle.toStdString()) != 0; }))
        << "no console window came";
    std::this_thread::sleep_for(1s); // the console reads its keys once cmd has started

    x11test::ToolkitWindow map("Map", manager.manages());
    ASSERT_TRUE(map.opened());
    const QString output = Prefix + QStringLiteral("/drive_c/t.txt");
    for (const char* round : {"1", "2"}) {
        QFile::remove(output);
        ASSERT_TRUE(map.click()) << "the test's own window did not take the focus";
        EXPECT_TRUE(VB::AppActivate(ConsoleTitle)) << "round " << round;
        VB::SendKeys(QStringLiteral("echo typed{+}%1>C:\\t.txt~").arg(QLatin1String(round)));
        const QByteArray expected = QByteArray("typed+") + round;
        QByteArray written;
        waitFor(30s, [&] { return (written = readWritten(output)) == expected; });
        EXPECT_EQ(written, expected) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, WineTypingTest,
                         ::testing::Values(x11test::Openbox(), x11test::Fluxbox(), x11test::NoWindowManager(),
                                           x11test::KilledOpenbox()), x11test::caseName);

} // namespace
