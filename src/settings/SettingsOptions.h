/*
 * Gathers the options the settings window works with under one namespace, as compile-time copies
 * of options defined by other parts of the program. The window reads them in its loading steps and
 * writes them when OK is pressed. A change of a key or a default is made at the source and reaches
 * the copy here at the next build. The name used here need not match the name at the source.
 */
#pragma once

#include "core/settings/SettingKeys.h"
#include "core/settings/SettingOption.h"
#include "gamefiles/GameFileKeys.h"
#include "mapview/MapKeys.h"
#include "startup/StartupKeys.h"

// The options the settings window loads and saves: the options of the folders that read them,
// so the window records the same default as their other readers.
namespace SettingsOptions {

using core::settings::ColourSetting;
using core::settings::MachineSettingOption;
using core::settings::SettingOption;
namespace CoreOptions = core::settings::CoreOptions;

// This option has a type of its own, apart from the other settings, and a change of its text makes
// OK ask for a restart.
inline constexpr MachineSettingOption ResourcePath = CoreOptions::ResourcePath;
inline constexpr SettingOption DisplayName = CoreOptions::DisplayName;
inline constexpr SettingOption UpdateCheck = CoreOptions::UpdateCheck;
inline constexpr SettingOption SaveMapSettings = CoreOptions::SaveMapSettings;
inline constexpr SettingOption ECPath = GameFileOptions::ECPath;
// The window reads this one into its folder field but does not write it through this name: OK
// hands a folder that passes IsUOFolder to modFacets::SetUOFolder.
inline constexpr SettingOption UOClassicPath = GameFileOptions::UOClassicPath;
inline constexpr SettingOption MarkerTrans = MapOptions::MarkerTrans;
inline constexpr SettingOption WindowAlpha = CoreOptions::WindowAlpha;
// Switching this from off to on needs a restart; switching it off does not.
inline constexpr SettingOption PreloadMaps = CoreOptions::PreloadMaps;
inline constexpr SettingOption ZoomDelta = MapOptions::ZoomDelta;
inline constexpr SettingOption HBSize = CoreOptions::HBSize;
inline constexpr SettingOption ChatBeep = CoreOptions::ChatBeep;
inline constexpr SettingOption ChatFlash = CoreOptions::ChatFlash;
inline constexpr SettingOption ScaleMarkers = MapOptions::ScaleMarkers;
inline constexpr SettingOption ScaleMarkersHover = CoreOptions::ScaleMarkersHover;
inline constexpr SettingOption RealTimePos = CoreOptions::RealTimePos;
inline constexpr SettingOption TrailEnabled = MapOptions::TrailEnabled;
inline constexpr SettingOption MaxTrail = MapOptions::MaxTrail;
inline constexpr SettingOption TrailSize = MapOptions::TrailSize;
inline constexpr SettingOption UOAssistNotify = CoreOptions::UOAssistNotify;
inline constexpr SettingOption MarkersLabelsOn = MapOptions::MarkersLabelsOn;
inline constexpr SettingOption SmartOnTop = CoreOptions::SmartOnTop;
inline constexpr SettingOption MarkerSize = MapOptions::MarkerSize;
inline constexpr SettingOption HideMarkersDrag = MapOptions::HideMarkersDrag;
inline constexpr SettingOption EnablePanic = CoreOptions::EnablePanic;
inline constexpr SettingOption PanicSoundLocal = CoreOptions::PanicSoundLocal;
inline constexpr SettingOption PanicSoundRemote = CoreOptions::PanicSoundRemote;
inline constexpr SettingOption PanicSoundLocalPath = CoreOptions::PanicSoundLocalPath;
inline constexpr SettingOption PanicSoundRemotePath = CoreOptions::PanicSoundRemotePath;
inline constexpr SettingOption LaunchApp = StartupOptions::LaunchApp;
// The source has another name than the copy. The text read from it fills the launch path field,
// and OK writes that field back through it.
inline constexpr SettingOption LaunchAppPath = StartupOptions::SuggestedLaunchAppPath;
inline constexpr SettingOption IdleEnabled = MapOptions::IdleEnabled;
inline constexpr SettingOption IdleTime = MapOptions::IdleTime;
inline constexpr SettingOption PlayerFontName = MapOptions::PlayerFontName;
inline constexpr SettingOption MarkerFontName = MapOptions::MarkerFontName;
inline constexpr SettingOption PlayerFontSize = MapOptions::PlayerFontSize;
// Its Default is what OK writes when no row of the icon list is chosen.
inline constexpr SettingOption DestIcon = MapOptions::DestIcon;

// Colours have their own option type, read and written as a Colour instead of text, number or
// boolean.
inline constexpr ColourSetting IdleColor = MapOptions::IdleColor;
inline constexpr ColourSetting GridColor = CoreOptions::GridColor;
inline constexpr ColourSetting GuardColor = CoreOptions::GuardColor;
inline constexpr ColourSetting ServerColor = CoreOptions::ServerColor;
inline constexpr ColourSetting SosColor = CoreOptions::SosColor;
// The trail's colours are the map's: solid at the character, clear at the oldest end.
inline constexpr ColourSetting TrailColor = MapOptions::Trail;
inline constexpr ColourSetting TrailEndColor = MapOptions::TrailEnd;
inline constexpr ColourSetting MarkerBackgroundColor = MapOptions::MarkerBackgroundColor;
inline constexpr ColourSetting MarkerForegroundColor = MapOptions::MarkerForegroundColor;

} // namespace SettingsOptions
