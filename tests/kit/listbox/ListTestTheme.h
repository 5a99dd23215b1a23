#pragma once

#include "core/settings/Colour.h"
#include "platform/Services.h"
#include "platform/fake/FakeSystemTheme.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>

// A scripted theme for the list box's tests: every immersive name answers a colour of its own
// (worked out from the name, so a test can ask which one a pixel shows), the system colours
// likewise, and the three looks are a switch away.
class ListTestTheme {
public:
    enum class Look { Light, Dark, Classic };

    ListTestTheme() { use(Look::Light); }

    void use(Look look)
    {
        theme->call("GetImmersiveUserColorSetPreference").exported = look != Look::Classic;
        theme->darkMode = look == Look::Dark;
    }

    /// The colour the theme gives the immersive name ("DarkListLow" for "ImmersiveDarkListLow").
    core::settings::Colour immersive(const char* name)
    {
        const QString full = QStringLiteral("Immersive") + QLatin1String(name);
        const core::settings::Colour c = colourFor(full);
        theme->immersive[full.toStdU16String()] = std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8)
                                                  | (std::uint32_t(c.blue()) << 16) | 0xff000000u;
        return c;
    }

    /// Scripts every immersive name the list box and the search box paint with.
    void scriptAll()
    {
        for (const char* name : {"DarkChromeMedium", "DarkChromeMediumLow", "DarkChromeWhite", "DarkListLow",
                                 "DarkListMedium", "DarkListAccentLow", "DarkListAccentHigh", "LightBackground",
                                 "LightChromeBlackHigh", "LightChromeHigh", "LightChromeMediumLow", "LightListLow",
                                 "LightListMedium", "LightListAccentLow", "LightListAccentHigh",
                                 "ControlDarkButtonBackgroundDisabled", "ControlLightButtonBackgroundDisabled",
                                 "ControlDarkButtonTextDisabled", "ControlLightButtonTextDisabled",
                                 "ControlDarkButtonBorderRest", "ControlLightButtonBorderRest",
                                 "ControlLightRichEditTextRest", "ControlLightRichEditBackgroundRest",
                                 "ApplicationTextDarkTheme", "ApplicationTextLightTheme",
                                 "ControlDarkButtonBackgroundRest", "ControlLightButtonBackgroundRest",
                                 "DarkChromeBlackMedium", "ControlContextMenuBackgroundRest",
                                 "ControlContextMenuBackgroundHover"})
            immersive(name);
    }

    platform::ScopedService<platform::SystemTheme, platform::FakeSystemTheme> theme;

private:
    static core::settings::Colour colourFor(const QString& name)
    {
        const uint h = qHash(name, 7u);
        return core::settings::Colour(int(h & 0xff), int((h >> 8) & 0xff), int((h >> 16) & 0xff));
    }
};

/// The colour of a pixel, opaque or not, in the program's form.
inline core::settings::Colour pixel(const QImage& image, int x, int y)
{
    return core::settings::Colour::fromQColor(image.pixelColor(x, y));
}
