#include "platform/SimulatedDesktop.h"

#include "platform/Services.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool sameClass(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

WindowHandle SimulatedDesktop::findWindow(const std::string& windowClass, WindowHandle after) const
{
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mWindows.begin();
    if (after != 0) {
        it = std::find_if(mWindows.begin(), mWindows.end(),
                          [after](const SimulatedWindow& w) { return w.handle == after; });
        if (it == mWindows.end())
            return 0;
        ++it;
    }
    for (; it != mWindows.end(); ++it)
        if (sameClass(it->windowClass, windowClass))
            return it->handle;
    return 0;
}

std::string SimulatedDesktop::windowTitle(WindowHandle window) const
{
    std::lock_guard<std::mutex> lock(mLock);
    const SimulatedWindow* w = find(window);
    return w ? w->title : std::string();
}

WindowHandle SimulatedDesktop::addWindow(const std::string& windowClass, const std::string& title)
{
    std::lock_guard<std::mutex> lock(mLock);
    const WindowHandle handle = mNextHandle;
    mNextHandle += 4;
    mWindows.insert(mWindows.begin(), SimulatedWindow{handle, windowClass, title});
    return handle;
}

bool SimulatedDesktop::removeWindow(WindowHandle window)
{
    std::lock_guard<std::mutex> lock(mLock);
    const auto it = std::find_if(mWindows.begin(), mWindows.end(),
                                 [window](const SimulatedWindow& w) { return w.handle == window; });
    if (it == mWindows.end())
        return false;
    mWindows.erase(it);
    return true;
}

bool SimulatedDesktop::setWindowTitle(WindowHandle window, const std::string& title)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto* w = const_cast<SimulatedWindow*>(find(window));
    if (!w)
        return false;
    w->title = title;
    return true;
}

bool SimulatedDesktop::exists(WindowHandle window) const
{
    std::lock_guard<std::mutex> lock(mLock);
    return find(window) != nullptr;
}

const SimulatedWindow* SimulatedDesktop::find(WindowHandle window) const
{
    for (const SimulatedWindow& w : mWindows)
        if (w.handle == window)
            return &w;
    return nullptr;
}

template <>
std::unique_ptr<Desktop> makeDefaultService<Desktop>()
{
    return std::make_unique<SimulatedDesktop>();
}

} // namespace platform
