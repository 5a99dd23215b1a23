#pragma once

#include <QString>

namespace core::app {

// The program's version record.
namespace Version {

constexpr int MajorVersion = 3;
constexpr int MinorVersion = 0;
constexpr int BugVersion = 4;
constexpr int NonReleaseVersion = 162; // the build number
constexpr int StageFinal = 3;
constexpr int StageBeta = 2;
constexpr int StageCode = StageFinal;

inline QString ShortVersion() { return QStringLiteral("3.0.5"); }
inline QString Description() { return QStringLiteral("Player tracking application for Ultima Online"); }
inline QString ProductName() { return QStringLiteral("Corvandel"); }
// The pages the File menu opens in the browser.
inline QString DiscordAddress() { return QStringLiteral("https://discord.corvandel.example/invite"); }
inline QString WebSiteAddress() { return QStringLiteral("https://www.corvandel.example/"); }
inline QString DonateAddress() { return QStringLiteral("https://www.corvandel.example/donate"); }

/// "3.0.4 (BUILD 162)", as the debug log's first line has it.
inline QString LongText()
{
    return QStringLiteral("%1.%2.%3 (BUILD %4)")
        .arg(MajorVersion)
        .arg(MinorVersion)
        .arg(BugVersion)
        .arg(NonReleaseVersion);
}

inline bool IsBeta() { return StageCode == StageBeta; }

} // namespace Version

} // namespace core::app
