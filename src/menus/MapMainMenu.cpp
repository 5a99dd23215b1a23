/*
 * Builds the map's popup menus as trees of entries and carries out the entry the user picks. A
 * tree is made anew for each popup, so its check marks and disabled entries show the state at that
 * moment. Register stamps the entries with their top menu's title, and Handle uses that title to
 * pass the picked entry to the matching Menu_Eval method. Those methods look at an entry's tag
 * first where its text comes from outside, and otherwise compare its text with the known commands.
 * Builders and evaluators therefore have to agree on texts, names and tag types.
 */
#include "menus/MapMainMenu.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MainWindowKeys.h"
#include "core/ui/GameClientWindows.h"
#include "groupserver/ClientSocket.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "groupserver/records/ServerInfo.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapHost.h"
#include "mapview/MapKeys.h"
#include "mapview/MapMenuServices.h"
#include "menus/MenuCommands.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOA_API.h"
#include "travel/modGlobal.h"

#include <functional>
#include <utility>

using core::app::App;
namespace Version = core::app::Version;

namespace {

// Builders and evaluators share these constants, so a View entry can't be added under one text and
// looked up under another. The texts of the File, Find and Markers entries are written out in both
// places instead and must be changed together.
const QString kFile = QStringLiteral("File");
const QString kFind = QStringLiteral("Find");
const QString kMarkers = QStringLiteral("Markers");
const QString kView = QStringLiteral("View");
const QString kGo = QStringLiteral("Go");
const QString kNextCharacter = QStringLiteral("Next Character");
const QString kCenterOnCharacter = QStringLiteral("Center On Character");
const QString kShowMyMarker = QStringLiteral("Show My Marker");
const QString kShowMyHealth = QStringLiteral("Show My Health");
const QString kShowOthersHealth = QStringLiteral("Show Others Health");
const QString kRotateMap = QStringLiteral("Rotate Map");
const QString kShowWindowBorder = QStringLiteral("Show Window Border");
const QString kKeepOnTop = QStringLiteral("Keep On Top");
const QString kShowExtras = QStringLiteral("Show Extras");
const QString kClearMovementTrail = QStringLiteral("Clear Movement Trail");
const QString kZoomIn = QStringLiteral("Zoom In");
const QString kZoomOut = QStringLiteral("Zoom Out");
const QString kAtlas = QStringLiteral("Atlas");
const QString kChat = QStringLiteral("Chat");
const QString kDoderizov = QStringLiteral("Doderizov");
// The opacity entries' names begin with one of these (six characters each).
const QString kWindowPrefix = QStringLiteral("window");
const QString kMarkerPrefix = QStringLiteral("marker");

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

using Command = std::function<void()>;

// Runs the command of the first text that `entry`'s text equals, letter case ignored; false
// when none does.
bool runByText(const MapMenuEntry& entry, std::initializer_list<std::pair<QString, Command>> commands)
{
    // The first match ends the search, so a text listed twice would run only its first command.
    // The result lets Menu_Eval_View go on to the opacity entries when no text matched.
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
    // A copy, so that removing Go leaves the shared list of Titles() whole for the next call.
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
    // Stays null for an unknown title, and for Go when the map has no host; Root leaves such a
    // menu out.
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
    // Done here, after the builder, so that entries made elsewhere, such as those modGlobal builds
    // for Go, get their title too. An entry added after this point would have no title, and Handle
    // would ignore it.
    if (menu)
        Register(*menu, title);
    return menu;
}

// Goes down through the submenus, so a deep entry carries the title of its top menu and not of its
// direct parent: "70%" under Window Opacity gets "View".
void MapMainMenu::Register(MapMenuEntry& menu, const QString& title)
{
    menu.Title = title;
    // The count is read again at each step.
    for (std::size_t i = 0; i < menu.Children.size(); ++i)
        Register(*menu.Children[i], title);
}

// Accepts null, so the result of a popup can be passed straight in. The title alone picks the
// evaluator, which is why two menus may hold entries with the same text.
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

// The root is only a holder for the top menus. It gets no title itself, and titles for which Menu
// returns null are skipped, so it may end up with no children.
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
    // The entry is handled before this call returns. The callers pass a temporary tree that lives
    // until their whole statement ends, so a picked entry from that tree, and its tag, are still
    // there while the command runs.
    Handle(mMap.MenuServices().PopUp(root, at, mMap.window()));
}

