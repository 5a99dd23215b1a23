/*
 * Checks two decisions made from a download address alone: which name the file gets, and whether
 * the address is one to ask at all. Both are static functions tested through tables of addresses
 * and expected answers.
 */
#include "updates/InstallerDownload.h"

#include <gtest/gtest.h>

namespace {

// The downloaded file is named after the address's last path segment, decoded, or gets the
// fixed name when that segment cannot safely be a file's name here.
TEST(DownloadFileName, IsTheDecodedLastSegmentOrTheFixedName)
{
    const QString fixed = "WindowsInstaller.exe";
    struct Case {
        const char* address;
        QString name;
    };
    // The query and the fragment are cut off before the last slash is sought, so
    // "Setup.exe?name=../../evil.exe" gives "Setup.exe". Decoding comes after the split:
    // "..%2F..%2Fevil.exe" is one segment, and the slashes it decodes to lead to the fixed name.
    // The same goes for a backslash, dot names and control characters.
    const Case cases[] = {
        {"https://updates.example/files/Setup.exe", "Setup.exe"},
        {"https://updates.example/files/Setup.exe?name=../../evil.exe", "Setup.exe"},
        {"https://updates.example/files/Setup.exe#part/two", "Setup.exe"},
        {"https://updates.example/files/Set%20up%20%E2%82%AC.exe", QString::fromUtf8("Set up \u20AC.exe")},
        {"Setup.exe", "Setup.exe"}, // no "/" at all: the whole address
        {"https://updates.example", fixed},
        {"https://updates.example/", fixed},
        {"https://updates.example/files/", fixed},
        {"https://updates.example/files/..", fixed},
        {"https://updates.example/files/%2E%2E", fixed},
        {"https://updates.example/files/%2e", fixed},
        {"https://updates.example/files/..%2F..%2Fevil.exe", fixed},
        {"https://updates.example/files/a%5Cb.exe", fixed},
        {"https://updates.example/files/a%00b.exe", fixed},
        {"https://updates.example/files/a%0Ab.exe", fixed},
        {"https://updates.example/files/a%1Bb.exe", fixed},
        {"https://updates.example/files/a%7Fb.exe", fixed},
        {"https://updates.example/files/a%C2%85b.exe", fixed}, // a control character of Latin-1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstallerDownload::FileNameFor(c.address, true), c.name) << c.address;
        // With false as the second argument the fixed name is used for every address, even one
        // whose segment would do.
        EXPECT_EQ(InstallerDownload::FileNameFor(c.address, false), fixed) << c.address;
    }
}

TEST(DownloadAddress, OnlyHttpsWithAHostIsAsked)
{
    struct Case {
        const char* address;
        bool asked;
    };
    // The scheme is compared without regard to letter case, and a port is allowed. Three slashes
    // after the scheme leave the host empty, and an address starting with two has no scheme; both
    // are refused, like the empty text.
    const Case cases[] = {
        {"https://127.0.0.1:8443/updater/files/Setup.exe", true},
        {"HTTPS://updates.example/Setup.exe", true},
        {"http://updates.example/Setup.exe", false},
        {"ftp://updates.example/Setup.exe", false},
        {"file:///tmp/Setup.exe", false},
        {"https:///Setup.exe", false},
        {"//updates.example/Setup.exe", false},
        {"Setup.exe", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallerDownload::IsDownloadAddress(c.address), c.asked) << c.address;
}

} // namespace
