#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QFile;

namespace core::log {

// The debug log: "debug.log" in the resource folder, made anew at the first entry of a run,
// one time-stamped line per entry, flushed at once. It writes only while switched on
// (App::LogAll is its switch) and once it knows its folder (App gives it the resource folder).
// Safe from any thread: lines of two threads never interleave.
class DebugLog {
public:
    /// The program's one log.
    static DebugLog& instance();

    /// The switch; on while entries are written.
    std::atomic<bool>& enabled() { return mOn; }
    /// The folder (native path) the file is made in at the next first entry; empty: none yet.
    void setFolder(const QString& nativePath);
    /// The lines that open every new file (the program's and the system's version); asked each
    /// time a file is opened.
    void setOpeningLines(std::function<QStringList()> lines);

    /// Writes one entry while the log is on and the message is not empty. Never fails to the
    /// caller: without a folder, or when the file cannot be made, the entry is dropped.
    void write(const QString& message);
    /// Writes the opening lines into the open file.
    void writeOpeningLines();
    /// Closes the file, so that the next entry starts a new one as at the start of a run.
    void close();

private:
    DebugLog();
    ~DebugLog();
    bool open();

    std::atomic<bool> mOn{false};
    struct State;
    std::unique_ptr<State> mState;
};

/// Writes one time-stamped line to the debug log while logging is on. Lines logged before the
/// resource folder is known are dropped. Never fails to the caller.
void LogMessage(const QString& message);

/// Writes the version line and the operating-system line; called when the log is opened.
void WriteSystemInfo();

/// Closes the log, so that the next entry starts a new file as at the start of a run.
void CloseLog();

/// Takes the text of an error that a caller met and does nothing with it.
void RaiseError(const QString& message);

} // namespace core::log
