/*
 * Keeps a record of window state for each widget instead of calling the system. The style and
 * attribute setters only write to the record, while showWithoutActivating and setForegroundWindow
 * also act on the real widget. All of them reach the record through state(), which tests can use
 * as well to read results or to prepare values such as `zoomed`.
 */
#pragma once

#include "platform/OwnWindows.h"

#include <QWidget>

#include <map>
#include <vector>

namespace platform {

/// Windows as user32 would keep them, one record per widget, so a test reads back the exact
/// style bits and layered attributes the program set.
class FakeOwnWindows final : public OwnWindows {
public:
    struct Window {
        std::uint32_t style = WS_BORDER | WS_THICKFRAME;
        std::uint32_t exStyle = 0;
        bool topmost = false; // the band, as setWindowPos left it
        std::uint32_t colourKey = 0;
        int alpha = 255;
        std::uint32_t layeredFlags = 0;
        int layeredCalls = 0;
        bool zoomed = false;
        std::vector<std::int64_t> flashes;
        int shownWithoutActivating = 0;
        int broughtToFront = 0;
        std::vector<std::pair<std::intptr_t, std::uint32_t>> positions; // insert-after, flags
    };

    std::uint32_t windowLong(QWidget& window, int index) const override
    {
        const Window& w = state(window);
        // An index other than these two reads as 0.
        return index == GWL_STYLE ? w.style : index == GWL_EXSTYLE ? w.exStyle : 0;
    }
    void setWindowLong(QWidget& window, int index, std::uint32_t value) override
    {
        (index == GWL_STYLE ? state(window).style : state(window).exStyle) = value;
    }
    void setWindowPos(QWidget& window, std::intptr_t insertAfter, std::uint32_t flags) override
    {
        Window& w = state(window);
        w.positions.emplace_back(insertAfter, flags);
        // The band changes only when the flags allow a new z-order and the insert-after value is
        // one of the two band markers. HWND_TOPMOST together with SWP_NOZORDER, for example, is
        // recorded in `positions` but leaves `topmost` as it was.
        if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST))
            w.topmost = insertAfter == HWND_TOPMOST;
    }
    bool offersLayeredAttributes() const override { return offersLayered; }
    void setLayeredWindowAttributes(QWidget& window, std::uint32_t colourKey, int alpha,
                                    std::uint32_t flags) override
    {
        Window& w = state(window);
        ++w.layeredCalls;
        w.colourKey = colourKey;
        w.alpha = alpha;
        w.layeredFlags = flags;
    }
    bool isZoomed(QWidget& window) const override { return state(window).zoomed; }
    void flashWindow(QWidget& window, std::int64_t count) override { state(window).flashes.push_back(count); }
    void showWithoutActivating(QWidget& window) override
    {
        // A window already visible returns before the count, so two calls in a row on a hidden
        // window count as one showing.
        if (window.isVisible())
            return;
        ++state(window).shownWithoutActivating;
        window.show();
    }
    void setForegroundWindow(QWidget& window) override
    {
        ++state(window).broughtToFront;
        window.raise();
        window.activateWindow();
    }
    int openWindowCount() const override { return openWindows; }

    // The first access to a widget creates its record with the default values, even from a const
    // query; that is why the map is mutable.
    Window& state(QWidget& window) const { return mWindows[&window]; }

    bool offersLayered = true;
    /// What openWindowCount answers.
    int openWindows = 1;

private:
    mutable std::map<const QWidget*, Window> mWindows;
};

} // namespace platform
