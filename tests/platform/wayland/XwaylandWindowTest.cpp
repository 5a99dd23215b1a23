// The program's windows in a Wayland session: mutter, headless, is the compositor and starts an
// Xwayland of its own, so the test shares no X display with any other. The program's window
// must be an X window on that Xwayland (Qt's xcb platform), for a Wayland client can neither
// stay on top nor open without the keyboard nor be put where it stood. With Qt's Wayland
// plugin installed, Qt itself would take the Wayland display here. Where the X display takes
// no connection the program must be a Wayland client rather than end; and the programs it starts
// must get the session's environment, not the program's choice of platform.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Where the X servers of this machine keep their sockets. A desktop's system makes it at boot,
// writable by all and sticky; here the first X server may make it, and mutter refuses one that
// not everybody can write to.
constexpr char X11SocketFolder[] = "/tmp/.X11-unix";

QString findProgram(const char* name, QStringList& missing)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        missing << QString::fromLatin1(name);
    return path;
}

// Why mutter could not put its X displays' sockets into the folder; empty when it can.
QString x11SocketFolderProblem()
{
    ::mkdir(X11SocketFolder, 01777);
    struct stat folder {};
    if (::lstat(X11SocketFolder, &folder) != 0 || !S_ISDIR(folder.st_mode))
        return QStringLiteral("%1 is no folder").arg(QString::fromLatin1(X11SocketFolder));
    // The mode mkdir gives is cut by the umask (mutter's own mkdir too, leaving a folder it then
    // refuses); one of ours gets the mode a desktop's system gives it.
    if ((folder.st_mode & 07777) != 01777 && folder.st_uid == ::getuid() && ::chmod(X11SocketFolder, 01777) == 0)
        folder.st_mode = (folder.st_mode & ~07777) | 01777;
    if ((folder.st_mode & S_IWOTH) == 0)
        return QStringLiteral("%1 is not writable by all, which mutter refuses").arg(QString::fromLatin1(X11SocketFolder));
    return {};
}

// One connection to an X display.
class XConnection {
public:
    explicit XConnection(const QString& display) : mConnection(xcb_connect(qPrintable(display), nullptr)) {}
    ~XConnection() { xcb_disconnect(mConnection); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool connected() const { return !xcb_connection_has_error(mConnection); }

    /// The windows the window manager lists as its clients (the root's _NET_CLIENT_LIST).
    std::vector<xcb_window_t> clientList()
    {
        const char name[] = "_NET_CLIENT_LIST";
        xcb_atom_t atom = XCB_ATOM_NONE;
        if (auto* reply = xcb_intern_atom_reply(mConnection, xcb_intern_atom(mConnection, 0, sizeof name - 1, name), nullptr)) {
            atom = reply->atom;
            std::free(reply);
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
        std::vector<xcb_window_t> windows;
        if (auto* reply = xcb_get_property_reply(
                mConnection, xcb_get_property(mConnection, 0, root, atom, XCB_ATOM_WINDOW, 0, 1024), nullptr)) {
            const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            windows.assign(values, values + xcb_get_property_value_length(reply) / 4);
            std::free(reply);
        }
        return windows;
    }

private:
    xcb_connection_t* mConnection;
};

// mutter as a headless Wayland session with one virtual monitor, on a session bus of its own
// (dbus-run-session), while the object lives. mutter names its X display in its log and keeps
// the Xauthority file of its Xwayland in the session's runtime folder.
class HeadlessMutter {
public:
    HeadlessMutter()
    {
        QStringList missing;
        const QString session = findProgram("dbus-run-session", missing);
        const QString mutter = findProgram("mutter", missing);
        findProgram("Xwayland", missing);
        if (!missing.isEmpty()) {
            mProblem = QStringLiteral("missing: ") + missing.join(QStringLiteral(", "));
            return;
        }
        mProblem = x11SocketFolderProblem();
        if (!mProblem.isEmpty())
            return;
        if (!mRuntime.isValid()) {
            mProblem = QStringLiteral("no runtime folder");
            return;
        }
        mWaylandDisplay = QStringLiteral("corvandel-test-%1").arg(::getpid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), mRuntime.path());
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        // Its settings stay in memory, away from the user's own.
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        mProcess.setProcessEnvironment(environment);
        // Into a file, which nothing need read for mutter to go on writing.
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        mProcess.setStandardOutputFile(logPath());
        mProcess.setChildProcessModifier([] { ::setsid(); });
        mProcess.start(session, {QStringLiteral("--"), mutter, QStringLiteral("--wayland"), QStringLiteral("--headless"),
                                 QStringLiteral("--virtual-monitor"), QStringLiteral("1400x1000"),
                                 QStringLiteral("--wayland-display"), mWaylandDisplay});
        if (!mProcess.waitForStarted(10000)) {
            mProblem = QStringLiteral("mutter did not start: ") + mProcess.errorString();
            return;
        }
        waitForXwayland();
    }

    ~HeadlessMutter()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        // mutter ends its Xwayland and takes their displays' locks and sockets away when it is
        // asked to end; its session bus ends with it. The lock of its display names it.
        const pid_t mutter = lockOwner(mDisplays.value(0));
        if (mutter > 0)
            ::kill(mutter, SIGTERM);
        if (mutter <= 0 || !mProcess.waitForFinished(5000)) {
            ::kill(-pid_t(mProcess.processId()), SIGKILL);
            mProcess.waitForFinished(5000);
            removeStaleDisplays(mutter);
        }
    }
    HeadlessMutter(const HeadlessMutter&) = delete;
    HeadlessMutter& operator=(const HeadlessMutter&) = delete;

