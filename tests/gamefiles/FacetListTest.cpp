/*
 * Checks how the facet list is rebuilt from the picture pairs in the Maps folder and the map
 * sources in the client folders, and when pictures stay in memory. The fixture prepares a profile
 * with a Maps folder; a test puts files there, calls RefreshFacetList or ReloadMaps, and compares
 * the logged lines, the listed ids and the facet entries. The reload callback is set through a
 * static function and would outlive a test, so TearDown clears it. Settings naming a client folder
 * must be set before the refresh that is to see them.
 */
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"

#include <QDir>
#include <QImage>

using namespace core::app;
using namespace core::settings;

namespace {

class FacetListTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        App::instance()->LogAll = true;
        settings = &profile.loadSettings();
        // Needs the resource folder chosen above. The folder is created here because QImage::save
        // makes no folders, and because an empty Maps folder and a missing one are separate cases
        // below.
        maps = QDir(profile.resourceFolder()).filePath("Maps");
        QDir().mkpath(maps);
    }
    // The reload test's callback captures its local variables by reference, so it must not stay
    // set once that test has returned.
    void TearDown() override { modFacets::SetReloadFacetMap({}); }

    void mapFiles(const QStringList& names)
    {
        // Empty files are enough where names alone decide the list. Tests that read pixels need
        // picture() instead, since these cannot be decoded.
        for (const QString& name : names)
            writeFile(QDir(maps).filePath(name), "");
    }
    void picture(const QString& name, QColor colour, QSize size = QSize(4, 3))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // The file format follows from the suffix of the name. A failed save returns from this
        // helper only; the calling test records the failure and runs on.
        ASSERT_TRUE(image.save(QDir(maps).filePath(name)));
    }
    /// A classic client folder holding the map files of `ids`, remembered in the settings.
    void classicFolderWith(const QList<qint64>& ids)
    {
        const QString folder = QDir(profile.root()).filePath("classic");
        for (const qint64 id : ids)
            writeFile(QDir(folder).filePath(QStringLiteral("map%1.mul").arg(id)), "x");
        settings->SetValue("UOClassicPath", QDir::toNativeSeparators(folder));
    }
    // Keeps just the lines about facets, in the order they were logged, so that tests can compare
    // order as well as content and other log messages do not disturb them.
    QStringList facetLog() const
    {
        QStringList lines;
        for (const QString& line : profile.logMessages()) {
            if (line.startsWith("Map ") || line.startsWith("Skipping "))
                lines << line;
        }
        return lines;
    }
    // Also an assertion: each call checks that the application's enabled ids equal the listed
    // ones, in the same order.
    static QList<qint64> listedIds()
    {
        QList<qint64> ids;
        for (const auto& facet : modFacets::Facets())
            ids << facet->ID;
        EXPECT_EQ(ids, App::instance()->enabledMaps);
        return ids;
    }

    AppSettings* settings = nullptr;
    QString maps;
};

TEST_F(FacetListTest, AnEmptyMapsFolderMissesTheKnownFacets)
{
    modFacets::RefreshFacetList();
    // The six known facets are reported in id order, 0 to 5, even when no file hints at them.
    EXPECT_EQ(facetLog(), (QStringList{"Map missing: Felucca", "Map missing: Trammel", "Map missing: Ilshenar",
                                       "Map missing: Malas", "Map missing: Tokuno", "Map missing: Ter Mur"}));
    EXPECT_TRUE(listedIds().isEmpty());
}

TEST_F(FacetListTest, WithoutAMapsFolderNothingIsListedOrLogged)
{
    mapFiles({"Felucca.jpg", "Felucca_rot.jpg"});
    modFacets::RefreshFacetList();
    ASSERT_EQ(listedIds(), QList<qint64>{0});
    // A refresh must empty a list that was filled before, first with the folder gone and then with
    // no resource folder set at all.
    QDir(maps).removeRecursively();
    modFacets::RefreshFacetList();
    EXPECT_TRUE(listedIds().isEmpty());
    App::instance()->setResource(QString());
    modFacets::RefreshFacetList();
    EXPECT_TRUE(listedIds().isEmpty());
    // All six lines come from the first refresh, one available and five missing; the two later
    // ones add nothing.
    EXPECT_EQ(facetLog().size(), 6);
}

