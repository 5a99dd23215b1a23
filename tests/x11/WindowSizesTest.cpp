// Runs under a private X server with the program's windows on it (Qt's xcb platform), under the
// window managers of the table, at the scale of the run (ctest runs it at 1 and, through
// QT_SCALE_FACTOR, at 1.5): each window opens at its own size, carries only the size hints it
// asked for (no resize step, no base size), the main window's first frame is whole, and a
// stored size comes back exactly.
#include "ProgramWindowFixture.h"
#include "ToolkitWindow.h"

#include "core/settings/MainWindowKeys.h"
#include "mapview/MapCanvas.h"
#include "menus/MenuCommands.h"
#include "platform/X11SizeHints.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <functional>

namespace {

using namespace std::chrono_literals;
using core::settings::MainWindowOptions::WindowH;
using core::settings::MainWindowOptions::WindowW;
using x11test::eventually;

// A window that a window manager sizes far beyond any screen would take gigabytes of backing
// store once Qt hears of its size: such a size never reaches Qt while the test runs, and is
// kept for the test to report.
class OversizeGuard : public QAbstractNativeEventFilter {
public:
    static constexpr int Largest = 8192;

    OversizeGuard() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~OversizeGuard() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
            return false;
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        if (configure->width <= Largest && configure->height <= Largest)
            return false;
        seen = QSize(configure->width, configure->height);
        return true;
    }

    QSize seen; ///< the last such size a window was given; empty for none
};

class WindowSizesTest : public ProgramWindowFixture, public ::testing::WithParamInterface<x11test::WindowManagerCase> {
protected:
    WindowSizesTest() : ProgramWindowFixture(GetParam()) {}

    // A size of the window's own in the device pixels of the screen.
    static QSize devicePixels(const QWidget& widget, QSize size)
    {
        const qreal ratio = widget.devicePixelRatioF();
        return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
    }

    // Whether the window's hints hold a resize step or a base size; none of the program's
    // windows asks for either.
    ::testing::AssertionResult onlyTheHintsItAskedFor(const QWidget& widget)
    {
        const std::vector<std::uint32_t> hints = reader.normalHints(x11test::xidOf(widget));
        if (hints.size() < 18)
            return ::testing::AssertionFailure() << "no WM_NORMAL_HINTS";
        if (hints[0] & (platform::X11SizeHints::ResizeStep | platform::X11SizeHints::BaseSize))
            return ::testing::AssertionFailure()
                << "a step of " << hints[9] << "x" << hints[10] << " and a base of " << std::int32_t(hints[15])
                << "x" << std::int32_t(hints[16]) << " (flags " << hints[0] << ")";
        return ::testing::AssertionSuccess();
    }

    OversizeGuard guard;
};

// The dialogs that have a minimum size and no maximum, reached as the player reaches them.
struct MenuDialog {
    const char* menu;
    std::function<void(MapCanvas&)> open;
};

TEST_P(WindowSizesTest, EachDialogOpensAtItsOwnSizeWithOnlyTheHintsItAskedFor)
{
    // Near the screen's corner: a dialog centred over it reaches past the screen's edge, and a
    // window manager fits it to the screen by its hints.
    wndMain& main = start(QRect(440, 300, 320, 260));
    EXPECT_TRUE(onlyTheHintsItAskedFor(main)) << "the main window";
    const MenuDialog dialogs[] = {
        {"Menu > Find > User / Marker", [](MapCanvas& map) { MenuCommands::FindUserOrMarker(map); }},
        {"Markers > Add Bulk", [](MapCanvas& map) { MenuCommands::AddBulkMarkers(map); }},
    };
    for (const MenuDialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.menu);
        int looked = 0;
        x11test::DialogWatcher watcher(
            reader,
            [&](QWidget& shown) {
                ++looked;
                EXPECT_TRUE(onlyTheHintsItAskedFor(shown));
                EXPECT_TRUE(guard.seen.isEmpty()) << "the window manager sized it " << guard.seen.width() << "x"
                                                   << guard.seen.height();
                // A loaded machine's window manager may size it a while after it shows.
                EXPECT_TRUE(eventually(
                    [&] { return reader.insideSize(x11test::xidOf(shown)) == devicePixels(shown, shown.size()); }))
                    << "at its own size, " << shown.width() << "x" << shown.height() << ", on the screen "
                    << ::testing::PrintToString(reader.insideSize(x11test::xidOf(shown)));
            },
            [] { return QApplication::activeModalWidget(); });
        dialog.open(*main.cMap); // returns once the watcher has closed it
        EXPECT_EQ(looked, 1);
        guard.seen = QSize();
    }
}

TEST_P(WindowSizesTest, TheMainWindowsFirstFrameIsWholeAsAnyResizableWindowsIs)
{
    x11test::ToolkitWindow other("Other", true);
    ASSERT_TRUE(eventually([&] { return reader.frameExtents(other.id()).size() == 4; }));
    const std::vector<std::uint32_t> whole = reader.frameExtents(other.id());

    wndMain& main = start(QRect(340, 40, 320, 260));
    const xcb_window_t id = x11test::xidOf(main);
    // The extents a manager names before it frames the window may differ from its frame's.
    EXPECT_TRUE(eventually([&] { return reader.frameExtents(id) == whole; }))
        << "framed " << ::testing::PrintToString(reader.frameExtents(id)) << ", not "
        << ::testing::PrintToString(whole);
}

TEST_P(WindowSizesTest, AStoredSizeComesBackExactlyAndStaysStored)
{
    // A size whose device pixels at 1.5, less the minimum's, are odd both ways.
    const QSize stored(460, 340);
    store->SetValue("WindowX", 30);
    store->SetValue("WindowY", 30);
    store->SetValue("WindowW", stored.width());
    store->SetValue("WindowH", stored.height());
    window = wndMain::instance();
    window->setIsReady(true);
    ASSERT_TRUE(x11test::shownOnServer(reader, *window));

    const auto sizedAsStored = [&] {
        return window->size() == stored
            && reader.insideSize(x11test::xidOf(*window)) == devicePixels(*window, stored);
    };
    EXPECT_TRUE(eventually(sizedAsStored) && x11test::throughout(sizedAsStored, 1000ms))
        << "the window is " << window->width() << "x" << window->height() << ", on the screen "
        << reader.insideSize(x11test::xidOf(*window)).width() << "x"
        << reader.insideSize(x11test::xidOf(*window)).height();
    EXPECT_EQ(WindowW.integer(*store), stored.width());
    EXPECT_EQ(WindowH.integer(*store), stored.height());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowSizesTest, ::testing::Values(x11test::Openbox(), x11test::Fluxbox()),
                         x11test::caseName);

} // namespace
