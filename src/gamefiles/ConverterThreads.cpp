/*
 * Supplies the default ConverterThreads service, which moves the body into a new std::thread; the
 * caller owns that thread and must join or detach it.
 */
#include "gamefiles/ConverterThreads.h"

#include "platform/Services.h"

#include <memory>

namespace {

class SystemConverterThreads final : public ConverterThreads {
public:
    std::thread Start(std::function<void()> body) override { return std::thread(std::move(body)); }
};

} // namespace

template <>
std::unique_ptr<ConverterThreads> platform::makeDefaultService<ConverterThreads>()
{
    return std::make_unique<SystemConverterThreads>();
}
