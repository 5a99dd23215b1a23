// The map of the sample world as a user sees it: the default resource set's overlay file
// switched on, the own character with its trail, and members of the group around Harrowmere.
// With CORVANDEL_SCREENSHOT_DIR set the shown canvas is also saved there as map-layers.png
// (run under xvfb-run with QT_QPA_PLATFORM=xcb for a real window).
#include "MapCanvasFixture.h"

#include "core/model/MapMembers.h"
#include "core/model/Overlay.h"
#include "core/model/TrailPosition.h"
#include "gamefiles/UOMapConverter.h"
#include "groupserver/ClientSocket.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <QDir>
#include <QTest>

using namespace core::model;

namespace {

const QString kClassic = QStringLiteral(CORVANDEL_BINARY_DIR "/samplegame/Classic Client");
const QString kOverlays = QStringLiteral(CORVANDEL_BINARY_DIR "/resources/Corvandel/Overlays/Regions.xml");

class MapPictureShotTest : public ProfileTest {
protected:
    /// Draws Felucca of the sample game into `maps`; false when the converter failed.
    bool drawFelucca(const QString& maps)
    {
        UOMapConverter converter;
        converter.Facets = {0};
        converter.UOFolder = kClassic;
        converter.OutputFolder = maps;
        converter.BuildRoutes = false;
        converter.JPEGQuality = 85;
        bool finished = false;
        QObject::connect(&converter, &UOMapConverter::Finished, [&finished] { finished = true; });
        converter.Start();
        return QTest::qWaitFor([&finished] { return finished; }, 120000) && converter.Wait(60000)
            && QFileInfo::exists(QDir(maps).filePath("Felucca.jpg"));
    }
};

TEST_F(MapPictureShotTest, SampleWorldWithOverlaysTrailAndMembers)
{
    ASSERT_TRUE(QFileInfo::exists(kOverlays)) << "the build makes the default resource set";
    const QString maps = profile.temporary() + QStringLiteral("/Maps");
    QDir().mkpath(maps);
    ASSERT_TRUE(drawFelucca(maps));
    auto& store = profile.loadSettings();
    store.SetValue("CenterOnPlayer", true);
    store.SetValue("TrailEnabled", true);
    store.SetValue("IdleEnabled", true);
    core::app::App::instance()->enabledMaps = {0};
    auto felucca = std::make_shared<MapFacet>(0, QDir(maps).filePath("Felucca.jpg"), QDir(maps).filePath("Felucca_rot.jpg"));

    auto regions = std::make_shared<Overlay>(kOverlays);
    ASSERT_FALSE(regions->Parts.isEmpty());
    regions->Enabled = true;
    core::app::App::instance()->AllOverlays = {regions};

    MapCanvas canvas(nullptr, [&](qint64) { return felucca; });
    canvas.resize(900, 650);
    canvas.setZoomLevel(1.0);
    MapScene& scene = canvas.Scene();
    scene.UserMember = std::make_shared<MapMembers>("Wanderer|1452,1740,0,85,0,0", &store);
    ClientSocket socket;
    const QStringList others = {"Mirela|1340,1620,0,100,0,0", "Torvald|1600,1820,0,40,1,0", "Quill|1250,1900,0,0,0,1",
                                "Senna|1700,1560,1,70,0,0", "Brannoc|1150,1700,0,90,0,0"};
    const qint64 now = platform::service<platform::Clock>().ticks();
    for (const QString& record : others) {
        socket.Clients << std::make_shared<MapMembers>(record, &store);
        socket.Clients.last()->LastUpdate = now;
    }
    socket.Clients.last()->LastUpdate = now - 10 * 60 * 60; // silent for ten minutes: idle
    scene.mySocket = &socket;
    for (int i = 0; i < 45; ++i)
        scene.MovementTrail << std::make_shared<TrailPosition>(1452 - i * 3, 1740 - (i * i) / 12, 0);
    canvas.LoadSettings();

    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    QCoreApplication::processEvents();
    const QImage shown = canvas.grab().toImage();
    ASSERT_FALSE(shown.isNull());
    // The own character stands in the middle, drawn over the map.
    EXPECT_EQ(canvas.XYFromCoords(MapPoint{1452, 1740}), QPoint(450, 325));
    const QString folder = qEnvironmentVariable("CORVANDEL_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(shown.save(QDir(folder).filePath("map-layers.png")));
    }
    scene.mySocket = nullptr;
    core::app::App::instance()->AllOverlays.clear();
}

} // namespace
