#include "core/links/LinkActions.h"

#include "core/ui/DialogHelpers.h"
#include "core/model/NetworkList.h"
#include "core/app/Version.h"
#include "groupserver/records/ServerInfo.h"
#include "platform/Services.h"

#include <QMessageBox>

namespace {

// The user answers in message boxes.
class DialogLinkActions final : public LinkActions {
public:
    bool askYesNo(const QString& question) override
    {
        return modGlobal::AskYesNo(question, QString(), false);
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

template <>
std::unique_ptr<LinkActions> platform::makeDefaultService<LinkActions>()
{
    return std::make_unique<DialogLinkActions>();
}
