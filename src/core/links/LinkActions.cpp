/*
 * Answers link handling with message boxes and the network list file; the App object must exist
 * before networks are loaded or saved.
 */
#include "core/links/LinkActions.h"

#include "core/app/App.h"
#include "core/model/NetworkList.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/Prompts.h"
#include "groupserver/records/ServerInfo.h"
#include "platform/Services.h"


using namespace core::app;

namespace core::links {

namespace {

// The user answers in message boxes.
class DialogLinkActions final : public LinkActions {
public:
    bool askYesNo(const QString& question) override
    {
        return core::ui::AskYesNo(question, QString(), false, true);
    }

    void tell(const QString& message) override
    {
        core::ui::ShowMessage(message);
    }

    QList<std::shared_ptr<ServerInfo>> loadNetworks() override
    {
        App& app = *App::instance();
        // The list goes to the caller and is not stored in App's Networks here.
        return core::model::LoadNetworks(app.fResource(), app.mySettings.get(), app.SelectedNetwork);
    }

    void saveNetworks() override
    {
        const App& app = *App::instance();
        // Writes what App's Networks holds at this moment, so changes must be made there first.
        core::model::SaveNetworks(app.fResource(), app.Networks);
    }
};

} // namespace

} // namespace core::links

// A specialisation must stand in a namespace that encloses platform, hence outside core::links;
// the qualified name still reaches the class in the unnamed namespace.
template <>
std::unique_ptr<core::links::LinkActions> platform::makeDefaultService<core::links::LinkActions>()
{
    return std::make_unique<core::links::DialogLinkActions>();
}
