#include "ColourTesting.h"
#include "kit/colors/VexlinColors.h"
#include "kit/colors/VexlinColorsImmersive.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/colors/VexlinColorsWindows.h"
#include "platform/Services.h"
#include "platform/fake/FakeSystemTheme.h"

#include <QApplication>
#include <QPalette>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

using namespace core::settings;

namespace {

namespace Win = VexlinColors::Windows;
namespace Im = VexlinColors::Windows::Immersive;
namespace Sys = VexlinColors::SystemAware;

struct ImmersiveFunction {
    const char* name;
    Colour (*colour)();
};

// The list macro expands once per immersive colour, so the table pairs the text of a name with the
// function of the same name. A name added to that list is tested without a change here.
const ImmersiveFunction kImmersive[] = {
#define VEXLIN_TEST_IMMERSIVE(name) {#name, Im::name},
    VEXLIN_IMMERSIVE_COLOURS(VEXLIN_TEST_IMMERSIVE)
#undef VEXLIN_TEST_IMMERSIVE
};

// A Windows 10 whose every immersive name and system colour has a colour of its own, so that
// a test sees which one a function took.
class ThemeTest : public ::testing::Test {
protected:
    ThemeTest()
    {
        // The version survives from one test to the next, so it is dropped before this test's fake
        // is asked for it.
        Win::ResetOSVersion();
        for (int i = 0; i < int(std::size(kImmersive)); ++i)
            scriptImmersive(kImmersive[i].name, immersiveColour(i));
        // Red is the lowest byte: colour 15 becomes 0x00C8640F, which sys(15) expects as red 15,
        // green 100, blue 200. No immersive colour can equal it, since green 100 would need index
        // 50 and the table has 47 entries.
        for (int n = 0; n <= 30; ++n)
            theme->sysColors[n] = std::uint32_t(n) | (100u << 8) | (200u << 16);
    }
    // Forgets the version read from the fake, so that a test without this fixture does not inherit
    // it.
    ~ThemeTest() override { Win::ResetOSVersion(); }

    static Colour immersiveColour(int i) { return Colour(i, 2 * i, 255 - i); }
    static Colour sys(int n) { return Colour(n, 100, 200); }
    // Finds the colour scripted for a name by its place in the table. ADD_FAILURE does not stop
    // the test, so a misspelt name is reported and a default colour is returned.
    static Colour imm(const char* name)
    {
        for (int i = 0; i < int(std::size(kImmersive)); ++i)
            if (QLatin1String(kImmersive[i].name) == QLatin1String(name))
                return immersiveColour(i);
        ADD_FAILURE() << "no immersive colour " << name;
        return Colour();
    }

    // An immersive value: red, green, blue and opacity from the lowest byte up.
    void scriptImmersive(const char* name, Colour c)
    {
        // Colour stores transparency while Windows stores opacity, hence 255 minus alpha.
        // Colour(0x11, 0x22, 0x33, 0) becomes 0xFF332211.
        const std::uint32_t value = std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8)
                                    | (std::uint32_t(c.blue()) << 16) | (std::uint32_t(255 - c.alpha()) << 24);
        theme->immersive[(QStringLiteral("Immersive") + QString::fromLatin1(name)).toStdU16String()] = value;
    }

    // The immersive road is open exactly when this export can be found, so hiding it forces the
    // fallback. Both settings are written at each call, and nothing is left over from an earlier
    // choice.
    void useRoad(bool immersive, bool dark)
    {
        theme->call("GetImmersiveUserColorSetPreference").exported = immersive;
        theme->darkMode = dark;
    }

    // As a member it is built before the constructor's body, which scripts it, and destroyed after
    // the destructor's body has run.
    platform::ScopedService<platform::SystemTheme, platform::FakeSystemTheme> theme;
};

