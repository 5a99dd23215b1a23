#pragma once

class QThread;

namespace core::app {

// Threads whose owner has gone while they still run their last step (the splash's loader may
// still be starting the companion program when the splash closes). Each is deleted once it
// has finished; at the end of the run the program waits for them, for a bounded time, so
// that no running thread is ever destroyed. UI thread only.
namespace BackgroundThreads {

/// Takes over `thread` (no parent); deletes it once it has finished.
void Keep(QThread* thread);

/// Waits until every kept thread has finished or `milliseconds` have passed; true when none
/// runs any more. A thread still running afterwards is left alone, never destroyed.
bool WaitForAll(int milliseconds);

} // namespace BackgroundThreads

} // namespace core::app
