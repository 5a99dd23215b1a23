#include "platform/OwnWindows.h"
#include "platform/Services.h"

#include <QApplication>
#include <QBitmap>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Style bits that have no Qt counterpart are kept on the widget, so what is written is read
// back. The layered flag is one of them: Qt gives every top-level window opacity and masks.
const char* const kStyleProperty = "corvandel_style";
const char* const kExStyleProperty = "corvandel_exstyle";

std::uint32_t storedBits(const QWidget& window, const char* property)
{
    return window.property(property).toUInt();
}

// A window's flags change in place: its native window is told (the top-most band through the
// window manager's state, the frame through its hints), and it stays the one window it was,
// where it was, neither hidden nor activated. Qt's own setWindowFlag would hide a shown window,
// make a new native window and show that one, which the window manager then activates (taking
// the keyboard from the game) and which the windows transient for the old one no longer name.
void setFlag(QWidget& window, Qt::WindowType flag, bool on)
{
    if (window.windowFlags().testFlag(flag) == on)
        return;
    QWindow* native = window.testAttribute(Qt::WA_WState_Created) ? window.windowHandle() : nullptr;
    if (!native) {
        window.setWindowFlag(flag, on); // nothing shown yet: the flags are read when it is made
        return;
    }
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(flag, on);
    const QRect inside = window.geometry();
    window.overrideWindowFlags(flags);
    native->setFlags(flags);
    // A frame that comes or goes leaves the inside where it was.
    if (flag == Qt::FramelessWindowHint && window.isVisible())
        window.setGeometry(inside);
}

bool isFixedSize(const QWidget& window)
{
    return window.minimumSize() == window.maximumSize();
}

void setResizable(QWidget& window, bool on)
{
    if (on == !isFixedSize(window))
        return;
    if (on) {
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        window.setFixedSize(window.size());
    }
}

// The window's look as it is now, with every pixel of the key colour cut out. In the mask
// image that MaskInColor makes, the key colour's pixels are the clear bits of the bitmap, so
// the region holds every other pixel.
void applyColourKey(QWidget& window, std::uint32_t colourRef)
{
    const QColor key(int(colourRef & 0xff), int((colourRef >> 8) & 0xff), int((colourRef >> 16) & 0xff));
    const QImage look = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage keyed = look.createMaskFromColor(key.rgb(), Qt::MaskInColor);
    window.setMask(QRegion(QBitmap::fromImage(keyed)));
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool isToolWindow(const QWidget& window)
{
    return storedBits(window, kExStyleProperty) & WS_EX_TOOLWINDOW;
}

// A tool window keeps out of the task bar and the pager as a window of a kind that stays shown
// (not Qt's tool window, a utility window: window managers hide those while another program
// is active, KWin by default, and the boat window is used while the game is), through the
// window manager's _NET_WM_STATE. Only on an X server.
class TaskbarState final : public QObject {
public:
    static TaskbarState& instance()
    {
        static TaskbarState state;
        return state;
    }

    /// The window's state as its tool-window bit says: asked of the manager when it is shown,
    /// else written as it is shown.
    void apply(QWidget& window)
    {
        if (!x11())
            return;
        if (window.isVisible()) {
            askManager(window, isToolWindow(window));
        } else if (!window.property(kWatched).toBool()) {
            window.setProperty(kWatched, true);
            window.installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && event->type() == QEvent::Show) {
            // The native window is made by now and mapped right after: Qt keeps the states it
            // finds then. Should Qt make the window anew as it maps it (it does after a change
            // of its flags), the manager is asked once it is shown.
            writeUnmappedState(*window, isToolWindow(*window));
            const QPointer<QWidget> shown(window);
            QTimer::singleShot(0, this, [this, shown] {
                if (shown && shown->isVisible())
                    askManager(*shown, isToolWindow(*shown));
            });
        }
        return false;
    }

private:
    static constexpr const char* kWatched = "corvandel_taskbar_watched";

    static QNativeInterface::QX11Application* x11()
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 && x11->connection() ? x11 : nullptr;
    }

    // The native window as it is now (Qt may have made it anew since the widget's winId).
    static xcb_window_t nativeOf(const QWidget& window)
    {
        return window.windowHandle() ? xcb_window_t(window.windowHandle()->winId()) : 0;
    }

    struct Atoms {
        xcb_atom_t state;
        xcb_atom_t skipped[2];
    };
    static Atoms atoms(xcb_connection_t* connection)
    {
        return {internAtom(connection, "_NET_WM_STATE"),
                {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"), internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")}};
    }

    void askManager(const QWidget& window, bool on) const
    {
        xcb_connection_t* connection = x11()->connection();
        const xcb_window_t id = nativeOf(window);
        if (!id)
            return;
        const Atoms names = atoms(connection);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = id;
        request.type = names.state;
        request.data.data32[0] = on ? 1 : 0; // add, or remove
        request.data.data32[1] = names.skipped[0];
        request.data.data32[2] = names.skipped[1];
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection);
    }

    void writeUnmappedState(const QWidget& window, bool on) const
    {
        xcb_connection_t* connection = x11() ? x11()->connection() : nullptr;
        const xcb_window_t id = nativeOf(window);
        if (!connection || !id)
            return;
        const Atoms names = atoms(connection);
        std::vector<xcb_atom_t> states;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, names.state, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply && reply->format == 32) {
            const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            states.assign(listed, listed + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        for (xcb_atom_t atom : names.skipped) {
            states.erase(std::remove(states.begin(), states.end(), atom), states.end());
            if (on)
                states.push_back(atom);
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, names.state, XCB_ATOM_ATOM, 32,
                            std::uint32_t(states.size()), states.data());
        xcb_flush(connection);
    }
};

