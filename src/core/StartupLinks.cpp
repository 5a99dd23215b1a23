/*
 * Takes a link from the command line and turns it into a listed network or a map marker.
 * ReadCommandLine has to run first: it puts the link into App::LinkText, which CarriesLink and
 * AddServerLink examine, and a marker link's parameters into App::OpenProtocol, which PlaceMarker
 * consumes. AddServerLink loads App::Networks and hands the network to OfferNetwork, which
 * compares it with that list, asks the user and saves.
 */
#include "core/StartupLinks.h"

#include "core/App.h"
#include "core/InviteLink.h"
#include "core/LinkActions.h"
#include "core/LinkText.h"
#include "core/MarkerLink.h"
#include "core/RuntimeException.h"
#include "core/modGlobal.h"
#include "groupserver/ServerInfo.h"
#include "platform/CommandLine.h"
#include "platform/Services.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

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
    // "Home" and "HOME" with equal address, port and password are one network; passwords "a" and
    // "A" make two.
    return a.Name.compare(b.Name, Qt::CaseInsensitive) == 0 && a.Address.compare(b.Address, Qt::CaseInsensitive) == 0
        && a.Port == b.Port && a.Password == b.Password;
}

QString question(const ServerInfo& network)
{
    return QStringLiteral("Do you want to add the network '") + network.Name + QStringLiteral("' (address ")
        + network.Address + QStringLiteral(", port ") + QString::number(network.Port)
        + QStringLiteral(") to your networks?");
}

QString notAdded(const ServerInfo& network, const RuntimeException& error)
{
    return QStringLiteral("Network '") + network.Name + QStringLiteral("' could not be added: ") + error.message();
}

// The network list lives in the resource folder, which a first start has not made yet.
void makeResourceFolder()
{
    // An empty folder name counts as nothing to do, not as an error; mkpath also creates missing
    // parent folders.
    const QString folder = App::instance()->fResource();
    if (folder.isEmpty() || QFileInfo(QDir::fromNativeSeparators(folder)).isDir())
        return;
    if (!QDir().mkpath(QDir::fromNativeSeparators(folder)))
        throw IOException(QStringLiteral("Cannot create the resource folder ") + folder);
}

} // namespace

void ReadCommandLine()
{
    App* app = App::instance();
    modGlobal::LogMessage(QStringLiteral("Checking for Command-Line Parameters"));
    app->LinkText = LinkText::FromCommandLine(commandLine());
    modGlobal::LogMessage(QStringLiteral("CLI: ") + LinkText::ForLog(app->LinkText));
    if (app->LinkText.isEmpty())
        return;
    modGlobal::LogMessage(QStringLiteral("Found Command-Line Parameter: ") + LinkText::ForLog(app->LinkText));
    switch (LinkText::KindOf(app->LinkText)) {
    case LinkText::LinkKind::Marker:
        modGlobal::LogMessage(QStringLiteral("Adding ZVMARKER"));
        // Only a marker link is taken apart here. A server link stays in LinkText until
        // AddServerLink reads it, because the network list is not loaded yet.
        app->OpenProtocol = MarkerLink::Parameters(app->LinkText);
        break;
    case LinkText::LinkKind::Server:
        modGlobal::LogMessage(QStringLiteral("Adding ZVSERVER"));
        break;
    case LinkText::LinkKind::None:
        break;
    }
}

bool CarriesLink()
{
    // Text that is present but is neither a marker nor a server link counts as no link.
    return LinkText::KindOf(App::instance()->LinkText) != LinkText::LinkKind::None;
}

void AddServerLink()
{
    App* app = App::instance();
    if (LinkText::KindOf(app->LinkText) != LinkText::LinkKind::Server)
        return;
    // This stands outside the try block, so an exception from Read goes to the caller, while a
    // failure to make the folder or load the list is told to the user below.
    const ServerInfo network = InviteLink::Read(app->LinkText);
    try {
        makeResourceFolder();
        app->Networks = platform::service<LinkActions>().loadNetworks();
    } catch (const RuntimeException& error) {
        // Leaves the list empty on failure too, so both ways out of this function after loading
        // starts end with no networks in App.
        app->Networks.clear();
        platform::service<LinkActions>().tell(notAdded(network, error));
        return;
    }
    OfferNetwork(network);
    // The splash loader reads the list afresh; until then App holds no networks.
    app->Networks.clear();
}

// Calls `place` at most once, before returning. The link it receives is a local object here, so
// `place` must copy what it wants to keep.
void PlaceMarker(const std::function<void(const MarkerLink&)>& place)
{
    App* app = App::instance();
    if (!app->OpenProtocol)
        return;
    modGlobal::LogMessage(QStringLiteral("Adding marker from URL Protocol."));
    QString missing;
    const std::optional<MarkerLink> link = MarkerLink::FromParameters(*app->OpenProtocol, &missing);
    // An incomplete link is only logged, with the parameter FromParameters reported as missing;
    // the user gets no message.
    if (!link) {
        modGlobal::LogMessage(QStringLiteral("Ignoring a marker link without '") + missing + QStringLiteral("'."));
        return;
    }
    place(*link);
}

// Works on App::Networks as it stands, so the list must be loaded before the call; otherwise the
// duplicate check finds nothing.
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
    const auto added = std::make_shared<ServerInfo>(network);
    // saveNetworks takes no argument, so the network joins the list before the save. `added` keeps
    // the pointer, which lets the catch block remove exactly this entry.
    app->Networks.append(added);
    try {
        actions.saveNetworks();
    } catch (const RuntimeException& error) {
        // A network the file does not hold is not in the list either.
        app->Networks.removeOne(added);
        actions.tell(notAdded(network, error));
        return;
    }
    actions.tell(QStringLiteral("Network '") + network.Name + QStringLiteral("' added."));
}

} // namespace StartupLinks
