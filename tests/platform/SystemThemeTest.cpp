/*
 * Checks that the Windows theme calls answer from the application's Qt palette and agree with each
 * other. A test sets a light or a dark palette, then asks for flags, settings, system colours and
 * named immersive colours and compares them with the palette's roles. The palette belongs to the
 * whole process, so the fixture saves it and puts it back. Records pass as byte buffers, read and
 * written with get32 and put32.
 */
#include "platform/Services.h"
#include "platform/SystemTheme.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::theme::get32;
using platform::theme::put32;

// A palette whose window is darker than its text.
QPalette darkPalette()
{
    // Roles get different values so that an answer shows which one it came from. Button, Base and
    // Highlight also differ in each channel, which would reveal red and blue swapped.
    QPalette p;
    p.setColor(QPalette::Window, QColor(30, 30, 30));
    p.setColor(QPalette::WindowText, QColor(240, 240, 240));
    p.setColor(QPalette::Button, QColor(60, 61, 62));
    p.setColor(QPalette::Base, QColor(20, 21, 22));
    p.setColor(QPalette::Text, QColor(250, 250, 250));
    p.setColor(QPalette::Highlight, QColor(200, 40, 10));
    return p;
}

// This machine's theme, answering from the application's palette.
class SystemThemeTest : public ::testing::Test {
protected:
    SystemThemeTest() : mSaved(QApplication::palette()) {}
    ~SystemThemeTest() override { QApplication::setPalette(mSaved); }

    std::unique_ptr<platform::SystemTheme> theme = platform::makeDefaultService<platform::SystemTheme>();

    std::uint32_t immersive(const std::u16string& name) const
    {
        // Takes the route a Windows program takes: the preferred colour set, then the number of
        // the name, then the colour. The result has alpha in the top byte and red in the lowest.
        const auto set = theme->GetImmersiveUserColorSetPreference(false, false);
        return theme->GetImmersiveColorFromColorSetEx(set, theme->GetImmersiveColorTypeFromName(name.c_str()), false, 0);
    }
    // Red goes in the lowest byte, as in a Win32 COLORREF: (200, 40, 10) becomes 0x0A28C8.
    static std::uint32_t colorRef(QColor c) { return std::uint32_t(c.red()) | (c.green() << 8) | (c.blue() << 16); }

private:
    QPalette mSaved;
};

TEST_F(SystemThemeTest, EveryCallIsThereAndTheVersionIsWindows10)
{
    // Library names are accepted in either case and with or without ".dll".
    for (const auto& [library, function] :
         {std::pair{"User32", "GetSysColor"}, {"user32", "SystemParametersInfoW"}, {"Kernel32", "GetVersionExW"},
          {"UxTheme.dll", "GetUserColorPreference"}, {"uxtheme.dll", "GetImmersiveUserColorSetPreference"},
          {"Dwmapi.dll", "DwmGetColorizationColor"}})
        EXPECT_TRUE(theme->exportsFunction(library, function)) << function;
    EXPECT_FALSE(theme->exportsFunction("uxtheme.dll", "NoSuchFunction"));
    // A function is found only under its own library, and this one belongs to User32.
    EXPECT_FALSE(theme->exportsFunction("Kernel32", "GetSysColor"));

    for (const std::uint32_t size : {284u, 276u}) {
        std::array<std::uint8_t, 284> record{};
        // The caller states the record's size in its first four bytes before the call, and both
        // sizes are accepted. Major version, minor version and build come back at bytes 4, 8 and
        // 12.
        put32(record, 0, size);
        ASSERT_TRUE(theme->GetVersionExW(std::span(record.data(), size)));
        EXPECT_EQ(get32(record, 4), 10u);
        EXPECT_EQ(get32(record, 8), 0u);
        EXPECT_EQ(get32(record, 12), 19045u);
    }
    std::array<std::uint8_t, 156> narrow{};
    put32(narrow, 0, 156);
    EXPECT_TRUE(theme->GetVersionExA(narrow));
    // The stated size decides: the buffer still has its 156 bytes, but a record that claims 100 is
    // refused.
    put32(narrow, 0, 100);
    EXPECT_FALSE(theme->GetVersionExA(narrow));

    std::array<std::uint8_t, 4> flat{};
    EXPECT_TRUE(theme->SystemParametersInfoW(platform::theme::SPI_GETFLATMENU, 0, flat, 0));
    EXPECT_NE(flat[0], 0);
}

