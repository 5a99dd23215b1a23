/*
 * Checks the program's pictures at three places: the cache behind NamedPictures, the files the
 * build puts in bin/pictures, and the OpenMap and OpenPNG readers that take a path. For the cache
 * a fake stands in for ResourcePictures. Tests put images into its pictures by file name, then
 * look at reads and lists to see which requests got past the cache.
 */
#include "core/model/MapPictures.h"
#include "core/ui/NamedPictures.h"

#include "TestProfile.h"
#include "platform/ResourcePictures.h"
#include "platform/fake/FakeResourcePictures.h"

#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace core::ui;

namespace {

using platform::FakeResourcePictures;
using platform::ResourcePictures;

// GoogleTest builds the fixture anew for each test, so the fake's pictures and counts do not carry
// over.
class NamedPicturesTest : public ProfileTest {
protected:
    platform::ScopedService<ResourcePictures, FakeResourcePictures> pictures;
};

QImage solid(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

TEST_F(NamedPicturesTest, EachPictureIsReadOnceAndServedFromTheCache)
{
    pictures->pictures["splash.png"] = solid(4, 3);
    pictures->pictures["forward-slow_over.png"] = solid(2, 2);
    const QImage first = NamedPictures::splash();
    for (int i = 0; i < 5; ++i) {
        // Copies of a QImage that share their data have the same cacheKey, while an image decoded
        // again would get another, even with equal pixels.
        EXPECT_EQ(NamedPictures::splash().cacheKey(), first.cacheKey());
        NamedPictures::boat_forwardslow_over();
    }
    EXPECT_EQ(pictures->reads["splash.png"], 1);
    EXPECT_EQ(pictures->reads["forward-slow_over.png"], 1);
    EXPECT_EQ(first.size(), QSize(4, 3));
}

TEST_F(NamedPicturesTest, AMissingPictureIsAskedForAgainUntilItCanBeRead)
{
    EXPECT_TRUE(NamedPictures::logo_64x64().isNull());
    EXPECT_TRUE(NamedPictures::logo_64x64().isNull());
    pictures->pictures["logo_64x64.png"] = solid(64, 64);
    EXPECT_FALSE(NamedPictures::logo_64x64().isNull());
    NamedPictures::logo_64x64();
    // Two failed calls and the first successful one make 3 reads; the fourth call is served from
    // the cache. A null picture must not be cached, or one that turns up later would stay missing.
    EXPECT_EQ(pictures->reads["logo_64x64.png"], 3);
}

TEST_F(NamedPicturesTest, CheckBoxesGoThroughTheListReader)
{
    pictures->pictures["check_true_3x.png"] = solid(48, 48);
    EXPECT_FALSE(NamedPictures::check_true_3x().isNull());
    NamedPictures::check_false_3x();
    // Each check box picture is asked for in a list of its own, and the request is recorded even
    // when the picture is missing, as with check_false_3x.png.
    EXPECT_EQ(pictures->lists, QList<QStringList>({{"check_true_3x.png"}, {"check_false_3x.png"}}));
}

// The pictures the build drew beside the program: every one named is there and readable.
TEST(ShippedPicturesTest, EveryNamedPictureIsBesideTheProgram)
{
    const QDir folder(QStringLiteral(CORVANDEL_BINARY_DIR "/bin/pictures"));
    // The list macro applies the macro it is given to each name and file pair. This one keeps the
    // file and a comma, which makes the expansion an array initialiser.
    const char* const files[] = {
#define CORVANDEL_PICTURE_FILE(name, file) file,
        CORVANDEL_NAMED_PICTURES(CORVANDEL_PICTURE_FILE)
#undef CORVANDEL_PICTURE_FILE
    };
    // Adding or removing a named picture means changing this count too.
    EXPECT_EQ(std::size(files), 72u);
    for (const char* file : files) {
        QImageReader reader(folder.filePath(QLatin1String(file)));
        EXPECT_EQ(reader.format(), "png") << file;
        EXPECT_FALSE(reader.read().isNull()) << file;
    }
    EXPECT_EQ(QImage(folder.filePath("logo_64x64.png")).size(), QSize(64, 64));
    EXPECT_EQ(QImage(folder.filePath("splash.png")).size(), QSize(512, 288));
    EXPECT_EQ(QImage(folder.filePath("splash_mask.png")).pixelColor(0, 0), QColor(Qt::white));
}

// Uses the plain profile fixture, as the files are read from its temporary folder and no fake is
// needed.
TEST_F(ProfileTest, OpenMapChoosesTheReaderByTheLastThreeCharacters)
{
    const QDir dir(profile.temporary());
    const QImage image = solid(3, 2);
    image.save(dir.filePath("Felucca.PNG"), "PNG");
    image.save(dir.filePath("Trammel.JPG"), "JPG");
    image.save(dir.filePath("Malas.jpeg"), "JPG");
    // The format is given explicitly, so this file and Tokuno hold valid PNG data under names that
    // do not say so. A null result for them shows that the name decides, not the content.
    image.save(dir.filePath("Ilshenar.bmp"), "PNG");
    image.save(dir.filePath("Tokuno"), "PNG");
    // Malas.jpeg holds a valid JPG but ends in "peg", which matches no reader. PNG and JPG in
    // capitals are accepted, and Missing.png has a fitting ending but no file behind it.
    const std::pair<const char*, bool> cases[] = {
        {"Felucca.PNG", true}, {"Trammel.JPG", true}, {"Malas.jpeg", false},
        {"Ilshenar.bmp", false}, {"Tokuno", false}, {"Missing.png", false},
    };
    for (const auto& [file, read] : cases)
        EXPECT_EQ(core::model::OpenMap(dir.filePath(QLatin1String(file))).isNull(), !read) << file;
    EXPECT_TRUE(core::model::OpenMap(QString()).isNull());
    EXPECT_EQ(core::model::OpenPNG(dir.filePath("Felucca.PNG")).size(), QSize(3, 2));
    EXPECT_TRUE(core::model::OpenPNG(QString()).isNull());
}

} // namespace
