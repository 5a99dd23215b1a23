#include "core/LinkActions.h"

#include "core/RuntimeException.h"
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
        return QMessageBox::question(nullptr, Version::ProductName(), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes)
            == QMessageBox::Yes;
    }

    void tell(const QString& message) override
    {
        QMessageBox::information(nullptr, Version::ProductName(), message);
    }

    QList<std::shared_ptr<ServerInfo>> loadNetworks() override
    {
        throw IOException(QStringLiteral("The network list cannot be read in this build."));
    }

    void saveNetworks() override
    {
        throw IOException(QStringLiteral("The network list cannot be written in this build."));
    }
};

} // namespace

template <>
std::unique_ptr<LinkActions> platform::makeDefaultService<LinkActions>()
{
    return std::make_unique<DialogLinkActions>();
}
