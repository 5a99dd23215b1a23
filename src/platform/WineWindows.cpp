/*
 * Matches a window's two WM_CLASS strings and its title against a table of game clients, and
 * yields the window class stored in the matching row.
 */
#include "platform/WineWindows.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool equalText(const std::string& a, const std::string& b)
{
    // Texts of different lengths compare unequal; the unsigned char parameters keep bytes above
    // 127 from reaching tolower as negative values, which is undefined.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && equalText(text.substr(0, prefix.size()), prefix);
}

struct WineClient {
    const char* executable;
    const char* titleStart;
    const char* windowClass;
};

constexpr WineClient Clients[] = {
    {"uosa.exe", "UOSA", "UOWIN"},
    {"client.exe", "Ultima Online", "Ultima Online"},
};

} // namespace

std::string WineWindowClass(const std::string& wmClassInstance, const std::string& wmClassClass,
                            const std::string& title)
{
    // Both tests must hold: "uosa.exe" titled "Alice" matches no row and gives an empty string.
    for (const WineClient& client : Clients)
        if ((equalText(wmClassInstance, client.executable) || equalText(wmClassClass, client.executable))
            && startsWith(title, client.titleStart))
            return client.windowClass;
    return {};
}

} // namespace platform
