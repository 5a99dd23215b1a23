#pragma once

#include "platform/Desktop.h"
#include "platform/HostWindows.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

/// One window of the simulated desktop.
struct SimulatedWindow {
    WindowHandle handle = 0;
    std::string windowClass;
    std::string title;
    std::thread::id owner;            // the thread its procedure runs on
    WindowProcedure procedure = nullptr;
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
class SimulatedDesktop : public Desktop {
public:
    explicit SimulatedDesktop(std::unique_ptr<HostWindows> host = nullptr);
    ~SimulatedDesktop() override;

    WindowHandle findWindow(const std::string& windowClass, WindowHandle after = 0) const override;
    WindowHandle findWindowTitled(const std::string& windowClass, const std::string& title,
                                  WindowHandle after = 0) const override;
    std::string windowTitle(WindowHandle window) const override;
    bool isWindow(WindowHandle window) const override;
    WindowHandle foregroundWindow() const override;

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
    void setForegroundWindow(WindowHandle window);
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

    mutable std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<SimulatedWindow> mWindows; // front to back
    WindowHandle mForeground = 0;
    std::deque<std::shared_ptr<PendingMessage>> mPending; // in the order sent
    std::map<Atom, AtomEntry> mAtoms;
    std::thread::id mUiThread; // known once it made a window
    // Alive as long as the desktop; the UI thread's queued deliveries check it first.
    std::shared_ptr<SimulatedDesktop*> mSelf;
    const std::unique_ptr<HostWindows> mHost;
};

} // namespace platform
