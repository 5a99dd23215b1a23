#include "updates/UpdateManifest.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kRunningBuild = 162;

QByteArray manifest(const QByteArray& entries)
{
    return "<?xml version=\"1.0\"?>\n<Applications>" + entries + "</Applications>";
}

QByteArray entry(const QByteArray& name, const QByteArray& values)
{
    return "<Application AppName=\"" + name + "\">" + values + "</Application>";
}

const QByteArray kNewer = "<CurrentMajorVersion>3</CurrentMajorVersion><CurrentMinorVersion>0</CurrentMinorVersion>"
                          "<CurrentBugVersion>6</CurrentBugVersion><CurrentBuildVersion>170</CurrentBuildVersion>"
                          "<WinDownload64>https://127.0.0.1/setup.exe</WinDownload64><Changes>Fixes</Changes>";

TEST(UpdateManifest, ReadsTheEntriesOfTheApplication)
{
    struct Case {
        const char* what;
        QByteArray body;
        int entries;
        bool newer; // of the last entry
        qint64 build;
    };
    const Case cases[] = {
        {"newer", manifest(entry("Corvandel", kNewer)), 1, true, 170},
        {"name in another case", manifest(entry("cORVANDEL", kNewer)), 1, true, 170},
        {"element names in another case", manifest(entry("Corvandel", "<currentbuildVERSION>163</currentbuildVERSION>")), 1, true, 163},
        {"equal build", manifest(entry("Corvandel", "<CurrentBuildVersion>162</CurrentBuildVersion>")), 1, false, 162},
        {"higher major, equal build",
         manifest(entry("Corvandel", "<CurrentMajorVersion>9</CurrentMajorVersion><CurrentBuildVersion>162</CurrentBuildVersion>")),
         1, false, 162},
        {"fraction dropped", manifest(entry("Corvandel", "<CurrentBuildVersion>170.9</CurrentBuildVersion>")), 1, true, 170},
        {"no build number", manifest(entry("Corvandel", "<CurrentMajorVersion>4</CurrentMajorVersion>")), 1, false, 0},
        {"a number that is none", manifest(entry("Corvandel", "<CurrentBuildVersion>soon</CurrentBuildVersion>")), 1, false, 0},
        {"another application only", manifest(entry("Other", kNewer)), 0, false, 0},
        {"a comment before the root",
         "<?xml version=\"1.0\"?>\n<!-- the service's own -->\n<Applications>" + entry("Corvandel", kNewer) + "</Applications>",
         1, true, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateManifest::Reading reading = UpdateManifest::Read(c.body, "Corvandel", kRunningBuild);
        EXPECT_TRUE(reading.readable);
        ASSERT_EQ(reading.entries.size(), c.entries);
        if (c.entries == 0)
            continue;
        EXPECT_EQ(reading.entries.last().newer, c.newer);
        EXPECT_EQ(reading.entries.last().build, c.build);
    }
}

TEST(UpdateManifest, AnOfferCarriesItsVersionAddressAndNotes)
{
    const auto reading = UpdateManifest::Read(manifest(entry("Corvandel", kNewer)), "Corvandel", kRunningBuild);
    ASSERT_EQ(reading.entries.size(), 1);
    EXPECT_EQ(reading.entries[0].VersionText(), "3.0.6 (BUILD 170)");
    EXPECT_EQ(reading.entries[0].downloadAddress, "https://127.0.0.1/setup.exe");
    EXPECT_EQ(reading.entries[0].changes, "Fixes");
}

// The values are set once per document: an element missing from the second entry keeps what
// the first gave.
TEST(UpdateManifest, EveryMatchingEntryIsReadAndKeepsTheValuesBefore)
{
    const QByteArray body = manifest(entry("Corvandel", kNewer) + entry("Other", "<Changes>not ours</Changes>")
                                     + entry("Corvandel", "<CurrentBuildVersion>100</CurrentBuildVersion>"));
    const auto reading = UpdateManifest::Read(body, "Corvandel", kRunningBuild);
    ASSERT_EQ(reading.entries.size(), 2);
    EXPECT_TRUE(reading.entries[0].newer);
    EXPECT_FALSE(reading.entries[1].newer);
    EXPECT_EQ(reading.entries[1].VersionText(), "3.0.6 (BUILD 100)");
    EXPECT_EQ(reading.entries[1].changes, "Fixes");
}

TEST(UpdateManifest, AnAnswerThatIsNoDocumentIsUnreadable)
{
    for (const QByteArray& body : {QByteArray(), QByteArray("<!DOCTYPE html><html><p>Not found<br></html>"),
                                   QByteArray("<Applications><Application AppName=\"Corvandel\">")}) {
        const auto reading = UpdateManifest::Read(body, "Corvandel", kRunningBuild);
        EXPECT_FALSE(reading.readable) << body.constData();
        EXPECT_TRUE(reading.entries.isEmpty());
    }
}

TEST(UpdateManifest, BuildNumbersCompareAsSixtyFourBits)
{
    const auto reading = UpdateManifest::Read(
        manifest(entry("Corvandel", "<CurrentBuildVersion>4294967458</CurrentBuildVersion>")), "Corvandel", kRunningBuild);
    ASSERT_EQ(reading.entries.size(), 1);
    EXPECT_EQ(reading.entries[0].build, 4294967458LL); // 2^32 + 162: not the running build
    EXPECT_TRUE(reading.entries[0].newer);
}

} // namespace
