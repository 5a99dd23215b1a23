/*
 * Hands out named locks that live in one process's memory. A lock that gets its name enters it in
 * the owner's `held` set and takes it out again in its destructor. Locks keep a reference to their
 * owner, so the owner must outlive them.
 */
#pragma once

#include "platform/InstanceLocks.h"

#include <set>

namespace platform {

/// Locks inside one process: a name in `heldElsewhere` stands for another process's lock.
class FakeInstanceLocks final : public InstanceLocks {
public:
    std::unique_ptr<InstanceLock> create(const std::string& name) override
    {
        return std::make_unique<Lock>(*this, name);
    }

    std::set<std::string> heldElsewhere;
    std::multiset<std::string> held;

private:
    class Lock final : public InstanceLock {
    public:
        Lock(FakeInstanceLocks& owner, std::string name) : mOwner(owner), mName(std::move(name)) {}
        ~Lock() override
        {
            // A lock that was refused must not erase the name, which then belongs to another
            // holder.
            if (mLocked)
                mOwner.held.erase(mOwner.held.find(mName));
        }
        bool tryLock() override
        {
            // Asking again on a lock already held changes nothing and answers true.
            if (!mLocked && !mOwner.heldElsewhere.count(mName) && !mOwner.held.count(mName)) {
                mLocked = true;
                mOwner.held.insert(mName);
            }
            return mLocked;
        }
        bool isLocked() const override { return mLocked; }

    private:
        FakeInstanceLocks& mOwner;
        std::string mName;
        bool mLocked = false;
    };
};

} // namespace platform
