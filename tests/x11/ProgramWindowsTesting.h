#pragma once

// What the tests of the program's own windows on a private X server share: waits that run the
// program's events, and what the X server says of one of its widgets.

#include "DisplayReader.h"
#include "WaitingDialog.h"
#include "WindowManagers.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace x11test {

/// Runs the program's events until `condition` holds or `limit` has passed; true when it held.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QTest::qWait(20);
    }
    return true;
}

/// True when `condition` holds at every look for the whole of `span`, the program's events
/// running meanwhile.
template <class Condition>
bool throughout(Condition condition, std::chrono::milliseconds span)
{
    const auto deadline = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!condition())
            return false;
        QTest::qWait(20);
    }
    return condition();
}

/// The widget's X window as it is now (Qt makes a hidden window anew when it shows it after a
/// change of its flags, which the widget's own winId does not follow).
inline xcb_window_t xidOf(const QWidget& widget)
{
    return widget.windowHandle() ? xcb_window_t(widget.windowHandle()->winId()) : xcb_window_t(widget.winId());
}

/// Whether the window's _NET_WM_STATE lists `state` (as "_NET_WM_STATE_ABOVE").
inline bool hasState(DisplayReader& reader, const QWidget& widget, const char* state)
{
    return reader.atomNames(xidOf(widget), "_NET_WM_STATE").contains(QLatin1String(state));
}

/// Waits until the widget is a viewable window that the window manager has taken on.
inline bool shownOnServer(DisplayReader& reader, QWidget& widget)
{
    if (!QTest::qWaitForWindowExposed(&widget) || !eventually([&] { return reader.viewable(xidOf(widget)); }))
        return false;
    QTest::qWait(300); // the manager has framed and placed it
    return true;
}

/// Where `window` stands among the root's windows, bottom first (the manager's frame holding
/// it counts); -1 when it is not there.
inline int stackingPlace(DisplayReader& reader, const QWidget& window)
{
    return reader.stackingPlace(xidOf(window));
}

/// Where `window` stands in the window manager's _NET_CLIENT_LIST_STACKING, bottom first.
inline int managerStackingPlace(DisplayReader& reader, const QWidget& window)
{
    const auto order = reader.rootWindows("_NET_CLIENT_LIST_STACKING");
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == xidOf(window))
            return int(i);
    return -1;
}

} // namespace x11test

namespace x11test {

/// The desktop of a test of the program's windows: a window manager on the test's display and
/// a reader of what the X server says.
struct ManagedDesktop {
    explicit ManagedDesktop(const WindowManagerCase& wm) : manager(wm) {}
    WindowManager manager;
    DisplayReader reader;
};

/// Whether the program's windows can be real X windows on the test's display under the
/// desktop's window manager.
inline ::testing::AssertionResult readyForProgramWindows(const ManagedDesktop& desktop)
{
    if (!std::getenv("DISPLAY"))
        return ::testing::AssertionFailure() << "run under an X server (xvfb-run)";
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        return ::testing::AssertionFailure() << "the program's windows must be real X windows (QT_QPA_PLATFORM=xcb)";
    if (!desktop.manager.ready())
        return ::testing::AssertionFailure() << "the window manager is missing or did not start";
    if (!desktop.reader.connected())
        return ::testing::AssertionFailure() << "no connection to the display";
    return ::testing::AssertionSuccess();
}

/// Looks at each dialog the program shows and waits with (a notice, a question) once the window
/// manager has had time to stack it, then closes it if the look left it open. The look runs
/// inside the dialog's own wait, so it may act as the user does (click, type, wait). `find`
/// names the dialog to look at now (by default the one that waits: WaitingDialog).
class DialogWatcher {
public:
    DialogWatcher(DisplayReader& reader, std::function<void(QWidget&)> look,
                  std::function<QWidget*()> find = WaitingDialog)
        : mReader(reader), mLook(std::move(look)), mFind(std::move(find))
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] { poll(); });
        mTimer.start(20);
    }

    int looked = 0;

private:
    void poll()
    {
        QWidget* dialog = mFind();
        if (!dialog || mBusy) {
            mSeen = dialog;
            return;
        }
        if (dialog != mSeen) {
            mSeen = dialog;
            mSince = std::chrono::steady_clock::now();
            return;
        }
        if (!mReader.viewable(xidOf(*dialog)) || std::chrono::steady_clock::now() - mSince < std::chrono::milliseconds(400))
            return;
        mBusy = true;
        const QPointer<QWidget> guard(dialog);
        mLook(*dialog);
        ++looked;
        if (guard && guard->isVisible())
            guard->close();
        mSeen = nullptr;
        mBusy = false;
    }

    DisplayReader& mReader;
    std::function<void(QWidget&)> mLook;
    std::function<QWidget*()> mFind;
    QTimer mTimer;
    QPointer<QWidget> mSeen;
    std::chrono::steady_clock::time_point mSince;
    bool mBusy = false;
};

} // namespace x11test