TEST_F(ThemeTest, ImmersiveValuesCountOpacityAndAreReadAtEveryCall)
{
    // The top byte is opacity: 0xFF gives transparency 0 and 0x00 gives 255. Two calls to the
    // function make two calls to Windows, so a changed theme shows at once.
    theme->immersive[u"ImmersiveDarkListLow"] = 0xFF332211;
    EXPECT_EQ(Im::DarkListLow(), Colour(0x11, 0x22, 0x33, 0));
    theme->immersive[u"ImmersiveDarkListLow"] = 0x00332211;
    EXPECT_EQ(Im::DarkListLow(), Colour(0x11, 0x22, 0x33, 255));
    EXPECT_EQ(theme->count("GetImmersiveColorFromColorSetEx"), 2);
    EXPECT_EQ(theme->count("GetImmersiveUserColorSetPreference"), 2);
    // Puts back the value overwritten above, because the loop below compares this name as well.
    scriptImmersive("DarkListLow", imm("DarkListLow"));

    // Each of the 47 looks up "Immersive" and its own name.
    for (const auto& f : kImmersive)
        EXPECT_EQ(f.colour(), imm(f.name)) << f.name;
    EXPECT_TRUE(Im::Supported());
    // A name Windows does not know is asked all the same.
    EXPECT_EQ(Im::api_ColorForName("ImmersiveNoSuchColour"), Colour(0, 0, 0, 255));
}

TEST_F(ThemeTest, WithoutTheNamedExportEveryImmersiveColourIsBlackAndNothingIsCalled)
{
    // Support is decided by looking the export up, not by calling it, which is why the counts stay
    // at 0. The black given here is opaque, unlike the fully transparent black for an unknown
    // name.
    theme->call("GetImmersiveUserColorSetPreference").exported = false;
    EXPECT_FALSE(Im::Supported());
    for (const auto& f : kImmersive)
        EXPECT_EQ(f.colour(), Colour(0, 0, 0)) << f.name;
    EXPECT_EQ(Im::api_ColorForName("ImmersiveDarkListLow"), Colour(0, 0, 0));
    for (const char* call : {"GetImmersiveUserColorSetPreference", "GetImmersiveColorTypeFromName",
                             "GetImmersiveColorFromColorSetEx"})
        EXPECT_EQ(theme->count(call), 0) << call;
}

TEST_F(ThemeTest, AMissingOrdinalBehindAPassedNameTestReachesTheCaller)
{
    for (const char* call : {"GetImmersiveUserColorSetPreference", "GetImmersiveColorTypeFromName",
                             "GetImmersiveColorFromColorSetEx"}) {
        // A fresh fake stands in front of the fixture's for one round, so a call marked missing
        // does not stay missing in the next.
        platform::ScopedService<platform::SystemTheme, platform::FakeSystemTheme> local;
        // The export still passes the name test; it is the call itself that throws. The exception
        // is not turned into a fallback colour, neither in the immersive function nor in the
        // Windows colour built on it.
        local->call(call).missing = true;
        EXPECT_THROW(Im::LightListLow(), platform::FunctionNotFound) << call;
        EXPECT_THROW(Win::BackgroundControl(), platform::FunctionNotFound) << call;
    }
}

TEST_F(ThemeTest, VersionComesFromTheExtendedRecordThenThePlainOne)
{
    // One arrangement of the version call: whether the wide form is exported, which record sizes
    // it accepts, which sizes must be asked for in order, and the major version that results.
    // Major 0 means that no size was accepted.
    struct Case {
        bool wide;
        std::vector<std::uint32_t> accepted;
        std::vector<std::uint32_t> asked;
        qint64 major;
    };
    // The larger size goes first and the smaller follows only after a refusal: accepting just 276
    // shows as 284, 276. Without the wide export the pair is 156 and 148.
    const Case cases[] = {
        {true, {284, 276}, {284}, 10},
        {true, {276}, {284, 276}, 10},
        {false, {156, 148}, {156}, 10},
        {false, {148}, {156, 148}, 10},
        {true, {}, {284, 276}, 0},
    };
    for (const auto& c : cases) {
        platform::ScopedService<platform::SystemTheme, platform::FakeSystemTheme> local;
        // Without this the version read in the previous round would be kept and the new fake might
        // not be asked.
        Win::ResetOSVersion();
        local->call("GetVersionExW").exported = c.wide;
        local->acceptedVersionSizes = c.accepted;
        Win::Init();
        EXPECT_EQ(local->versionSizesSeen, c.asked);
        EXPECT_EQ(Win::OSVersion().Major, c.major);
        if (c.major) {
            EXPECT_EQ(Win::OSVersion().Minor, 0);
            EXPECT_EQ(Win::OSVersion().Build, 19045);
        }
    }
    // An unread version is asked again at the next call; a read one is kept.
    Win::ResetOSVersion();
    // With no size accepted, both sizes are tried at each of the two calls, which makes 4. Once
    // 284 is accepted the next call needs one more attempt and the one after it none, which makes
    // 5. The rounds above counted on their own fakes.
    theme->acceptedVersionSizes.clear();
    Win::apiDarkModeSupport();
    Win::apiDarkModeSupport();
    EXPECT_EQ(theme->count("GetVersionExW"), 4);
    theme->acceptedVersionSizes = {284};
    Win::apiDarkModeSupport();
    Win::apiDarkModeSupport();
    EXPECT_EQ(theme->count("GetVersionExW"), 5);
}

