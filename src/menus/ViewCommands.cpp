/*
 * Carries out view choices by calling straight into the map, its host or a tool window, and writes
 * the lasting ones to the application's settings. Toggles start from two different places: a map
 * flag is inverted from the map's own current value, while centring and stay-on-top invert the
 * check mark the caller passes in.
 */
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
    // Callable only once the App instance and its mySettings exist.
    return *core::app::App::instance()->mySettings;
}

// How each flag is read, written and stored. "ShowOthersHealth" is the key the map reads at
// its start, so the choice outlives the run.
struct FlagAccess {
    bool (MapCanvas::*read)() const;
    void (MapCanvas::*write)(bool);
    core::settings::SettingOption option;
};

// Getter, setter and key in a row must belong to the same flag, or a toggle would save one flag's
// state under another's key.
FlagAccess access(MenuCommands::MapFlag flag)
{
    using MenuCommands::MapFlag;
    switch (flag) {
    case MapFlag::ShowPlayerMarker:
        return {&MapCanvas::ShowPlayerMarker, &MapCanvas::setShowPlayerMarker, MapOptions::ShowPlayerMarker};
    case MapFlag::ShowPlayerHealth:
        return {&MapCanvas::ShowPlayerHealth, &MapCanvas::setShowPlayerHealth, MapOptions::ShowPlayerHealth};
    case MapFlag::ShowOthersHealth:
        return {&MapCanvas::ShowOthersHealth, &MapCanvas::setShowOthersHealth, MapOptions::ShowOthersHealth};
    case MapFlag::RotateMap:
        return {&MapCanvas::MapIsRotated, &MapCanvas::setMapIsRotated, MapOptions::RotateMap};
    case MapFlag::ShowCoords:
        break;
    }
    return {&MapCanvas::ShowCoords, &MapCanvas::setShowCoords, MapOptions::ShowCoords};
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
    // Read again after the write, so the setting matches the map even if the setter leaves the
    // flag unchanged.
    a.option.write(settings(), (map.*a.read)());
}

void KeepOnTop(MapHost& host, bool shownChecked)
{
    const bool on = !shownChecked;
    host.setIsOnTop(on);
    MapOptions::OnTop.write(settings(), on);
}

void ClearMovementTrail(MapCanvas& map)
{
    map.Scene().MovementTrail.clear();
    map.update();
}

void Zoom(MapCanvas& map, int steps)
{
    // The step is added, not multiplied: from level 1.0 with ZoomDelta 25, steps 1 asks for 1.25
    // and -1 for 0.75.
    map.ZoomTo(map.ZoomLevel() + steps * (double(map.Options().ZoomDelta) / 100.0), std::nullopt);
}

void WindowOpacity(MapCanvas& map, qint64 percent)
{
    core::settings::CoreOptions::WindowAlpha.write(settings(), percent);
    // Alpha gets the percentage itself, 80 as 80.0, not 0.8.
    core::ui::WindowExtensions::Alpha(*map.window(), float(percent));
}

void MarkerOpacity(MapCanvas& map, qint64 percent)
{
    MapOptions::MarkerTrans.write(settings(), percent);
    // The menu checks the new value at once; the map shows it at once too.
    map.setMarkerOpacity(percent);
}

void Chat()
{
    wndChat* chat = wndChat::instance();
    chat->show();
    // Showing an already visible window does not raise it, so it is brought forward separately.
    core::ui::WindowExtensions::SetForegroundWindow(*chat);
}

void Boat(MapCanvas& map, const MapHost& host)
{
    wndBoat::ShowOver(map.window(), host);
}

} // namespace MenuCommands
