// The program's windows in a Wayland session: mutter, headless, is the compositor and starts an
// Xwayland of its own, so the test shares no X display with any other. The program's window
// must be an X window on that Xwayland (Qt's xcb platform), for a Wayland client can neither
// stay on top nor open without the keyboard nor be put where it stood. With Qt's Wayland
// plugin installed, Qt itself would take the Wayland display here.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

TEST(XwaylandWindowTest, TheProgramsWindowIsAnXWindowOnXwayland)
{
    HeadlessMutter session;
    ASSERT_TRUE(session.problem().isEmpty()) << qPrintable(session.problem()) << "\n" << qPrintable(session.log());

    QProcess program;
    program.setProcessEnvironment(session.clientEnvironment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(CORVANDEL_BINARY_DIR "/tests/wayland_program_window"), {});
    ASSERT_TRUE(program.waitForStarted(10000)) << qPrintable(program.errorString());

    QByteArray line;
    const auto shownBy = Clock::now() + 15s;
    while (!line.contains('\n') && Clock::now() < shownBy && program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        line += program.readAllStandardOutput();
    }
    const QList<QByteArray> shown = line.trimmed().split(' ');
    EXPECT_EQ(shown.size(), 2) << "the window was not shown: " << line.constData();
    if (shown.size() == 2) {
        EXPECT_EQ(shown[0].toStdString(), "xcb") << "Qt's platform";
        XConnection xwayland(session.xDisplay());
        ASSERT_TRUE(xwayland.connected());
        const xcb_window_t window = xcb_window_t(shown[1].toULongLong());
        // mutter lists the window once it has taken it on.
        bool listed = false;
        for (const auto listedBy = Clock::now() + 5s; !listed && Clock::now() < listedBy;) {
            const std::vector<xcb_window_t> clients = xwayland.clientList();
            listed = std::find(clients.begin(), clients.end(), window) != clients.end();
            if (!listed)
                std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(listed) << "window " << window << " is not among Xwayland's managed windows";
    }

    program.closeWriteChannel();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

} // namespace
