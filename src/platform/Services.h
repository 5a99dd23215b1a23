#pragma once

#include <memory>
#include <mutex>

// The platform layer stands in for the Windows services the program was designed around.
// Each service is an interface with one implementation for this machine (made on first use
// by makeDefaultService<T>, which the implementation's file defines) and a fake that tests
// install in its place.
namespace platform {

template <class T>
std::unique_ptr<T> makeDefaultService();

template <class T>
class ServiceSlot {
public:
    static T& get()
    {
        std::lock_guard<std::mutex> lock(mutex());
        auto& s = slot();
        if (!s)
            s = makeDefaultService<T>();
        return *s;
    }

    /// Puts `service` in place and hands back the one it replaces (may be null).
    static std::unique_ptr<T> install(std::unique_ptr<T> service)
    {
        std::lock_guard<std::mutex> lock(mutex());
        std::swap(slot(), service);
        return service;
    }

private:
    static std::unique_ptr<T>& slot()
    {
        static std::unique_ptr<T> s;
        return s;
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
};

/// The service of type T that is in force: this machine's, or a fake a test installed.
template <class T>
T& service()
{
    return ServiceSlot<T>::get();
}

/// Installs a fake for the life of this object and restores the previous service after it.
template <class T, class Fake = T>
class ScopedService {
public:
    template <class... Args>
    explicit ScopedService(Args&&... args)
    {
        auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
        mFake = fake.get();
        mPrevious = ServiceSlot<T>::install(std::move(fake));
    }
    ~ScopedService() { ServiceSlot<T>::install(std::move(mPrevious)); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

    Fake& operator*() const { return *mFake; }
    Fake* operator->() const { return mFake; }

private:
    Fake* mFake = nullptr;
    std::unique_ptr<T> mPrevious;
};

} // namespace platform
