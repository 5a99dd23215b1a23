#pragma once

#include "platform/Desktop.h"
#include "platform/HostTyping.h"
#include "platform/HostWindows.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform {

/// One key event as keybd_event sent it (flags: KeyEventFlags).
struct SimulatedKeyEvent {
    std::uint8_t virtualKey = 0;
    std::uint32_t flags = 0;
    bool operator==(const SimulatedKeyEvent&) const = default;
};

/// One window of the simulated desktop.
struct SimulatedWindow {
    WindowHandle handle = 0;
    std::string windowClass;
    std::string title;
    std::thread::id owner;            // the thread its procedure runs on
    WindowProcedure procedure = nullptr;
    std::vector<SimulatedKeyEvent> keys; // typed while it was in front, the latest KeptKeyEvents
    bool refusesForeground = false;
};

/// The desktop on this machine, where no Windows program runs: windows exist because the
/// tests or the demo open them (addWindow, createWindow), and their messages travel between
/// the threads that own them as user32 would carry them. A new window comes to the front of
/// the z-order, as a newly opened window does on Windows. Safe from any thread; no lock is
/// held while a window procedure runs.
///
/// A message sent to a window of the program's UI thread from another thread is delivered by
/// the Qt event loop when the UI thread is not itself waiting inside a send.
///
/// Beside its own windows it lists those of `host` (the game clients that run under Wine on
/// this machine's display), after its own: they can be found, titled and checked, and are the
/// foreground window when the user works in one, but they take no messages.
///
/// Key strokes go to the window in front: one of its own records them (as does the desktop
/// itself while none of its windows is in front); with `typing`, they reach the display's
/// focused window instead while none of its own is in front, and characters are looked up on
/// the display's layout. Without `typing` the layout is the US one. A window of the display
/// comes to the front through `host`, which waits until it has the focus.
class SimulatedDesktop : public Desktop {
public:
    explicit SimulatedDesktop(std::unique_ptr<HostWindows> host = nullptr, std::unique_ptr<HostTyping> typing = nullptr);
    ~SimulatedDesktop() override;

    WindowHandle findWindow(const std::string& windowClass, WindowHandle after = 0) const override;
    WindowHandle findWindowTitled(const std::string& windowClass, const std::string& title,
                                  WindowHandle after = 0) const override;
    std::string windowTitle(WindowHandle window) const override;
    bool isWindow(WindowHandle window) const override;
    WindowHandle foregroundWindow() const override;

    WindowHandle findWindowByTitle(const std::string& title) const override;
    /// Also the tests' way to put a window in front; 0 puts none of its own windows in front
    /// (and answers false, as user32 does).
    bool setForegroundWindow(WindowHandle window) override;
    std::int16_t vkKeyScan(char32_t character) const override;
    void keybdEvent(std::uint8_t virtualKey, std::uint32_t flags) override;
    void beginPhrase(const std::u32string& characters) override;
    void endPhrase() override;
    bool offersFunction(const std::string& name) const override;

    WindowHandle createWindow(const std::string& windowClass, const std::string& title) override;
    bool destroyWindow(WindowHandle window) override;
    WindowProcedure setWindowProcedure(WindowHandle window, WindowProcedure procedure) override;
    std::int64_t callWindowProcedure(WindowProcedure procedure, WindowHandle window, std::uint32_t message,
                                     std::int64_t wParam, std::int64_t lParam) override;
    SendOutcome sendMessage(WindowHandle window, std::uint32_t message, std::int64_t wParam,
                            std::int64_t lParam, int timeoutMilliseconds) override;
    std::uint32_t lastError() const override;

    Atom addAtom(const std::string& text) override;
    std::optional<std::string> atomName(Atom atom) const override;
    bool deleteAtom(Atom atom) override;

    /// Opens a window at the front (as createWindow); returns its handle (positive, never
    /// reused, also by another desktop).
    WindowHandle addWindow(const std::string& windowClass, const std::string& title);
    /// Closes the window (as destroyWindow).
    bool removeWindow(WindowHandle window);
    bool setWindowTitle(WindowHandle window, const std::string& title);
    bool exists(WindowHandle window) const;
    /// With true the window never comes to the front (setForegroundWindow answers false).
    void setRefusesForeground(WindowHandle window, bool refuses);
    /// Takes a user32 function away (false) or gives it back; all of them are offered at first.
    void setOffered(const std::string& function, bool offered);
    /// The key events typed while `window` was in front, oldest first; with 0, those typed
    /// while none of the desktop's windows was (and no display took them).
    std::vector<SimulatedKeyEvent> keyEvents(WindowHandle window = 0) const;
    static constexpr std::size_t KeptKeyEvents = 4096;
    /// How many atoms the table holds.
    std::size_t atomCount() const;

    /// Answers the messages sent to the calling thread's windows that wait now; returns how
    /// many. A thread that owns windows and runs no Qt event loop calls this to answer them.
    int deliverSentMessages();
    /// Waits up to `timeoutMilliseconds` for a message sent to the calling thread's windows and
    /// answers it and any others that wait; false when none came.
    bool waitForSentMessages(int timeoutMilliseconds);

    /// The procedure new windows start with: it answers every message with 0.
    static std::int64_t defaultProcedure(WindowHandle window, std::uint32_t message, std::int64_t wParam,
                                         std::int64_t lParam);

private:
    struct PendingMessage {
        WindowHandle window = 0;
        std::uint32_t message = 0;
        std::int64_t wParam = 0;
        std::int64_t lParam = 0;
        std::thread::id receiver;
        bool taken = false;     // its receiver is answering it
        bool abandoned = false; // its sender stopped waiting
        bool done = false;
        std::int64_t result = 0;
    };
    struct AtomEntry {
        std::string text;
        int uses = 0;
    };

    const SimulatedWindow* find(WindowHandle window) const;
    WindowHandle findAmong(const std::string& windowClass, const std::string* title, WindowHandle after) const;
    std::vector<HostWindow> hostWindows() const;
    std::shared_ptr<PendingMessage> takeMessageFor(std::thread::id receiver);
    bool hasAbandonedMessageFor(std::thread::id receiver) const;
    void answer(PendingMessage& message);
    void wakeReceiver(std::thread::id receiver);

    static void record(std::vector<SimulatedKeyEvent>& keys, SimulatedKeyEvent event);

    mutable std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<SimulatedWindow> mWindows; // front to back
    WindowHandle mForeground = 0;
    std::vector<SimulatedKeyEvent> mDesktopKeys;
    std::set<std::string> mWithdrawnFunctions;
    std::deque<std::shared_ptr<PendingMessage>> mPending; // in the order sent
    std::map<Atom, AtomEntry> mAtoms;
    std::thread::id mUiThread; // known once it made a window
    // Alive as long as the desktop; the UI thread's queued deliveries check it first.
    std::shared_ptr<SimulatedDesktop*> mSelf;
    const std::unique_ptr<HostWindows> mHost;
    const std::unique_ptr<HostTyping> mTyping;
    mutable std::mutex mTypingLock; // the display's typing is used by one thread at a time
};

} // namespace platform
