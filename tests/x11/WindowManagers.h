#pragma once

// The window managers that the tests on a private X server run the program's windows under,
// as players run them: each started on the test's display for as long as its object lives, in
// a process group of its own, so that its helpers (a session bus) end with it.

#include "XcbAtom.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>

namespace x11test {

// A window manager runs once the root's _NET_SUPPORTING_WM_CHECK names a window that names
// itself there too; one that ended leaves the root's name behind.
inline bool windowManagerRuns()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* atomReply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 24, "_NET_SUPPORTING_WM_CHECK"),
                                            nullptr);
    const auto checkNamedBy = [&](xcb_window_t window) {
        xcb_window_t check = 0;
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atomReply->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (reply && xcb_get_property_value_length(reply) == 4)
            check = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return check;
    };
    bool runs = false;
    if (atomReply) {
        const xcb_window_t check = checkNamedBy(root);
        runs = check != 0 && checkNamedBy(check) == check;
    }
    std::free(atomReply);
    xcb_disconnect(connection);
    return runs;
}

/// One way of running the desktop: a window manager's command (none for a bare X server), and
/// whether it is killed once it has taken the display, leaving its traces on the root as a
/// manager that crashed does.
struct WindowManagerCase {
    const char* name;
    QStringList command;
    bool killedOnceRunning = false;
};

// GoogleTest names a case's manager by its name.
inline void PrintTo(const WindowManagerCase& wm, std::ostream* out)
{
    *out << wm.name;
}

/// The name of a table's case: its manager's, as a test name may spell it.
inline std::string caseName(const ::testing::TestParamInfo<WindowManagerCase>& info)
{
    QString name = QString::fromLatin1(info.param.name);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.toStdString();
}

/// The managers of the tests' tables. metacity keeps its settings on a session bus, so it gets
/// one of its own.
inline WindowManagerCase Openbox() { return {"openbox", {"openbox"}}; }
inline WindowManagerCase Fluxbox() { return {"fluxbox", {"fluxbox"}}; }
inline WindowManagerCase Metacity() { return {"metacity", {"dbus-run-session", "--", "metacity", "--replace"}}; }
inline WindowManagerCase Icewm() { return {"icewm", {"icewm"}}; }
/// xfwm4 and kwin_x11 keep their settings on a session bus too; xfwm4's compositor is off, as
/// on the tests' server it has no extension to composite with, and it asks no session manager.
inline WindowManagerCase Xfwm4()
{
    return {"xfwm4", {"dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"}};
}
inline WindowManagerCase KwinX11() { return {"kwin_x11", {"dbus-run-session", "--", "kwin_x11", "--replace"}}; }
inline WindowManagerCase NoWindowManager() { return {"none", {}}; }
inline WindowManagerCase KilledOpenbox() { return {"killed openbox", {"openbox"}, true}; }

/// The case's window manager on the test's display while the object lives.
class WindowManager {
public:
    explicit WindowManager(const WindowManagerCase& wm) : mCase(wm)
    {
        if (wm.command.isEmpty()) {
            mReady = !windowManagerRuns();
            return;
        }
        const QString program = QStandardPaths::findExecutable(wm.command.front());
        if (program.isEmpty())
            return;
        mProcess.setChildProcessModifier([] { ::setsid(); });
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.setStandardOutputFile(QProcess::nullDevice());
        mProcess.start(program, wm.command.mid(1));
        if (!mProcess.waitForStarted(10000))
            return;
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!windowManagerRuns() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        if (!windowManagerRuns())
            return;
        // Managers that take a while over their settings after naming themselves.
        std::this_thread::sleep_for(300ms);
        if (wm.killedOnceRunning) {
            signalGroup(SIGKILL);
            mProcess.waitForFinished(5000);
        }
        mReady = true;
    }
    ~WindowManager()
    {
        bool killed = mCase.killedOnceRunning;
        if (mProcess.state() != QProcess::NotRunning) {
            signalGroup(SIGTERM);
            // fluxbox now and then hangs in its handler of the signal: it is killed then.
            if (!mProcess.waitForFinished(1000)) {
                signalGroup(SIGKILL);
                mProcess.waitForFinished(5000);
                killed = true;
            }
        }
        // The next case starts on a display without this one's windows, and without the
        // traces a killed manager leaves on the root.
        using namespace std::chrono_literals;
        for (int i = 0; i < 250 && windowManagerRuns(); ++i)
            std::this_thread::sleep_for(20ms);
        if (killed)
            clearTraces();
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    /// True once the case's desktop stands: its manager runs (or was killed once it ran), or
    /// none runs where none should.
    bool ready() const { return mReady; }
    /// Whether a live manager handles the windows now.
    bool manages() const { return !mCase.command.isEmpty() && !mCase.killedOnceRunning; }

private:
    // What a manager keeps on the root and leaves there when it is killed.
    static void clearTraces()
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(connection)) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_CLIENT_LIST",
                                     "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW"})
                xcb_delete_property(connection, root, internAtom(connection, name));
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
        xcb_disconnect(connection);
    }

    void signalGroup(int signal)
    {
        const qint64 pid = mProcess.processId();
        if (pid > 0)
            ::kill(-pid_t(pid), signal);
    }

    WindowManagerCase mCase;
    QProcess mProcess;
    bool mReady = false;
};

} // namespace x11test
