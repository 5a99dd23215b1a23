/*
 * Checks the 45 degree turn of a facet picture and the writing of pictures as JPEG files. The turn
 * is tested on images in memory, against a copy of the canvas's own point formula. The file tests
 * work in the profile's temporary folder and read the results back by other means: the djpeg
 * program for the size, JpegTables for the quality. FacetPictureWriter joins the two halves,
 * saving the flat picture, turning it and saving the turned one, so its tests also check the
 * progress posted and what remains after a cancel or a failure.
 */
#include "JpegTables.h"
#include "RecordingFeedback.h"
#include "TestProfile.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/FacetPictureWriter.h"
#include "gamefiles/JpegFile.h"
#include "gamefiles/RotatedPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <cmath>

#include <gtest/gtest.h>

using namespace core::app;

namespace {

TEST(RotatedPictureTest, TheSideHoldsTheTurnedRectangle)
{
    // A w x h rectangle turned by 45 degrees spans (w + h) / sqrt(2) both ways, rounded up to
    // whole pixels: 100 + 100 gives 141.4, so 142, and 7168 + 4096 gives 7964.9, so 7965.
    const std::tuple<qint64, qint64, qint64> cases[] = {
        {100, 100, 142}, {7168, 4096, 7965}, {2304, 1600, 2761}, {1448, 1448, 2048}, {1, 1, 2},
    };
    for (const auto& [w, h, side] : cases)
        EXPECT_EQ(RotatedPicture::Side(w, h), side) << w << " x " << h;
}

// Where the map canvas looks for map point p in the turned picture: its RotatePoint at 45
// degrees about the centres of the two pictures, each half the size rounded down.
QPoint rotatePoint(QPoint p, QSize flat, QSize turned)
{
    // The sine and the cosine of 45 degrees are the same number, so one constant serves for both.
    constexpr double c = 0.7071067811865476;
    const double dx = p.x() - flat.width() / 2, dy = p.y() - flat.height() / 2;
    // Floor and not a plain cast, which would round negative offsets towards the centre. For (137,
    // 41) in a 200 x 120 picture dx is 37 and dy is -19, giving 39 and 12; with the centre of the
    // 227 x 227 picture at 113 that is (152, 125).
    return {int(std::floor(dx * c - c * dy)) + turned.width() / 2, int(std::floor(c * dy + dx * c)) + turned.height() / 2};
}

TEST(RotatedPictureTest, MarkedPointsLandWhereTheCanvasLooksForThem)
{
    QImage flat(200, 120, QImage::Format_RGB888);
    flat.fill(QColor(40, 40, 40));
    // The centre and the four corner marks lie symmetrically, so a mirrored picture would still
    // match them. Only (137, 41) tells the two apart.
    const QList<QPoint> marks{{100, 60}, {20, 15}, {180, 15}, {180, 105}, {20, 105}, {137, 41}};
    QPainter painter(&flat);
    for (const QPoint& m : marks)
        painter.fillRect(m.x() - 2, m.y() - 2, 5, 5, Qt::white);
    painter.end();

    const QImage turned = RotatedPicture::RotatePicture45(flat);
    // (200 + 120) / sqrt(2) is 226.3, so 227. The pixel positions below rely on this size.
    ASSERT_EQ(turned.size(), QSize(227, 227));
    // The limit of 200 allows for some blending at a mark, yet stays far above the background's
    // grey of 40.
    for (const QPoint& m : marks)
        EXPECT_GT(qGray(turned.pixel(rotatePoint(m, flat.size(), turned.size()))), 200) << m.x() << "," << m.y();
    // The flat picture's top-left corner goes to the top edge: above it all is black.
    const QPoint topLeft = rotatePoint({0, 0}, flat.size(), turned.size());
    // The formula gives -114 + 113 = -1 here, one row above the picture, hence the tolerance of 1.
    EXPECT_NEAR(topLeft.y(), 0, 1);
    for (const QPoint corner : {QPoint(0, 0), QPoint(226, 0), QPoint(0, 226), QPoint(226, 226), QPoint(3, 3)})
        EXPECT_EQ(turned.pixel(corner), qRgb(0, 0, 0));
    EXPECT_EQ(turned.pixel(rotatePoint({60, 90}, flat.size(), turned.size())), qRgb(40, 40, 40));
}

TEST(RotatedPictureTest, TheResultDoesNotDependOnTheWorkersOrTheFormat)
{
    // Uneven sides and a colour that changes from pixel to pixel, so that a shifted or skipped row
    // would show. The factors keep red and green within a byte: at most 60 * 4 = 240 and 36 * 6 =
    // 216.
    QImage flat(61, 37, QImage::Format_RGB888);
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x)
            flat.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
    // The picture made with one worker is the reference; the others must equal it pixel for pixel.
    const QImage one = RotatedPicture::RotatePicture45(flat, 1);
    EXPECT_EQ(RotatedPicture::RotatePicture45(flat, 7), one);
    EXPECT_EQ(RotatedPicture::RotatePicture45(flat.convertToFormat(QImage::Format_RGB32), 3), one);
    const QImage tiny = RotatedPicture::RotatePicture45(QImage(1, 1, QImage::Format_RGB888));
    EXPECT_EQ(tiny.size(), QSize(2, 2));
}

