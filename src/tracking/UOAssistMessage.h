#pragma once

#include <cstdint>

/// The window messages of UOAssist's interface (WM_USER is 1024). Requests go from a link to
/// UOAssist's message window; notifications come from UOAssist to the link's hidden window.
/// 1337 is both: the facet request and the facet-change notification.
namespace UOAssistMessage {
constexpr std::uint32_t WM_USER = 1024;

// Requests
constexpr std::uint32_t Register = WM_USER + 200;       // wParam the hidden window; lParam 1 (0: RequestData)
constexpr std::uint32_t GetCoords = WM_USER + 202;      // x in the low 16 bits, y above
constexpr std::uint32_t GetSkill = WM_USER + 203;       // wParam skill; lParam 0 shown, 1 base, 2 lock
constexpr std::uint32_t PlayMacro1 = WM_USER + 205;
constexpr std::uint32_t PlayMacro2 = WM_USER + 206;
constexpr std::uint32_t DisplayText = WM_USER + 207;    // lParam a global atom holding the text
constexpr std::uint32_t GetHouseInfo = WM_USER + 208;
constexpr std::uint32_t GetUserID = WM_USER + 210;
constexpr std::uint32_t GetShardName = WM_USER + 211;   // a global atom named with the shard
constexpr std::uint32_t GetWindowHandle = WM_USER + 213; // the game client's window
constexpr std::uint32_t GetFacet = WM_USER + 313;

// Notifications
constexpr std::uint32_t ResourceCountFinished = WM_USER + 301;
constexpr std::uint32_t SpellAttempted = WM_USER + 302;
constexpr std::uint32_t Logon = WM_USER + 303;
constexpr std::uint32_t MagerySkillLevel = WM_USER + 304; // wParam whole part, lParam the digits after the point
constexpr std::uint32_t IntAndMana = WM_USER + 305;
constexpr std::uint32_t SkillChange = WM_USER + 306;      // lParam the value times 10
constexpr std::uint32_t MacroFinished = WM_USER + 307;
constexpr std::uint32_t Logout = WM_USER + 308;
constexpr std::uint32_t StrAndHP = WM_USER + 309;         // wParam maximum, lParam current hit points
constexpr std::uint32_t DexAndStamina = WM_USER + 310;
constexpr std::uint32_t AddHouseBoat = WM_USER + 311;
constexpr std::uint32_t DeleteHouseBoat = WM_USER + 312;
constexpr std::uint32_t FacetChange = WM_USER + 313;      // wParam the facet
constexpr std::uint32_t PowerHour = WM_USER + 314;

/// The class and the title of UOAssist's message window.
constexpr const char* WindowName = "UOASSIST-TP-MSG-WND";
} // namespace UOAssistMessage
