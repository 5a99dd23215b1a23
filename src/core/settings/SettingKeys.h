#pragma once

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
inline constexpr QLatin1String RealTimePos("RealTimePos");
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

} // namespace core::settings
