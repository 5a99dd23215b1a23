#include "menus/MenuCommands.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "core/ui/Prompts.h"
#include "core/ui/WindowExtensions.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/records/ServerInfo.h"
#include "groupserver/wndAdmin.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapHost.h"
#include "platform/DesktopServices.h"
#include "platform/Services.h"
#include "settings/wndSettings.h"
#include "updates/ProgramUpdateCheck.h"
#include "updates/wndAbout.h"

using core::app::App;
using core::log::LogMessage;
namespace CoreOptions = core::settings::CoreOptions;

namespace MenuCommands {

void LeaveTopMost(QWidget& window)
{
    if (core::ui::WindowExtensions::Topmost(window))
        core::ui::WindowExtensions::Topmost(window, false);
}

void Disconnect(MapHost& host)
{
    App::instance()->SelectedNetwork.reset();
    ClientSocket* socket = host.Socket();
    if (!socket)
        return;
    // Set before the link ends, so that its end starts no reconnect.
    socket->IsDisconnecting = true;
    socket->Disconnect();
    socket->RemoveAllMembers();
}

void ChooseNetwork(MapHost& host, const std::shared_ptr<ServerInfo>& network)
{
    core::settings::AppSettings& store = *App::instance()->mySettings;
    const auto& option = CoreOptions::DisplayName;
    // The name every store starts with counts as no name chosen.
    if (option.text(store).compare(option.Default, Qt::CaseInsensitive) == 0) {
        core::ui::ShowMessage(QStringLiteral("Please change your Display Name from the default in File > Settings."));
        return;
    }
    // Stored before any attempt, so that the choice outlives a failed connection.
    CoreOptions::SelectedNetwork.write(store, network->Name);
    App::instance()->SelectedNetwork = network;
    ClientSocket* socket = host.Socket();
    if (!socket || !ClientSocket::NamesServer(network.get()))
        return;
    socket->Disconnect();
    socket->RemoveAllMembers();
    // A kick, a ban or a refused login left the link closed for good; choosing the network
    // again is the user's wish to be back.
    socket->IsDisconnecting = false;
    socket->Address = network->Address;
    socket->Port = network->Port;
    host.OpenConnection();
}

void CheckForUpdates()
{
    ProgramUpdateCheck::MakeChecker().CheckForNewVersion(false);
}

void AdminOptions(MapCanvas& map)
{
    MapHost* host = map.Host();
    ClientSocket* socket = host ? host->Socket() : nullptr;
    if (!socket)
        return;
    QWidget* window = map.window();
    LeaveTopMost(*window);
    wndAdmin::ShowModal(*socket, window);
}

void About(MapCanvas& map)
{
    QWidget* window = map.window();
    LeaveTopMost(*window);
    wndAbout::ShowModal(window);
}

void Settings()
{
    // One window: asking again only brings the open one forward, its edits kept.
    wndSettings* window = wndSettings::instance();
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void OpenWebPage(const QString& address)
{
    if (platform::service<platform::DesktopServices>().openUrl(address.toStdString()))
        return;
    LogMessage(QStringLiteral("No browser opened ") + address);
    core::ui::ShowMessage(QStringLiteral("No web browser could be opened for ") + address
                          + QStringLiteral(".\nPlease open that address in your browser yourself."));
}

void Exit()
{
    App::instance()->Quit();
}

} // namespace MenuCommands
