#include "menus/MenuCommands.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MainWindowKeys.h"
#include "core/ui/WindowExtensions.h"
#include "groupserver/wndChat.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapHost.h"
#include "mapview/MapKeys.h"
#include "travel/wndBoat.h"

#include <optional>

using core::log::LogMessage;

namespace {

core::settings::AppSettings& settings()
{
    return *core::app::App::instance()->mySettings;
}

// How each flag is read, written and stored. "ShowOthersHealth" is the key the map reads at
// its start, so the choice outlives the run.
struct FlagAccess {
    bool (MapCanvas::*read)() const;
    void (MapCanvas::*write)(bool);
    QLatin1String key;
};

FlagAccess access(MenuCommands::MapFlag flag)
{
    using MenuCommands::MapFlag;
    switch (flag) {
    case MapFlag::ShowPlayerMarker:
        return {&MapCanvas::ShowPlayerMarker, &MapCanvas::setShowPlayerMarker, MapKeys::ShowPlayerMarker};
    case MapFlag::ShowPlayerHealth:
        return {&MapCanvas::ShowPlayerHealth, &MapCanvas::setShowPlayerHealth, MapKeys::ShowPlayerHealth};
    case MapFlag::ShowOthersHealth:
        return {&MapCanvas::ShowOthersHealth, &MapCanvas::setShowOthersHealth, MapKeys::ShowOthersHealth};
    case MapFlag::RotateMap:
        return {&MapCanvas::MapIsRotated, &MapCanvas::setMapIsRotated, MapKeys::RotateMap};
    case MapFlag::ShowCoords:
        break;
    }
    return {&MapCanvas::ShowCoords, &MapCanvas::setShowCoords, MapKeys::ShowCoords};
}

} // namespace

namespace MenuCommands {

void CenterOnCharacter(MapCanvas& map, bool shownChecked)
{
    map.CenterOnCharacter(!shownChecked);
    map.setFollowPlayer(nullptr);
}

void NextCharacter(MapHost& host)
{
    LogMessage(QStringLiteral("Next Character from View Menu"));
    host.NextCharacter();
}

void ToggleMapFlag(MapCanvas& map, MapFlag flag)
{
    const FlagAccess a = access(flag);
    (map.*a.write)(!(map.*a.read)());
    settings().SetValue(a.key, (map.*a.read)());
}

void KeepOnTop(MapHost& host, bool shownChecked)
{
    const bool on = !shownChecked;
    host.setIsOnTop(on);
    settings().SetValue(MapKeys::OnTop, on);
}

void ClearMovementTrail(MapCanvas& map)
{
    map.Scene().MovementTrail.clear();
    map.update();
}

void Zoom(MapCanvas& map, int steps)
{
    map.ZoomTo(map.ZoomLevel() + steps * (double(map.Options().ZoomDelta) / 100.0), std::nullopt);
}

void WindowOpacity(MapCanvas& map, qint64 percent)
{
    settings().SetValue(core::settings::MainWindowKeys::WindowAlpha, percent);
    core::ui::WindowExtensions::Alpha(*map.window(), float(percent));
}

void MarkerOpacity(MapCanvas& map, qint64 percent)
{
    settings().SetValue(MapKeys::MarkerTrans, percent);
    // The menu checks the new value at once; the map shows it at once too.
    map.setMarkerOpacity(percent);
}

void Chat()
{
    wndChat* chat = wndChat::instance();
    chat->show();
    chat->raise();
    chat->activateWindow();
}

void Boat(MapCanvas& map, const MapHost& host)
{
    wndBoat::ShowOver(map.window(), host);
}

} // namespace MenuCommands