TEST_F(SystemThemeTest, ADarkPaletteIsDarkInTheFlagTheSettingAndTheColours)
{
    const auto key = platform::theme::kPersonalizeKey;
    const auto value = platform::theme::kAppsUseLightTheme;
    // Qt derives a whole palette from this one light button colour.
    QApplication::setPalette(QPalette(QColor(239, 239, 239)));
    EXPECT_FALSE(theme->frameworkDarkMode());
    EXPECT_EQ(theme->readUserDword(key, value), 1u);

    // The same theme object is asked again, so its answers have to follow the current palette and
    // not the one it was made under.
    QApplication::setPalette(darkPalette());
    EXPECT_TRUE(theme->frameworkDarkMode());
    EXPECT_EQ(theme->readUserDword(key, value), 0u);
    // An unknown setting must have no value at all, since 0 would read as dark.
    EXPECT_EQ(theme->readUserDword(key, "Other"), std::nullopt);

    // System colours by role, the accent from the selection colour in both layouts.
    EXPECT_EQ(theme->GetSysColor(15), colorRef(QColor(60, 61, 62)));  // COLOR_BTNFACE
    EXPECT_EQ(theme->GetSysColor(13), colorRef(QColor(200, 40, 10)));  // COLOR_HIGHLIGHT
    EXPECT_EQ(theme->GetSysColor(25), 0u);
    std::array<std::uint8_t, 8> preference{};
    EXPECT_EQ(theme->GetUserColorPreference(preference, false), 0);
    EXPECT_EQ(get32(preference, 0), colorRef(QColor(200, 40, 10)));
    std::uint32_t colorization = 0;
    std::int32_t opaque = 0;
    EXPECT_EQ(theme->DwmGetColorizationColor(&colorization, &opaque), 0);
    // Here red is in the higher byte, so the same accent reads 0xC8280A where the preference above
    // holds 0x0A28C8. The mask drops the alpha.
    EXPECT_EQ(colorization & 0xffffff, 0xC8280Au);

    // The dark names follow the application's dark palette; the light ones keep a light one.
    EXPECT_EQ(immersive(u"ImmersiveControlDarkButtonBackgroundDisabled"),
              0xFF000000u | colorRef(QApplication::palette().color(QPalette::Disabled, QPalette::Button)));
    // The window colour and, in the next check, the text colour of the dark palette, both made
    // opaque by the 0xFF in the top byte.
    EXPECT_EQ(immersive(u"ImmersiveDarkChromeMediumLow"), 0xFF000000u | colorRef(QColor(30, 30, 30)));
    EXPECT_EQ(immersive(u"ImmersiveDarkChromeWhite"), 0xFF000000u | colorRef(QColor(250, 250, 250)));
    const QColor lightBase = QColor::fromRgb(immersive(u"ImmersiveLightListLow") & 0xffffff);
    // fromRgb expects red in the higher byte, so it swaps red and blue of the immersive colour.
    // Passing blue first puts them right before the brightness is weighed.
    EXPECT_GT(qGray(lightBase.blue(), lightBase.green(), lightBase.red()), 200);
    // Without alpha, 0 cannot be mistaken for opaque black, which is 0xFF000000.
    EXPECT_EQ(immersive(u"ImmersiveNoSuchName"), 0u);
}

TEST_F(SystemThemeTest, TheImmersiveNamesAllHaveOpaqueColours)
{
    const char16_t* names[] = {u"ImmersiveApplicationText", u"ImmersiveLightWUError", u"ImmersiveDarkListAccentLow",
                               u"ImmersiveControlLightRichEditBackgroundRest", u"ImmersiveLightTitleText"};
    // The names mix light, dark and neutral ones; a name that is not known would give 0 and fail
    // on its alpha.
    for (const auto* name : names)
        EXPECT_EQ(immersive(name) >> 24, 0xFFu);
    // The light list's hover tint lies between its base and the selection colour.
    QApplication::setPalette(QPalette(QColor(239, 239, 239)));
    const auto low = immersive(u"ImmersiveLightListAccentLow");
    const auto high = immersive(u"ImmersiveLightListAccentHigh");
    // The tint must differ from the stronger accent and, below, from the plain list, or hovering
    // would not show.
    EXPECT_NE(low, high);
    EXPECT_NE(low, immersive(u"ImmersiveLightListLow"));
}

} // namespace
