#pragma once

#include <QObject>

class QWidget;

namespace platform {

/// The window manager's states of the program's own windows that Qt does not keep, asked of
/// the manager through _NET_WM_STATE on an X server (nothing is done elsewhere): written on a
/// window as it is shown, and asked again once it is shown, for Qt may make a window anew as it
/// shows it and some managers take nothing from the states a window is mapped with. UI thread.
class X11ManagerStates final : public QObject {
public:
    static X11ManagerStates& instance();

    /// Out of the task bar and the pager (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER), or back.
    void setSkipTaskbar(QWidget& window, bool on);
    /// A window made top-most before it is shown is asked into the top-most band once shown:
    /// fluxbox leaves a window mapped with _NET_WM_STATE_ABOVE in the band of the window it is
    /// transient for.
    void keepTopmostOnceShown(QWidget& window);
    /// A shown window whose frame Qt has just changed stays of the window type it was: Qt marks a
    /// frameless window with KDE's _KDE_NET_WM_WINDOW_TYPE_OVERRIDE, which kwin reads as it takes
    /// the window on and holds to from then on, so that a frame asked back later never comes. The
    /// Motif hints Qt writes tell every manager, kwin too, whether to frame the window.
    void keepWindowType(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    X11ManagerStates() = default;
    void watch(QWidget& window);
    void askOnceShown(QWidget& window);
};

} // namespace platform
