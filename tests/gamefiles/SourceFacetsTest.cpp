/*
 * Checks which facet IDs are read from the file names in the Classic and Enhanced Client folders,
 * and how a child path is found whatever its letter case. The tests build small folders below the
 * profile and compare the whole ID list, so order and duplicates count as well. AllSourceFacetIDs
 * takes its two folders from the settings, the other functions are given theirs.
 */
#include "TestProfile.h"

#include "core/settings/AppSettings.h"

#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/modFacets.h"

#include <QDir>

using namespace core::settings;

namespace {

class SourceFacetsTest : public ProfileTest {
protected:
    /// A folder below the profile holding empty files of the given names.
    QString folderWith(const QString& name, const QStringList& files)
    {
        const QString folder = QDir(profile.root()).filePath(name);
        QDir().mkpath(folder);
        for (const QString& file : files)
            writeFile(QDir(folder).filePath(file), "x");
        return folder;
    }
};

TEST_F(SourceFacetsTest, ClassicNamesGiveTheirFacetsOnceAndSorted)
{
    struct Case {
        QStringList files;
        QList<qint64> ids;
    };
    // Three names for facet 0 give one ID, and 5, 1, 2 come back sorted. A map number is written
    // without leading zeros, a facet number with at least two digits, so "facet00.mul" counts but
    // "map00.mul" and "facet2.mul" do not.
    const Case cases[] = {
        {{"facet00.mul", "map0LegacyMUL.uop", "map0.mul"}, {0}},
        {{"MAP5.MUL", "map1legacymul.uop", "Facet02.mul"}, {1, 2, 5}},
        {{"map1.mul"}, {1}},
        {{"facet123.mul", "map999.mul"}, {123, 999}},
        // Only what the readers open counts: no other spelling of the number, no other kind.
        {{"map1234.mul", "facet.mul", "mapx.mul", "map0.mul.bak", "map0x.mul", "staidx0.mul", "radarcol.mul"}, {}},
        {{"map00.mul", "map007.mul", "facet2.mul", "facet007.mul", "map05LegacyMUL.uop"}, {}},
        {{"facet05.dds"}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.join(", ").toStdString());
        // The counter gives each case a folder of its own, so files of earlier cases cannot add
        // IDs.
        EXPECT_EQ(modFacets::SourceFacetIDs(folderWith(QString::number(n++), c.files)), c.ids);
    }
}

TEST_F(SourceFacetsTest, EnhancedClientNamesGiveTheirFacets)
{
    EXPECT_EQ(modFacets::ECFacetIDs(folderWith("ec1", {"facet07.dds", "FACET02.DDS", "facet0.dds.tmp"})), (QList<qint64>{2, 7}));
    EXPECT_EQ(modFacets::ECFacetIDs(folderWith("ec2", {"facet007.dds", "facet5.dds", "facet00.mul"})), QList<qint64>());
}

TEST_F(SourceFacetsTest, MissingFoldersAndFilesGiveNothing)
{
    const QString file = QDir(profile.root()).filePath("facet00.dds");
    writeFile(file, "x");
    // An empty path matters because QDir takes it for the current directory, which must not be
    // searched. The last entry is a file used as a folder.
    for (const QString& folder : {QString(), QDir(profile.root()).filePath("missing"), file}) {
        EXPECT_TRUE(modFacets::SourceFacetIDs(folder).isEmpty()) << folder.toStdString();
        EXPECT_TRUE(modFacets::ECFacetIDs(folder).isEmpty()) << folder.toStdString();
    }
    // A sub-folder of a source name counts like a file.
    QDir().mkpath(QDir(profile.root()).filePath("sub/map3.mul"));
    EXPECT_EQ(modFacets::SourceFacetIDs(QDir(profile.root()).filePath("sub")), QList<qint64>{3});
}

TEST_F(SourceFacetsTest, AllSourceFacetsJoinBothClientFolders)
{
    AppSettings& settings = profile.loadSettings();
    EXPECT_TRUE(modFacets::AllSourceFacetIDs().isEmpty());
    settings.SetValue("UOClassicPath", folderWith("cc", {"map0.mul", "map1.mul", "facet02.mul"}));
    settings.SetValue("ECPath", folderWith("ec", {"facet01.dds", "facet05.dds"}));
    // Facet 1 is in both folders and is listed once; 0 and 2 come only from the first, 5 only from
    // the second.
    EXPECT_EQ(modFacets::AllSourceFacetIDs(), (QList<qint64>{0, 1, 2, 5}));
}

TEST(IsDigits, OneToThreeDecimalDigits)
{
    for (const char* yes : {"0", "09", "999"})
        EXPECT_TRUE(modFacets::IsDigits(yes)) << yes;
    // The last entry is a single character outside ASCII, hence fromUtf8: only 0 to 9 count as
    // digits.
    for (const char* no : {"", "1234", "1a", " 1", "-1", "\xd9\xa1"})
        EXPECT_FALSE(modFacets::IsDigits(QString::fromUtf8(no))) << no;
}

TEST_F(SourceFacetsTest, ChildPathFindsAnEntryOfAnotherLetterCase)
{
    const QString folder = folderWith("case", {"MAP0.MUL", "map1.mul"});
    // An existing entry is returned in its own spelling, as the path must open on a file system
    // that tells letter cases apart. A name with no match comes back as it was asked for, so a
    // result does not prove that the file exists.
    EXPECT_EQ(UOFiles::ChildPath(folder, "map0.mul"), QDir::toNativeSeparators(QDir(folder).filePath("MAP0.MUL")));
    EXPECT_EQ(UOFiles::ChildPath(folder, "map1.mul"), QDir::toNativeSeparators(QDir(folder).filePath("map1.mul")));
    EXPECT_EQ(UOFiles::ChildPath(folder, "map2.mul"), QDir::toNativeSeparators(QDir(folder).filePath("map2.mul")));
    EXPECT_TRUE(UOFiles::ChildPath(QString(), "map0.mul").isEmpty());
}

} // namespace