TEST_F(FacetListTest, ImagePairsJpgBeforePngNeverMixed)
{
    mapFiles({"Felucca.jpg", "Felucca_rot.jpg", "Felucca.png", "Felucca_rot.png", // the jpg pair wins
              "Trammel.png", "Trammel_rot.png",                                    // a png pair alone
              "Ilshenar.jpg",                                                      // half a pair
              "Malas.jpg", "Malas_rot.png",                                        // never mixed
              "Ter-Mur.jpg", "Ter-Mur_rot.jpg",                                    // file word and display name differ
              "Facet 9.jpg", "Facet 9_rot.jpg",                                    // another number
              "facet 10.jpg", "facet 10_ROT.JPG",                                  // letter case ignored
              "Facet -2_rot.jpg", "Facet 7.jpg", "Facet 8_rot.png"});              // no number added
    modFacets::RefreshFacetList();

    // The known facets come first, found or not, and then the other numbers in ascending order.
    // Those need a full pair to appear: 7 and 8 have half a pair each and leave no line. The
    // display name is built from the number, so "facet 10.jpg" is shown as "Facet 10".
    EXPECT_EQ(facetLog(), (QStringList{"Map available: Felucca (Felucca.jpg)", "Map available: Trammel (Trammel.png)",
                                       "Map missing: Ilshenar", "Map missing: Malas", "Map missing: Tokuno",
                                       "Map available: Ter Mur (Ter-Mur.jpg)", "Map available: Facet 9 (Facet 9.jpg)",
                                       "Map available: Facet 10 (facet 10.jpg)"}));
    EXPECT_EQ(listedIds(), (QList<qint64>{0, 1, 5, 9, 10}));
    const auto felucca = modFacets::FacetByID(0);
    ASSERT_TRUE(felucca);
    EXPECT_EQ(felucca->ImageFile, QDir(maps).filePath("Felucca.jpg"));
    EXPECT_EQ(felucca->RotatedFile, QDir(maps).filePath("Felucca_rot.jpg"));
    EXPECT_EQ(modFacets::FacetByID(5)->Name, "Ter Mur");
    // The path keeps the spelling found on disk, not the one the lookup would build.
    EXPECT_EQ(modFacets::FacetByID(10)->RotatedFile, QDir(maps).filePath("facet 10_ROT.JPG"));
    EXPECT_FALSE(modFacets::FacetByID(2));
    EXPECT_FALSE(modFacets::FacetByID(-2));
}

TEST_F(FacetListTest, FacetsTheClientFoldersDoNotProvideAreSkipped)
{
    // Given in descending order to show that the list is ordered by id and not by the order in
    // which the files were written.
    classicFolderWith({7, 3});
    mapFiles({"Felucca.jpg", "Felucca_rot.jpg", "Ilshenar.jpg", "Ilshenar_rot.jpg", "Malas.jpg", "Malas_rot.jpg",
              "Facet 7.jpg", "Facet 7_rot.jpg"});
    modFacets::RefreshFacetList();

    // The client folders are consulted before the pictures: Felucca has a full pair and is still
    // skipped, and Trammel, which has none, is skipped instead of reported missing.
    EXPECT_EQ(facetLog(), (QStringList{"Skipping Felucca: no map files in the client folders.",
                                       "Skipping Trammel: no map files in the client folders.",
                                       "Skipping Ilshenar: no map files in the client folders.",
                                       "Map available: Malas (Malas.jpg)",
                                       "Skipping Tokuno: no map files in the client folders.",
                                       "Skipping Ter Mur: no map files in the client folders.",
                                       "Map available: Facet 7 (Facet 7.jpg)"}));
    EXPECT_EQ(listedIds(), (QList<qint64>{3, 7}));
}

