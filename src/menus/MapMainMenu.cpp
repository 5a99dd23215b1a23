#include "menus/MapMainMenu.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/log/DebugLog.h"
#include "core/ui/GameClientWindows.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/records/ServerInfo.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapHost.h"
#include "mapview/MapMenuServices.h"
#include "menus/MenuCommands.h"
#include "tracking/ClientSelect.h"
#include "travel/modGlobal.h"

#include <functional>
#include <utility>

using core::app::App;
namespace Version = core::app::Version;

namespace {

const QString kFile = QStringLiteral("File");
const QString kFind = QStringLiteral("Find");
const QString kMarkers = QStringLiteral("Markers");
const QString kView = QStringLiteral("View");
const QString kGo = QStringLiteral("Go");
const QString kNextCharacter = QStringLiteral("Next Character");

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

using Command = std::function<void()>;

// Runs the command of the first text that `entry`'s text equals, letter case ignored; false
// when none does.
bool runByText(const MapMenuEntry& entry, std::initializer_list<std::pair<QString, Command>> commands)
{
    for (const auto& [text, command] : commands) {
        if (sameText(entry.Text, text)) {
            command();
            return true;
        }
    }
    return false;
}

} // namespace

MapMainMenu::MapMainMenu(MapCanvas& map) : mMap(map) {}

const QStringList& MapMainMenu::Titles()
{
    static const QStringList titles{kFile, kFind, kMarkers, kView, kGo};
    return titles;
}

QStringList MapMainMenu::ShownTitles(bool goAvailable)
{
    QStringList titles = Titles();
    if (!goAvailable)
        titles.removeAll(kGo); // travel needs a client that can be asked to go
    return titles;
}

MapHost* MapMainMenu::Host() const
{
    return mMap.Host();
}

// --- The frame -----------------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::Menu(const QString& title)
{
    std::unique_ptr<MapMenuEntry> menu;
    if (sameText(title, kFile))
        menu = Menu_Build_File();
    else if (sameText(title, kFind))
        menu = Menu_Build_Find();
    else if (sameText(title, kMarkers))
        menu = Menu_Build_Markers();
    else if (sameText(title, kView))
        menu = Menu_Build_View();
    else if (sameText(title, kGo))
        menu = Menu_Build_Go();
    if (menu)
        Register(*menu, title);
    return menu;
}

void MapMainMenu::Register(MapMenuEntry& menu, const QString& title)
{
    menu.Title = title;
    // The count is read again at each step.
    for (std::size_t i = 0; i < menu.Children.size(); ++i)
        Register(*menu.Children[i], title);
}

void MapMainMenu::Handle(const MapMenuEntry* entry)
{
    if (!entry || entry->Title.isEmpty())
        return;
    const QString& title = entry->Title;
    if (sameText(title, kFile))
        Menu_Eval_File(entry);
    else if (sameText(title, kFind))
        Menu_Eval_Find(entry);
    else if (sameText(title, kMarkers))
        Menu_Eval_Markers(entry);
    else if (sameText(title, kView))
        Menu_Eval_View(entry);
    else if (sameText(title, kGo))
        Menu_Eval_Go(entry);
}

std::unique_ptr<MapMenuEntry> MapMainMenu::Root(const QStringList& titles)
{
    auto root = std::make_unique<MapMenuEntry>();
    for (const QString& title : titles) {
        if (auto menu = Menu(title))
            root->Children.push_back(std::move(menu));
    }
    return root;
}

void MapMainMenu::popUp(const MapMenuEntry& root, QPoint at)
{
    // Titles without a menu leave nothing to show.
    if (root.Children.empty())
        return;
    Handle(mMap.MenuServices().PopUp(root, at, mMap.window()));
}

void MapMainMenu::PopUpMainMenu(QPoint at)
{
    const MapHost* host = Host();
    popUp(*Root(ShownTitles(host && host->GoAvailable())), at);
}

void MapMainMenu::PopUpCharacterMenu(QPoint at)
{
    popUp(*CharacterMenu(), at);
}

void MapMainMenu::PopUpTitles(const QStringList& titles, QPoint at)
{
    popUp(*Root(titles), at);
}

// --- The characters menu -------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::CharacterMenu()
{
    auto menu = std::make_unique<MapMenuEntry>(QStringLiteral("Characters"), MapMenuEntry::TagValue{});
    const MapHost* host = Host();
    if (const ClientSelect* selector = host ? host->ClientSelector() : nullptr) {
        for (const auto& character : selector->Clients())
            menu->Add(selector->ClientName(character), character).Checked = character == selector->Followed();
    }
    if (menu->Children.empty())
        menu->Add(QStringLiteral("No characters found")).Enabled = false;
    menu->AddSeparator();
    menu->Add(kNextCharacter);
    Register(*menu, kView);
    return menu;
}

// --- File ----------------------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::Menu_Build_File()
{
    auto menu = std::make_unique<MapMenuEntry>(kFile, MapMenuEntry::TagValue{});
    networkMenu(menu->Add(QStringLiteral("Network")));
    menu->AddSeparator();
    menu->Add(QStringLiteral("Check for Updates"));
    menu->Add(QStringLiteral("Settings"));
    menu->AddSeparator();
    menu->Add(QStringLiteral("About"));
    menu->Add(QStringLiteral("Discord"));
    menu->Add(QStringLiteral("Web Site"));
    menu->AddSeparator();
    menu->Add(QStringLiteral("Donate"));
    menu->AddSeparator();
    menu->Add(QStringLiteral("Exit"));
    return menu;
}

