#pragma once

namespace platform {

/// A per-user, inter-process lock with a name, for keeping one instance of the program.
/// Made unheld; destroying a held lock releases it. A lock whose process died is free again.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    /// Takes the lock without waiting; false when another process holds it (or it cannot be
    /// taken at all).
    virtual bool tryLock() = 0;
    /// True when this object holds the lock.
    virtual bool isLocked() const = 0;
};

} // namespace platform