void MapMainMenu::PopUpMainMenu(QPoint at)
{
    // Without a host there is no client to ask, so Go is left out just as when the host reports it
    // unavailable.
    const MapHost* host = Host();
    popUp(*Root(ShownTitles(host && host->GoAvailable())), at);
}

void MapMainMenu::PopUpCharacterMenu(QPoint at)
{
    popUp(*CharacterMenu(), at);
}

void MapMainMenu::PopUpTitles(const QStringList& titles, QPoint at)
{
    // The titles are taken as given, without the filter of ShownTitles: a caller that names Go
    // gets it whenever the map has a host, even if GoAvailable is false.
    popUp(*Root(titles), at);
}

// --- The characters menu -------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::CharacterMenu()
{
    auto menu = std::make_unique<MapMenuEntry>(QStringLiteral("Characters"), MapMenuEntry::TagValue{});
    const MapHost* host = Host();
    if (const ClientSelect* selector = host ? host->ClientSelector() : nullptr)
        addCharacters(*menu, *selector);
    // Reached without a host, without a selector and with an empty client list alike. The line is
    // there to be read, so it is disabled.
    if (menu->Children.empty())
        menu->Add(QStringLiteral("No characters found")).Enabled = false;
    menu->AddSeparator();
    menu->Add(kNextCharacter);
    // Registered under View although the menu is called "Characters": Menu_Eval_View is the method
    // that knows the character tags and Next Character. Under its own name, Handle would find no
    // evaluator and a choice would do nothing.
    Register(*menu, kView);
    return menu;
}

// --- File ----------------------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::Menu_Build_File()
{
    auto menu = std::make_unique<MapMenuEntry>(kFile, MapMenuEntry::TagValue{});
    networkMenu(menu->Add(QStringLiteral("Network")));
    menu->AddSeparator();
    // This text and the other plain ones below are matched again in Menu_Eval_File. One changed
    // here alone would still show but do nothing when chosen.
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
        // The alias is only for display. The tag holds the record itself, so the choice doesn't
        // depend on which of the two names is shown.
        const QString text = server->Alias.isEmpty() ? server->Name : server->Alias;
        // The mark compares the pointers, not the names: two networks with equal names are told
        // apart, and a copy of the selected record would not be marked. ChooseNetwork stores the
        // tag's own pointer, which keeps the comparison true for a network picked here.
        network.Add(text, server).Checked = server == app->SelectedNetwork;
    }
    // Without this test an empty network list would make the submenu begin with a separator.
    if (!network.Children.empty())
        network.AddSeparator();
    const MapHost* host = Host();
    const ClientSocket* socket = host ? host->Socket() : nullptr;
    if (socket && socket->IsAdmin)
        network.Add(QStringLiteral("Admin Options"));
    // The entry stays in the menu in any state and is only greyed out without a live connection,
    // while Admin Options is left out entirely for a user who isn't an admin.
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
        // A tagged entry ends here even when there is no host or the pointer is null; it must not
        // fall through to the comparison by text.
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
    // The texts have to equal those in Menu_Eval_Markers, apart from letter case, or the entry
    // does nothing.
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
                          {QStringLiteral("Import ZID"), [this] { MenuCommands::ImportZID(mMap); }},
                      });
}

// --- View ----------------------------------------------------------------------------------

namespace {

// The opacity steps, 100 % down to 20 % (there is no 10 %).
constexpr int kOpacitySteps[] = {100, 90, 80, 70, 60, 50, 40, 30, 20};

// Adds one entry per step to `submenu`. The step equal to `stored` is checked; a stored value
// between the steps, such as 75, leaves them all unchecked.
void opacityMenu(MapMenuEntry& submenu, const QString& namePrefix, qint64 stored)
{
    for (const int percent : kOpacitySteps) {
        // Converted to qint64 because Menu_Eval_View asks for a tag of that type.
        MapMenuEntry& entry = submenu.Add(QString::number(percent) + QLatin1Char('%'), qint64(percent));
        // Both opacity submenus show the same texts, so the name tells them apart: 70 gives
        // "window70" in one and "marker70" in the other.
        entry.Name = namePrefix + QString::number(percent);
        entry.Checked = percent == stored;
    }
}

// The boat window types into a game client: one followed in an Enhanced Client, or one that
// UOAssist knows the shard of. The shard is asked only when it decides, since asking sends
// UOAssist a request.
bool boatAvailable(const MapHost* host)
{
    if (!host)
        return false;
    // Checked first, so that UOAssist isn't asked at all while an Enhanced Client is followed.
    if (host->FollowedIsEnhancedClient())
        return true;
    UOA_API& link = host->UOA_API1();
    // The order matters: the shard's name is requested only once the link is known to be active.
    return link.isActive() && !link.GetShardName().isEmpty();
}

} // namespace

