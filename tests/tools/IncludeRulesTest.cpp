/*
 * Tests the include rules, first on a small page held in a string, then on the project's own
 * architecture page. Parse() turns the table between the markers into rows, FolderOf() finds the
 * row a file belongs to, Violation() judges a single include and answers with an empty string when
 * it is allowed, and Check() applies the same rules to a source tree on disk. The last test reads
 * the page that CORVANDEL_ARCHITECTURE_PAGE names, so an edit to that page can make it fail.
 */
#include "IncludeRules.h"
#include "TestProfile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The first table stands before the begin marker, so its row must not be counted. `core` is listed
// as allowed but has no row of its own: it stands for its sub-folders core/app and core/model.
const QString kPage = QStringLiteral(R"(# A page
| folder | holds |
|---|---|
| `ignored` | not the table |

<!-- allowed-edges:begin -->
| folder | may include | never includes |
|---|---|---|
| `platform` | | |
| `core/app` | `core`, `platform` | |
| `core/model` | `core/app`, `platform` | `core/app/App.h` |
| `mapview` | `core`, `platform` | |
| `mapview/tools` | `mapview`, `core` | |
| `mainwindow` | `mapview`, `core`, `platform` | |
<!-- allowed-edges:end -->
)");

TEST(IncludeRulesTest, TheTableBetweenItsMarkersIsRead)
{
    const IncludeRules rules = IncludeRules::Parse(kPage);
    ASSERT_EQ(rules.rows.size(), 6);
    EXPECT_EQ(rules.rows[2].folder, "core/model");
    EXPECT_EQ(rules.rows[2].allowed, QStringList({"core/app", "platform"}));
    EXPECT_EQ(rules.rows[2].never, QStringList({"core/app/App.h"}));
    // The deepest folder of the table wins, so mapview/tools is chosen over mapview. A folder
    // matches only as a whole path part: "mapviewer" merely begins with "mapview" and belongs to
    // no folder.
    EXPECT_EQ(rules.FolderOf("mapview/tools/MapSearch.h"), "mapview/tools");
    EXPECT_EQ(rules.FolderOf("mapview/MapCanvas.h"), "mapview");
    EXPECT_EQ(rules.FolderOf("mapviewer/X.h"), "");
}

TEST(IncludeRulesTest, IncludesAreJudgedByTheirFolders)
{
    const IncludeRules rules = IncludeRules::Parse(kPage);
    struct Case {
        const char* file;
        const char* header;
        bool allowed;
    };
    const Case cases[] = {
        {"mapview/MapCanvas.cpp", "mapview/MapCanvas.h", true},
        {"mapview/MapCanvas.cpp", "core/model/MapMarker.h", true},    // a listed folder's sub-folder
        {"mapview/MapCanvas.cpp", "mainwindow/wndMain.h", false},     // upward
        {"mapview/MapCanvas.cpp", "mapview/tools/MapSearch.h", false}, // a sub-folder of its own
        {"mapview/tools/MapSearch.cpp", "mapview/MapCanvas.h", true},
        {"mapview/tools/MapSearch.cpp", "platform/Clock.h", false},    // not listed
        {"core/model/MapMarker.cpp", "core/app/RuntimeException.h", true},
        {"core/model/MapMarker.cpp", "core/app/App.h", false},         // never
        {"core/app/App.cpp", "core/model/MapMarker.h", true},
        {"platform/Clock.cpp", "Qt/QtCore.h", true},                   // no folder of the table
        {"elsewhere/X.cpp", "core/app/App.h", false},                  // a file of no folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules.Violation(c.file, c.header).isEmpty(), c.allowed) << c.file << " " << c.header;
}

TEST(IncludeRulesTest, AForbiddenIncludeInATreeIsFoundWithItsLine)
{
    const IncludeRules rules = IncludeRules::Parse(kPage);
    TestProfile profile;
    const QString src = profile.temporary() + "/src";
    writeFile(src + "/mapview/MapCanvas.cpp", "#include \"mapview/MapCanvas.h\"\n\n#include \"mainwindow/wndMain.h\"\n");
    writeFile(src + "/mainwindow/wndMain.cpp", "#include \"mapview/MapCanvas.h\"\n#include <QWidget>\n");
    EXPECT_EQ(rules.Check(src),
              QStringList({"mapview/MapCanvas.cpp:3: includes \"mainwindow/wndMain.h\" (mapview -> mainwindow is no "
                           "allowed edge)"}));
}

TEST(IncludeRulesTest, OnlyTheMainWindowReachesTheMainWindowAndNoRecordReachesApp)
{
    QFile page(QStringLiteral(CORVANDEL_ARCHITECTURE_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const IncludeRules rules = IncludeRules::Parse(QString::fromUtf8(page.readAll()));
    // Without this, a page whose table was not found would give no rows, and the loop below would
    // pass without checking anything.
    ASSERT_GT(rules.rows.size(), 20);
    for (const IncludeRules::Row& row : rules.rows) {
        if (row.folder == "mainwindow")
            continue;
        EXPECT_FALSE(row.allowed.contains("mainwindow")) << row.folder.toStdString();
    }
    EXPECT_FALSE(rules.Violation("core/model/MapMarker.cpp", "core/app/App.h").isEmpty());
    EXPECT_FALSE(rules.Violation("core/settings/AppSettings.cpp", "core/app/App.h").isEmpty());
    EXPECT_FALSE(rules.Violation("core/app/App.cpp", "gamefiles/modFacets.h").isEmpty());
    EXPECT_FALSE(rules.Violation("gamefiles/wndMapBuild.cpp", "startup/wndSplash.h").isEmpty());
    EXPECT_FALSE(rules.Violation("gamefiles/UOMapConverter.cpp", "navigation/NavBuilder.h").isEmpty());
    EXPECT_TRUE(rules.Violation("navigation/NavBuilder.cpp", "gamefiles/ConverterFeedback.h").isEmpty());
}

} // namespace
