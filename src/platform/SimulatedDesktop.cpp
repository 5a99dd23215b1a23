#include "platform/SimulatedDesktop.h"

#include "platform/Services.h"
#include "platform/UsKeyboardLayout.h"
#include "platform/X11HostWindows.h"
#include "platform/X11Keyboard.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>

namespace platform {
namespace {

thread_local std::uint32_t tLastError = DesktopError::None;

bool sameText(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// The length Windows would count: UTF-16 code units of the UTF-8 text.
std::size_t utf16Length(const std::string& text)
{
    std::size_t length = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++length;     // a character starts
        if ((c & 0xF8) == 0xF0)
            ++length;     // beyond the basic plane: a surrogate pair
    }
    return length;
}

constexpr Atom FirstStringAtom = 0xC000;

// Handles are unique across every desktop of the run, so a window of one (a test's) is never
// taken for a window of another.
std::atomic<WindowHandle> nextHandle{0x10010};
constexpr std::size_t LongestAtomText = 255;

// Sets the calling thread's error and passes a result through.
template <class T>
T failWith(std::uint32_t error, T result)
{
    tLastError = error;
    return result;
}

} // namespace

namespace {
// The user32 functions behind typing into another program.
const char* const TypingFunctions[] = {"FindWindowW", "FindWindowA", "SetForegroundWindow", "VkKeyScanA",
                                       "keybd_event"};
} // namespace

SimulatedDesktop::SimulatedDesktop(std::unique_ptr<HostWindows> host, std::unique_ptr<HostTyping> typing)
    : mSelf(std::make_shared<SimulatedDesktop*>(this)), mHost(std::move(host)), mTyping(std::move(typing))
{
}

SimulatedDesktop::~SimulatedDesktop() = default;

std::int64_t SimulatedDesktop::defaultProcedure(WindowHandle, std::uint32_t, std::int64_t, std::int64_t)
{
    return 0;
}

WindowHandle SimulatedDesktop::findWindow(const std::string& windowClass, WindowHandle after) const
{
    return findAmong(windowClass, nullptr, after);
}

WindowHandle SimulatedDesktop::findWindowTitled(const std::string& windowClass, const std::string& title,
                                                WindowHandle after) const
{
    return findAmong(windowClass, &title, after);
}

std::vector<HostWindow> SimulatedDesktop::hostWindows() const
{
    return mHost ? mHost->windows() : std::vector<HostWindow>();
}

// Its own windows front to back, then the host's; the host is asked outside the lock.
WindowHandle SimulatedDesktop::findAmong(const std::string& windowClass, const std::string* title,
                                         WindowHandle after) const
{
    std::vector<HostWindow> all;
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (const SimulatedWindow& w : mWindows)
            all.push_back({w.handle, w.windowClass, w.title});
    }
    for (HostWindow& w : hostWindows())
        all.push_back(std::move(w));
    auto it = all.begin();
    if (after != 0) {
        it = std::find_if(all.begin(), all.end(), [after](const HostWindow& w) { return w.handle == after; });
        if (it == all.end())
            return 0;
        ++it;
    }
    for (; it != all.end(); ++it)
        if (sameText(it->windowClass, windowClass) && (!title || sameText(it->title, *title)))
            return it->handle;
    return 0;
}

std::string SimulatedDesktop::windowTitle(WindowHandle window) const
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (const SimulatedWindow* w = find(window))
            return w->title;
    }
    for (const HostWindow& w : hostWindows())
        if (w.handle == window)
            return w.title;
    return {};
}

bool SimulatedDesktop::isWindow(WindowHandle window) const
{
    if (exists(window))
        return true;
    const std::vector<HostWindow> host = hostWindows();
    return std::any_of(host.begin(), host.end(), [window](const HostWindow& w) { return w.handle == window; });
}

WindowHandle SimulatedDesktop::foregroundWindow() const
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (find(mForeground))
            return mForeground;
    }
    return mHost ? mHost->activeWindow() : 0;
}