// A window shown without activating: the window manager is told not to focus it (a user time
// of 0, Qt's WA_ShowWithoutActivating), and it takes no focus while the manager maps it (some
// focus every new window, openbox a dialog over one of the program's windows when the user has
// not clicked for a while). Once shown it takes the focus again, for the user's click.
class InactiveShowing final : public QObject {
public:
    static InactiveShowing& instance()
    {
        static InactiveShowing showing;
        return showing;
    }

    void show(QWidget& window)
    {
        const bool refusesFocus = window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        if (!refusesFocus) {
            setFlag(window, Qt::WindowDoesNotAcceptFocus, true);
            window.setProperty(kPending, true);
            window.installEventFilter(this);
        }
        window.show();
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
    }

    /// The window takes the focus again at once (it is to be activated).
    void end(QWidget& window)
    {
        if (!window.property(kPending).toBool())
            return;
        window.setProperty(kPending, false);
        window.removeEventFilter(this);
        setFlag(window, Qt::WindowDoesNotAcceptFocus, false);
    }

protected:
    // Painted is shown: the manager has mapped it, and with that decided on the focus.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && (event->type() == QEvent::Paint || event->type() == QEvent::Hide)) {
            window->removeEventFilter(this);
            const QPointer<QWidget> shown(window);
            QTimer::singleShot(0, this, [this, shown] {
                if (shown)
                    end(*shown);
            });
        }
        return false;
    }

private:
    static constexpr const char* kPending = "corvandel_inactive_showing";
};

class QtOwnWindows final : public OwnWindows {
public:
    std::uint32_t windowLong(QWidget& window, int index) const override
    {
        if (index == GWL_STYLE) {
            std::uint32_t bits = storedBits(window, kStyleProperty) & ~(WS_BORDER | WS_THICKFRAME);
            if (!window.windowFlags().testFlag(Qt::FramelessWindowHint))
                bits |= WS_BORDER;
            if (!isFixedSize(window))
                bits |= WS_THICKFRAME;
            return bits;
        }
        if (index == GWL_EXSTYLE) {
            std::uint32_t bits = storedBits(window, kExStyleProperty) & ~WS_EX_TOPMOST;
            if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                bits |= WS_EX_TOPMOST;
            return bits;
        }
        return 0;
    }

    void setWindowLong(QWidget& window, int index, std::uint32_t value) override
    {
        if (index == GWL_STYLE) {
            window.setProperty(kStyleProperty, value);
            setFlag(window, Qt::FramelessWindowHint, (value & WS_BORDER) == 0);
            setResizable(window, (value & WS_THICKFRAME) != 0);
        } else if (index == GWL_EXSTYLE) {
            // As on Windows, the top-most band itself changes only through setWindowPos.
            const bool wasToolWindow = isToolWindow(window);
            window.setProperty(kExStyleProperty, value);
            if (isToolWindow(window) != wasToolWindow)
                TaskbarState::instance().apply(window);
        }
    }

    void setWindowPos(QWidget& window, std::intptr_t insertAfter, std::uint32_t flags) override
    {
        if (flags & SWP_NOZORDER)
            return;
        if (insertAfter == HWND_TOPMOST)
            setFlag(window, Qt::WindowStaysOnTopHint, true);
        else if (insertAfter == HWND_NOTOPMOST)
            setFlag(window, Qt::WindowStaysOnTopHint, false);
    }

    bool offersLayeredAttributes() const override { return true; }

    // One set of layered attributes per window: the opacity and the colour key replace each
    // other.
    void setLayeredWindowAttributes(QWidget& window, std::uint32_t colourKey, int alpha,
                                    std::uint32_t flags) override
    {
        if ((storedBits(window, kExStyleProperty) & WS_EX_LAYERED) == 0)
            return;
        if (flags & LWA_ALPHA) {
            window.clearMask();
            window.setWindowOpacity(qBound(0, alpha, 255) / 255.0);
        } else if (flags & LWA_COLORKEY) {
            window.setWindowOpacity(1.0);
            applyColourKey(window, colourKey);
        }
    }

    bool isZoomed(QWidget& window) const override { return window.isMaximized(); }

    void flashWindow(QWidget& window, std::int64_t count) override
    {
        const std::int64_t duration = std::clamp<std::int64_t>(count, 0, 1000) * QApplication::cursorFlashTime();
        QApplication::alert(&window, int(duration));
    }

    void showWithoutActivating(QWidget& window) override
    {
        if (!window.isVisible())
            InactiveShowing::instance().show(window);
    }

    void setForegroundWindow(QWidget& window) override
    {
        InactiveShowing::instance().end(window);
        window.raise();
        window.activateWindow();
    }

    int openWindowCount() const override
    {
        int open = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = widget->windowType();
            if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog) && !isToolWindow(*widget))
                ++open;
        }
        return open;
    }
};

} // namespace

template <>
std::unique_ptr<OwnWindows> makeDefaultService<OwnWindows>()
{
    return std::make_unique<QtOwnWindows>();
}

} // namespace platform