void MapMainMenu::networkMenu(MapMenuEntry& network) const
{
    const App* app = App::instance();
    for (const std::shared_ptr<ServerInfo>& server : app->Networks) {
        if (!server)
            continue;
        const QString text = server->Alias.isEmpty() ? server->Name : server->Alias;
        network.Add(text, server).Checked = server == app->SelectedNetwork;
    }
    if (!network.Children.empty())
        network.AddSeparator();
    const MapHost* host = Host();
    const ClientSocket* socket = host ? host->Socket() : nullptr;
    if (socket && socket->IsAdmin)
        network.Add(QStringLiteral("Admin Options"));
    network.Add(QStringLiteral("Disconnect")).Enabled = socket && socket->IsConnected();
}

void MapMainMenu::Menu_Eval_File(const MapMenuEntry* entry)
{
    if (!entry)
        return;
    MapHost* host = Host();
    // A network's entry is told by its tag before any text: its name comes from the network
    // list or a link and may spell a command ("Exit", "Disconnect").
    if (const auto* network = entry->TagAs<std::shared_ptr<ServerInfo>>()) {
        if (host && *network)
            MenuCommands::ChooseNetwork(*host, *network);
        return;
    }
    runByText(*entry, {
                          {QStringLiteral("Disconnect"),
                           [host] {
                               if (host)
                                   MenuCommands::Disconnect(*host);
                           }},
                          {QStringLiteral("Check for Updates"), [] { MenuCommands::CheckForUpdates(); }},
                          {QStringLiteral("Admin Options"), [this] { MenuCommands::AdminOptions(mMap); }},
                          {QStringLiteral("About"), [this] { MenuCommands::About(mMap); }},
                          {QStringLiteral("Discord"), [] { MenuCommands::OpenWebPage(Version::DiscordAddress()); }},
                          {QStringLiteral("Web Site"), [] { MenuCommands::OpenWebPage(Version::WebSiteAddress()); }},
                          {QStringLiteral("Settings"), [] { MenuCommands::Settings(); }},
                          {QStringLiteral("Donate"), [] { MenuCommands::OpenWebPage(Version::DonateAddress()); }},
                          {QStringLiteral("Exit"), [] { MenuCommands::Exit(); }},
                      });
}

// --- Find ----------------------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::Menu_Build_Find()
{
    auto menu = std::make_unique<MapMenuEntry>(kFind, MapMenuEntry::TagValue{});
    menu->Add(QStringLiteral("User / Marker"));
    menu->AddSeparator();
    menu->Add(QStringLiteral("Coordinates"));
    return menu;
}

void MapMainMenu::Menu_Eval_Find(const MapMenuEntry* entry)
{
    if (!entry)
        return;
    runByText(*entry, {
                          {QStringLiteral("User / Marker"), [this] { MenuCommands::FindUserOrMarker(mMap); }},
                          {QStringLiteral("Coordinates"), [this] { MenuCommands::GoToCoordinates(mMap); }},
                      });
}

// --- Markers -------------------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::Menu_Build_Markers()
{
    auto menu = std::make_unique<MapMenuEntry>(kMarkers, MapMenuEntry::TagValue{});
    menu->Add(QStringLiteral("Select"));
    menu->AddSeparator();
    menu->Add(QStringLiteral("Add New"));
    menu->Add(QStringLiteral("Add Bulk"));
    menu->AddSeparator();
    menu->Add(QStringLiteral("Clear Temporary"));
    menu->AddSeparator();
    menu->Add(QStringLiteral("Import / Export Marker Files"));
    menu->Add(QStringLiteral("Import ZID"));
    return menu;
}

void MapMainMenu::Menu_Eval_Markers(const MapMenuEntry* entry)
{
    if (!entry)
        return;
    runByText(*entry, {
                          {QStringLiteral("Select"), [this] { MenuCommands::SelectMarkers(mMap); }},
                          {QStringLiteral("Add New"), [this] { MenuCommands::AddNewMarker(mMap); }},
                          {QStringLiteral("Add Bulk"), [this] { MenuCommands::AddBulkMarkers(mMap); }},
                          {QStringLiteral("Clear Temporary"),
                           [this] { MenuCommands::ClearTemporaryMarkers(*mMap.Scene().myMarkers); }},
                          {QStringLiteral("Import / Export Marker Files"),
                           [this] { MenuCommands::ImportExportMarkers(mMap); }},
                          {QStringLiteral("Import ZID"), [] { MenuCommands::ImportZID(); }},
                      });
}

// --- View ----------------------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::Menu_Build_View()
{
    // Its entries come with the View menu; until then the title shows, and offers nothing.
    auto menu = std::make_unique<MapMenuEntry>(kView, MapMenuEntry::TagValue{});
    menu->Enabled = false;
    return menu;
}

void MapMainMenu::Menu_Eval_View(const MapMenuEntry* entry)
{
    if (!entry)
        return;
    MapHost* host = Host();
    if (!host)
        return;
    if (const auto* character = entry->TagAs<std::shared_ptr<TrackedCharacter>>()) {
        host->FollowClient(*character);
        return;
    }
    if (sameText(entry->Text, kNextCharacter)) {
        core::log::LogMessage(QStringLiteral("Next Character from View Menu"));
        host->NextCharacter();
    }
}

// --- Go ------------------------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::Menu_Build_Go()
{
    // The travel menu builds it; until it does there is no "Go" menu.
    return nullptr;
}

void MapMainMenu::Menu_Eval_Go(const MapMenuEntry* entry)
{
    if (!entry)
        return;
    // The tag's kind decides, never the text: a phrase is typed even when it is empty.
    if (const QString* phrase = entry->TagAs<QString>()) {
        if (const MapHost* host = Host())
            modGlobal::SayPortal(*host, *phrase);
        return;
    }
    if (const WindowInstance* window = entry->TagAs<WindowInstance>())
        modGlobal::Current_Char = *window;
}