TEST_F(FacetListTest, AnEnhancedClientFolderAloneAlsoDecidesTheSources)
{
    const QString ec = QDir(profile.root()).filePath("ec");
    // Facet 1 is the one facet with an image here, so Felucca drops out although its picture pair
    // is complete. No classic folder is set.
    writeFile(QDir(ec).filePath("facet01.dds"), "x");
    settings->SetValue("ECPath", QDir::toNativeSeparators(ec));
    mapFiles({"Felucca.jpg", "Felucca_rot.jpg", "Trammel.jpg", "Trammel_rot.jpg"});
    modFacets::RefreshFacetList();
    EXPECT_EQ(listedIds(), QList<qint64>{1});
}

TEST_F(FacetListTest, PicturesAreReadAtEveryRequestUnlessPreloaded)
{
    picture("Felucca.jpg", Qt::red);
    // The two pictures differ in size so that a swap of flat and rotated would show.
    picture("Felucca_rot.jpg", Qt::blue, QSize(6, 6));
    modFacets::RefreshFacetList();
    const auto facet = modFacets::FacetByID(0);
    ASSERT_TRUE(facet);

    QImage flat1, rotated1, flat2, rotated2;
    facet->GetPictures(flat1, rotated1);
    facet->GetPictures(flat2, rotated2);
    EXPECT_EQ(flat1.size(), QSize(4, 3));
    EXPECT_EQ(rotated1.size(), QSize(6, 6));
    // QImage's cache key identifies the pixel data: two separate reads give different keys, while
    // copies sharing one loaded picture give the same key.
    EXPECT_NE(flat1.cacheKey(), flat2.cacheKey());
    EXPECT_NE(rotated1.cacheKey(), rotated2.cacheKey());

    facet->Preload();
    facet->GetPictures(flat1, rotated1);
    facet->GetPictures(flat2, rotated2);
    EXPECT_EQ(flat1.cacheKey(), flat2.cacheKey());
    EXPECT_EQ(rotated1.cacheKey(), rotated2.cacheKey());

    // A rebuild drops what an older entry had cached.
    modFacets::RefreshFacetList();
    // The entry taken before the rebuild must remain usable by whoever still holds it. Its
    // pictures are gone, and id 0 now leads to a different object.
    EXPECT_FALSE(facet->isLoaded());
    EXPECT_NE(modFacets::FacetByID(0), facet);
}

TEST_F(FacetListTest, ReloadingPreloadsWhenAskedAndHasTheMapShowItsFacetAgain)
{
    picture("Felucca.jpg", Qt::red);
    picture("Felucca_rot.jpg", Qt::blue);
    picture("Trammel.png", Qt::green);
    picture("Trammel_rot.png", Qt::green);
    int reloads = 0;
    bool listedWhenReloaded = false;
    modFacets::SetReloadFacetMap([&] {
        ++reloads;
        // Records the state at the moment of the call, which proves that the list is complete and
        // preloaded before the map is told to show its facet. The size is tested first, so first()
        // is not reached on an empty list.
        listedWhenReloaded = modFacets::Facets().size() == 2 && modFacets::Facets().first()->isLoaded();
    });

    modFacets::ReloadMaps();
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(listedWhenReloaded);

    settings->SetValue("PreloadMaps", true);
    modFacets::ReloadMaps();
    EXPECT_EQ(reloads, 2);
    EXPECT_TRUE(listedWhenReloaded);
    // The callback looked at the first entry alone; this covers the rest.
    for (const auto& facet : modFacets::Facets())
        EXPECT_TRUE(facet->isLoaded()) << facet->ID;
}

TEST_F(FacetListTest, ARotatedPictureOfAWholeFacetLoads)
{
    // Felucca's 7168 x 4096 tiles turned 45 degrees: far beyond the picture reader's default limit.
    picture("Felucca.jpg", Qt::darkGreen);
    // A 7168 x 4096 rectangle turned by 45 degrees spans (7168 + 4096) / √2, about 7965 pixels,
    // each way. At four bytes a pixel that is some 254 million bytes.
    picture("Felucca_rot.jpg", Qt::darkBlue, QSize(7965, 7965));
    modFacets::RefreshFacetList();
    QImage flat, rotated;
    modFacets::FacetByID(0)->GetPictures(flat, rotated);
    EXPECT_EQ(rotated.size(), QSize(7965, 7965));
}

} // namespace
