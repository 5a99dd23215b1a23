#include "platform/Installers.h"
#include "platform/Services.h"

namespace platform {
namespace {

// Until the signature check is in, nothing verifies and nothing is started.
class AuthenticodeInstallers final : public Installers {
public:
    Verdict verify(const std::string&) override { return Verdict::Unsigned; }
    LaunchResult launch(const std::string&) override { return LaunchResult::NotHere; }
};

} // namespace

template <>
std::unique_ptr<Installers> makeDefaultService<Installers>()
{
    return std::make_unique<AuthenticodeInstallers>();
}

} // namespace platform
