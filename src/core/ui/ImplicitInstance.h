#pragma once

#include <QPointer>

#include <utility>

namespace core::ui {

// Windows that the program reaches "through their implicit instance": asking for the window
// makes it when there is none. The window deletes itself when closed (Qt::WA_DeleteOnClose)
// and the next request makes a fresh one.
template <class Window>
class ImplicitInstance {
public:
    /// The window, made (and so opened) on first request, from `arguments` when the window's
    /// opening needs them; while one is open they are not used.
    template <class... Arguments>
    static Window* instance(Arguments&&... arguments)
    {
        if (!pointer())
            pointer() = new Window(std::forward<Arguments>(arguments)...);
        return pointer().data();
    }
    /// The window when one exists, without making one.
    static Window* existing() { return pointer().data(); }

private:
    static QPointer<Window>& pointer()
    {
        static QPointer<Window> window;
        return window;
    }
};

} // namespace core::ui
