#pragma once

#include "core/settings/SettingKeys.h"
#include "core/settings/SettingOption.h"
#include "gamefiles/GameFileKeys.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MapKeys.h"
#include "startup/StartupKeys.h"

// The options the settings window loads and saves, with the defaults it records when the store
// holds none; where the map reads the same option, the window uses the map's.
namespace SettingsOptions {

using core::settings::ColourSetting;
using core::settings::SettingOption;
namespace Keys = core::settings::Keys;

inline constexpr SettingOption DisplayName{Keys::DisplayName, QLatin1String("NewUser")};
inline constexpr SettingOption UpdateCheck{Keys::UpdateCheck, QLatin1String("True")};
inline constexpr SettingOption SaveMapSettings{Keys::SaveMapSettings, QLatin1String("")};
inline constexpr SettingOption ECPath{GameFileKeys::ECPath, QLatin1String("")};
inline constexpr SettingOption UOClassicPath{GameFileKeys::UOClassicPath, QLatin1String("")};
inline constexpr SettingOption MarkerTrans{MapKeys::MarkerTrans, QLatin1String("100")};
inline constexpr SettingOption WindowAlpha{Keys::WindowAlpha, QLatin1String("100")};
inline constexpr SettingOption PreloadMaps{Keys::PreloadMaps, QLatin1String("false")};
inline constexpr SettingOption ZoomDelta{MapKeys::ZoomDelta, QLatin1String("10")};
inline constexpr SettingOption HBSize{Keys::HBSize, QLatin1String("10")};
inline constexpr SettingOption ChatBeep{Keys::ChatBeep, QLatin1String("True")};
inline constexpr SettingOption ChatFlash{Keys::ChatFlash, QLatin1String("True")};
inline constexpr SettingOption ScaleMarkers{MapKeys::ScaleMarkers, QLatin1String("True")};
inline constexpr SettingOption ScaleMarkersHover{Keys::ScaleMarkersHover, QLatin1String("True")};
inline constexpr SettingOption RealTimePos{Keys::RealTimePos, QLatin1String("True")};
inline constexpr SettingOption TrailEnabled{MapKeys::TrailEnabled, QLatin1String("False")};
inline constexpr SettingOption MaxTrail{MapKeys::MaxTrail, QLatin1String("50")};
inline constexpr SettingOption TrailSize{MapKeys::TrailSize, QLatin1String("3")};
inline constexpr SettingOption UOAssistNotify{Keys::UOAssistNotify, QLatin1String("True")};
inline constexpr SettingOption MarkersLabelsOn{MapKeys::MarkersLabelsOn, QLatin1String("False")};
inline constexpr SettingOption SmartOnTop{Keys::SmartOnTop, QLatin1String("False")};
inline constexpr SettingOption MarkerSize{MapKeys::MarkerSize, QLatin1String("16")};
inline constexpr SettingOption HideMarkersDrag{MapKeys::HideMarkersDrag, QLatin1String("False")};
inline constexpr SettingOption EnablePanic{Keys::EnablePanic, Keys::EnablePanicDefault};
inline constexpr SettingOption PanicSoundLocal{Keys::PanicSoundLocal, QLatin1String("")};
inline constexpr SettingOption PanicSoundRemote{Keys::PanicSoundRemote, QLatin1String("")};
inline constexpr SettingOption PanicSoundLocalPath{Keys::PanicSoundLocalPath, QLatin1String("")};
inline constexpr SettingOption PanicSoundRemotePath{Keys::PanicSoundRemotePath, QLatin1String("")};
inline constexpr SettingOption LaunchApp{StartupKeys::LaunchApp, QLatin1String("False")};
inline constexpr SettingOption LaunchAppPath{StartupKeys::LaunchAppPath,
                                             QLatin1String("C:\\Program Files (x86)\\UOAssist\\UOAssist.exe")};
inline constexpr SettingOption IdleEnabled{MapKeys::IdleEnabled, QLatin1String("False")};
inline constexpr SettingOption IdleTime{MapKeys::IdleTime, QLatin1String("5")};
inline constexpr SettingOption PlayerFontName{MapKeys::PlayerFontName, QLatin1String("System")};
inline constexpr SettingOption MarkerFontName{MapKeys::MarkerFontName, QLatin1String("System")};
inline constexpr SettingOption PlayerFontSize{MapKeys::PlayerFontSize, QLatin1String("10")};
inline constexpr SettingOption DestIcon{MapKeys::DestIcon, QLatin1String("OTHER")};

inline constexpr ColourSetting IdleColor{MapKeys::IdleColor, 160, 72, 0, 0};
inline constexpr ColourSetting GridColor{Keys::GridColor, 100, 200, 100, 200};
inline constexpr ColourSetting GuardColor{Keys::GuardColor, 255, 0, 0, 255};
inline constexpr ColourSetting ServerColor{Keys::ServerColor, 25, 150, 150, 255};
inline constexpr ColourSetting SosColor{Keys::SosColor, 200, 200, 200, 255};
// The trail's colours are the map's: solid at the character, clear at the oldest end.
inline constexpr ColourSetting TrailColor = MapColours::Trail;
inline constexpr ColourSetting TrailEndColor = MapColours::TrailEnd;
inline constexpr ColourSetting MarkerBackgroundColor{MapKeys::MarkerBackgroundColor, 0, 0, 0, 155};
inline constexpr ColourSetting MarkerForegroundColor{MapKeys::MarkerForegroundColor, 255, 255, 255, 0};

} // namespace SettingsOptions
