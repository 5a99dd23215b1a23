#include "updates/OSVersionInformation.h"

#include <gtest/gtest.h>

namespace {

TEST(OSVersionName, NamesEachRowOfWindowsVersions)
{
    const struct {
        int platformID;
        int major;
        int minor;
        const char* extraInfo;
        const char* name;
    } cases[] = {
        // The older line: the minor number and the service-pack letters decide.
        {1, 4, 0, "", "Windows 95"},
        {1, 4, 0, " C", "Windows 95 OSR2"},
        {1, 4, 0, "b", "Windows 95 OSR2"},
        {1, 7, 0, "", "Windows 95"},
        {1, 4, 10, "", "Windows 98"},
        {1, 4, 10, " A ", "Windows 98 SE"},
        {0, 4, 10, "a", "Windows 98 SE"},
        {1, 4, 90, "", "Windows ME"},
        {1, 4, 90, "A", "Windows ME"},
        {1, 4, 1, "", ""},
        {1, 6, 1, "Service Pack 1", ""},
        // The NT line.
        {2, 4, 0, "", "Windows NT 4.0"},
        {2, 4, 90, "Service Pack 6", "Windows NT 4.0"},
        {2, 5, 0, "", "Windows 2000"},
        {2, 5, 1, "Service Pack 3", "Windows XP"},
        {2, 5, 2, "", "Windows 2003"},
        {2, 5, 3, "", ""},
        {2, 6, 0, "", "Windows Vista"},
        {2, 6, 1, "Service Pack 1", "Windows 7"},
        {2, 6, 2, "", "Windows 8"},
        {2, 6, 3, "", ""},
        {2, 10, 0, "", ""},
        {2, 3, 51, "", ""},
        {2, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platformID << " " << c.major << "." << c.minor << " \"" << c.extraInfo << "\"");
        EXPECT_EQ(OSVersionInformation::OSName(c.platformID, c.major, c.minor, QString::fromLatin1(c.extraInfo)).toStdString(), c.name);
    }
}

} // namespace