WindowHandle SimulatedDesktop::createWindow(const std::string& windowClass, const std::string& title)
{
    const QCoreApplication* app = QCoreApplication::instance();
    const bool onUiThread = app && app->thread() == QThread::currentThread();
    std::lock_guard<std::mutex> lock(mLock);
    if (onUiThread)
        mUiThread = std::this_thread::get_id();
    const WindowHandle handle = nextHandle.fetch_add(4);
    mWindows.insert(mWindows.begin(),
                    SimulatedWindow{handle, windowClass, title, std::this_thread::get_id(), &defaultProcedure});
    return handle;
}

bool SimulatedDesktop::destroyWindow(WindowHandle window)
{
    std::lock_guard<std::mutex> lock(mLock);
    const auto it = std::find_if(mWindows.begin(), mWindows.end(),
                                 [window](const SimulatedWindow& w) { return w.handle == window; });
    if (it == mWindows.end())
        return failWith(DesktopError::InvalidWindowHandle, false);
    mWindows.erase(it);
    // Messages its thread has not taken yet go with it; their senders give up.
    std::erase_if(mPending, [window](const auto& m) { return m->window == window; });
    mChanged.notify_all();
    return true;
}

WindowProcedure SimulatedDesktop::setWindowProcedure(WindowHandle window, WindowProcedure procedure)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto* w = const_cast<SimulatedWindow*>(find(window));
    if (!w || !procedure)
        return failWith<WindowProcedure>(DesktopError::InvalidWindowHandle, nullptr);
    return std::exchange(w->procedure, procedure);
}

std::int64_t SimulatedDesktop::callWindowProcedure(WindowProcedure procedure, WindowHandle window,
                                                   std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

SendOutcome SimulatedDesktop::sendMessage(WindowHandle window, std::uint32_t message, std::int64_t wParam,
                                          std::int64_t lParam, int timeoutMilliseconds)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mLock);
    const SimulatedWindow* target = find(window);
    if (!target)
        return failWith(DesktopError::InvalidWindowHandle, SendOutcome{SendStatus::NoWindow, 0});

    if (target->owner == self) {
        const WindowProcedure procedure = target->procedure;
        lock.unlock();
        return {SendStatus::Answered, procedure(window, message, wParam, lParam)};
    }

    const std::thread::id receiver = target->owner;
    if (hasAbandonedMessageFor(receiver))
        return failWith(DesktopError::Timeout, SendOutcome{SendStatus::TimedOut, 0});
    auto sent = std::make_shared<PendingMessage>(PendingMessage{window, message, wParam, lParam, receiver});
    mPending.push_back(sent);
    mChanged.notify_all();
    lock.unlock();
    wakeReceiver(receiver);
    lock.lock();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMilliseconds));
    while (!sent->done) {
        if (auto mine = takeMessageFor(self)) {
            lock.unlock();
            answer(*mine);
            lock.lock();
            continue;
        }
        if (!sent->taken && !find(window)) { // closed before its thread took the message
            std::erase(mPending, sent);
            return failWith(DesktopError::InvalidWindowHandle, SendOutcome{SendStatus::NoWindow, 0});
        }
        if (mChanged.wait_until(lock, deadline) == std::cv_status::timeout && !sent->done) {
            sent->abandoned = true;
            return failWith(DesktopError::Timeout, SendOutcome{SendStatus::TimedOut, 0});
        }
    }
    return {SendStatus::Answered, sent->result};
}

std::uint32_t SimulatedDesktop::lastError() const
{
    return tLastError;
}

Atom SimulatedDesktop::addAtom(const std::string& text)
{
    const std::size_t length = utf16Length(text);
    if (length == 0 || length > LongestAtomText)
        return failWith<Atom>(DesktopError::InvalidParameter, 0);
    std::lock_guard<std::mutex> lock(mLock);
    for (auto& [atom, entry] : mAtoms)
        if (sameText(entry.text, text)) {
            ++entry.uses;
            return atom;
        }
    Atom atom = FirstStringAtom;
    while (mAtoms.count(atom) && atom != 0xFFFF)
        ++atom;
    if (mAtoms.count(atom))
        return failWith<Atom>(DesktopError::InvalidParameter, 0); // the table is full
    mAtoms[atom] = AtomEntry{text, 1};
    return atom;
}

