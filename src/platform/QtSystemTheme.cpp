/*
 * Answers a set of Windows theme and system calls from Qt palettes. A colour request picks a row
 * of one of two constant tables, takes that row's role from a palette and packs the result as a
 * Windows colour number. An immersive colour takes two calls: one turns its name into a row index,
 * the other turns that index into the colour. Whether the application's palette is dark decides
 * which mode it stands for, with a fixed palette for the other mode, and it also settles the
 * dark-mode and registry answers. Between calls nothing is kept but the constant tables, the fixed
 * palettes and the name map, the last two built on first use.
 */
#include "platform/Services.h"
#include "platform/SystemTheme.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <unordered_map>

namespace platform {
namespace {

// This machine has no Windows theme to ask, so the Windows calls answer from the
// application's palette, read at every call: the dark flag, the system colours, the accent
// colour and the immersive colours all follow a palette change at once. Every function the
// calls stand for is present, and the version is that of the Windows 10 the program was
// designed for, so that the immersive colours, dark mode and the accent colour are all in use.

constexpr int kMajor = 10;
constexpr int kMinor = 0;
constexpr int kBuild = 19045;

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

struct RoleColours {
    QPalette::ColorRole role;
    QColor active;
    // An invalid colour, written {} in the lists below, means the active colour serves when
    // disabled too.
    QColor disabled;
};

// Roles missing from the list stay as a default-constructed QPalette has them, so a role that the
// tables below come to use must be listed in both fixed palettes.
QPalette makePalette(const std::initializer_list<RoleColours>& colours)
{
    QPalette palette;
    for (const auto& c : colours) {
        palette.setColor(QPalette::Active, c.role, c.active);
        // Inactive takes the active colour, so a window without the focus looks the same as one
        // with it.
        palette.setColor(QPalette::Inactive, c.role, c.active);
        palette.setColor(QPalette::Disabled, c.role, c.disabled.isValid() ? c.disabled : c.active);
    }
    return palette;
}

// The palettes of the mode the application is not shown in, for the immersive colours of
// that mode (a light program still answers what its dark colours would be).
const QPalette& fixedLightPalette()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // good. PaletteSet::of relies on that.
    static const QPalette palette = makePalette({
        {QPalette::Window, rgb(240, 240, 240), {}},
        {QPalette::WindowText, rgb(0, 0, 0), rgb(109, 109, 109)},
        {QPalette::Base, rgb(255, 255, 255), rgb(240, 240, 240)},
        {QPalette::AlternateBase, rgb(245, 245, 245), {}},
        {QPalette::Text, rgb(0, 0, 0), rgb(109, 109, 109)},
        {QPalette::Button, rgb(225, 225, 225), rgb(204, 204, 204)},
        {QPalette::ButtonText, rgb(0, 0, 0), rgb(160, 160, 160)},
        {QPalette::BrightText, rgb(255, 255, 255), {}},
        {QPalette::Light, rgb(255, 255, 255), {}},
        {QPalette::Midlight, rgb(227, 227, 227), {}},
        {QPalette::Mid, rgb(160, 160, 160), {}},
        {QPalette::Dark, rgb(160, 160, 160), {}},
        {QPalette::Shadow, rgb(105, 105, 105), {}},
        {QPalette::Highlight, rgb(0, 120, 215), rgb(204, 204, 204)},
        {QPalette::HighlightedText, rgb(255, 255, 255), {}},
        {QPalette::Link, rgb(0, 102, 204), {}},
        {QPalette::LinkVisited, rgb(0, 80, 160), {}},
        {QPalette::ToolTipBase, rgb(255, 255, 225), {}},
        {QPalette::ToolTipText, rgb(0, 0, 0), {}},
        {QPalette::PlaceholderText, rgb(109, 109, 109), {}},
    });
    return palette;
}

const QPalette& fixedDarkPalette()
{
    // Lists the same roles as the light palette, so a row of the tables finds its role whichever
    // mode it asks for.
    static const QPalette palette = makePalette({
        {QPalette::Window, rgb(43, 43, 43), {}},
        {QPalette::WindowText, rgb(255, 255, 255), rgb(120, 120, 120)},
        {QPalette::Base, rgb(25, 25, 25), rgb(43, 43, 43)},
        {QPalette::AlternateBase, rgb(35, 35, 35), {}},
        {QPalette::Text, rgb(255, 255, 255), rgb(120, 120, 120)},
        {QPalette::Button, rgb(51, 51, 51), rgb(40, 40, 40)},
        {QPalette::ButtonText, rgb(255, 255, 255), rgb(120, 120, 120)},
        {QPalette::BrightText, rgb(255, 255, 255), {}},
        {QPalette::Light, rgb(110, 110, 110), {}},
        {QPalette::Midlight, rgb(85, 85, 85), {}},
        {QPalette::Mid, rgb(64, 64, 64), {}},
        {QPalette::Dark, rgb(35, 35, 35), {}},
        {QPalette::Shadow, rgb(20, 20, 20), {}},
        {QPalette::Highlight, rgb(0, 120, 215), rgb(64, 64, 64)},
        {QPalette::HighlightedText, rgb(255, 255, 255), {}},
        {QPalette::Link, rgb(153, 204, 255), {}},
        {QPalette::LinkVisited, rgb(200, 230, 255), {}},
        {QPalette::ToolTipBase, rgb(43, 43, 43), {}},
        {QPalette::ToolTipText, rgb(255, 255, 255), {}},
        {QPalette::PlaceholderText, rgb(120, 120, 120), {}},
    });
    return palette;
}

// Before the application object exists the light palette stands in, so the calls can be answered
// that early and report a light theme.
QPalette applicationPalette()
{
    return qGuiApp ? QGuiApplication::palette() : fixedLightPalette();
}

// Qt 6.4 has no colour-scheme query: a palette whose window is darker than its window text
// is a dark one.
bool isDark(const QPalette& palette)
{
    // HSL lightness, (largest + smallest channel) / 2, without the rest of the conversion.
    auto lightness = [](QRgb c) {
        // The sum is left undivided, since only two of them are compared and halving both would
        // not change the order.
        return std::max({qRed(c), qGreen(c), qBlue(c)}) + std::min({qRed(c), qGreen(c), qBlue(c)});
    };
    // In the fixed dark palette the window gives 43 + 43 = 86 against 255 + 255 = 510 for the
    // text, so it is dark; the light one gives 480 against 0. Equal sums count as light.
    return lightness(palette.color(QPalette::Window).rgb()) < lightness(palette.color(QPalette::WindowText).rgb());
}

// The three palettes an immersive colour can come from.
enum class Source { Current, Dark, Light, Fixed };

// One reading of the application's palette together with its mode, so that a colour and the
// decision about which palette it comes from rest on the same state.
struct PaletteSet {
    QPalette current;
    bool dark;
    // The reference may point at `current` inside this set, so the set must outlive it.
    const QPalette& of(Source source) const
    {
        switch (source) {
        case Source::Dark:
            // The application's palette answers for its own mode, with whatever colours it was
            // given; the fixed palette answers only for the other mode. In a dark application
            // Source::Dark is `current` and Source::Light the fixed light palette.
            return dark ? current : fixedDarkPalette();
        case Source::Light:
            return dark ? fixedLightPalette() : current;
        // Current ends here. Fixed would too, but GetImmersiveColorFromColorSetEx settles those
        // rows without asking for a palette.
        default:
            return current;
        }
    }
};

PaletteSet currentPalettes()
{
    PaletteSet set{applicationPalette(), false};
    // Judged from the copy in the set, not from a second reading, so the flag cannot disagree with
    // the palette beside it.
    set.dark = isDark(set.current);
    return set;
}

// One immersive colour: a role of one of the palettes, or that role laid over another (the
// accent tints of lists and menus over the base, a button's rest colour a shade off the
// window's) at `percent` per cent; the update states have no role and keep fixed colours.
struct ImmersiveRole {
    // The name map keeps views of this text, so it must last as long as the program, as a literal
    // does.
    const char16_t* name;
    Source source;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    // The role's share of the mix; at 100 the role's colour is used as it is and `ground` is not
    // read.
    int percent;
    // Read only for Source::Fixed, whose rows have NoRole and so must not be looked up in a
    // palette.
    QRgb fixed;
    // The role laid under, from the same palette and group. A row that names none is mixed over
    // Base; the two buttons' rest colours name Button.
    QPalette::ColorRole ground = QPalette::Base;
};

constexpr auto A = QPalette::Active;
constexpr auto D = QPalette::Disabled;

// A row's position is the colour type that callers receive, so moving rows renumbers the types.
// The lookup is by hash, so the order itself is free. The size must match the rows: with a larger
// one the spare rows would have null names, which the name map cannot take.
constexpr std::array<ImmersiveRole, 47> kImmersiveRoles{{
    {u"ImmersiveApplicationText", Source::Current, A, QPalette::WindowText, 100, 0},
    {u"ImmersiveApplicationTextDarkTheme", Source::Dark, A, QPalette::Text, 100, 0},
    {u"ImmersiveApplicationTextLightTheme", Source::Light, A, QPalette::Text, 100, 0},
    {u"ImmersiveControlContextMenuBackgroundHover", Source::Current, A, QPalette::Highlight, 35, 0},
    {u"ImmersiveControlContextMenuBackgroundRest", Source::Current, A, QPalette::Window, 100, 0},
    {u"ImmersiveControlContextMenuTextRest", Source::Current, A, QPalette::WindowText, 100, 0},
    {u"ImmersiveControlDarkButtonBackgroundDisabled", Source::Dark, D, QPalette::Button, 100, 0},
    {u"ImmersiveControlDarkButtonBackgroundHover", Source::Dark, A, QPalette::Highlight, 100, 0},
    {u"ImmersiveControlDarkButtonBackgroundRest", Source::Dark, A, QPalette::Mid, 45, 0, QPalette::Button},
    {u"ImmersiveControlDarkButtonBorderRest", Source::Dark, A, QPalette::Midlight, 100, 0},
    {u"ImmersiveControlDarkButtonTextDisabled", Source::Dark, D, QPalette::ButtonText, 100, 0},
    {u"ImmersiveControlDarkButtonTextRest", Source::Dark, A, QPalette::ButtonText, 100, 0},
    {u"ImmersiveControlDarkLinkHover", Source::Dark, A, QPalette::LinkVisited, 100, 0},
    {u"ImmersiveControlDarkLinkRest", Source::Dark, A, QPalette::Link, 100, 0},
    {u"ImmersiveControlDarkScrollbarTrack", Source::Dark, A, QPalette::Dark, 100, 0},
    {u"ImmersiveControlLightButtonBackgroundDisabled", Source::Light, D, QPalette::Button, 100, 0},
    {u"ImmersiveControlLightButtonBackgroundHover", Source::Light, A, QPalette::Highlight, 100, 0},
    {u"ImmersiveControlLightButtonBackgroundRest", Source::Light, A, QPalette::Mid, 45, 0, QPalette::Button},
    {u"ImmersiveControlLightButtonBorderRest", Source::Light, A, QPalette::Mid, 100, 0},
    {u"ImmersiveControlLightButtonTextDisabled", Source::Light, D, QPalette::ButtonText, 100, 0},
    {u"ImmersiveControlLightButtonTextRest", Source::Light, A, QPalette::ButtonText, 100, 0},
    {u"ImmersiveControlLightLinkHover", Source::Light, A, QPalette::LinkVisited, 100, 0},
    {u"ImmersiveControlLightLinkRest", Source::Light, A, QPalette::Link, 100, 0},
    {u"ImmersiveControlLightRichEditBackgroundRest", Source::Light, A, QPalette::Base, 100, 0},
    {u"ImmersiveControlLightRichEditTextRest", Source::Light, A, QPalette::Text, 100, 0},
    {u"ImmersiveControlLightScrollbarTrack", Source::Light, A, QPalette::Midlight, 100, 0},
    {u"ImmersiveDarkBaseHigh", Source::Dark, A, QPalette::WindowText, 100, 0},
    {u"ImmersiveDarkChromeBlackMedium", Source::Dark, A, QPalette::Window, 100, 0},
    {u"ImmersiveDarkChromeMedium", Source::Dark, A, QPalette::Base, 100, 0},
    {u"ImmersiveDarkChromeMediumLow", Source::Dark, A, QPalette::Window, 100, 0},
    {u"ImmersiveDarkChromeWhite", Source::Dark, A, QPalette::Text, 100, 0},
    {u"ImmersiveDarkListAccentHigh", Source::Dark, A, QPalette::Highlight, 60, 0},
    {u"ImmersiveDarkListAccentLow", Source::Dark, A, QPalette::Highlight, 30, 0},
    {u"ImmersiveDarkListLow", Source::Dark, A, QPalette::Base, 100, 0},
    {u"ImmersiveDarkListMedium", Source::Dark, A, QPalette::AlternateBase, 100, 0},
    {u"ImmersiveLightBackground", Source::Light, A, QPalette::Base, 100, 0},
    {u"ImmersiveLightChromeBlackHigh", Source::Light, A, QPalette::Text, 100, 0},
    {u"ImmersiveLightChromeHigh", Source::Light, A, QPalette::Button, 100, 0},
    {u"ImmersiveLightChromeMediumLow", Source::Light, A, QPalette::Window, 100, 0},
    {u"ImmersiveLightListAccentHigh", Source::Light, A, QPalette::Highlight, 40, 0},
    {u"ImmersiveLightListAccentLow", Source::Light, A, QPalette::Highlight, 20, 0},
    {u"ImmersiveLightListLow", Source::Light, A, QPalette::Base, 100, 0},
    {u"ImmersiveLightListMedium", Source::Light, A, QPalette::AlternateBase, 100, 0},
    {u"ImmersiveLightTitleText", Source::Light, A, QPalette::WindowText, 100, 0},
    {u"ImmersiveLightWUError", Source::Fixed, A, QPalette::NoRole, 100, qRgb(232, 17, 35)},
    {u"ImmersiveLightWUNormal", Source::Fixed, A, QPalette::NoRole, 100, qRgb(16, 124, 16)},
    {u"ImmersiveLightWUWarning", Source::Fixed, A, QPalette::NoRole, 100, qRgb(255, 185, 0)},
}};

// The COLOR_ indexes 0 to 30 as palette roles; index 25 has no colour.
struct SysColourRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The row's position is the COLOR_ index, so a row may not be left out or moved. NoRole at 25
// keeps the later rows in place and makes GetSysColor answer 0 there.
constexpr std::array<SysColourRole, 31> kSysColourRoles{{
    {A, QPalette::Midlight},        // 0 COLOR_SCROLLBAR
    {A, QPalette::Window},          // 1 COLOR_BACKGROUND
    {A, QPalette::Highlight},       // 2 COLOR_ACTIVECAPTION
    {A, QPalette::Mid},             // 3 COLOR_INACTIVECAPTION
    {A, QPalette::Window},          // 4 COLOR_MENU
    {A, QPalette::Base},            // 5 COLOR_WINDOW
    {A, QPalette::Shadow},          // 6 COLOR_WINDOWFRAME
    {A, QPalette::WindowText},      // 7 COLOR_MENUTEXT
    {A, QPalette::Text},            // 8 COLOR_WINDOWTEXT
    {A, QPalette::WindowText},      // 9 COLOR_CAPTIONTEXT
    {A, QPalette::Window},          // 10 COLOR_ACTIVEBORDER
    {A, QPalette::Window},          // 11 COLOR_INACTIVEBORDER
    {A, QPalette::Dark},            // 12 COLOR_APPWORKSPACE
    {A, QPalette::Highlight},       // 13 COLOR_HIGHLIGHT
    {A, QPalette::HighlightedText}, // 14 COLOR_HIGHLIGHTTEXT
    {A, QPalette::Button},          // 15 COLOR_BTNFACE
    {A, QPalette::Dark},            // 16 COLOR_BTNSHADOW
    {D, QPalette::Text},            // 17 COLOR_GRAYTEXT
    {A, QPalette::ButtonText},      // 18 COLOR_BTNTEXT
    {D, QPalette::WindowText},      // 19 COLOR_INACTIVECAPTIONTEXT
    {A, QPalette::Light},           // 20 COLOR_BTNHIGHLIGHT
    {A, QPalette::Shadow},          // 21 COLOR_3DDKSHADOW
    {A, QPalette::Midlight},        // 22 COLOR_3DLIGHT
    {A, QPalette::ToolTipText},     // 23 COLOR_INFOTEXT
    {A, QPalette::ToolTipBase},     // 24 COLOR_INFOBK
    {A, QPalette::NoRole},          // 25 (none)
    {A, QPalette::Link},            // 26 COLOR_HOTLIGHT
    {A, QPalette::Highlight},       // 27 COLOR_GRADIENTACTIVECAPTION
    {A, QPalette::Mid},             // 28 COLOR_GRADIENTINACTIVECAPTION
    {A, QPalette::Highlight},       // 29 COLOR_MENUHILIGHT
    {A, QPalette::Window},          // 30 COLOR_MENUBAR
}};

// Red, green, blue in bytes 0 to 2 (a COLORREF).
std::uint32_t colorRef(const QColor& c)
{
    // The accent (0, 120, 215) becomes 0x00d77800: red lowest, blue in byte 2, and byte 3 left
    // zero for a caller to add the alpha.
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// Lays `top` over `ground` channel by channel, for a percent from 0 to 100, which keeps each
// channel between the two given. The highlight (0, 120, 215) at 35 over white gives (166, 208,
// 241): for red, 255 + (0 - 255) * 35 / 100 is 255 - 89. The division drops the fraction, and the
// result is opaque.
QColor over(const QColor& top, const QColor& ground, int percent)
{
    auto mix = [percent](int a, int b) { return b + (a - b) * percent / 100; };
    return QColor(mix(top.red(), ground.red()), mix(top.green(), ground.green()), mix(top.blue(), ground.blue()));
}


// Fills a version record whose first four bytes hold the size its caller declares. sizeA and sizeB
// are the two sizes accepted; on false nothing has been written.
bool fillVersion(std::span<std::uint8_t> record, std::uint32_t sizeA, std::uint32_t sizeB)
{
    // Room for the size and the three numbers, checked before the size is read from the record.
    if (record.size() < 16)
        return false;
    const std::uint32_t size = theme::get32(record, 0);
    // The buffer must also hold what it declares: for GetVersionExA, 148 bytes that declare 156
    // are refused.
    if ((size != sizeA && size != sizeB) || record.size() < size)
        return false;
    // Only these three fields are written; the rest of the record stays as the caller left it.
    theme::put32(record, 4, kMajor);
    theme::put32(record, 8, kMinor);
    theme::put32(record, 12, kBuild);
    return true;
}

// Serves both the W and the A call, since the answer holds no text. It needs four bytes for a
// 32-bit yes; another action leaves the buffer untouched.
bool flatMenus(std::uint32_t action, std::span<std::uint8_t> buffer)
{
    if (action != theme::SPI_GETFLATMENU || buffer.size() < 4)
        return false;
    theme::put32(buffer, 0, 1);
    return true;
}

bool sameText(std::string_view a, std::string_view b)
{
    // The lengths come first because std::equal gets no end for `b` and would read past a shorter
    // one. The casts matter as well: tolower is undefined for a negative char other than EOF.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(),
                         [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
}

// "UxTheme.dll" and "uxtheme" name one library.
bool sameLibrary(std::string_view name, std::string_view known)
{
    // Longer than four, so that a bare ".dll" is not cut down to an empty name. `known` is
    // compared as it stands and must be written without the ending.
    if (name.size() > 4 && sameText(name.substr(name.size() - 4), ".dll"))
        name.remove_suffix(4);
    return sameText(name, known);
}

class QtSystemTheme final : public SystemTheme {
public:
    bool exportsFunction(std::string_view library, std::string_view function) const override
    {
        static const struct {
            const char* library;
            const char* function;
        } exported[] = {
            {"user32", "GetSysColor"},
            {"user32", "SystemParametersInfoW"},
            {"user32", "SystemParametersInfoA"},
            {"kernel32", "GetVersionExW"},
            {"kernel32", "GetVersionExA"},
            {"uxtheme", "GetUserColorPreference"},
            {"uxtheme", "GetImmersiveUserColorSetPreference"},
            {"dwmapi", "DwmGetColorizationColor"},
        };
        for (const auto& e : exported) {
            // The library's name may differ in case and ending, the function's may not:
            // "User32.DLL" with "GetSysColor" is found, with "getsyscolor" it is not.
            if (function == e.function && sameLibrary(library, e.library))
                return true;
        }
        return false;
    }

    bool frameworkDarkMode() const override { return isDark(applicationPalette()); }

    std::uint32_t GetSysColor(int index) const override
    {
        // The range is tested before the table is read, as operator[] does not check it. An index
        // without a colour answers 0, the same number as black.
        if (index < 0 || index >= int(kSysColourRoles.size()) || kSysColourRoles[index].role == QPalette::NoRole)
            return 0;
        // The row's group matters for greyed text: index 17 takes Text from the Disabled group,
        // which in the fixed light palette is (109, 109, 109), or 0x006d6d6d.
        const auto& r = kSysColourRoles[index];
        return colorRef(applicationPalette().color(r.group, r.role));
    }

    bool SystemParametersInfoW(std::uint32_t action, std::uint32_t, std::span<std::uint8_t> buffer,
                               std::uint32_t) const override
    {
        return flatMenus(action, buffer);
    }
    bool SystemParametersInfoA(std::uint32_t action, std::uint32_t, std::span<std::uint8_t> buffer,
                               std::uint32_t) const override
    {
        return flatMenus(action, buffer);
    }

    bool GetVersionExW(std::span<std::uint8_t> record) const override { return fillVersion(record, 284, 276); }
    bool GetVersionExA(std::span<std::uint8_t> record) const override { return fillVersion(record, 156, 148); }

    // The accent colour is the palette's selection colour.
    std::int32_t GetUserColorPreference(std::span<std::uint8_t> record, bool) const override
    {
        // Two 32-bit colours are written, the accent and a darker shade of it, so eight bytes are
        // needed. The error code is negative as a signed number, which is how a failed HRESULT is
        // told from 0.
        if (record.size() < 8)
            return std::int32_t(0x80070057); // E_INVALIDARG
        const QColor accent = applicationPalette().color(QPalette::Active, QPalette::Highlight);
        theme::put32(record, 0, colorRef(accent));
        // 130 divides the colour's HSV value by 1.3, so the accent's 215 comes down to about 165
        // while the hue stays.
        theme::put32(record, 4, colorRef(accent.darker(130)));
        return 0;
    }

    std::int32_t DwmGetColorizationColor(std::uint32_t* colorization, std::int32_t* opaqueBlend) const override
    {
        // Both pointers are tested before either is written, so a refused call changes nothing.
        if (!colorization || !opaqueBlend)
            return std::int32_t(0x80070057);
        // The byte order here is alpha, red, green, blue, the reverse of a COLORREF, so colorRef
        // cannot be used: (0, 120, 215) becomes 0xff0078d7.
        const QColor accent = applicationPalette().color(QPalette::Active, QPalette::Highlight);
        *colorization = 0xff000000u | (std::uint32_t(accent.red()) << 16) | (std::uint32_t(accent.green()) << 8)
                        | std::uint32_t(accent.blue());
        *opaqueBlend = 1;
        return 0;
    }

    // There is one set of colours, and GetImmersiveColorFromColorSetEx ignores the set number it
    // is given, so 0 does for both flags.
    std::uint32_t GetImmersiveUserColorSetPreference(bool, bool) const override { return 0; }

    std::uint32_t GetImmersiveColorTypeFromName(const char16_t* name) const override
    {
        // Built from the table on the first call and only read afterwards. Each name leads to its
        // row index: "ImmersiveApplicationText" to 0, "ImmersiveApplicationTextDarkTheme" to 1.
        static const auto types = [] {
            std::unordered_map<std::u16string_view, std::uint32_t> map;
            for (std::size_t i = 0; i < kImmersiveRoles.size(); ++i)
                map.emplace(kImmersiveRoles[i].name, std::uint32_t(i));
            return map;
        }();
        // Tested before the view is made, because a string view built from a null pointer is
        // undefined.
        if (!name)
            return kUnknownType;
        // The name must match exactly, case included.
        const auto it = types.find(std::u16string_view(name));
        return it == types.end() ? kUnknownType : it->second;
    }

    std::uint32_t GetImmersiveColorFromColorSetEx(std::uint32_t, std::uint32_t colorType, bool,
                                                  std::uint32_t) const override
    {
        // Turns away kUnknownType too, so a failed name lookup can be passed straight on and gives
        // 0. An opaque black would be 0xff000000, so the two differ.
        if (colorType >= kImmersiveRoles.size())
            return 0;
        const ImmersiveRole& r = kImmersiveRoles[colorType];
        QColor colour;
        // Settled before any palette is read, since these rows look the same in both modes.
        // fromRgb makes the colour opaque.
        if (r.source == Source::Fixed) {
            colour = QColor::fromRgb(r.fixed);
        } else {
            // Kept in a named variable because `palette` may refer to a member of it; a temporary
            // set would be gone before the colour is read.
            const PaletteSet palettes = currentPalettes();
            const QPalette& palette = palettes.of(r.source);
            colour = palette.color(r.group, r.role);
            // The ground comes from the palette the role came from, so a tint stays within its
            // mode. A light button at rest is Mid 160 at 45 over Button 225, which gives 196 in
            // each channel.
            if (r.percent != 100)
                colour = over(colour, palette.color(r.group, r.ground), r.percent);
        }
        // A COLORREF with the alpha in the top byte: the fixed (232, 17, 35) becomes 0xff2311e8.
        return colorRef(colour) | (std::uint32_t(colour.alpha()) << 24);
    }

    // The one value asked for, the app theme, follows the palette; this machine has no
    // Windows registry of its own (the game's Wine prefix is not the desktop's theme).
    std::optional<std::uint32_t> readUserDword(const std::string& keyPath, const std::string& valueName) const override
    {
        // Both names are compared without regard to case, as registry names are on Windows. A
        // value other than this one counts as absent, not as 0.
        if (!sameText(keyPath, theme::kPersonalizeKey) || !sameText(valueName, theme::kAppsUseLightTheme))
            return std::nullopt;
        // The value asks whether applications are light, so the dark flag is turned round: dark
        // gives 0, light gives 1.
        return frameworkDarkMode() ? 0u : 1u;
    }

private:
    // Must stay beyond the last row of kImmersiveRoles, or a failed lookup would name a real
    // colour.
    static constexpr std::uint32_t kUnknownType = 0xffffffffu;
};

} // namespace

template <>
std::unique_ptr<SystemTheme> makeDefaultService<SystemTheme>()
{
    // The object has no fields of its own, so one made before the application object follows the
    // application's palette once there is one.
    return std::make_unique<QtSystemTheme>();
}

} // namespace platform
