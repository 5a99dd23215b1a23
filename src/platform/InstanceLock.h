#pragma once

namespace platform {

/// A held single-instance lock; letting go of the object releases it.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
};

} // namespace platform
