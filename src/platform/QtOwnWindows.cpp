#include "platform/OwnWindows.h"
#include "platform/Services.h"
#include "platform/X11ManagerStates.h"
#include "platform/X11Requests.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QBitmap>
#include <QColor>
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

// A frame that comes or goes leaves the window's inside where it was. Most window managers keep
// the inside in place themselves; some (mutter, fluxbox, icewm) keep the frame's corner where it
// was and move the inside by the title bar's height, so once they have moved the window it is
// put back, once. A move of the user's own in the next two seconds is taken for theirs. The
// program's own moves meanwhile (the start sequence places the window right after its border
// goes) are where the inside is to stay: they come as the program's events, the window system's
// moves as spontaneous ones.
class InsideKeeper final : public QObject {
public:
    static void keep(QWidget& window, const QRect& inside)
    {
        // Found by name: a class without Q_OBJECT has no type of its own to find it by.
        for (QObject* earlier : window.findChildren<QObject*>(kName, Qt::FindDirectChildrenOnly))
            delete earlier;
        new InsideKeeper(window, inside);
    }
    ~InsideKeeper() override { mWindow.removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (mDone)
            return false;
        const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
        if (placed && !event->spontaneous()) {
            mInside = mWindow.geometry();
            return false;
        }
        if (event->type() != QEvent::Move || mWindow.geometry().topLeft() == mInside.topLeft())
            return false;
        mDone = true;
        const QPointer<QWidget> window(&mWindow);
        QTimer::singleShot(0, &mWindow, [window, inside = mInside] {
            if (window)
                window->setGeometry(inside);
        });
        deleteLater();
        return false;
    }

private:
    static constexpr int KeepForMs = 2000;
    static constexpr const char* kName = "corvandel_inside_keeper";

    InsideKeeper(QWidget& window, const QRect& inside) : QObject(&window), mWindow(window), mInside(inside)
    {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
        QTimer::singleShot(KeepForMs, this, &QObject::deleteLater);
    }

    QWidget& mWindow;
    QRect mInside;
    bool mDone = false;
};

// A window's flags change in place: its native window is told (the top-most band through the
// window manager's state, the frame through its hints), and it stays the one window it was,
// where it was, neither hidden nor activated. Qt's own setWindowFlag would hide a shown window,
// make a new native window and show that one, which the window manager then activates (taking
// the keyboard from the game) and which the windows transient for the old one no longer name.
// True when the flag changed.
bool setFlag(QWidget& window, Qt::WindowType flag, bool on)
{
    if (window.windowFlags().testFlag(flag) == on)
        return false;
    QWindow* native = window.testAttribute(Qt::WA_WState_Created) ? window.windowHandle() : nullptr;
    if (!native) {
        window.setWindowFlag(flag, on); // nothing shown yet: the flags are read when it is made
        return true;
    }
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(flag, on);
    const QRect inside = window.geometry();
    window.overrideWindowFlags(flags);
    native->setFlags(flags);
    if (flag == Qt::FramelessWindowHint) {
        X11ManagerStates::instance().keepWindowType(window);
        if (window.isVisible())
            InsideKeeper::keep(window, inside);
    }
    return true;
}

// The shown windows that `owner` owns (its top-level children: the boat window over the main
// window) stand above it, as owned windows do on Windows. A window manager moving the owner into
// another band (openbox, as it is kept on top) puts it at the top of that band, above the
// windows it owns that were there already, so those are raised after it.
void raiseOwnedWindows(const QWidget& owner)
{
    for (QObject* child : owner.children()) {
        auto* owned = qobject_cast<QWidget*>(child);
        if (owned && owned->isWindow() && owned->isVisible() && owned->windowType() != Qt::Popup
            && owned->windowType() != Qt::ToolTip)
            owned->raise();
    }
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

bool isToolWindow(const QWidget& window)
{
    return storedBits(window, kExStyleProperty) & WS_EX_TOOLWINDOW;
}

// While a modal window of the program is open, the window manager's offers of the focus
// (WM_TAKE_FOCUS) to the program's other windows go unanswered. Qt answers such an offer to a
// window the modal window blocks by activating the modal window, and fluxbox and icewm make the
// offer to each window they map, a window that takes no focus too: a window shown without
// activating over About would hand the modal window the keyboard, and the player's keys in the
// game would go to About. A window that is given the focus (the user clicked it, chose it)
// gets the X server's FocusIn besides, which Qt hands on to the modal window as before.
class ModalFocusOffers final : public QAbstractNativeEventFilter {
public:
    /// Watches the application's events from now on; once for each application.
    void watch()
    {
        xcb_connection_t* x = x11::applicationConnection();
        if (!x || mWatched == QCoreApplication::instance())
            return;
        mProtocols = x11::internAtom(x, "WM_PROTOCOLS");
        mTakeFocus = x11::internAtom(x, "WM_TAKE_FOCUS");
        mWatched = QCoreApplication::instance();
        mWatched->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* offer = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (offer->format != 32 || offer->type != mProtocols || offer->data.data32[0] != mTakeFocus)
            return false;
        const QWindow* modal = QGuiApplication::modalWindow();
        return modal && !(modal->handle() && xcb_window_t(modal->winId()) == offer->window);
    }

private:
    QPointer<QCoreApplication> mWatched;
    xcb_atom_t mProtocols = XCB_ATOM_NONE;
    xcb_atom_t mTakeFocus = XCB_ATOM_NONE;
};

// A window shown without activating: the window manager is told not to focus it (a user time
// of 0, Qt's WA_ShowWithoutActivating), and it takes no focus while the manager maps it (some
// focus every new window, openbox a dialog over one of the program's windows when the user has
// not clicked for a while), nor hands the focus the manager offers it on to a modal window.
// Once shown it takes the focus again, for the user's click.
class InactiveShowing final : public QObject {
public:
    static InactiveShowing& instance()
    {
        static InactiveShowing showing;
        return showing;
    }

    void show(QWidget& window)
    {
        mModalFocusOffers.watch();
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

    ModalFocusOffers mModalFocusOffers;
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
            // The size hints first: a window manager gives a frame its handle and grips as the
            // frame comes, for a window that can be resized then.
            setResizable(window, (value & WS_THICKFRAME) != 0);
            setFlag(window, Qt::FramelessWindowHint, (value & WS_BORDER) == 0);
        } else if (index == GWL_EXSTYLE) {
            // As on Windows, the top-most band itself changes only through setWindowPos.
            const bool wasToolWindow = isToolWindow(window);
            window.setProperty(kExStyleProperty, value);
            if (isToolWindow(window) != wasToolWindow)
                X11ManagerStates::instance().setSkipTaskbar(window, isToolWindow(window));
        }
    }

    void setWindowPos(QWidget& window, std::intptr_t insertAfter, std::uint32_t flags) override
    {
        if (flags & SWP_NOZORDER)
            return;
        if (insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST)
            return;
        const bool topmost = insertAfter == HWND_TOPMOST;
        const bool changed = setFlag(window, Qt::WindowStaysOnTopHint, topmost);
        if (!window.isVisible()) {
            if (topmost)
                X11ManagerStates::instance().keepTopmostOnceShown(window);
        } else if (changed) {
            raiseOwnedWindows(window);
        }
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
