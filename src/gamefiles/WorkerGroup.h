#pragma once

#include <functional>

// Shares one piece of work between the calling thread and a few helper threads, as the
// renderer and the picture turner do. Every helper is joined before Run returns, whatever
// happens, so no error leaves a helper and no running helper is ever destroyed.
class WorkerGroup {
public:
    /// Runs work(false) on `helpers` new threads and work(true) on this one, and returns once
    /// all have ended. When one raises an error, `stop` is called so the others can end early,
    /// and the first error is raised again here after they have. A helper that cannot be
    /// started leaves its share to the others.
    static void Run(int helpers, const std::function<void(bool caller)>& work, const std::function<void()>& stop);
};
