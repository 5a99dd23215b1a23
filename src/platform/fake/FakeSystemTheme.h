#pragma once

#include "platform/SystemTheme.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// A Windows theme that a test scripts call by call. Each function has a record (`call`):
/// whether the name test finds it (`exported`), whether calling it throws FunctionNotFound
/// (`missing`, for a function reached without the test or by ordinal), whether it reports
/// failure (`fails`: a zero result or an error HRESULT, buffers untouched) and how often it was
/// called (`count`). The values it answers are the public fields below.
class FakeSystemTheme final : public SystemTheme {
public:
    struct Call {
        bool exported = true;
        bool missing = false;
        bool fails = false;
        int count = 0;
    };

    /// The record of one function ("GetSysColor", "GetImmersiveColorTypeFromName", …; the
    /// registry read is "RegQueryValueEx", the framework's flag "frameworkDarkMode").
    Call& call(const std::string& function) const { return mCalls[function]; }
    /// The function can neither be found by name nor called.
    void remove(const std::string& function) const
    {
        call(function).exported = false;
        call(function).missing = true;
    }
    int count(const std::string& function) const { return call(function).count; }
    /// How often the name test asked for `function`.
    int exportQueries(const std::string& function) const
    {
        const auto it = mQueries.find(function);
        return it == mQueries.end() ? 0 : it->second;
    }

    bool darkMode = false;
    std::map<int, std::uint32_t> sysColors; // COLOR_ index -> COLORREF; others 0
    bool flatMenus = true;
    int major = 10, minor = 0, build = 19045;
    std::vector<std::uint32_t> acceptedVersionSizes{284, 276, 156, 148};
    mutable std::vector<std::uint32_t> versionSizesSeen; // the size fields of the version calls
    std::uint32_t userColorPreference = 0x00d77800; // COLORREF of the first colour
    std::uint32_t colorization = 0xc40078d7;        // 0xAARRGGBB
    std::optional<std::uint32_t> appsUseLightTheme = 1u;
    std::uint32_t colorSet = 7;
    std::map<std::u16string, std::uint32_t> immersive; // "Immersive…" -> RGBA value, byte 0 red

    bool exportsFunction(std::string_view, std::string_view function) const override
    {
        const std::string name(function);
        ++mQueries[name];
        return call(name).exported;
    }

    bool frameworkDarkMode() const override
    {
        enter("frameworkDarkMode");
        return darkMode;
    }

    std::uint32_t GetSysColor(int index) const override
    {
        if (!enter("GetSysColor"))
            return 0;
        const auto it = sysColors.find(index);
        return it == sysColors.end() ? 0 : it->second;
    }

    bool SystemParametersInfoW(std::uint32_t action, std::uint32_t, std::span<std::uint8_t> buffer,
                               std::uint32_t) const override
    {
        return spi("SystemParametersInfoW", action, buffer);
    }
    bool SystemParametersInfoA(std::uint32_t action, std::uint32_t, std::span<std::uint8_t> buffer,
                               std::uint32_t) const override
    {
        return spi("SystemParametersInfoA", action, buffer);
    }

    bool GetVersionExW(std::span<std::uint8_t> record) const override { return version("GetVersionExW", record); }
    bool GetVersionExA(std::span<std::uint8_t> record) const override { return version("GetVersionExA", record); }

    std::int32_t GetUserColorPreference(std::span<std::uint8_t> record, bool) const override
    {
        if (!enter("GetUserColorPreference") || record.size() < 8)
            return std::int32_t(0x80004005); // E_FAIL
        theme::put32(record, 0, userColorPreference);
        theme::put32(record, 4, userColorPreference);
        return 0;
    }

    std::int32_t DwmGetColorizationColor(std::uint32_t* value, std::int32_t* opaqueBlend) const override
    {
        if (!enter("DwmGetColorizationColor"))
            return std::int32_t(0x80004005);
        *value = colorization;
        *opaqueBlend = 0;
        return 0;
    }

    std::uint32_t GetImmersiveUserColorSetPreference(bool, bool) const override
    {
        return enter("GetImmersiveUserColorSetPreference") ? colorSet : 0;
    }

    // Types are handed out in the order names are first asked for.
    std::uint32_t GetImmersiveColorTypeFromName(const char16_t* name) const override
    {
        if (!enter("GetImmersiveColorTypeFromName"))
            return 0;
        const std::u16string wanted(name);
        for (std::size_t i = 0; i < mTypes.size(); ++i) {
            if (mTypes[i] == wanted)
                return std::uint32_t(i);
        }
        mTypes.push_back(wanted);
        return std::uint32_t(mTypes.size() - 1);
    }

    std::uint32_t GetImmersiveColorFromColorSetEx(std::uint32_t set, std::uint32_t type, bool,
                                                  std::uint32_t) const override
    {
        if (!enter("GetImmersiveColorFromColorSetEx") || set != colorSet || type >= mTypes.size())
            return 0;
        const auto it = immersive.find(mTypes[type]);
        return it == immersive.end() ? 0 : it->second;
    }

    std::optional<std::uint32_t> readUserDword(const std::string& keyPath, const std::string& valueName) const override
    {
        if (!enter("RegQueryValueEx") || keyPath != theme::kPersonalizeKey || valueName != theme::kAppsUseLightTheme)
            return std::nullopt;
        return appsUseLightTheme;
    }

private:
    // Counts the call; throws when the function is missing; false when it is to fail.
    bool enter(const std::string& function) const
    {
        Call& c = call(function);
        ++c.count;
        if (c.missing)
            throw FunctionNotFound("the fake theme", function);
        return !c.fails;
    }

    bool spi(const std::string& function, std::uint32_t action, std::span<std::uint8_t> buffer) const
    {
        if (!enter(function) || action != theme::SPI_GETFLATMENU || buffer.size() < 4)
            return false;
        theme::put32(buffer, 0, flatMenus ? 1 : 0);
        return true;
    }

    bool version(const std::string& function, std::span<std::uint8_t> record) const
    {
        const bool answers = enter(function);
        if (record.size() < 16)
            return false;
        const std::uint32_t size = theme::get32(record, 0);
        versionSizesSeen.push_back(size);
        bool accepted = false;
        for (auto s : acceptedVersionSizes)
            accepted = accepted || s == size;
        if (!answers || !accepted || record.size() < size)
            return false;
        theme::put32(record, 4, std::uint32_t(major));
        theme::put32(record, 8, std::uint32_t(minor));
        theme::put32(record, 12, std::uint32_t(build));
        return true;
    }


    mutable std::map<std::string, Call> mCalls;
    mutable std::map<std::string, int> mQueries;
    mutable std::vector<std::u16string> mTypes;
};

} // namespace platform
