// Runs under a private X server (xvfb-run) with openbox: a real Windows console under Wine,
// found by its title and typed into through XTEST. Wine's prefix is made under the build
// folder on the first run. Without Wine or openbox the test fails.
#include "TestProfile.h"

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

const QString ConsoleTitle = QStringLiteral("C:\\windows\\system32\\cmd.exe");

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
    bool runs() const { return mProcess.state() == QProcess::Running; }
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

TEST(WineTypingTest, AConsoleUnderWineTakesTheTypedCommand)
{
    ASSERT_TRUE(std::getenv("DISPLAY")) << "run under an X server (xvfb-run)";
    const QString prefix = QStringLiteral(CORVANDEL_BINARY_DIR "/wine-typing/prefix");
    QDir().mkpath(prefix);
    const QString output = prefix + QStringLiteral("/drive_c/t.txt");
    QFile::remove(output);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEPREFIX", prefix);
    environment.insert("WINEDEBUG", "-all");
    environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml="); // no installer asks for Mono or Gecko

    Peer openbox("openbox", {}, environment);
    ASSERT_TRUE(openbox.found()) << "openbox is missing";
    {
        Peer boot("wineboot", {"-i"}, environment); // makes the prefix, or brings it up to date
        ASSERT_TRUE(boot.found()) << "Wine is missing";
        ASSERT_TRUE(boot.finished(180000)) << "wineboot failed";
    }
    Peer console("wineconsole", {"cmd"}, environment);
    ASSERT_TRUE(console.found()) << "Wine is missing";

    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop{platform::X11HostWindows::open(),
                                                                                  platform::X11Keyboard::openTyping()};
    ASSERT_TRUE(waitFor(60s, [&] { return desktop->findWindowByTitle(ConsoleTitle.toStdString()) != 0; }))
        << "no console window came";
    std::this_thread::sleep_for(1s); // the console reads its keys once cmd has started

    EXPECT_TRUE(VB::AppActivate(ConsoleTitle));
    VB::SendKeys("echo typed{+}1>C:\\t.txt~");
    QByteArray written;
    waitFor(30s, [&] {
        QFile file(output);
        written = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        return written == "typed+1";
    });
    EXPECT_EQ(written, "typed+1");

    Peer stop("wineserver", {"-k"}, environment);
    stop.finished(20000);
}

} // namespace