TEST_F(ThemeTest, DarkModeSupportStartsAtBuild17666AndTheSettingIsTheRegistrys)
{
    // The build alone is not enough: 20000 is past 17666 but fails with major version 6.
    const struct {
        int major, build;
        bool supported;
    } versions[] = {{10, 17665, false}, {10, 17666, true}, {6, 20000, false}, {11, 22000, true}};
    for (const auto& v : versions) {
        // A version already read would hide the new major and build.
        Win::ResetOSVersion();
        theme->major = v.major;
        theme->build = v.build;
        EXPECT_EQ(Win::apiDarkModeSupport(), v.supported) << v.major << "." << v.build;
    }

    Win::ResetOSVersion();
    theme->major = 10;
    theme->build = 19045;
    // The setting says whether apps use the light theme, so 0 means dark. A value that is absent
    // counts as light.
    const std::pair<std::optional<std::uint32_t>, bool> settings[] = {{0u, true}, {1u, false}, {std::nullopt, false}};
    for (const auto& [light, dark] : settings) {
        theme->appsUseLightTheme = light;
        EXPECT_EQ(Win::apiGetDarkMode(), dark);
        EXPECT_EQ(Win::IsDarkMode(true), dark);
    }
    // Any failure of the registry reads as light.
    theme->appsUseLightTheme = 0u;
    // The value just set would read as dark, so a light answer here comes from the failure. Unlike
    // a missing colour call, this one does not reach the caller as an exception.
    theme->call("RegQueryValueEx").missing = true;
    EXPECT_FALSE(Win::apiGetDarkMode());
}

TEST_F(ThemeTest, TheFrameworkFlagDecidesAndTheRegistryIsNotRead)
{
    // Registry and framework contradict each other on purpose: the registry says light while the
    // flag says dark, so the answer shows which of them was used.
    theme->appsUseLightTheme = 1u;
    theme->darkMode = true;
    EXPECT_TRUE(Win::IsDarkMode(false));
    EXPECT_TRUE(Sys::IsDarkMode(false));
    EXPECT_TRUE(Sys::IsDarkMode(true));
    theme->darkMode = false;
    EXPECT_FALSE(Sys::IsDarkMode(false));
    EXPECT_FALSE(Sys::IsDarkMode(true));
    Win::BackgroundControl();
    Win::TextMenu();
    EXPECT_EQ(theme->count("RegQueryValueEx"), 0);
}

TEST_F(ThemeTest, FlatMenusAskTheWideCallWhenThereIsOne)
{
    EXPECT_TRUE(Win::apiFlatMenus());
    theme->flatMenus = false;
    EXPECT_FALSE(Win::apiFlatMenus());
    EXPECT_EQ(theme->count("SystemParametersInfoW"), 2);
    // The choice between the wide and the narrow call is made anew each time, so hiding the export
    // takes effect at the next call.
    theme->call("SystemParametersInfoW").exported = false;
    theme->flatMenus = true;
    EXPECT_TRUE(Win::apiFlatMenus());
    EXPECT_EQ(theme->count("SystemParametersInfoA"), 1);
    // A failed call leaves the zeroed buffer: not flat.
    theme->call("SystemParametersInfoA").fails = true;
    EXPECT_FALSE(Win::apiFlatMenus());
    // The narrow call is not asked about first: missing, it fails loudly.
    theme->call("SystemParametersInfoA").missing = true;
    EXPECT_THROW(Win::apiFlatMenus(), platform::FunctionNotFound);
}