class JpegFileTest : public ProfileTest {
protected:
    // Only builds the path. Tests that name a file below "missing" rely on no folder being created
    // here.
    QString file(const QString& name) const { return QDir(profile.temporary()).filePath(name); }
    static QImage picture(int w, int h)
    {
        QImage image(w, h, QImage::Format_BGR888);
        image.fill(QColor(30, 120, 200));
        return image;
    }
    // The size djpeg, a decoder of its own, reads from the file.
    static QSize decodedSize(const QString& path)
    {
        QProcess djpeg;
        djpeg.start("djpeg", {"-pnm", path});
        // The wait also fails if djpeg could not be started. The empty size returned then equals
        // none of the expected ones, so the test fails.
        if (!djpeg.waitForFinished(20000) || djpeg.exitCode() != 0)
            return {};
        // The output starts with a text header such as "P6", "37 21", "255" on separate lines.
        // Once the line breaks are spaces, the width is field 1 and the height field 2; 64 bytes
        // hold all of it.
        const QList<QByteArray> header = djpeg.readAllStandardOutput().left(64).simplified().split(' ');
        return header.size() >= 3 ? QSize(header[1].toInt(), header[2].toInt()) : QSize();
    }
    // A picture with detail in every block, so that the quality shows in the file's size.
    static QImage texturedPicture(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y * 7) % 256, (x * 5 + y * 29) % 256));
        return image;
    }
    QStringList leftovers() const { return QDir(profile.temporary()).entryList({"*.tmp"}, QDir::Files); }
};

TEST_F(JpegFileTest, WritesWholeFilesThatAnotherDecoderReads)
{
    // Neither a stale temporary file nor an older picture may stop a save: the first must be gone
    // afterwards, the second replaced.
    writeFile(file("Felucca.jpg.tmp"), "left from a failed run");
    writeFile(file("Trammel_rot.jpg"), "old");
    JpegFile::SavePictureAsJPEG(picture(37, 21), file("Felucca.jpg"));
    JpegFile::SavePictureAsJPEG(picture(5, 9), file("Trammel_rot.jpg"));
    EXPECT_EQ(decodedSize(file("Felucca.jpg")), QSize(37, 21));
    EXPECT_EQ(decodedSize(file("Trammel_rot.jpg")), QSize(5, 9));
    EXPECT_TRUE(leftovers().isEmpty());
}

