#pragma once

#include "platform/InstanceLock.h"

#include <memory>
#include <string>

namespace platform {

/// Makes the named single-instance locks of the current user.
class InstanceLocks {
public:
    virtual ~InstanceLocks() = default;
    /// A new, unheld lock for `name`; every process of the same user meets the same lock.
    virtual std::unique_ptr<InstanceLock> create(const std::string& name) = 0;
};

} // namespace platform
