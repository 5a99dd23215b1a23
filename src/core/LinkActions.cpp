/*
 * Puts link handling's questions and messages to the user in dialogs and passes the loading and
 * saving of networks on to modGlobal.
 */
#include "core/LinkActions.h"

#include "core/DialogHelpers.h"
#include "core/NetworkList.h"
#include "core/Version.h"
#include "groupserver/ServerInfo.h"
#include "platform/Services.h"

#include <QMessageBox>

namespace {

// The user answers in message boxes.
class DialogLinkActions final : public LinkActions {
public:
    bool askYesNo(const QString& question) override
    {
        return modGlobal::AskYesNo(question, QString(), false, true);
    }

    void tell(const QString& message) override
    {
        QMessageBox::information(nullptr, Version::ProductName(), message);
    }

    QList<std::shared_ptr<ServerInfo>> loadNetworks() override
    {
        return modGlobal::LoadNetworks();
    }

    void saveNetworks() override
    {
        modGlobal::SaveNetworks();
    }
};

} // namespace

// This specialisation makes the dialog version the default service, so the class itself can stay
// in the unnamed namespace and callers know only LinkActions.
template <>
std::unique_ptr<LinkActions> platform::makeDefaultService<LinkActions>()
{
    return std::make_unique<DialogLinkActions>();
}
