#include "TestFacets.h"
#include "TestProfile.h"
#include "WithheldFile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "mapview/MapCanvas.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace core::app;
using namespace core::model;

namespace {

const QColor kRed(200, 0, 0);
const QColor kBlue(0, 0, 200);
const QColor kGreen(0, 160, 0);
const QColor kYellow(220, 220, 0);

constexpr int kWaitMs = 10000;
constexpr QPoint kMiddle(100, 75);

QByteArray pngOf(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QSize rotatedSize(QSize flat)
{
    const int side = int(std::ceil((flat.width() + flat.height()) / std::sqrt(2.0)));
    return QSize(side, side);
}

// A canvas of 200 × 150 points, shown, over facet 0 (flat red, rotated blue) and facet 1 (flat
// green, rotated yellow), whose pictures it read when it opened. It is centred on map point
// (50, 25), which every one of those pictures shows: the middle, where the colour shown is
// looked at, stays on that place when the map turns.
class FacetPictureReaderTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        store = &profile.loadSettings();
        store->SetValue("ctlshow", false); // the pills would lie over the pixels looked at
        store->SetValue("CenterOnPlayer", false);
        add(0, QSize(100, 100), kRed, kBlue);
        add(1, QSize(100, 50), kGreen, kYellow);
    }

    void add(qint64 id, QSize flat, QColor flatColour, QColor rotatedColour)
    {
        facets.add(id, flat, flatColour, rotatedColour);
        pictures[{id, false}] = pngOf(flat, flatColour);
        pictures[{id, true}] = pngOf(rotatedSize(flat), rotatedColour);
    }

    MapCanvas& canvas()
    {
        if (!mCanvas) {
            mCanvas = std::make_unique<MapCanvas>(nullptr, facets.source());
            mCanvas->resize(200, 150);
            mCanvas->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(mCanvas.get()));
            mCanvas->CenterOnPoint(MapPoint{50, 25}, 0);
        }
        return *mCanvas;
    }
    /// The canvas goes, the held files too, and the facets' files are as add() made them.
    void startAgain()
    {
        mCanvas.reset();
        withheld.clear();
        for (const auto& [key, bytes] : pictures) {
            QFile file(facets.pictureFile(key.first, key.second));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }
    void destroyCanvas() { mCanvas.reset(); }

    /// From now on every read of facet `id`'s picture waits until the test releases it.
    WithheldFile& withhold(qint64 id, bool rotated)
    {
        auto file = std::make_unique<WithheldFile>(facets.pictureFile(id, rotated), pictures[{id, rotated}]);
        EXPECT_TRUE(file->made());
        withheld.push_back(std::move(file));
        return *withheld.back();
    }
    /// The held file a read waits on; null when none.
    WithheldFile* waitingFile() const
    {
        for (const auto& file : withheld)
            if (file->waiting())
                return file.get();
        return nullptr;
    }
    /// Lets the reader waiting on `file` have it, and waits until it has taken it.
    static void releaseWaiting(WithheldFile& file)
    {
        file.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !file.waiting(); }, kWaitMs));
    }
    int filesRead() const
    {
        int read = 0;
        for (const auto& file : withheld)
            read += file->served();
        return read;
    }

    /// The colour the canvas draws at its middle as it stands.
    QColor shownColour()
    {
        QImage picture(canvas().size(), QImage::Format_RGB32);
        QPainter g(&picture);
        canvas().Repaint_(g);
        return picture.pixelColor(kMiddle);
    }

    core::settings::AppSettings* store = nullptr;
    TestFacets facets{profile.temporary() + QStringLiteral("/facets")};
    std::map<std::pair<qint64, bool>, QByteArray> pictures;
    std::vector<std::unique_ptr<WithheldFile>> withheld;

private:
    std::unique_ptr<MapCanvas> mCanvas;
};

TEST_F(FacetPictureReaderTest, RotateReturnsAtOnceAndDrawsTheFlatPictureUntilTheRotatedOneIsRead)
{
    MapCanvas& map = canvas();
    WithheldFile& rotated = withhold(0, true);

    map.setMapIsRotated(true);
    EXPECT_TRUE(map.MapIsRotated());
    EXPECT_TRUE(map.PicturesPending());
    EXPECT_FALSE(map.View().Rotated);
    EXPECT_EQ(shownColour(), kRed);

    // The rotated picture is being read, and held there: the window goes on drawing the flat
    // picture meanwhile, so the read is not on its thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rotated.waiting(); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(map.PicturesPending());
    EXPECT_FALSE(map.View().Rotated);
    EXPECT_EQ(shownColour(), kRed);

    // When it has come the canvas shows it and repaints on its own.
    rotated.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return map.BackBuffer().pixelColor(kMiddle) == kBlue; }, kWaitMs));
    EXPECT_FALSE(map.PicturesPending());
    EXPECT_TRUE(map.View().Rotated);
    EXPECT_EQ(map.View().Center_Rotated, QPoint(71, 71));
    EXPECT_EQ(map.Facet(), 0);
}

