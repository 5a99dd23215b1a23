#include "core/links/StartupLinks.h"

#include "core/app/App.h"
#include "core/links/InviteLink.h"
#include "core/links/LinkActions.h"
#include "core/links/LinkText.h"
#include "core/links/MarkerLink.h"
#include "core/log/DebugLog.h"
#include "groupserver/records/ServerInfo.h"
#include "platform/CommandLine.h"
#include "platform/Services.h"
#include "platform/SystemInfo.h"

#include <QStringList>

using namespace core::app;

namespace core::links {

namespace StartupLinks {
namespace {

QString commandLine()
{
    QStringList arguments;
    for (const std::string& argument : platform::service<platform::CommandLine>().arguments())
        arguments << QString::fromStdString(argument);
    const QString program = QString::fromStdString(platform::service<platform::SystemInfo>().executablePath());
    return LinkText::CommandLineFrom(program, arguments);
}

// Names and addresses compare as the program compares texts; the password exactly.
bool sameNetwork(const ServerInfo& a, const ServerInfo& b)
{
    return a.Name.compare(b.Name, Qt::CaseInsensitive) == 0 && a.Address.compare(b.Address, Qt::CaseInsensitive) == 0
        && a.Port == b.Port && a.Password == b.Password;
}

QString question(const ServerInfo& network)
{
    return QStringLiteral("Do you want to add the network '") + network.Name + QStringLiteral("' (address ")
        + network.Address + QStringLiteral(", port ") + QString::number(network.Port)
        + QStringLiteral(") to your networks?");
}

} // namespace

void ReadCommandLine()
{
    App* app = App::instance();
    core::log::LogMessage(QStringLiteral("Checking for Command-Line Parameters"));
    app->LinkText = LinkText::FromCommandLine(commandLine());
    core::log::LogMessage(QStringLiteral("CLI: ") + LinkText::ForLog(app->LinkText));
    if (app->LinkText.isEmpty())
        return;
    core::log::LogMessage(QStringLiteral("Found Command-Line Parameter: ") + LinkText::ForLog(app->LinkText));
    switch (LinkText::KindOf(app->LinkText)) {
    case LinkText::LinkKind::Marker:
        core::log::LogMessage(QStringLiteral("Adding ZVMARKER"));
        app->OpenProtocol = MarkerLink::Parameters(app->LinkText);
        break;
    case LinkText::LinkKind::Server:
        core::log::LogMessage(QStringLiteral("Adding ZVSERVER"));
        break;
    case LinkText::LinkKind::None:
        break;
    }
}

bool CarriesLink()
{
    return LinkText::KindOf(App::instance()->LinkText) != LinkText::LinkKind::None;
}

void AddServerLink()
{
    App* app = App::instance();
    if (LinkText::KindOf(app->LinkText) != LinkText::LinkKind::Server)
        return;
    // The splash loader reads the list afresh; until then App holds no networks.
    app->Networks = platform::service<LinkActions>().loadNetworks();
    OfferNetwork(InviteLink::Read(app->LinkText));
    app->Networks.clear();
}

void PlaceMarker(const std::function<void(const MarkerLink&)>& place)
{
    App* app = App::instance();
    if (!app->OpenProtocol)
        return;
    core::log::LogMessage(QStringLiteral("Adding marker from URL Protocol."));
    QString missing;
    const std::optional<MarkerLink> link = MarkerLink::FromParameters(*app->OpenProtocol, &missing);
    if (!link) {
        core::log::LogMessage(QStringLiteral("Ignoring a marker link without '") + missing + QStringLiteral("'."));
        return;
    }
    place(*link);
}

void OfferNetwork(const ServerInfo& network)
{
    App* app = App::instance();
    LinkActions& actions = platform::service<LinkActions>();
    for (const auto& listed : app->Networks) {
        if (listed && sameNetwork(*listed, network)) {
            actions.tell(QStringLiteral("Network '") + network.Name + QStringLiteral("' is already in the list."));
            return;
        }
    }
    if (!actions.askYesNo(question(network)))
        return;
    app->Networks.append(std::make_shared<ServerInfo>(network));
    actions.saveNetworks();
    actions.tell(QStringLiteral("Network '") + network.Name + QStringLiteral("' added."));
}

} // namespace StartupLinks

} // namespace core::links