TEST_F(ThemeTest, AccentPrefersTheColourPreferenceThenTheDwmColour)
{
    theme->userColorPreference = 0x00332211; // red 0x11, green 0x22, blue 0x33
    // The two values have opposite byte orders: red is the lowest byte of the preference but the
    // third of the DWM colour. The DWM alpha is dropped, so the accent comes out opaque.
    theme->colorization = 0x80AABBCC;        // alpha 0x80, red 0xAA, green 0xBB, blue 0xCC
    EXPECT_EQ(Win::Accent(), Colour(0x11, 0x22, 0x33));

    // A preference call that fails gives black; the DWM colour is not asked.
    theme->call("GetUserColorPreference").fails = true;
    EXPECT_EQ(Win::Accent(), Colour(0, 0, 0));
    EXPECT_EQ(theme->count("DwmGetColorizationColor"), 0);

    // Absent and failing are different cases. Only an absent call passes the question on, from the
    // preference to DWM and from DWM to the highlight; a failing one ends it with black.
    theme->call("GetUserColorPreference").exported = false;
    EXPECT_EQ(Win::Accent(), Colour(0xAA, 0xBB, 0xCC));
    theme->call("DwmGetColorizationColor").fails = true;
    EXPECT_EQ(Win::Accent(), Colour(0, 0, 0));

    theme->call("DwmGetColorizationColor").exported = false;
    EXPECT_EQ(Win::Accent(), Win::BackgroundHighlight());

    // Before Windows 7 it is the highlight, whatever the libraries hold.
    Win::ResetOSVersion();
    theme->major = 6;
    theme->call("GetUserColorPreference").exported = true;
    theme->call("GetUserColorPreference").fails = false;
    EXPECT_EQ(Win::Accent(), Win::BackgroundHighlight());
    // The two calls are the first success and the failure after it. While the export was hidden it
    // was not called, and with major 6 it is not called although it is back.
    EXPECT_EQ(theme->count("GetUserColorPreference"), 2);
    // A version Windows does not report counts as old too.
    Win::ResetOSVersion();
    // With no size accepted the major version stays 0, which is below every limit.
    theme->acceptedVersionSizes.clear();
    EXPECT_EQ(Win::Accent(), Win::BackgroundHighlight());
    EXPECT_FALSE(Win::apiDarkModeSupport());
}

// What a Windows colour answers: an immersive name, a system colour or a fixed colour.
struct Source {
    // The kind decides which of the other members counts: name, index or fixed. The three helpers
    // below fill that one and leave the rest neutral.
    enum Kind { Immersive, System, Fixed } kind;
    const char* name = nullptr;
    int index = 0;
    Colour fixed;
};
Source I(const char* name) { return {Source::Immersive, name, 0, {}}; }
Source S(int index) { return {Source::System, nullptr, index, {}}; }
Source F(int r, int g, int b, int a = 0) { return {Source::Fixed, nullptr, 0, Colour(r, g, b, a)}; }

// One Windows colour function with the source it must use on each road in each mode. The text is
// there for the failure message.
struct WindowsRow {
    const char* function;
    Colour (*colour)();
    Source immersiveDark, immersiveLight, fallbackDark, fallbackLight;
};