TEST_F(FacetPictureReaderTest, RequestsMadeWhilePicturesAreReadEndOnTheNewestWithNoStalePictureShown)
{
    using Step = std::function<void(MapCanvas&)>;
    const auto rotate = [](bool on) { return [on](MapCanvas& map) { map.setMapIsRotated(on); }; };
    const auto show = [](qint64 facet) { return [facet](MapCanvas& map) { map.setFacet(facet); }; };
    const auto rotateThreeTimes = [](MapCanvas& map) {
        map.setMapIsRotated(true);
        map.setMapIsRotated(false);
        map.setMapIsRotated(true);
    };
    struct Case {
        const char* name;
        Step first;
        Step whileReading; // when the first read has begun
        qint64 facet;
        bool rotated;
        QColor colour;
        int filesRead; // a read takes the flat and the rotated file
    };
    const Case cases[] = {
        {"a rotation while another facet is read", show(1), rotate(true), 1, true, kYellow, 4},
        {"another facet while the rotated picture is read", rotate(true), show(1), 1, true, kYellow, 4},
        // Asked for again after others, the pictures on show are read again.
        {"rotated back before the rotated picture came", rotate(true), rotate(false), 0, false, kRed, 4},
        {"the facet shown asked for while another is read", show(1), show(0), 0, false, kRed, 4},
        {"three rotations in one go", rotateThreeTimes, [](MapCanvas&) {}, 0, true, kBlue, 2},
        {"another facet and back in one go", [](MapCanvas& map) { map.setFacet(1); map.setFacet(0); },
         [](MapCanvas&) {}, 0, false, kRed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAgain();
        MapCanvas& map = canvas(); // facet 0, flat: its pictures read as it opened
        ASSERT_EQ(shownColour(), kRed);
        for (qint64 id : {0, 1})
            for (bool rotated : {false, true})
                withhold(id, rotated);

        c.first(map);
        bool secondDone = false;
        // Every file a read opens is held until the picture on show was looked at: until the
        // last read ends it is the one shown before, whatever came back meanwhile.
        const auto lookThenRelease = [&](WithheldFile& file) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(map.Facet(), 0);
            EXPECT_FALSE(map.View().Rotated);
            EXPECT_EQ(shownColour(), kRed);
            if (!secondDone) {
                secondDone = true;
                c.whileReading(map);
            }
            releaseWaiting(file);
        };
        const auto settled = [&] { return !map.PicturesPending() && filesRead() >= c.filesRead; };
        while (QTest::qWaitFor([&] { return waitingFile() || settled(); }, kWaitMs))
            if (WithheldFile* file = waitingFile())
                lookThenRelease(*file);
            else
                break;
        ASSERT_TRUE(settled());
        EXPECT_EQ(filesRead(), c.filesRead);

        // One more request: once its read has begun, every earlier read has ended and what it
        // gave has come back, so the picture on show is the one it stays.
        map.setFacet(c.facet == 0 ? 1 : 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return waitingFile() != nullptr; }, kWaitMs));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(map.Facet(), c.facet);
        EXPECT_EQ(map.MapIsRotated(), c.rotated);
        EXPECT_EQ(map.View().Rotated, c.rotated);
        EXPECT_EQ(shownColour(), c.colour);
        while (QTest::qWaitFor([&] { return waitingFile() || !map.PicturesPending(); }, kWaitMs))
            if (WithheldFile* file = waitingFile())
                releaseWaiting(*file);
            else
                break;
    }
}

TEST_F(FacetPictureReaderTest, APointCentredWhileAFacetIsReadIsPlacedByThatFacetsPivots)
{
    store->SetValue("RotateMap", true);
    struct Case {
        const char* name;
        bool movedMeanwhile;
    };
    const MapPoint point{60, 20};
    for (const Case& c : {Case{"the view left alone", false}, Case{"the view moved meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        startAgain();
        MapCanvas& map = canvas(); // facet 0, rotated
        ASSERT_TRUE(map.View().Rotated);
        withhold(1, false).release();
        withhold(1, true).release();

        map.CenterOnPoint(point, 1);
        ASSERT_TRUE(map.PicturesPending());
        if (c.movedMeanwhile)
            map.ZoomTo(2.0, std::nullopt);
        const QPoint offsets(map.View().OffsetX, map.View().OffsetY);
        ASSERT_TRUE(WaitForPictures(map));
        ASSERT_EQ(map.Facet(), 1);
        ASSERT_EQ(map.View().Center_Rotated, QPoint(53, 53));
        if (c.movedMeanwhile)
            EXPECT_EQ(QPoint(map.View().OffsetX, map.View().OffsetY), offsets);
        else
            EXPECT_EQ(map.XYFromCoords(point), QPoint(100, 75)); // the centre of the canvas
    }
}

TEST_F(FacetPictureReaderTest, ACanvasThatGoesWhileItsPicturesAreReadWaitsForTheReadAndTakesNothing)
{
    MapCanvas& map = canvas();
    WithheldFile& rotated = withhold(0, true);
    map.setMapIsRotated(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rotated.waiting(); }, kWaitMs));
    rotated.release();
    destroyCanvas();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rotated.served() == 1; }, kWaitMs));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(); // what the read gave goes nowhere
}

} // namespace
