/*
 * Checks how a facet's source files are found, read and compared by age in a classic and an
 * enhanced client folder. The tests write small files into temporary folders, then ask for paths,
 * map data, its length, or which client's image to use. Map data comes from the container if there
 * is one, else from the plain file, and the file name comes back through a reference parameter.
 * The alternative "x" file is read when the caller prefers it.
 */
#include "GameFileWriters.h"
#include "TestProfile.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/FacetSourceFiles.h"
#include "gamefiles/UOPContainer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace core::app;

namespace {

class FacetSourceFilesTest : public ProfileTest {
protected:
    QString classic() const { return QDir(profile.temporary()).filePath("classic"); }
    QString enhanced() const { return QDir(profile.temporary()).filePath("enhanced"); }
    QString put(const QString& folder, const QString& name, const QByteArray& content = "x")
    {
        const QString path = QDir(folder).filePath(name);
        writeFile(path, content);
        return path;
    }
    // Sets a fixed modification time, so the age comparisons do not depend on how fast the test
    // writes its files.
    void age(const QString& path, qint64 secondsSince1970)
    {
        QFile file(path);
        // Qt sets file times on an open file only, and ReadWrite opens it without truncating the
        // content.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(secondsSince1970), QFileDevice::FileModificationTime));
    }
    // Builds a container whose entries are numbered under `prefix`. The prefix is independent of
    // the file's name, which lets a test build a container that lacks its own facet's entries.
    QByteArray container(const QString& prefix, const QByteArray& data)
    {
        return GameFileWriters::BuildUOP({GameFileWriters::NumberedEntries(prefix, ".dat", {data})});
    }
};

TEST_F(FacetSourceFilesTest, NamesTheFacetsFiles)
{
    // Nothing has been written yet: a path with the standard name is returned even when the file
    // does not exist. An empty folder gives an empty path.
    EXPECT_EQ(QFileInfo(UOFiles::FacetImageFile(classic(), 5)).fileName(), "facet05.mul");
    EXPECT_EQ(QFileInfo(UOFiles::ECFacetImageFile(enhanced(), 5)).fileName(), "facet05.dds");
    EXPECT_EQ(QFileInfo(UOFiles::FacetImageFile(classic(), 12)).fileName(), "facet12.mul");
    EXPECT_TRUE(UOFiles::FacetImageFile(QString(), 0).isEmpty());
    EXPECT_TRUE(UOFiles::ECFacetImageFile(QString(), 0).isEmpty());
    // The game's names are matched without regard to letter case.
    const QString stored = put(classic(), "FACET05.MUL");
    EXPECT_EQ(UOFiles::FacetImageFile(classic(), 5), stored);
}

TEST_F(FacetSourceFilesTest, TheContainerWinsOverThePlainFile)
{
    put(classic(), "map0.mul", "plain");
    // The entry prefix is all lower case although the file name is not.
    put(classic(), "map0LegacyMUL.uop", container("map0legacymul", "packed"));
    QString fileName;
    EXPECT_EQ(UOFiles::LoadMapData(classic(), 0, false, fileName), QByteArray("packed"));
    EXPECT_EQ(fileName, "map0LegacyMUL.uop");

    put(classic(), "map12.mul", "twelve");
    EXPECT_EQ(UOFiles::LoadMapData(classic(), 12, false, fileName), QByteArray("twelve"));
    EXPECT_EQ(fileName, "map12.mul");
}

// The length of the map data without reading it is the length LoadMapData reads, from the
// same file: a container's entries joined, else the plain file, else nothing.
TEST_F(FacetSourceFilesTest, TheMapDataLengthIsTheLengthOfWhatIsRead)
{
    put(classic(), "map0.mul", "plain");
    put(classic(), "map0LegacyMUL.uop",
        GameFileWriters::BuildUOP({GameFileWriters::NumberedEntries("map0legacymul", ".dat", {"pack", "ed!"})}));
    put(classic(), "map12.mul", "twelve");
    put(classic(), "map3x.mul", "alternative");
    QString fileName;
    // One id for each outcome: 0 has both container and plain file, 12 a plain file, 3 just the
    // alternative form, which is not preferred here, and 4 nothing. For the last two, both
    // functions must return no value.
    for (const qint64 id : {0, 12, 3, 4}) {
        const std::optional<QByteArray> data = UOFiles::LoadMapData(classic(), id, false, fileName);
        const std::optional<qint64> length = UOFiles::MapDataLength(classic(), id, false);
        EXPECT_EQ(length, data ? std::optional<qint64>(data->size()) : std::nullopt) << id;
    }
    // The container's two entries joined, "pack" and "ed!", make 4 + 3 = 7; the plain file's 5
    // would mean the wrong source was measured.
    EXPECT_EQ(UOFiles::MapDataLength(classic(), 0, false), 7);
    EXPECT_EQ(UOFiles::MapDataLength(classic(), 3, true), 11);

    // The container exists but holds entries for facet 7, which is an error and not the same as
    // having no map data.
    put(classic(), "map1LegacyMUL.uop", container("map7legacymul", "other"));
    EXPECT_THROW(UOFiles::MapDataLength(classic(), 1, false), UnsupportedFormatException);
}

TEST_F(FacetSourceFilesTest, TheAlternativeFormCountsButIsReadOnlyWhenPreferred)
{
    put(classic(), "map0x.mul", "alternative");
    EXPECT_TRUE(UOFiles::HasMapData(classic(), 0));
    EXPECT_FALSE(UOFiles::HasMapData(classic(), 1));
    EXPECT_FALSE(UOFiles::HasMapData(QString(), 0));
    // A marker value: a load that finds nothing must leave the caller's file name alone.
    QString fileName = "untouched";
    EXPECT_FALSE(UOFiles::LoadMapData(classic(), 0, false, fileName));
    EXPECT_EQ(fileName, "untouched");
    EXPECT_EQ(UOFiles::LoadMapData(classic(), 0, true, fileName), QByteArray("alternative"));
    EXPECT_EQ(fileName, "map0x.mul");
}

TEST_F(FacetSourceFilesTest, AContainerWithoutTheFacetsEntriesNamesTheFile)
{
    put(classic(), "map1LegacyMUL.uop", container("map7legacymul", "other"));
    QString fileName;
    // Caught by hand because the message matters too: it has to name the file at fault.
    try {
        UOFiles::LoadMapData(classic(), 1, false, fileName);
        FAIL() << "no error";
    } catch (const UnsupportedFormatException& e) {
        EXPECT_EQ(e.message(), "No map entries found in map1LegacyMUL.uop");
    }
}

TEST_F(FacetSourceFilesTest, TheEnhancedImageIsPreferredOnlyWhenNewer)
{
    const QString image = put(enhanced(), "facet00.dds");
    age(image, 1'000'000);
    // A missing folder settles the choice at once: without an enhanced folder the answer is no,
    // and without a classic one it is yes.
    EXPECT_FALSE(UOFiles::PreferECImage(classic(), QString(), 0));
    EXPECT_TRUE(UOFiles::PreferECImage(QString(), enhanced(), 0));
    EXPECT_TRUE(UOFiles::PreferECImage(classic(), enhanced(), 0)) << "no classic source at all";
    EXPECT_FALSE(UOFiles::PreferECImage(classic(), enhanced(), 1)) << "no image for the facet";

    // The image dates from 1,000,000. The newest classic file that counts is facet00.mul at
    // 999,999, one second older, so the image wins. The container then gets exactly 1,000,000, and
    // the tie goes to the classic side.
    age(put(classic(), "map0.mul"), 999'000);
    age(put(classic(), "facet00.mul"), 999'999);
    age(put(classic(), "map0x.mul"), 2'000'000); // the "x" form takes no part
    EXPECT_TRUE(UOFiles::PreferECImage(classic(), enhanced(), 0));
    age(put(classic(), "map0LegacyMUL.uop"), 1'000'000);
    EXPECT_FALSE(UOFiles::PreferECImage(classic(), enhanced(), 0)) << "as old is not newer";
}

} // namespace