std::optional<std::string> SimulatedDesktop::atomName(Atom atom) const
{
    std::lock_guard<std::mutex> lock(mLock);
    const auto it = mAtoms.find(atom);
    if (it == mAtoms.end())
        return failWith<std::optional<std::string>>(DesktopError::InvalidParameter, std::nullopt);
    return it->second.text;
}

bool SimulatedDesktop::deleteAtom(Atom atom)
{
    std::lock_guard<std::mutex> lock(mLock);
    const auto it = mAtoms.find(atom);
    if (it == mAtoms.end())
        return failWith(DesktopError::InvalidParameter, false);
    if (--it->second.uses == 0)
        mAtoms.erase(it);
    return true;
}

std::size_t SimulatedDesktop::atomCount() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mAtoms.size();
}

WindowHandle SimulatedDesktop::addWindow(const std::string& windowClass, const std::string& title)
{
    return createWindow(windowClass, title);
}

bool SimulatedDesktop::removeWindow(WindowHandle window)
{
    return destroyWindow(window);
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

WindowHandle SimulatedDesktop::findWindowByTitle(const std::string& title) const
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (const SimulatedWindow& w : mWindows)
            if (sameText(w.title, title))
                return w.handle;
    }
    return mHost ? mHost->findTitled(title) : 0;
}

bool SimulatedDesktop::setForegroundWindow(WindowHandle window)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (window == 0) {
            mForeground = 0;
            return false;
        }
        if (const SimulatedWindow* w = find(window)) {
            if (w->refusesForeground)
                return false;
            mForeground = window;
            return true;
        }
    }
    // A window of the display; the host waits until it has the focus, outside the lock.
    if (!mHost || !mHost->activate(window))
        return false;
    std::lock_guard<std::mutex> lock(mLock);
    mForeground = window;
    return true;
}

void SimulatedDesktop::setRefusesForeground(WindowHandle window, bool refuses)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (auto* w = const_cast<SimulatedWindow*>(find(window)))
        w->refusesForeground = refuses;
}

std::int16_t SimulatedDesktop::vkKeyScan(char32_t character) const
{
    if (!mTyping)
        return UsVkKeyScan(character);
    std::lock_guard<std::mutex> lock(mTypingLock);
    return mTyping->vkKeyScan(character);
}

void SimulatedDesktop::keybdEvent(std::uint8_t virtualKey, std::uint32_t flags)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (auto* w = const_cast<SimulatedWindow*>(find(mForeground))) {
            record(w->keys, {virtualKey, flags});
            return;
        }
        if (!mTyping) {
            record(mDesktopKeys, {virtualKey, flags});
            return;
        }
    }
    std::lock_guard<std::mutex> lock(mTypingLock);
    mTyping->keybdEvent(virtualKey, (flags & KeyEventFlags::KeyUp) != 0);
}

void SimulatedDesktop::beginPhrase(const std::u32string& characters)
{
    if (!mTyping)
        return;
    std::lock_guard<std::mutex> lock(mTypingLock);
    mTyping->beginPhrase(characters);
}

void SimulatedDesktop::endPhrase()
{
    if (!mTyping)
        return;
    std::lock_guard<std::mutex> lock(mTypingLock);
    mTyping->endPhrase();
}

void SimulatedDesktop::record(std::vector<SimulatedKeyEvent>& keys, SimulatedKeyEvent event)
{
    if (keys.size() >= KeptKeyEvents)
        keys.erase(keys.begin(), keys.begin() + KeptKeyEvents / 2);
    keys.push_back(event);
}

std::vector<SimulatedKeyEvent> SimulatedDesktop::keyEvents(WindowHandle window) const
{
    std::lock_guard<std::mutex> lock(mLock);
    if (window == 0)
        return mDesktopKeys;
    const SimulatedWindow* w = find(window);
    return w ? w->keys : std::vector<SimulatedKeyEvent>();
}