void MapMainMenu::addCharacters(MapMenuEntry& menu, const ClientSelect& selector)
{
    // Fetched once before the loop, so that all the entries are compared with the same followed
    // character. The tag carries the character itself, so two characters with equal names remain
    // separate choices.
    const std::shared_ptr<TrackedCharacter> followed = selector.Followed();
    for (const auto& character : selector.Clients())
        menu.Add(selector.ClientName(character), character).Checked = character == followed;
}

std::unique_ptr<MapMenuEntry> MapMainMenu::Menu_Build_View()
{
    core::settings::AppSettings& store = *App::instance()->mySettings;
    const MapHost* host = Host();
    auto menu = std::make_unique<MapMenuEntry>(kView, MapMenuEntry::TagValue{});
    // The mark does more than show the state: Menu_Eval_View reads it back from the chosen entry
    // and passes it to CenterOnCharacter. The same holds for Keep On Top below.
    menu->Add(kCenterOnCharacter).Checked = mMap.CenterOnPlayer();
    menu->Add(kNextCharacter);
    const ClientSelect* selector = host ? host->ClientSelector() : nullptr;
    // The group brings its own separator, so with no clients both are left out; otherwise two
    // separators would follow each other.
    if (selector && !selector->Clients().isEmpty()) {
        menu->AddSeparator();
        addCharacters(*menu, *selector);
    }
    menu->AddSeparator();
    menu->Add(kShowMyMarker).Checked = mMap.ShowPlayerMarker();
    // The health entry depends on the marker entry above it and appears only while the own marker
    // is shown.
    if (mMap.ShowPlayerMarker())
        menu->Add(kShowMyHealth).Checked = mMap.ShowPlayerHealth();
    menu->Add(kShowOthersHealth).Checked = mMap.ShowOthersHealth();
    menu->Add(kRotateMap).Checked = mMap.MapIsRotated();
    menu->AddSeparator();
    menu->Add(kShowWindowBorder).Checked = host && host->HasBorder();
    menu->Add(kKeepOnTop).Checked = MapOptions::OnTop.boolean(store);
    menu->Add(kShowExtras).Checked = mMap.ShowCoords();
    menu->Add(kClearMovementTrail);
    menu->AddSeparator();
    menu->Add(kZoomIn);
    menu->Add(kZoomOut);
    menu->AddSeparator();
    MapMenuEntry& facets = menu->Add(QStringLiteral("Current Facet"));
    // The tag is the facet itself while the mark compares IDs, since the map knows its current
    // facet by ID.
    for (const std::shared_ptr<MapFacet>& facet : modFacets::Facets())
        facets.Add(facet->Name, facet).Checked = facet->ID == mMap.Facet();
    menu->AddSeparator();
    // Both values are read before the submenus are built and decide which step is checked in each
    // of them.
    const qint64 windowAlpha = core::settings::CoreOptions::WindowAlpha.integer(store);
    const qint64 markerAlpha = MapOptions::MarkerTrans.integer(store);
    opacityMenu(menu->Add(QStringLiteral("Window Opacity")), kWindowPrefix, windowAlpha);
    opacityMenu(menu->Add(QStringLiteral("Marker Opacity")), kMarkerPrefix, markerAlpha);
    menu->AddSeparator();
    MapMenuEntry& launch = menu->Add(QStringLiteral("Launch"));
    launch.Add(kAtlas);
    launch.Add(kChat);
    // Stays visible but disabled when no game client can take the boat window's typing.
    launch.Add(kDoderizov).Enabled = boatAvailable(host);
    return menu;
}