TEST_F(ThemeTest, WindowsColoursOnBothRoadsInBothModes)
{
    const Source accent = F(0, 120, 215); // the fake's colour preference
    // The sources stand in the order immersive dark, immersive light, fallback dark, fallback
    // light. The first three menu rows differ only in the last place: BackgroundMenu takes 30 like
    // the flat variant, because the fake reports flat menus unless told otherwise, while the 3D
    // variant takes 4.
    const WindowsRow rows[] = {
        {"BackgroundControl", Win::BackgroundControl, I("ControlDarkButtonBackgroundRest"),
         I("ControlLightButtonBackgroundRest"), F(37, 37, 38), S(15)},
        {"BackgroundHighlight", Win::BackgroundHighlight, I("ControlDarkButtonBackgroundHover"),
         I("ControlLightButtonBackgroundHover"), F(41, 115, 204), S(13)},
        {"BackgroundMenu", Win::BackgroundMenu, I("DarkChromeBlackMedium"), I("ControlContextMenuBackgroundRest"),
         F(34, 34, 34), S(30)},
        {"BackgroundMenu3D", Win::BackgroundMenu3D, I("DarkChromeBlackMedium"),
         I("ControlContextMenuBackgroundRest"), F(34, 34, 34), S(4)},
        {"BackgroundMenuFlat", Win::BackgroundMenuFlat, I("DarkChromeBlackMedium"),
         I("ControlContextMenuBackgroundRest"), F(34, 34, 34), S(30)},
        {"BackgroundMenuHighlight", Win::BackgroundMenuHighlight, I("ControlContextMenuBackgroundHover"),
         I("ControlContextMenuBackgroundHover"), S(29), S(29)},
        {"BackgroundScrollbar", Win::BackgroundScrollbar, I("ControlDarkScrollbarTrack"),
         I("ControlLightScrollbarTrack"), S(0), S(0)},
        {"BackgroundWindow", Win::BackgroundWindow, I("DarkChromeMedium"), I("LightChromeMediumLow"), F(0, 0, 0),
         S(5)},
        {"BevelDark", Win::BevelDark, I("ControlDarkButtonBorderRest"), I("ControlLightButtonBorderRest"), S(21),
         S(21)},
        {"BevelLight", Win::BevelLight, I("ControlDarkButtonBorderRest"), I("ControlLightButtonBorderRest"), S(22),
         S(22)},
        {"BevelLightButton", Win::BevelLightButton, I("ControlDarkButtonBorderRest"),
         I("ControlLightButtonBorderRest"), S(20), S(20)},
        {"BorderWindowFrame", Win::BorderWindowFrame, F(0, 0, 0, 255), S(6), F(0, 0, 0, 255), S(6)},
        {"TextControl", Win::TextControl, I("ApplicationTextDarkTheme"), I("ApplicationTextLightTheme"), S(18),
         S(18)},
        {"TextWindow", Win::TextWindow, I("ApplicationTextDarkTheme"), I("ApplicationTextLightTheme"), S(18), S(18)},
        {"TextDisabled", Win::TextDisabled, I("ControlDarkButtonTextDisabled"), I("ControlLightButtonTextDisabled"),
         F(135, 134, 133), S(17)},
        {"TextHighlight", Win::TextHighlight, F(255, 255, 255), S(14), F(255, 255, 255), S(14)},
        {"TextHyperlink", Win::TextHyperlink, I("ControlDarkLinkRest"), I("ControlLightLinkRest"), accent, S(26)},
        {"TextHyperlinkHover", Win::TextHyperlinkHover, I("ControlDarkLinkHover"), I("ControlLightLinkHover"),
         F(135, 134, 133), S(26)},
        {"TextMenu", Win::TextMenu, I("DarkBaseHigh"), I("ControlContextMenuTextRest"), F(255, 255, 255), S(7)},
        {"TextWindowCaptionActive", Win::TextWindowCaptionActive, I("ApplicationText"), I("LightTitleText"), S(9),
         S(9)},
    };
    // Turns a source into the colour the fixture scripted for it, so the table can name sources
    // instead of repeating values.
    auto expected = [](const Source& s) {
        switch (s.kind) {
        case Source::Immersive: return imm(s.name);
        case Source::System: return sys(s.index);
        default: return s.fixed;
        }
    };
    for (const auto& row : rows) {
        for (const bool immersive : {true, false}) {
            for (const bool dark : {true, false}) {
                useRoad(immersive, dark);
                const Source& want = immersive ? (dark ? row.immersiveDark : row.immersiveLight)
                                               : (dark ? row.fallbackDark : row.fallbackLight);
                EXPECT_EQ(row.colour(), expected(want))
                    << row.function << (immersive ? " immersive " : " fallback ") << (dark ? "dark" : "light");
            }
        }
        // Where both modes answer alike, the mode is not asked.
        useRoad(false, false);
        // The call is made for its effect on the counter. The check applies to rows with the same
        // system colour in both fallback places, such as BackgroundScrollbar with 0 twice;
        // BackgroundControl, whose two differ, has to ask for the mode.
        const int before = theme->count("frameworkDarkMode");
        row.colour();
        if (expected(row.fallbackDark) == expected(row.fallbackLight) && row.fallbackDark.kind == Source::System)
            EXPECT_EQ(theme->count("frameworkDarkMode"), before) << row.function;
    }
}

