/*
 * Looks up immersive colours by name through the SystemTheme service. api_ColorForName chains the
 * calls: the user's colour set, the type of the name, then the value of that type in that set. The
 * functions made by the macro each pass their own name to it, and no result is kept between calls.
 */
#include "kit/colors/VexlinColorsImmersive.h"

#include "platform/Services.h"
#include "platform/SystemTheme.h"

using namespace core::settings;

namespace VexlinColors::Windows::Immersive {
namespace {

const platform::SystemTheme& theme()
{
    return platform::service<platform::SystemTheme>();
}

} // namespace

bool Supported()
{
    return theme().exportsFunction("uxtheme.dll", "GetImmersiveUserColorSetPreference");
}

std::uint32_t api_GetImmersiveUserColorSetPreference(bool forceCheckRegistry, bool skipCheckOnFail)
{
    return theme().GetImmersiveUserColorSetPreference(forceCheckRegistry, skipCheckOnFail);
}

std::uint32_t api_GetImmersiveColorTypeFromName(const QString& name)
{
    return theme().GetImmersiveColorTypeFromName(reinterpret_cast<const char16_t*>(name.utf16()));
}

std::uint32_t api_GetImmersiveColorFromColorSetEx(std::uint32_t colorSet, std::uint32_t colorType)
{
    return theme().GetImmersiveColorFromColorSetEx(colorSet, colorType, false, 0);
}

// Immersive values count opacity; the kit's colours count transparency.
Colour api_ColorForName(const QString& name)
{
    // This comes first so that none of the three lookups is made without the export.
    if (!Supported())
        return Colour(0, 0, 0);
    const std::uint32_t colorSet = api_GetImmersiveUserColorSetPreference(false, false);
    const std::uint32_t colorType = api_GetImmersiveColorTypeFromName(name);
    const std::uint32_t value = api_GetImmersiveColorFromColorSetEx(colorSet, colorType);
    // Red sits in the lowest byte: 0xffd47800 gives red 0, green 120, blue 212, and opacity 255
    // turns into transparency 0.
    return Colour(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff),
                  255 - int((value >> 24) & 0xff));
}

// The function's name is also the lookup text, DarkChromeWhite asking for
// "ImmersiveDarkChromeWhite", so renaming a list entry changes which colour is asked for.
#define VEXLIN_DEFINE_IMMERSIVE(name)                                                                              \
    Colour name() { return api_ColorForName(QStringLiteral("Immersive" #name)); }
VEXLIN_IMMERSIVE_COLOURS(VEXLIN_DEFINE_IMMERSIVE)
#undef VEXLIN_DEFINE_IMMERSIVE

} // namespace VexlinColors::Windows::Immersive