void MapMainMenu::Menu_Eval_View(const MapMenuEntry* entry)
{
    if (!entry)
        return;
    MapHost* host = Host();
    // The tags first: a character's name, which comes from a window title or a page, may
    // spell a command ("Chat").
    if (const auto* character = entry->TagAs<std::shared_ptr<TrackedCharacter>>()) {
        if (host)
            host->FollowClient(*character);
        return;
    }
    // Told by its tag as well, so a facet's name is never compared with the command texts.
    if (const auto* facet = entry->TagAs<std::shared_ptr<MapFacet>>()) {
        // Centring comes back with the own character's next move.
        mMap.SuspendCentring();
        // With a null facet the map keeps the one it shows, though centring has been suspended by
        // then.
        if (*facet)
            mMap.setFacet((*facet)->ID);
        return;
    }
    using MenuCommands::MapFlag;
    // Makes a command that toggles one flag. The inner lambda copies `flag`, because the parameter
    // is gone by the time runByText calls the command.
    const auto toggle = [this](MapFlag flag) { return [this, flag] { MenuCommands::ToggleMapFlag(mMap, flag); }; };
    // The state from when the menu was built, not the one the user wants next; the two commands
    // that receive it work from there.
    const bool checked = entry->Checked;
    const bool matched = runByText(
        *entry, {
                    {kCenterOnCharacter, [this, checked] { MenuCommands::CenterOnCharacter(mMap, checked); }},
                    {kNextCharacter,
                     [host] {
                         if (host)
                             MenuCommands::NextCharacter(*host);
                     }},
                    {kShowMyMarker, toggle(MapFlag::ShowPlayerMarker)},
                    {kShowMyHealth, toggle(MapFlag::ShowPlayerHealth)},
                    {kShowOthersHealth, toggle(MapFlag::ShowOthersHealth)},
                    {kRotateMap, toggle(MapFlag::RotateMap)},
                    {kShowWindowBorder,
                     [host] {
                         if (host)
                             host->ToggleBorder();
                     }},
                    {kKeepOnTop,
                     [host, checked] {
                         if (host)
                             MenuCommands::KeepOnTop(*host, checked);
                     }},
                    {kShowExtras, toggle(MapFlag::ShowCoords)},
                    {kClearMovementTrail, [this] { MenuCommands::ClearMovementTrail(mMap); }},
                    {kZoomIn, [this] { MenuCommands::Zoom(mMap, 1); }},
                    {kZoomOut, [this] { MenuCommands::Zoom(mMap, -1); }},
                    {kAtlas, [this] { MenuCommands::OpenAtlas(mMap); }},
                    {kChat, [] { MenuCommands::Chat(); }},
                    {kDoderizov,
                     [this, host] {
                         if (host)
                             MenuCommands::Boat(mMap, *host);
                     }},
                });
    // The opacity entries are left for last. Their texts, such as "70%", equal no command above,
    // so the tag gives the percentage and the name says what it applies to.
    const qint64* percent = entry->TagAs<qint64>();
    if (!matched && percent) {
        // Both prefixes are six characters long, so one cut serves for both: "marker70" gives
        // "marker", which fails the first comparison and meets the second. An entry whose name has
        // neither prefix changes no opacity.
        const QString prefix = entry->Name.left(kWindowPrefix.size());
        if (sameText(prefix, kWindowPrefix))
            MenuCommands::WindowOpacity(mMap, *percent);
        else if (sameText(prefix, kMarkerPrefix))
            MenuCommands::MarkerOpacity(mMap, *percent);
    }
    // Whatever the entry was, the map shows the menu's outcome at its next paint.
    mMap.update();
}

// --- Go ------------------------------------------------------------------------------------

std::unique_ptr<MapMenuEntry> MapMainMenu::Menu_Build_Go()
{
    const MapHost* host = Host();
    // The entries come from modGlobal and carry either a phrase or a game window as their tag, the
    // two kinds Menu_Eval_Go looks for. Null without a host makes Root drop the whole menu.
    return host ? modGlobal::Menu_Portal(*host) : nullptr;
}

void MapMainMenu::Menu_Eval_Go(const MapMenuEntry* entry)
{
    if (!entry)
        return;
    // The tag's kind decides, never the text: a phrase is typed even when it is empty.
    if (const QString* phrase = entry->TagAs<QString>()) {
        // The host is looked up again when the choice is handled; without one the phrase is
        // dropped.
        if (const MapHost* host = Host())
            modGlobal::SayPortal(*host, *phrase);
        return;
    }
    // Choosing a window speaks no phrase here. It only sets the shared Current_Char, and an entry
    // with neither kind of tag changes nothing.
    if (const WindowInstance* window = entry->TagAs<WindowInstance>())
        modGlobal::Current_Char = *window;
}
