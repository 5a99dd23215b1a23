#pragma once

#include "core/settings/SettingOption.h"

#include <QLatin1String>

namespace core::settings {

// The settings keys of the application core. Keys of a member or of a colour option are made
// from a name and one of the suffixes here.
namespace Keys {

inline constexpr QLatin1String CorvandelPath("CorvandelPath");
inline constexpr QLatin1String ResourcePath("ResourcePath");
inline constexpr QLatin1String AdminRelaunchAttempts("adminRelaunchAttempts");
inline constexpr QLatin1String PreloadMaps("PreloadMaps");
inline constexpr QLatin1String UpdateCheck("UpdateCheck");

// The first run's values.
inline constexpr QLatin1String DisplayName("DisplayName");
inline constexpr QLatin1String SaveMapSettings("SaveMapSettings");
inline constexpr QLatin1String CenterOnPlayer("CenterOnPlayer");

// The network list and the one network of older versions.
inline constexpr QLatin1String SelectedNetwork("SelectedNetwork");
inline constexpr QLatin1String NetworkName("NetworkName");
inline constexpr QLatin1String NetworkAlias("NetworkAlias");
inline constexpr QLatin1String ConnectServer("ConnectServer");
inline constexpr QLatin1String ConnectPort("ConnectPort");
inline constexpr QLatin1String ConnectPass("ConnectPass"); // never logged

// The panic alarm. "EnablePanic" (off: no call, the own or another's, flashes the map or is
// sent) is read with the default "True" by every reader, so that a first read never records
// it as off.
inline constexpr QLatin1String EnablePanic("EnablePanic");
inline constexpr QLatin1String EnablePanicDefault("True");
inline constexpr QLatin1String PanicSoundLocal("PanicSoundLocal");
inline constexpr QLatin1String PanicSoundLocalPath("PanicSoundLocalPath");
inline constexpr QLatin1String PanicSoundRemote("PanicSoundRemote");
inline constexpr QLatin1String PanicSoundRemotePath("PanicSoundRemotePath");

// A member's style: its name followed by a suffix; the health bar's default size.
inline constexpr QLatin1String MemberColorSuffix("_color");
inline constexpr QLatin1String MemberFontSuffix("_font");
inline constexpr QLatin1String MemberSizeSuffix("_size");
inline constexpr QLatin1String MemberHealthbarSuffix("_hbsize");
inline constexpr QLatin1String HBSize("HBSize");

// A colour option: its name followed by each channel's suffix (alpha is transparency).
inline constexpr QLatin1String RedChannel("_red");
inline constexpr QLatin1String GreenChannel("_green");
inline constexpr QLatin1String BlueChannel("_blue");
inline constexpr QLatin1String AlphaChannel("_alpha");

// Options that the settings window shows and keeps; their readers live in several folders.
inline constexpr QLatin1String ChatBeep("ChatBeep");
inline constexpr QLatin1String ChatFlash("ChatFlash");
inline constexpr QLatin1String EnableChat("EnableChat");
inline constexpr QLatin1String RealTimePos("RealTimePos");
/// Followed by a character's name: the facet it was last seen on.
inline constexpr QLatin1String LastFacetPrefix("LastFacet");
inline constexpr QLatin1String ScaleMarkersHover("ScaleMarkersHover");
inline constexpr QLatin1String UOAssistNotify("UOAssistNotify");
inline constexpr QLatin1String WindowAlpha("WindowAlpha");
inline constexpr QLatin1String SmartOnTop("SmartOnTop");
// Colour options kept by the settings window alone (the map loads "8x8" and draws nothing).
inline constexpr QLatin1String GridColor("8x8");
inline constexpr QLatin1String GuardColor("guard");
inline constexpr QLatin1String ServerColor("server");
inline constexpr QLatin1String SosColor("sos");

} // namespace Keys

// The options of the keys above, each with the default every reader records when the store holds
// none. The colour options of the settings window alone are here too, as they have no other
// reader.
namespace CoreOptions {

inline constexpr SettingOption CorvandelPath{Keys::CorvandelPath, QLatin1String("")};
inline constexpr MachineSettingOption ResourcePath{Keys::ResourcePath, &AppSettings::DefaultResourcePath};
inline constexpr SettingOption AdminRelaunchAttempts{Keys::AdminRelaunchAttempts, QLatin1String("0")};
inline constexpr SettingOption PreloadMaps{Keys::PreloadMaps, QLatin1String("False")};
inline constexpr SettingOption UpdateCheck{Keys::UpdateCheck, QLatin1String("True")};

inline constexpr SettingOption DisplayName{Keys::DisplayName, QLatin1String("NewUser")};
inline constexpr SettingOption SaveMapSettings{Keys::SaveMapSettings, QLatin1String("")};
inline constexpr SettingOption CenterOnPlayer{Keys::CenterOnPlayer, QLatin1String("True")};

inline constexpr SettingOption SelectedNetwork{Keys::SelectedNetwork, QLatin1String("")};
inline constexpr SettingOption NetworkName{Keys::NetworkName, QLatin1String("")};
inline constexpr SettingOption NetworkAlias{Keys::NetworkAlias, QLatin1String("")};
inline constexpr SettingOption ConnectServer{Keys::ConnectServer, QLatin1String("")};
inline constexpr SettingOption ConnectPort{Keys::ConnectPort, QLatin1String("12000")};
inline constexpr SettingOption ConnectPass{Keys::ConnectPass, QLatin1String("")};

inline constexpr SettingOption EnablePanic{Keys::EnablePanic, Keys::EnablePanicDefault};
inline constexpr SettingOption PanicSoundLocal{Keys::PanicSoundLocal, QLatin1String("False")};
inline constexpr SettingOption PanicSoundLocalPath{Keys::PanicSoundLocalPath, QLatin1String("")};
inline constexpr SettingOption PanicSoundRemote{Keys::PanicSoundRemote, QLatin1String("False")};
inline constexpr SettingOption PanicSoundRemotePath{Keys::PanicSoundRemotePath, QLatin1String("")};

// A member's style, keyed by its user name. The health bar's size falls back to the text of
// "HBSize", which its reader passes.
inline constexpr SettingOptionFamily MemberColor{QLatin1String(""), Keys::MemberColorSuffix, QLatin1String("&c00ff00")};
inline constexpr SettingOptionFamily MemberFont{QLatin1String(""), Keys::MemberFontSuffix, QLatin1String("System")};
inline constexpr SettingOptionFamily MemberSize{QLatin1String(""), Keys::MemberSizeSuffix, QLatin1String("0")};
inline constexpr SettingOptionFamily MemberHealthbar{QLatin1String(""), Keys::MemberHealthbarSuffix, QLatin1String("")};
inline constexpr SettingOption HBSize{Keys::HBSize, QLatin1String("10")};

inline constexpr SettingOption ChatBeep{Keys::ChatBeep, QLatin1String("True")};
inline constexpr SettingOption ChatFlash{Keys::ChatFlash, QLatin1String("True")};
inline constexpr SettingOption EnableChat{Keys::EnableChat, QLatin1String("True")};
inline constexpr SettingOption RealTimePos{Keys::RealTimePos, QLatin1String("True")};
// Its reader passes the facet the character is on now.
inline constexpr SettingOptionFamily LastFacet{Keys::LastFacetPrefix, QLatin1String(""), QLatin1String("")};
inline constexpr SettingOption ScaleMarkersHover{Keys::ScaleMarkersHover, QLatin1String("True")};
inline constexpr SettingOption UOAssistNotify{Keys::UOAssistNotify, QLatin1String("True")};
inline constexpr SettingOption WindowAlpha{Keys::WindowAlpha, QLatin1String("100")};
inline constexpr SettingOption SmartOnTop{Keys::SmartOnTop, QLatin1String("False")};
inline constexpr ColourSetting GridColor{Keys::GridColor, 100, 200, 100, 200};
inline constexpr ColourSetting GuardColor{Keys::GuardColor, 255, 0, 0, 255};
inline constexpr ColourSetting ServerColor{Keys::ServerColor, 25, 150, 150, 255};
inline constexpr ColourSetting SosColor{Keys::SosColor, 200, 200, 200, 255};

} // namespace CoreOptions

} // namespace core::settings