    /// Why the session does not stand; empty once its X display takes connections.
    QString problem() const { return mProblem; }
    /// What mutter wrote, for failure messages.
    QString log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    /// The environment of a program of the session, as a Wayland session gives it.
    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), mRuntime.path());
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), mWaylandDisplay);
        environment.insert(QStringLiteral("DISPLAY"), xDisplay());
        environment.insert(QStringLiteral("XAUTHORITY"), mXauthority);
        return environment;
    }

    QString xDisplay() const { return QLatin1Char(':') + mDisplays.value(0); }
    QString xauthority() const { return mXauthority; }

private:
    void waitForXwayland()
    {
        static const QRegularExpression named(QStringLiteral("public X11 display :(\\d+)(?:.*using :(\\d+))?"));
        const auto deadline = Clock::now() + 20s;
        while (Clock::now() < deadline && !mProcess.waitForFinished(50)) {
            if (mDisplays.isEmpty()) {
                const auto match = named.match(log());
                if (match.hasMatch())
                    mDisplays = match.capturedTexts().mid(1);
                mDisplays.removeAll(QString());
            }
            if (mXauthority.isEmpty()) {
                const QStringList files = QDir(mRuntime.path())
                                              .entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
                if (!files.isEmpty())
                    mXauthority = QDir(mRuntime.path()).filePath(files.front());
            }
            if (mDisplays.isEmpty() || mXauthority.isEmpty())
                continue;
            qputenv("XAUTHORITY", mXauthority.toLocal8Bit());
            if (XConnection(xDisplay()).connected())
                return;
        }
        mProblem = mProcess.state() == QProcess::NotRunning
            ? QStringLiteral("mutter ended before its Xwayland took connections")
            : QStringLiteral("mutter's Xwayland did not take connections within 20 s");
    }

    QString logPath() const { return mRuntime.filePath(QStringLiteral("mutter.log")); }

    // The process that holds an X display's lock; 0 for none.
    static pid_t lockOwner(const QString& display)
    {
        if (display.isEmpty())
            return 0;
        QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(display));
        if (!lock.open(QIODevice::ReadOnly))
            return 0;
        return pid_t(lock.readAll().trimmed().toLong());
    }

    // A mutter that had to be killed leaves its displays' locks and sockets behind.
    void removeStaleDisplays(pid_t mutter) const
    {
        for (const QString& display : mDisplays) {
            if (mutter <= 0 || lockOwner(display) != mutter)
                continue;
            QFile::remove(QStringLiteral("%1/X%2").arg(QString::fromLatin1(X11SocketFolder), display));
            QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(display));
        }
    }

    QTemporaryDir mRuntime;
    QProcess mProcess;
    QString mWaylandDisplay;
    QStringList mDisplays; // the public X display's number first
    QString mXauthority;
    QString mProblem;
};

// A display number that no X server holds while the object lives: it holds the display's lock,
// as an X server does (which X servers, mutter's Xwayland among them, leave alone while its
// process lives), and takes no connection on it.
class UnheldDisplay {
public:
    UnheldDisplay()
    {
        for (int number = 900; number < 1000 && mNumber < 0; ++number) {
            if (QFile::exists(QStringLiteral("%1/X%2").arg(QString::fromLatin1(X11SocketFolder)).arg(number)))
                continue;
            const QByteArray lock = QStringLiteral("/tmp/.X%1-lock").arg(number).toLocal8Bit();
            const int file = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (file < 0)
                continue;
            // The form of an X server's lock: its process's id in ten places and a line's end.
            char owner[16];
            const int length = std::snprintf(owner, sizeof owner, "%10d\n", int(::getpid()));
            const bool written = ::write(file, owner, std::size_t(length)) == length;
            ::close(file);
            if (written)
                mNumber = number;
            else
                ::unlink(lock.constData());
        }
    }
    ~UnheldDisplay()
    {
        if (mNumber >= 0)
            QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(mNumber));
    }
    UnheldDisplay(const UnheldDisplay&) = delete;
    UnheldDisplay& operator=(const UnheldDisplay&) = delete;

    /// The display's name, empty when no number was free.
    QString name() const { return mNumber < 0 ? QString() : QStringLiteral(":%1").arg(mNumber); }

