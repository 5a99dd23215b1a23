/*
 * Resolves Windows colours for the current mode. Most roles pass a dark and a light immersive
 * function to immersiveOr, which calls one of them when immersive colours are supported and
 * otherwise runs a fallback of fixed dark colours, system colours or another role. The version
 * record is shared by the whole process: Init fills it while its major number is 0, and the
 * version tests here run Init first. Colours take their mode from the framework's flag; the
 * registry setting is read only by apiGetDarkMode.
 */
#include "kit/colors/VexlinColorsWindows.h"

#include "kit/colors/VexlinColorsImmersive.h"
#include "platform/Services.h"
#include "platform/SystemTheme.h"

#include <array>
#include <exception>

using namespace core::settings;

namespace VexlinColors::Windows {
namespace {

namespace Im = Immersive;
using platform::theme::get32;
using platform::theme::put32;

// The system colour indexes the kit uses.
enum SysColour {
    // These numbers are the indexes GetSysColor expects and cannot be renumbered. The Windows
    // headers define the same names as macros, so including them above this enum would break it.
    COLOR_SCROLLBAR = 0,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_CAPTIONTEXT = 9,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_HOTLIGHT = 26,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
};

// Init takes a Major of 0 as a version not read yet.
OSVersionInfo gOSVersion;

const platform::SystemTheme& theme()
{
    return platform::service<platform::SystemTheme>();
}

bool dark()
{
    return IsDarkMode(false);
}

// The immersive pair of the current mode when immersive colours are there, else `fallback`.
template <class Fallback>
Colour immersiveOr(Colour (*darkColour)(), Colour (*lightColour)(), Fallback fallback)
{
    // Running Init here spares the callers that only go through this function from doing it
    // themselves.
    Init();
    if (Im::Supported()) {
        // With the same function for both modes the answer cannot differ, so the mode is not asked
        // for; BackgroundMenuHighlight relies on this.
        if (darkColour == lightColour)
            return darkColour();
        return dark() ? darkColour() : lightColour();
    }
    return fallback();
}

// A version record of the OSVERSIONINFO family: size first, then major, minor, build.
bool readVersion(bool (platform::SystemTheme::*call)(std::span<std::uint8_t>) const, std::uint32_t size,
                 OSVersionInfo* version)
{
    // 284 bytes hold the largest record tried; the span narrows it to the size of the current
    // attempt.
    std::array<std::uint8_t, 284> record{};
    const std::span<std::uint8_t> bytes(record.data(), size);
    // Windows tells the plain record from the extended one by this size field, so it must be
    // written before the call.
    put32(bytes, 0, size);
    // A failure returns before the output is touched, so the caller can try another size with the
    // same variable.
    if (!(theme().*call)(bytes))
        return false;
    version->Major = qint64(qint32(get32(bytes, 4)));
    version->Minor = qint64(qint32(get32(bytes, 8)));
    version->Build = qint64(qint32(get32(bytes, 12)));
    return true;
}

Colour opaqueFromColorRef(std::uint32_t value)
{
    // Red is the lowest byte: 0x00cc7329 gives (41, 115, 204). The top byte is ignored and the
    // colour is opaque.
    return Colour(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

} // namespace

OSVersionInfo OSVersion()
{
    return gOSVersion;
}

void ResetOSVersion()
{
    gOSVersion = OSVersionInfo();
}

void Init()
{
    if (gOSVersion.Major == 0)
        gOSVersion = apiGetVersion();
}

OSVersionInfo apiGetVersion()
{
    OSVersionInfo version;
    const bool wide = theme().exportsFunction("kernel32", "GetVersionExW");
    const auto call = wide ? &platform::SystemTheme::GetVersionExW : &platform::SystemTheme::GetVersionExA;
    // The records differ by their 128-character text, two bytes each in the wide form and one in
    // the other: 20 + 256 = 276 and 20 + 128 = 148. The extended forms add 8 bytes.
    const std::uint32_t extended = wide ? 284 : 156, plain = wide ? 276 : 148;
    // The extended record is tried first, and the plain one only if that call fails.
    if (readVersion(call, extended, &version) || readVersion(call, plain, &version))
        return version;
    return OSVersionInfo();
}

bool apiDarkModeSupport()
{
    Init();
    // Both conditions must hold, and the build limit is exclusive: 17665 itself does not count,
    // 17666 does.
    return gOSVersion.Major >= 10 && gOSVersion.Build > 17665;
}

bool apiGetDarkMode()
{
    // The block also covers the version check, so a standard exception from either step reads as
    // light mode.
    try {
        if (!apiDarkModeSupport())
            return false;
        const auto light = theme().readUserDword(platform::theme::kPersonalizeKey, platform::theme::kAppsUseLightTheme);
        // The setting says whether apps are light, so 0 means dark; a value that is absent counts
        // as light.
        return light && *light == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool IsDarkMode(bool useWindowsSetting)
{
    Init();
    // The colour functions take this road through dark(), so the registry setting does not affect
    // them.
    if (!useWindowsSetting)
        return theme().frameworkDarkMode();
    return apiDarkModeSupport() && apiGetDarkMode();
}

bool apiFlatMenus()
{
    Init();
    std::array<std::uint8_t, 4> buffer{};
    if (theme().exportsFunction("User32", "SystemParametersInfoW"))
        theme().SystemParametersInfoW(platform::theme::SPI_GETFLATMENU, 0, buffer, 0);
    else
        theme().SystemParametersInfoA(platform::theme::SPI_GETFLATMENU, 0, buffer, 0);
    // The flag is a little-endian 32-bit BOOL, so TRUE shows in the first byte. The buffer starts
    // zeroed, so a call that writes nothing reads as menus that are not flat.
    return buffer[0] != 0;
}

Colour apiGetColor(int index)
{
    Init();
    return opaqueFromColorRef(theme().GetSysColor(index));
}

// The results of the two accent calls are not examined: a failed call leaves its zeroed
// record, which reads as black.
Colour Accent()
{
    Init();
    // A lower major number takes the highlight colour without looking for either accent export.
    if (gOSVersion.Major < 7)
        return BackgroundHighlight();
    if (theme().exportsFunction("UxTheme.dll", "GetUserColorPreference")) {
        std::array<std::uint8_t, 8> record{};
        theme().GetUserColorPreference(record, false);
        // Only the first four of the eight bytes are used, with red first.
        return opaqueFromColorRef(get32(record, 0));
    }
    if (theme().exportsFunction("Dwmapi.dll", "DwmGetColorizationColor")) {
        std::uint32_t colour = 0;
        std::int32_t opaqueBlend = 0;
        theme().DwmGetColorizationColor(&colour, &opaqueBlend);
        // This value has red in bits 16 to 23, the reverse of opaqueFromColorRef: 0xc42973cc gives
        // (41, 115, 204). Its top byte is dropped.
        return Colour(int((colour >> 16) & 0xff), int((colour >> 8) & 0xff), int(colour & 0xff));
    }
    // BackgroundHighlight must not fall back to Accent in turn, or the two would call each other
    // without end.
    return BackgroundHighlight();
}

Colour BackgroundControl()
{
    return immersiveOr(Im::ControlDarkButtonBackgroundRest, Im::ControlLightButtonBackgroundRest,
                       [] { return dark() ? Colour(37, 37, 38) : apiGetColor(COLOR_BTNFACE); });
}

Colour BackgroundHighlight()
{
    return immersiveOr(Im::ControlDarkButtonBackgroundHover, Im::ControlLightButtonBackgroundHover,
                       [] { return dark() ? Colour(41, 115, 204) : apiGetColor(COLOR_HIGHLIGHT); });
}

Colour BackgroundMenu()
{
    // The fallback functions go through immersiveOr again and there reach their own fallback. The
    // flat setting thus only chooses between two system colours; in dark mode both give the same
    // grey.
    return immersiveOr(Im::DarkChromeBlackMedium, Im::ControlContextMenuBackgroundRest,
                       [] { return apiFlatMenus() ? BackgroundMenuFlat() : BackgroundMenu3D(); });
}

// The menu background of the immersive colours, else dark grey or the system colour `index`.
static Colour menuBackground(int index)
{
    // The lambda captures the index, which is why immersiveOr takes its fallback as a template
    // type and not as a plain function pointer.
    return immersiveOr(Im::DarkChromeBlackMedium, Im::ControlContextMenuBackgroundRest,
                       [index] { return dark() ? Colour(34, 34, 34) : apiGetColor(index); });
}

Colour BackgroundMenu3D()
{
    return menuBackground(COLOR_MENU);
}

Colour BackgroundMenuFlat()
{
    return menuBackground(COLOR_MENUBAR);
}

Colour BackgroundMenuHighlight()
{
    return immersiveOr(Im::ControlContextMenuBackgroundHover, Im::ControlContextMenuBackgroundHover,
                       [] { return apiGetColor(COLOR_MENUHILIGHT); });
}

Colour BackgroundScrollbar()
{
    return immersiveOr(Im::ControlDarkScrollbarTrack, Im::ControlLightScrollbarTrack,
                       [] { return apiGetColor(COLOR_SCROLLBAR); });
}

Colour BackgroundWindow()
{
    return immersiveOr(Im::DarkChromeMedium, Im::LightChromeMediumLow,
                       [] { return dark() ? Colour(0, 0, 0) : apiGetColor(COLOR_WINDOW); });
}

// On the immersive road both bevels are the button border of the current mode.
Colour BevelDark()
{
    Init();
    return Im::Supported() ? BevelLightButton() : apiGetColor(COLOR_3DDKSHADOW);
}

Colour BevelLight()
{
    Init();
    return Im::Supported() ? BevelLightButton() : apiGetColor(COLOR_3DLIGHT);
}

Colour BevelLightButton()
{
    return immersiveOr(Im::ControlDarkButtonBorderRest, Im::ControlLightButtonBorderRest,
                       [] { return apiGetColor(COLOR_BTNHIGHLIGHT); });
}

Colour BorderWindowFrame()
{
    Init();
    // The fourth channel is transparency, so 255 makes the dark-mode frame fully see-through, not
    // black.
    return dark() ? Colour(0, 0, 0, 255) : apiGetColor(COLOR_WINDOWFRAME);
}

Colour TextControl()
{
    return immersiveOr(Im::ApplicationTextDarkTheme, Im::ApplicationTextLightTheme,
                       [] { return apiGetColor(COLOR_BTNTEXT); });
}

Colour TextWindow()
{
    return TextControl();
}

Colour TextDisabled()
{
    return immersiveOr(Im::ControlDarkButtonTextDisabled, Im::ControlLightButtonTextDisabled,
                       [] { return dark() ? Colour(135, 134, 133) : apiGetColor(COLOR_GRAYTEXT); });
}

Colour TextHighlight()
{
    Init();
    // No immersive colour is asked for here, so the mode alone decides.
    return dark() ? Colour(255, 255, 255) : apiGetColor(COLOR_HIGHLIGHTTEXT);
}

Colour TextHyperlink()
{
    return immersiveOr(Im::ControlDarkLinkRest, Im::ControlLightLinkRest,
                       [] { return dark() ? Accent() : apiGetColor(COLOR_HOTLIGHT); });
}

Colour TextHyperlinkHover()
{
    // In light mode without immersive colours this ends at the hot-light system colour, so a link
    // looks the same hovered as at rest.
    return immersiveOr(Im::ControlDarkLinkHover, Im::ControlLightLinkHover,
                       [] { return dark() ? Colour(135, 134, 133) : TextHyperlink(); });
}

Colour TextMenu()
{
    return immersiveOr(Im::DarkBaseHigh, Im::ControlContextMenuTextRest,
                       [] { return dark() ? Colour(255, 255, 255) : apiGetColor(COLOR_MENUTEXT); });
}

Colour TextWindowCaptionActive()
{
    return immersiveOr(Im::ApplicationText, Im::LightTitleText, [] { return apiGetColor(COLOR_CAPTIONTEXT); });
}

} // namespace VexlinColors::Windows
