// The main window on the sample world: the route from the own character to a destination
// chosen by a double press on a town marker, and the houses of a UOAssist link's reports. Each
// first draws the sample game's Felucca and its route grid. When CORVANDEL_SCREENSHOT_DIR names
// a folder, the pictures are also saved there for a person to look at (under a real display,
// for example xvfb-run with QT_QPA_PLATFORM=xcb).
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/UOMapConverter.h"
#include "gamefiles/modFacets.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "startup/ResourceLoader.h"
#include "startup/SplashProgress.h"
#include "tracking/UOA_API.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace core::model;

namespace {

void copyFolder(const QString& from, const QString& to)
{
    QDirIterator entries(from, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString file = entries.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

class MapScreensTest : public ProfileTest {
protected:
    void SetUp() override
    {
        shots = qEnvironmentVariable("CORVANDEL_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QDir().mkpath(shots);
        profile.useResourceFolder();
        store = &profile.loadSettings();
        store->SetValue("CenterOnPlayer", false);
        store->SetValue("VisibleMarkers", "Towns");
        copyFolder(QStringLiteral(CORVANDEL_BINARY_DIR "/resources/Corvandel"), profile.resourceFolder());
        drawFelucca();
        ResourceLoader loader(std::make_shared<SplashProgress>());
        loader.Run();
        ASSERT_TRUE(App()->enabledMaps.contains(0));
    }
    void TearDown() override { delete wndMain::existing(); }

    static core::app::App* App() { return core::app::App::instance(); }

    // The sample game's Felucca, its pictures and its route grid, as the map-drawing window makes them.
    void drawFelucca()
    {
        QDir().mkpath(modFacets::MapsFolder());
        UOMapConverter converter;
        converter.Facets = {0};
        converter.UOFolder = QStringLiteral(CORVANDEL_BINARY_DIR "/samplegame/Classic Client");
        converter.OutputFolder = modFacets::MapsFolder();
        converter.UseFacetImages = false;
        converter.Start();
        ASSERT_TRUE(converter.Wait(600000));
        QCoreApplication::processEvents();
        ASSERT_EQ(converter.ConvertedFacets(), QList<qint64>{0});
        ASSERT_TRUE(QFile::exists(QDir(modFacets::MapsFolder()).filePath("Felucca.nav")));
    }

    wndMain& start(MapPoint own)
    {
        wndMain* window = wndMain::instance();
        window->setIsReady(true);
        window->setGeometry(20, 20, 960, 700);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        const auto& member = window->cMap->Scene().UserMember;
        member->X = own.X;
        member->Y = own.Y;
        member->Facet = 0;
        member->PositionKnown = true; // as a source's report would
        window->cMap->setFacet(0);
        window->cMap->update();
        QTest::qWait(200);
        return *window;
    }

    std::shared_ptr<MapMarker> marker(const QString& name) const
    {
        for (const auto& m : App()->Markers)
            if (m->Description == name)
                return m;
        return nullptr;
    }

    /// Saves the screen as `name` when pictures were asked for.
    void save(const QString& name)
    {
        if (shots.isEmpty())
            return;
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(name));
    }

    QString shots;
    core::settings::AppSettings* store = nullptr;
};

TEST_F(MapScreensTest, TheRouteFromTheCharacterToATownChosenByADoublePress)
{
    wndMain& window = start(MapPoint{1336, 1997}); // at Harrowmere Gate
    MapCanvas& map = *window.cMap;
    const auto town = marker(QStringLiteral("Harrowmere"));
    ASSERT_TRUE(town);
    map.CenterOnPoint(MapPoint{(1336 + town->X) / 2, (1997 + town->Y) / 2}, 0);
    map.repaint(); // the markers are found where they were last drawn
    const QPoint at = map.XYFromCoords(MapPoint{town->X, town->Y});
    ASSERT_TRUE(map.rect().contains(at));
    // Two presses as Qt reports them: press, release, double press, release.
    QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(&map, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&map, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(map.Scene().Destination);
    EXPECT_EQ((MapPoint{map.Scene().Destination->X, map.Scene().Destination->Y}), (MapPoint{town->X, town->Y}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.Route().Points().size() >= 2; }, 20000));
    EXPECT_EQ(map.Route().Points().first(), QPoint(1336, 1997));
    EXPECT_EQ(map.Route().Points().last(), QPoint(town->X, town->Y));
    save(QStringLiteral("route-to-double-pressed-town.png"));
}

TEST_F(MapScreensTest, HousesDrawnAfterTheHandlersWereCalled)
{
    wndMain& window = start(MapPoint{1480, 1660});
    MapCanvas& map = *window.cMap;
    const auto link = std::make_shared<UOA_API>();
    link->setCurrentFacet(0);
    window.UOA_AddHouseBoat(*link, MapPoint{1452, 1640}, 122); // a tower
    window.UOA_AddHouseBoat(*link, MapPoint{1506, 1682}, 8);   // a medium boat
    for (qint64 dx = 0; dx < 10; ++dx)                         // a house of pieces, an L with a gap
        for (qint64 dy = 0; dy < 8; ++dy)
            if (!(dx >= 6 && dy >= 4) && !(dx == 3 && dy == 2))
                window.UOA_AddHouseBoat(*link, MapPoint{1474 + dx, 1648 + dy}, 16384 + dx);
    for (const MapPoint p : {MapPoint{1494, 1666}, MapPoint{1495, 1666}, MapPoint{1494, 1667}})
        window.UOA_AddHouseBoat(*link, p, 16400); // three pieces: a house symbol
    EXPECT_TRUE(window.posChanged);
    ASSERT_EQ(map.Scene().Houses.Buildings.size(), 2);

    map.setZoomLevel(6.0);
    map.CenterOnPoint(MapPoint{1482, 1660}, 0);
    map.update();
    save(QStringLiteral("houses-after-the-handlers.png"));
    map.setMapIsRotated(true);
    map.CenterOnPoint(MapPoint{1482, 1660}, 0);
    map.update();
    save(QStringLiteral("houses-after-the-handlers-rotated.png"));
}

} // namespace