bool SimulatedDesktop::offersFunction(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mLock);
    const bool known = std::any_of(std::begin(TypingFunctions), std::end(TypingFunctions),
                                   [&](const char* function) { return name == function; });
    // Keys for a window of the display need its typing (XTEST).
    const bool displayInFront = mForeground != 0 && !find(mForeground);
    if (name == "keybd_event" && displayInFront && !mTyping)
        return false;
    return known && !mWithdrawnFunctions.count(name);
}

void SimulatedDesktop::setOffered(const std::string& function, bool offered)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (offered)
        mWithdrawnFunctions.erase(function);
    else
        mWithdrawnFunctions.insert(function);
}

int SimulatedDesktop::deliverSentMessages()
{
    int count = 0;
    std::unique_lock<std::mutex> lock(mLock);
    while (auto message = takeMessageFor(std::this_thread::get_id())) {
        lock.unlock();
        answer(*message);
        ++count;
        lock.lock();
    }
    return count;
}

bool SimulatedDesktop::waitForSentMessages(int timeoutMilliseconds)
{
    const std::thread::id self = std::this_thread::get_id();
    {
        std::unique_lock<std::mutex> lock(mLock);
        const bool came = mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [&] {
            return std::any_of(mPending.begin(), mPending.end(),
                               [&](const auto& m) { return m->receiver == self; });
        });
        if (!came)
            return false;
    }
    deliverSentMessages();
    return true;
}

const SimulatedWindow* SimulatedDesktop::find(WindowHandle window) const
{
    for (const SimulatedWindow& w : mWindows)
        if (w.handle == window)
            return &w;
    return nullptr;
}

std::shared_ptr<SimulatedDesktop::PendingMessage> SimulatedDesktop::takeMessageFor(std::thread::id receiver)
{
    const auto it = std::find_if(mPending.begin(), mPending.end(),
                                 [&](const auto& m) { return m->receiver == receiver; });
    if (it == mPending.end())
        return nullptr;
    auto message = *it;
    mPending.erase(it);
    message->taken = true;
    return message;
}

bool SimulatedDesktop::hasAbandonedMessageFor(std::thread::id receiver) const
{
    return std::any_of(mPending.begin(), mPending.end(),
                       [&](const auto& m) { return m->receiver == receiver && m->abandoned; });
}

// Runs the target's procedure on this (its owner's) thread and hands the result back; a
// procedure that throws still releases its sender, with 0.
void SimulatedDesktop::answer(PendingMessage& message)
{
    WindowProcedure procedure = nullptr;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (const SimulatedWindow* w = find(message.window))
            procedure = w->procedure;
    }
    struct Release {
        SimulatedDesktop& desktop;
        PendingMessage& message;
        std::int64_t result = 0;
        ~Release()
        {
            std::lock_guard<std::mutex> lock(desktop.mLock);
            message.result = result;
            message.done = true;
            desktop.mChanged.notify_all();
        }
    } release{*this, message};
    if (procedure) // also for a sender that gave up: its thread answers late, as a hung one does
        release.result = procedure(message.window, message.message, message.wParam, message.lParam);
}

// A thread with a Qt event loop answers between its events; other threads call
// deliverSentMessages or waitForSentMessages themselves.
void SimulatedDesktop::wakeReceiver(std::thread::id receiver)
{
    QCoreApplication* app = QCoreApplication::instance();
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!app || receiver != mUiThread)
            return;
    }
    std::weak_ptr<SimulatedDesktop*> desktop = mSelf;
    QMetaObject::invokeMethod(app, [desktop] {
        if (const auto alive = desktop.lock())
            (*alive)->deliverSentMessages();
    }, Qt::QueuedConnection);
}

// The game clients of a player here run under Wine on the X server, when there is one, and
// are typed into through it.
template <>
std::unique_ptr<Desktop> makeDefaultService<Desktop>()
{
    return std::make_unique<SimulatedDesktop>(X11HostWindows::open(), X11Keyboard::openTyping());
}

} // namespace platform
