#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// A window handle as user32 gives it; 0 is no window.
using WindowHandle = std::int64_t;

/// A window procedure, as user32 calls it: the window, the message number, wParam and lParam;
/// it returns the message's result.
using WindowProcedure = std::int64_t (*)(WindowHandle window, std::uint32_t message, std::int64_t wParam,
                                         std::int64_t lParam);

/// An entry of the global atom table; 0 is none.
using Atom = std::uint16_t;

/// How a sent message ended.
enum class SendStatus {
    Answered,  // the window's procedure returned `result`
    NoWindow,  // there is no window with that handle
    TimedOut,  // its thread did not answer in time, or is known to hang
};

struct SendOutcome {
    SendStatus status = SendStatus::NoWindow;
    std::int64_t result = 0;
};

/// The error numbers `lastError` gives, as Windows numbers them.
namespace DesktopError {
constexpr std::uint32_t None = 0;
constexpr std::uint32_t InvalidParameter = 87;
constexpr std::uint32_t InvalidWindowHandle = 1400;
constexpr std::uint32_t Timeout = 1460;
} // namespace DesktopError

/// The flags of a key event, as keybd_event takes them.
namespace KeyEventFlags {
constexpr std::uint32_t ExtendedKey = 1;
constexpr std::uint32_t KeyUp = 2;
} // namespace KeyEventFlags

/// The top-level windows of the desktop (the game clients and UOAssist among them), the
/// messages sent between them, the key strokes typed into them and the global atom table.
/// Texts are UTF-8. Window classes and titles are compared without regard to letter case, as
/// Windows does.
///
/// A window belongs to the thread that made it, and its procedure runs on that thread: a
/// message sent from the same thread calls the procedure at once; one sent from another
/// thread waits until the owner takes it, and while it waits the sender answers the messages
/// sent to its own windows (so a program can call back into the sender during a request).
class Desktop {
public:
    virtual ~Desktop() = default;

    /// The next top-level window of `windowClass` after `after` in z-order (front to back);
    /// with `after` 0 the front-most one. 0 when there is none.
    virtual WindowHandle findWindow(const std::string& windowClass, WindowHandle after = 0) const = 0;
    /// As findWindow, for a window whose title is also `title`.
    virtual WindowHandle findWindowTitled(const std::string& windowClass, const std::string& title,
                                          WindowHandle after = 0) const = 0;
    /// The window's title; empty for a window that does not exist.
    virtual std::string windowTitle(WindowHandle window) const = 0;
    /// True while the window exists.
    virtual bool isWindow(WindowHandle window) const = 0;
    /// The window the user works in now; 0 when none.
    virtual WindowHandle foregroundWindow() const = 0;

    // Typing into another program, as user32 does it (FindWindow, SetForegroundWindow,
    // VkKeyScan, keybd_event).
    /// The front-most top-level window, of any class, whose whole title is `title`; 0 when none.
    virtual WindowHandle findWindowByTitle(const std::string& title) const = 0;
    /// Brings the window to the front with the keyboard focus; true when it took. The window
    /// is not restored, shown or otherwise changed.
    virtual bool setForegroundWindow(WindowHandle window) = 0;
    /// The key that types `character` on the keyboard layout in force: a virtual-key code in
    /// the low 8 bits, 256 for Shift, 512 for Ctrl, 1024 for Alt; -1 when no key types it.
    virtual std::int16_t vkKeyScan(char32_t character) const = 0;
    /// One key event (KeyEventFlags) for the window that has the keyboard focus.
    virtual void keybdEvent(std::uint8_t virtualKey, std::uint32_t flags) = 0;
    /// Until endPhrase, vkKeyScan and keybdEvent use the keyboard layout that types a phrase
    /// of these characters (the one in force when it types them all, else another of the
    /// user's layouts that does, in force while its keys are sent), and keys type what they
    /// carry whatever lock the user has set; endPhrase gives the user their layout and locks
    /// back.
    virtual void beginPhrase(const std::u32string& characters) = 0;
    virtual void endPhrase() = 0;
    /// Whether user32 offers the function of that name ("FindWindowW", "FindWindowA",
    /// "SetForegroundWindow", "VkKeyScanA", "keybd_event"); letter case counts, as in an
    /// export table.
    virtual bool offersFunction(const std::string& name) const = 0;

    /// Opens a hidden top-level window of the calling thread, with the default procedure
    /// (which answers every message with 0). Returns its handle.
    virtual WindowHandle createWindow(const std::string& windowClass, const std::string& title) = 0;
    /// Closes the window; false when there is none with that handle.
    virtual bool destroyWindow(WindowHandle window) = 0;
    /// Gives the window a new procedure and returns the one it replaces; null (and lastError
    /// InvalidWindowHandle) when there is no such window or `procedure` is null.
    virtual WindowProcedure setWindowProcedure(WindowHandle window, WindowProcedure procedure) = 0;
    /// Calls a procedure that setWindowProcedure returned, for a message that the replacing
    /// procedure passes on.
    virtual std::int64_t callWindowProcedure(WindowProcedure procedure, WindowHandle window, std::uint32_t message,
                                             std::int64_t wParam, std::int64_t lParam) = 0;
    /// Sends the message and waits for its result, at most `timeoutMilliseconds`. A window
    /// whose thread has not yet taken an earlier message that timed out is taken to hang: the
    /// send then ends at once as TimedOut.
    virtual SendOutcome sendMessage(WindowHandle window, std::uint32_t message, std::int64_t wParam,
                                    std::int64_t lParam, int timeoutMilliseconds) = 0;
    /// The error of the calling thread's last failed call.
    virtual std::uint32_t lastError() const = 0;

    /// Adds `text` (1 to 255 characters) to the global atom table, or counts one more use of
    /// its atom when it is there already (letter case ignored). 0 for a text the table refuses.
    virtual Atom addAtom(const std::string& text) = 0;
    /// The atom's text; none for an atom that is not in the table.
    virtual std::optional<std::string> atomName(Atom atom) const = 0;
    /// Counts one use of the atom less; it leaves the table with its last use. False for an
    /// atom that is not there.
    virtual bool deleteAtom(Atom atom) = 0;
};

} // namespace platform