TEST_F(ThemeTest, MenusWithoutFlatMenusTakeTheClassicMenuColour)
{
    useRoad(false, false);
    // Flat menus matter in light mode only: there the answer moves from 30 to 4, while dark mode
    // gives its fixed grey either way.
    theme->flatMenus = false;
    EXPECT_EQ(Win::BackgroundMenu(), sys(4));
    useRoad(false, true);
    EXPECT_EQ(Win::BackgroundMenu(), Colour(34, 34, 34));
}

TEST_F(ThemeTest, AMissingSystemColourCallReachesTheCaller)
{
    useRoad(false, false);
    // Building the dictionary passes the exception on too, so a caller gets no partly filled
    // palette.
    theme->remove("GetSysColor");
    EXPECT_THROW(Win::BackgroundControl(), platform::FunctionNotFound);
    EXPECT_THROW(Sys::toDictionary(), platform::FunctionNotFound);
}

TEST_F(ThemeTest, ThemePaletteAliasesAndRulesOfTheirOwn)
{
    // The relations between the palette's colours have to hold in all four combinations; the two
    // branches further down hold what differs by road.
    for (const bool immersive : {true, false}) {
        for (const bool dark : {true, false}) {
            useRoad(immersive, dark);
            SCOPED_TRACE(std::string(immersive ? "immersive " : "fallback ") + (dark ? "dark" : "light"));
            EXPECT_EQ(Sys::BackgroundControlSelected(), Sys::BackgroundControl());
            EXPECT_EQ(Sys::FocusRing(), Sys::BackgroundTextHighlight());
            EXPECT_EQ(Sys::Highlight(), Sys::BackgroundTextHighlight());
            EXPECT_EQ(Sys::Separator(), Sys::BevelDark());
            EXPECT_EQ(Sys::TextWindow(), Sys::TextControl());
            EXPECT_EQ(Sys::TextMenuItemSelected(), Sys::TextMenuItem());
            EXPECT_EQ(Sys::TextPlaceholder(), VexlinColors::Lighten(Win::TextControl(), 10));
            // The title colour is black or white, whichever reads against the caption. On the
            // fallback road the caption is (9, 100, 200), with brightness 2.691 + 58.7 + 22.8 =
            // 84.191; that is below 128, so the title is white.
            const Colour title = Sys::TextWindowTitle();
            EXPECT_EQ(title, VexlinColors::ComplementReadable(Win::TextWindowCaptionActive()));
            EXPECT_TRUE(title == Colour(0, 0, 0) || title == Colour(255, 255, 255));
            if (immersive) {
                EXPECT_EQ(Sys::BevelDark(), Sys::BevelLight());
                EXPECT_EQ(Sys::BackgroundControlDisabled(),
                          imm(dark ? "ControlDarkButtonBackgroundDisabled" : "ControlLightButtonBackgroundDisabled"));
                // The three process colours use the Light names in dark mode as well, unlike the
                // disabled background above, which follows the mode.
                EXPECT_EQ(Sys::ProcessError(), imm("LightWUError"));
                EXPECT_EQ(Sys::ProcessSuccess(), imm("LightWUNormal"));
                EXPECT_EQ(Sys::ProcessWarning(), imm("LightWUWarning"));
            } else {
                EXPECT_EQ(Sys::BackgroundControlDisabled(), dark ? Colour(11, 11, 11) : Colour(244, 244, 244));
                EXPECT_EQ(Sys::ProcessError(), Colour(220, 53, 69));
                EXPECT_EQ(Sys::ProcessSuccess(), Colour(40, 167, 69));
                EXPECT_EQ(Sys::ProcessWarning(), Colour(255, 193, 7));
            }
            if (!immersive && dark) {
                // The border is fully transparent, the last component being transparency, while
                // the window behind it is opaque black.
                EXPECT_EQ(Sys::BorderWindow(), Colour(0, 0, 0, 255));
                EXPECT_EQ(Sys::BackgroundWindow(), Colour(0, 0, 0));
            }
        }
    }
}

