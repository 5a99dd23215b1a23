#include "GameFolderFixture.h"

#include "gamefiles/FacetNames.h"
#include "gamefiles/modFacets.h"

#include <QDir>
#include <QtEndian>

namespace {

class SourceSignatureTest : public GameFolderTest {
protected:
    QString sized(const QString& folder, const QString& name, int bytes, qint64 seconds)
    {
        const QString path = put(folder, name, QByteArray(bytes, 'x'));
        age(path, seconds);
        return path;
    }
};

TEST_F(SourceSignatureTest, ClassicFilesThatExistAreListedInTheirOrder)
{
    useClassic();
    sized(classic(), "radarcol.mul", 4, 1700000004);
    sized(classic(), "statics0.mul", 3, 1700000003);
    sized(classic(), "staidx0.mul", 2, 1700000002);
    sized(classic(), "map0LegacyMUL.uop", 1, 1700000001);
    sized(classic(), "map0x.mul", 9, 1700000009); // the "x" form is never listed
    EXPECT_EQ(modFacets::SourceSignature(0), "map0LegacyMUL.uop:1:1700000001|staidx0.mul:2:1700000002|"
                                             "statics0.mul:3:1700000003|radarcol.mul:4:1700000004");
}

TEST_F(SourceSignatureTest, ANewTimeOfTheSameSizeChangesTheSignature)
{
    useClassic();
    sized(classic(), "map0.mul", 5, 1700000000);
    const QString statics = sized(classic(), "statics0.mul", 7, 1700000000);
    const QString before = modFacets::SourceSignature(0);
    EXPECT_EQ(modFacets::SourceSignature(0), before);
    age(statics, 1700000100);
    EXPECT_NE(modFacets::SourceSignature(0), before);
    EXPECT_TRUE(modFacets::SourceSignature(0).endsWith("statics0.mul:7:1700000100"));
}

TEST_F(SourceSignatureTest, TheNewerClientDecidesTheForm)
{
    struct Case {
        const char* name;
        bool withClassic;
        qint64 classicTime, ddsTime;
        QString expected;
    };
    const QList<Case> cases{
        {"enhanced newer", true, 1700000000, 1700000500, "EC|facet00.dds:6:1700000500"},
        {"classic newer", true, 1700000900, 1700000500, "map0.mul:5:1700000900"},
        {"no classic folder", false, 0, 1700000500, "EC|facet00.dds:6:1700000500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(classic()).removeRecursively();
        QDir().mkpath(classic());
        settings().SetValue("UOClassicPath", c.withClassic ? classic() : QString());
        if (c.withClassic)
            sized(classic(), "map0.mul", 5, c.classicTime);
        useEnhanced();
        sized(enhanced(), "facet00.dds", 6, c.ddsTime);
        EXPECT_EQ(modFacets::SourceSignature(0), c.expected);
    }
}

TEST_F(SourceSignatureTest, NoSourceGivesTheEmptyTextAndItIsStoredSo)
{
    useClassic();
    sized(classic(), "map1.mul", 5, 1700000000);
    EXPECT_EQ(modFacets::SourceSignature(0), "");
    modFacets::SaveSignatures({1, 0});
    EXPECT_EQ(settings().GetText("MapSource_1", "unset"), "map1.mul:5:1700000000");
    EXPECT_EQ(settings().GetText("MapSource_0", "unset"), "");
    EXPECT_TRUE(readFile(profile.settingsFile()).contains("MapSource_1"));
}

TEST_F(SourceSignatureTest, SavingNoFacetsStillSavesTheSettingsFile)
{
    QFile::remove(profile.settingsFile());
    modFacets::SaveSignatures({});
    EXPECT_TRUE(QFileInfo::exists(profile.settingsFile()));
}

// A whole route grid of `size` tiles (sides multiples of 8) without levels, after
// `magicAndVersion`: the tile words, the block count, its offsets, no records, a cell byte per
// block.
QByteArray wholeGrid(const QByteArray& magicAndVersion = QByteArray("ZVNV\x03\x00", 6), QSize size = QSize(8, 8))
{
    const qint64 blocks = qint64(size.width() / 8) * (size.height() / 8);
    QByteArray sides(8, Qt::Uninitialized);
    qToLittleEndian<quint32>(size.width(), sides.data());
    qToLittleEndian<quint32>(size.height(), sides.data() + 4);
    QByteArray count(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(blocks), count.data());
    return magicAndVersion + sides + QByteArray(2 * qint64(size.width()) * size.height(), '\0') + count
        + QByteArray(4 * (blocks + 1) + 4 + blocks, '\0');
}

TEST_F(SourceSignatureTest, TheRouteGridMustBeCurrentAndWhole)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool current;
    } cases[] = {
        {"current", wholeGrid(), true},
        {"magic in lower case", wholeGrid(QByteArray("zvnv\x03\x00", 6)), true},
        {"older version", wholeGrid(QByteArray("ZVNV\x02\x00", 6)), false},
        {"other bytes", wholeGrid(QByteArray("NVZV\x03\x00", 6)), false},
        {"the current header alone", QByteArray("ZVNV\x03\x00rest", 10), false},
        {"cut short", wholeGrid().chopped(1), false},
        {"too short", QByteArray("ZVNV\x03", 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modFacets::NavIsCurrent(put(maps(), "Felucca.nav", c.bytes), QSize(8, 8)), c.current);
    }
    EXPECT_FALSE(modFacets::NavIsCurrent(put(maps(), "Felucca.nav", wholeGrid()), QSize(8, 16))) << "another size";
    EXPECT_FALSE(modFacets::NavIsCurrent(QDir(maps()).filePath("missing.nav"), QSize(8, 8)));
    EXPECT_FALSE(modFacets::NavIsCurrent(QString(), QSize(8, 8)));
}

// Facets 0 to 4 in the classic folder, each drawn before with both images and a signature,
// unless a case changes that.
class FacetsNeedingBuildTest : public SourceSignatureTest {
protected:
    void SetUp() override
    {
        SourceSignatureTest::SetUp();
        useClassic();
        settings().SetValue("GenerateRoutes", false);
        sized(classic(), "radarcol.mul", 4, 1700000000);
        for (qint64 id = 0; id < 5; ++id) {
            sized(classic(), "map" + QString::number(id) + ".mul", 5, 1700000000);
            drawn(id);
        }
    }
    void drawn(qint64 id)
    {
        const QString word = UOFiles::FacetName(id);
        put(maps(), word + ".jpg");
        put(maps(), word + "_rot.jpg");
        settings().SetValue("MapSource_" + QString::number(id), modFacets::SourceSignature(id));
    }
    std::pair<QList<qint64>, QList<qint64>> needing()
    {
        QList<qint64> toDraw{99}, changed{98}; // only appended to
        modFacets::FacetsNeedingBuild(toDraw, changed);
        return {toDraw.mid(1), changed.mid(1)};
    }
};

TEST_F(FacetsNeedingBuildTest, EachFacetLandsInOneOfThreeOutcomes)
{
    // 0: up to date, its signature stored in other letter case.
    settings().SetValue("MapSource_0", settings().GetText("MapSource_0", "").toUpper());
    // 1: its game files changed since.
    age(QDir(classic()).filePath("map1.mul"), 1700000500);
    // 2: images copied in from elsewhere, no signature.
    settings().SetValue("MapSource_2", "");
    // 3: the rotated image is missing.
    QFile::remove(QDir(maps()).filePath("Malas_rot.jpg"));
    // 4: only ".png" images.
    QFile::remove(QDir(maps()).filePath("Tokuno.jpg"));
    QFile::remove(QDir(maps()).filePath("Tokuno_rot.jpg"));
    put(maps(), "Tokuno.png");
    put(maps(), "Tokuno_rot.png");

    const auto [toDraw, changed] = needing();
    EXPECT_EQ(toDraw, QList<qint64>({2, 3, 4}));
    EXPECT_EQ(changed, QList<qint64>({1}));
}

TEST_F(FacetsNeedingBuildTest, WithoutAMapsFolderEveryFacetIsDrawn)
{
    QDir(maps()).removeRecursively();
    const auto [toDraw, changed] = needing();
    EXPECT_EQ(toDraw, QList<qint64>({0, 1, 2, 3, 4}));
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(FacetsNeedingBuildTest, WantedRouteGridsMustBeCurrent)
{
    settings().SetValue("GenerateRoutes", true);
    // A current header alone is no grid the route search could load: it is built again.
    put(maps(), "Felucca.nav", QByteArray("ZVNV\x03\x00", 6));
    put(maps(), "Trammel.nav", QByteArray("ZVNV\x02\x00", 6));
    // Facet 5 comes only from the Enhanced Client: no route grid is asked of it.
    useEnhanced();
    sized(enhanced(), "facet05.dds", 6, 1700000000);
    drawn(5);
    EXPECT_EQ(needing().first, QList<qint64>({0, 1, 2, 3, 4}));

    // Felucca's map data is one column of 512 blocks: its grid is 8 x 4096 tiles.
    sized(classic(), "map0.mul", 196 * 512, 1700000000);
    drawn(0);
    put(maps(), "Felucca.nav", wholeGrid(QByteArray("ZVNV\x03\x00", 6), QSize(8, 4096)));
    const auto [toDraw, changed] = needing();
    EXPECT_EQ(toDraw, QList<qint64>({1, 2, 3, 4}));
    EXPECT_TRUE(changed.isEmpty());
}

// A sound grid of other sides than the facet's map data gives (one copied from another facet,
// or from another version of the game) is built again, as a 16384 x 16384 grid as Tokuno's
// was not.
TEST_F(FacetsNeedingBuildTest, AGridOfAnotherSizeThanTheFacetsIsBuiltAgain)
{
    settings().SetValue("GenerateRoutes", true);
    sized(classic(), "map0.mul", 196 * 512, 1700000000); // 8 x 4096
    sized(classic(), "map4.mul", 196 * 181 * 2, 1700000000); // 16 x 1448
    drawn(0);
    drawn(4);
    const QByteArray current("ZVNV\x03\x00", 6);
    put(maps(), "Felucca.nav", wholeGrid(current, QSize(8, 4096)));
    put(maps(), "Tokuno.nav", wholeGrid(current, QSize(16, 1448)));
    EXPECT_EQ(needing().first, QList<qint64>({1, 2, 3}));

    put(maps(), "Felucca.nav", wholeGrid(current, QSize(4096, 8)));
    put(maps(), "Tokuno.nav", wholeGrid(current, QSize(1448, 1448)));
    EXPECT_EQ(needing().first, QList<qint64>({0, 1, 2, 3, 4}));
}

TEST_F(FacetsNeedingBuildTest, MissingGridsOfCurrentPicturesAreDrawnAsGridsOnly)
{
    // Maps drawn before route grids existed: every facet needs its grid, and only its grid
    // while its pictures are current.
    settings().SetValue("GenerateRoutes", true);
    const auto [toDraw, changed] = needing();
    EXPECT_EQ(toDraw, QList<qint64>({0, 1, 2, 3, 4}));
    EXPECT_TRUE(changed.isEmpty());
    for (const qint64 id : toDraw)
        EXPECT_TRUE(modFacets::PicturesCurrent(id)) << id;

    age(QDir(classic()).filePath("map1.mul"), 1700000500); // game files changed since
    settings().SetValue("MapSource_2", "");                // no record of the game files
    QFile::remove(QDir(maps()).filePath("Malas_rot.jpg")); // a picture is missing
    EXPECT_TRUE(modFacets::PicturesCurrent(0));
    EXPECT_FALSE(modFacets::PicturesCurrent(1));
    EXPECT_FALSE(modFacets::PicturesCurrent(2));
    EXPECT_FALSE(modFacets::PicturesCurrent(3));
}

TEST_F(FacetsNeedingBuildTest, NoSourceFacetsAppendNothing)
{
    QDir(classic()).removeRecursively();
    const auto [toDraw, changed] = needing();
    EXPECT_TRUE(toDraw.isEmpty());
    EXPECT_TRUE(changed.isEmpty());
}

} // namespace
