/*
 * Supplies the default ClientFolderPrompt service, whose answer comes straight from
 * modFacets::AskForClientFolder, so asking through it obeys that function's once-only rule.
 */
#include "gamefiles/ClientFolderPrompt.h"

#include "gamefiles/modFacets.h"
#include "platform/Services.h"

#include <memory>

namespace {

class UserClientFolderPrompt final : public ClientFolderPrompt {
public:
    bool Ask() override { return modFacets::AskForClientFolder(); }
};

} // namespace

template <>
std::unique_ptr<ClientFolderPrompt> platform::makeDefaultService<ClientFolderPrompt>()
{
    return std::make_unique<UserClientFolderPrompt>();
}
