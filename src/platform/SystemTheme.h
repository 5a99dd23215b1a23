#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

/// A system function that a caller reached without first asking whether its library has it,
/// on a system whose library lacks it.
class FunctionNotFound : public std::runtime_error {
public:
    explicit FunctionNotFound(const std::string& library, const std::string& function)
        : std::runtime_error("Function not found: " + function + " in " + library)
    {
    }
};

/// The desktop's colours, theme and version as the Windows calls behind them give them: each
/// call has the Windows function's name, arguments and byte layouts, and answers anew at every
/// call (nothing is cached, so a change of theme shows at the next call). A function whose
/// library lacks it throws FunctionNotFound; `exportsFunction` asks first.
///
/// Byte layouts (little-endian, byte 0 lowest):
/// - GetSysColor, and each colour of the GetUserColorPreference record: red, green, blue, unused;
/// - DwmGetColorizationColor: blue, green, red, alpha;
/// - immersive colour values: red, green, blue, opacity (255 opaque);
/// - the version records: the size in bytes at offset 0 (set by the caller), then major version,
///   minor version and build number as 32-bit fields at offsets 4, 8 and 12.
class SystemTheme {
public:
    virtual ~SystemTheme() = default;

    /// Whether `library` ("User32", "Kernel32", "UxTheme.dll", "Dwmapi.dll"; letter case
    /// ignored) exports a function under the name `function`.
    virtual bool exportsFunction(std::string_view library, std::string_view function) const = 0;

    /// The framework's judgement whether the application is shown dark.
    virtual bool frameworkDarkMode() const = 0;

    // user32
    /// The system colour of a COLOR_ index, as the 32-bit value described above.
    virtual std::uint32_t GetSysColor(int index) const = 0;
    /// SystemParametersInfo: `buffer` is the pvParam record. True when the call succeeded.
    virtual bool SystemParametersInfoW(std::uint32_t action, std::uint32_t param, std::span<std::uint8_t> buffer,
                                       std::uint32_t flags) const = 0;
    virtual bool SystemParametersInfoA(std::uint32_t action, std::uint32_t param, std::span<std::uint8_t> buffer,
                                       std::uint32_t flags) const = 0;

    // kernel32
    /// Fills the version record whose size field the caller set; false (0) on failure, which
    /// includes a size that the function does not take (284 and 276 for W, 156 and 148 for A).
    virtual bool GetVersionExW(std::span<std::uint8_t> record) const = 0;
    virtual bool GetVersionExA(std::span<std::uint8_t> record) const = 0;

    // uxtheme and dwmapi
    /// Fills the 8-byte record of two colour values; an HRESULT (0 is success).
    virtual std::int32_t GetUserColorPreference(std::span<std::uint8_t> record, bool forceReload) const = 0;
    /// An HRESULT (0 is success); `colorization` and `opaqueBlend` are written on success.
    virtual std::int32_t DwmGetColorizationColor(std::uint32_t* colorization, std::int32_t* opaqueBlend) const = 0;
    /// uxtheme ordinal 98.
    virtual std::uint32_t GetImmersiveUserColorSetPreference(bool forceCheckRegistry, bool skipCheckOnFail) const = 0;
    /// uxtheme ordinal 96; `name` is a NUL-terminated UTF-16 text.
    virtual std::uint32_t GetImmersiveColorTypeFromName(const char16_t* name) const = 0;
    /// uxtheme ordinal 95.
    virtual std::uint32_t GetImmersiveColorFromColorSetEx(std::uint32_t colorSet, std::uint32_t colorType,
                                                          bool ignoreHighContrast,
                                                          std::uint32_t highContrastCacheMode) const = 0;

    // The registry, read only
    /// A DWORD value of a key below HKEY_CURRENT_USER ("Software\\…"); nullopt when the key or the
    /// value is missing or cannot be read. No key is created.
    virtual std::optional<std::uint32_t> readUserDword(const std::string& keyPath,
                                                       const std::string& valueName) const = 0;
};

/// The system functions and settings the theme calls use.
namespace theme {
inline constexpr std::uint32_t SPI_GETFLATMENU = 0x1022;
inline constexpr const char* kPersonalizeKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr const char* kAppsUseLightTheme = "AppsUseLightTheme";

/// Writes a 32-bit value at `offset`, lowest byte first, as the records above hold it.
inline void put32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = std::uint8_t(value >> (8 * i));
}

/// Reads a 32-bit value at `offset`, lowest byte first.
inline std::uint32_t get32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(bytes[offset + i]) << (8 * i);
    return value;
}
} // namespace theme

} // namespace platform