private:
    int mNumber = -1;
};

// wayland_program_window started in a session's environment, up to its first window; it is
// asked to end as the object goes.
class ProgramRun {
public:
    explicit ProgramRun(const QProcessEnvironment& environment, const QStringList& arguments = {})
    {
        mProgram.setProcessEnvironment(environment);
        mProgram.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProgram.start(QStringLiteral(CORVANDEL_BINARY_DIR "/tests/wayland_program_window"), arguments);
        if (!mProgram.waitForStarted(10000)) {
            mProblem = QStringLiteral("the program did not start: ") + mProgram.errorString();
            return;
        }
        QByteArray line;
        const auto shownBy = Clock::now() + 15s;
        while (!line.contains('\n') && Clock::now() < shownBy && mProgram.state() == QProcess::Running) {
            mProgram.waitForReadyRead(100);
            line += mProgram.readAllStandardOutput();
        }
        mShown = line.trimmed().split(' ');
        if (mShown.size() == 3)
            return;
        mProblem = QStringLiteral("the window was not shown (\"%1\")").arg(QString::fromLocal8Bit(line));
        if (mProgram.state() == QProcess::NotRunning)
            mProblem += mProgram.exitStatus() == QProcess::CrashExit
                ? QStringLiteral("; the program crashed")
                : QStringLiteral("; the program ended with %1").arg(mProgram.exitCode());
        mShown.clear();
    }
    ~ProgramRun()
    {
        mProgram.closeWriteChannel();
        if (mProgram.state() != QProcess::NotRunning && !mProgram.waitForFinished(5000)) {
            mProgram.kill();
            mProgram.waitForFinished(5000);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    /// Why no window was shown; empty once it was.
    QString problem() const { return mProblem; }
    /// Qt's platform, as the program names it.
    std::string platform() const { return mShown.value(0).toStdString(); }
    xcb_window_t window() const { return xcb_window_t(mShown.value(1).toULongLong()); }
    /// How many arguments the application kept after the program's name.
    int keptArguments() const { return mShown.value(2).toInt(); }

    /// Does what File > Web Site does.
    void openWebSite()
    {
        mProgram.write("web-site\n");
        mProgram.waitForBytesWritten(5000);
    }

private:
    QProcess mProgram;
    QList<QByteArray> mShown; // platform, window, arguments kept
    QString mProblem;
};

// One headless mutter session for the suite's tests, for it takes a while to start.
class XwaylandSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sSession = new HeadlessMutter; }
    static void TearDownTestSuite()
    {
        delete sSession;
        sSession = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(session().problem().isEmpty()) << qPrintable(session().problem()) << "\n" << qPrintable(session().log());
    }
    static HeadlessMutter& session() { return *sSession; }

private:
    static inline HeadlessMutter* sSession = nullptr;
};