TEST_F(ThemeTest, TheDictionaryHoldsThe28ColoursOfTheMoment)
{
    useRoad(true, false);
    // The keys are compared as a list, so their order is part of the check. The key
    // BackgroundScrollBar is spelt differently from the function BackgroundScrollbar that supplies
    // it.
    const auto light = Sys::toDictionary();
    EXPECT_EQ(light.keys(),
              QStringList({"Accent", "BackgroundControl", "BackgroundControlDisabled", "BackgroundControlSelected",
                           "BackgroundMenu", "BackgroundMenuItemSelected", "BackgroundScrollBar",
                           "BackgroundTextHighlight", "BackgroundWindow", "BevelDark", "BevelLight", "BorderWindow",
                           "FocusRing", "Highlight", "ProcessError", "ProcessSuccess", "ProcessWarning", "Separator",
                           "TextControl", "TextControlDisabled", "TextHighlight", "TextLink", "TextLinkHover",
                           "TextMenuItem", "TextMenuItemSelected", "TextPlaceholder", "TextWindow",
                           "TextWindowTitle"}));
    EXPECT_EQ(light.value("BackgroundScrollBar"), Sys::BackgroundScrollbar());
    EXPECT_EQ(light.value("Separator"), light.value("BevelDark"));
    EXPECT_EQ(light.value("TextWindow"), light.value("TextControl"));
    EXPECT_EQ(light.value("FocusRing"), light.value("BackgroundTextHighlight"));

    // The first dictionary keeps the light colours after the switch, since it holds values and not
    // functions. A caller that wants the new mode has to build another one.
    useRoad(true, true);
    const auto dark = Sys::toDictionary();
    EXPECT_NE(dark.value("BackgroundControl"), light.value("BackgroundControl"));
    EXPECT_EQ(light.value("BackgroundControl"), imm("ControlLightButtonBackgroundRest"));
}

} // namespace

namespace {

// This machine's theme: the application's palette decides.
TEST(RealThemeTest, ADarkPaletteFlipsDarkModeAndTheColours)
{
    // The palette belongs to the whole application, so it is put back at the end. The checks are
    // EXPECT and not ASSERT: a failed one does not return, and the restoring line is still
    // reached.
    const QPalette saved = QApplication::palette();
    Win::ResetOSVersion();
    QApplication::setPalette(QPalette(QColor(239, 239, 239)));
    EXPECT_FALSE(Sys::IsDarkMode(false));
    EXPECT_TRUE(Im::Supported());
    const Colour lightControl = Sys::BackgroundControl();

    QPalette dark(QColor(50, 50, 50));
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    EXPECT_TRUE(Sys::IsDarkMode(false));
    EXPECT_TRUE(Sys::IsDarkMode(true));
    // Here the setting that the fixture took from a registry value follows the palette as well.
    EXPECT_TRUE(Win::apiGetDarkMode());
    // The window background is the palette's Base, not its Window role, which was set to 40, 40,
    // 40 above.
    EXPECT_EQ(Sys::BackgroundWindow(), Colour::fromQColor(dark.color(QPalette::Base)));
    EXPECT_NE(Sys::BackgroundControl(), lightControl);
    EXPECT_TRUE(VexlinColors::IsDark(Sys::BackgroundControl()));
    EXPECT_EQ(Sys::TextControl(), Colour::fromQColor(dark.color(QPalette::Text)));
    QApplication::setPalette(saved);
}

} // namespace