// The quality given reaches the encoder: the file's quantisation tables are those of that
// quality, and a textured picture takes more room the higher it is.
TEST_F(JpegFileTest, TheQualityGivenIsTheQualityWritten)
{
    const QImage textured = texturedPicture(64, 48);
    JpegFile::SavePictureAsJPEG(textured, file("default.jpg"));
    // Without a quality argument the file is written at 90.
    EXPECT_TRUE(JpegTables::WrittenAtQuality(readFile(file("default.jpg")), 90));
    qint64 lastSize = 0;
    for (const int quality : {10, 30, 50, 75, 90, 100}) {
        const QString path = file(QStringLiteral("q%1.jpg").arg(quality));
        JpegFile::SavePictureAsJPEG(textured, path, quality);
        const QByteArray written = readFile(path);
        EXPECT_TRUE(JpegTables::WrittenAtQuality(written, quality)) << quality;
        // The counter-check: the tables must not match another quality too. At 90 itself the
        // comparison is with 80, as 90 would rightly match.
        EXPECT_FALSE(JpegTables::WrittenAtQuality(written, quality == 90 ? 80 : 90)) << quality;
        EXPECT_GT(written.size(), lastSize) << quality;
        lastSize = written.size();
    }
    // The writer of a facet's two files passes its job's quality on to both.
    RecordingFeedback feedback;
    FacetPictureWriter::Job job{file("Malas.jpg"), file("Malas_rot.jpg")};
    job.Quality = 40;
    ASSERT_TRUE(FacetPictureWriter::Write(3, "Malas", textured, job, feedback));
    EXPECT_TRUE(JpegTables::WrittenAtQuality(readFile(file("Malas.jpg")), 40));
    EXPECT_TRUE(JpegTables::WrittenAtQuality(readFile(file("Malas_rot.jpg")), 40));
}

TEST_F(JpegFileTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile)
{
    // The target is a folder: the picture is written but cannot be renamed over it.
    QDir(profile.temporary()).mkpath("Malas.jpg");
    EXPECT_THROW(JpegFile::SavePictureAsJPEG(picture(4, 4), file("Malas.jpg")), IOException);
    EXPECT_TRUE(QFileInfo(file("Malas.jpg")).isDir());
    // A null image and a missing parent folder fail with the same exception, and neither leaves a
    // file behind.
    EXPECT_THROW(JpegFile::SavePictureAsJPEG(QImage(), file("Tokuno.jpg")), IOException);
    EXPECT_THROW(JpegFile::SavePictureAsJPEG(picture(4, 4), file("missing/Tokuno.jpg")), IOException);
    EXPECT_FALSE(QFileInfo::exists(file("Tokuno.jpg")));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(JpegFileTest, TheWriterPostsItsStagesAndWritesBothFiles)
{
    RecordingFeedback feedback;
    FacetPictureWriter::Job job{file("Ter-Mur.jpg"), file("Ter-Mur_rot.jpg")};
    EXPECT_TRUE(FacetPictureWriter::Write(5, "Ter-Mur", picture(30, 20), job, feedback));
    const QList<RecordingFeedback::Record> expected{
        {5, 40, "Saving Ter-Mur.jpg...", -1}, {5, 60, "Rotating Ter-Mur...", -1}, {5, 90, "Saving Ter-Mur_rot.jpg...", -1}};
    EXPECT_EQ(feedback.records, expected);
    EXPECT_EQ(decodedSize(file("Ter-Mur.jpg")), QSize(30, 20));
    // (30 + 20) / sqrt(2) is 35.4, so the turned picture has sides of 36.
    EXPECT_EQ(decodedSize(file("Ter-Mur_rot.jpg")), QSize(36, 36));
}

TEST_F(JpegFileTest, ACancelOrAFailedFlatFileLeavesTheTurnedFileUnwritten)
{
    RecordingFeedback feedback;
    feedback.cancel = true;
    FacetPictureWriter::Job job{file("Malas.jpg"), file("Malas_rot.jpg")};
    // A cancel set from the start still lets the flat file be written; it takes effect before the
    // turned one and is reported as false, not as an exception.
    EXPECT_FALSE(FacetPictureWriter::Write(3, "Malas", picture(8, 8), job, feedback));
    EXPECT_TRUE(QFileInfo::exists(file("Malas.jpg")));
    EXPECT_FALSE(QFileInfo::exists(file("Malas_rot.jpg")));

    // Cleared so that only the failed save can be what stops the second run.
    feedback.cancel = false;
    job = {file("missing/Ilshenar.jpg"), file("Ilshenar_rot.jpg")};
    EXPECT_THROW(FacetPictureWriter::Write(2, "Ilshenar", picture(8, 8), job, feedback), IOException);
    EXPECT_FALSE(QFileInfo::exists(file("Ilshenar_rot.jpg")));
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