TEST_F(XwaylandSessionTest, TheProgramsWindowIsAnXWindowOnXwayland)
{
    // A start by a link, whose argument the program reads after Qt has read its own; a last
    // "-platform" without a name, which Qt passes over, must not take the program's choice for one.
    const ProgramRun program(session().clientEnvironment(), {QStringLiteral("zvmarker://1,2,3"), QStringLiteral("-platform")});
    ASSERT_TRUE(program.problem().isEmpty()) << qPrintable(program.problem());
    EXPECT_EQ(program.platform(), "xcb") << "Qt's platform";
    EXPECT_EQ(program.keptArguments(), 1) << "the link alone should be left to the program";
    XConnection xwayland(session().xDisplay());
    ASSERT_TRUE(xwayland.connected());
    // mutter lists the window once it has taken it on.
    bool listed = false;
    for (const auto listedBy = Clock::now() + 5s; !listed && Clock::now() < listedBy;) {
        const std::vector<xcb_window_t> clients = xwayland.clientList();
        listed = std::find(clients.begin(), clients.end(), program.window()) != clients.end();
        if (!listed)
            std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(listed) << "window " << program.window() << " is not among Xwayland's managed windows";
}

TEST_F(XwaylandSessionTest, WhereTheXDisplayTakesNoConnectionTheProgramIsAWaylandClient)
{
    const UnheldDisplay unheld;
    ASSERT_FALSE(unheld.name().isEmpty()) << "no display number from 900 to 999 was free";
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    struct Case {
        const char* name;
        QString display;
        QString xauthority;
    };
    const Case cases[] = {
        {"a display no server holds", unheld.name(), session().xauthority()},
        {"Xwayland's display without its XAUTHORITY", session().xDisplay(), elsewhere.filePath(QStringLiteral("Xauthority"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = session().clientEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), c.display);
        environment.insert(QStringLiteral("XAUTHORITY"), c.xauthority);

        const ProgramRun program(environment);
        ASSERT_TRUE(program.problem().isEmpty()) << "DISPLAY " << qPrintable(c.display) << ": " << qPrintable(program.problem());
        EXPECT_EQ(program.platform(), "wayland") << "Qt's platform";
        EXPECT_EQ(program.keptArguments(), 0) << "Qt's platform argument was left to the program";
    }
}

// The desktop's opener of addresses, first on PATH: it writes the address it was given and its
// environment (names and values each ended by a null character) into files beside it.
class RecordingOpener {
public:
    RecordingOpener()
    {
        QFile script(mFolder.filePath(QStringLiteral("xdg-open")));
        mReady = mFolder.isValid() && script.open(QIODevice::WriteOnly)
            && script.write("#!/bin/sh\n"
                            "here=$(dirname \"$0\")\n"
                            "printf '%s' \"$*\" > \"$here/address\"\n"
                            "env -0 > \"$here/environment.part\" && mv \"$here/environment.part\" \"$here/environment\"\n")
                > 0
            && script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    bool ready() const { return mReady; }
    QString folder() const { return mFolder.path(); }

    /// Whether it was started within `deadline`.
    bool waitForStart(std::chrono::seconds deadline) const
    {
        const auto by = Clock::now() + deadline;
        while (!QFile::exists(mFolder.filePath(QStringLiteral("environment"))) && Clock::now() < by)
            std::this_thread::sleep_for(20ms);
        return QFile::exists(mFolder.filePath(QStringLiteral("environment")));
    }
    QString address() const { return QString::fromLocal8Bit(read(QStringLiteral("address"))); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment;
        for (const QByteArray& entry : read(QStringLiteral("environment")).split('\0')) {
            const qsizetype equals = entry.indexOf('=');
            if (equals > 0)
                environment.insert(QString::fromLocal8Bit(entry.left(equals)), QString::fromLocal8Bit(entry.mid(equals + 1)));
        }
        return environment;
    }

private:
    QByteArray read(const QString& name) const
    {
        QFile file(mFolder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir mFolder;
    bool mReady = false;
};

TEST_F(XwaylandSessionTest, TheProgramsItStartsGetTheUsersEnvironment)
{
    struct Case {
        const char* name;
        const char* userPlatform; // the user's QT_QPA_PLATFORM; none when null
        const char* platform;     // Qt's platform in the program
    };
    const Case cases[] = {
        {"no platform of the user's", nullptr, "xcb"},
        {"the user's QT_QPA_PLATFORM", "wayland", "wayland"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordingOpener opener;
        ASSERT_TRUE(opener.ready());
        QProcessEnvironment user = session().clientEnvironment();
        user.insert(QStringLiteral("PATH"), opener.folder() + QLatin1Char(':') + user.value(QStringLiteral("PATH")));
        if (c.userPlatform)
            user.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.userPlatform));

        ProgramRun program(user);
        ASSERT_TRUE(program.problem().isEmpty()) << qPrintable(program.problem());
        EXPECT_EQ(program.platform(), c.platform) << "Qt's platform";
        program.openWebSite();
        ASSERT_TRUE(opener.waitForStart(15s)) << "File > Web Site started no opener";
        EXPECT_EQ(opener.address().toStdString(), "https://www.corvandel.example/");
        const QProcessEnvironment opened = opener.environment();
        EXPECT_EQ(opened.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("(none)")).toStdString(),
                  c.userPlatform ? c.userPlatform : "(none)")
            << "the opener's QT_QPA_PLATFORM";
        QStringList changed;
        for (const QString& name : user.keys() + opened.keys()) {
            if (user.value(name, QStringLiteral("(none)")) != opened.value(name, QStringLiteral("(none)")))
                changed << name;
        }
        changed.removeDuplicates();
        // The opener's shell sets PWD to the folder it runs in.
        changed.removeAll(QStringLiteral("PWD"));
        EXPECT_TRUE(changed.isEmpty()) << "the opener's environment differs in " << qPrintable(changed.join(QStringLiteral(", ")));
    }
}

} // namespace
