#include "ModalScript.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/settings/AppSettings.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapMenuEntry.h"
#include "markers/wndAddMarker.h"
#include "markers/wndToHTML.h"

#include <QLineEdit>
#include "startup/MarkerPackWriter.h"

#include <QDialog>
#include <QDir>
#include <QFile>

using core::app::App;
using namespace core::model;

namespace {

class ContextMenuServicesTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        profile.loadSettings().SetValue("CenterOnPlayer", false);
        QDir().mkpath(profile.resourceFolder() + "/Markers");
    }
    void TearDown() override
    {
        delete wndToHTML::existing();
        delete wndMain::existing();
    }

    MapCanvas& map() { return *wndMain::instance()->cMap; }
    void run(const QString& text)
    {
        const MapMenuEntry entry(text, {});
        map().Menu_Eval(&entry);
    }
    QString userPack() const
    {
        QFile file(profile.resourceFolder() + "/Markers/user.xml");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(ContextMenuServicesTest, TheMainWindowsMapDeletesThroughThePackWriter)
{
    auto camp = std::make_shared<MapMarker>(10, 20, MarkerFacet::Felucca, "OTHER", "Camp", "Camps", App::instance()->Icons);
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("Camps", camp));
    ASSERT_TRUE(userPack().contains("Camp"));
    ASSERT_TRUE(map().Scene().myMarkers->contains(camp)) << "the map draws the application's list";
    map().Interaction().MarkerOver = camp;
    run("Delete Marker");
    EXPECT_FALSE(userPack().contains("Camp"));
    EXPECT_TRUE(App::instance()->Markers.isEmpty());

    // A marker of no pack file stays where it is.
    auto corpse = std::make_shared<MapMarker>(1, 2, MarkerFacet::Felucca, "CORPSE", "Corpse", InternalCategory,
                                              App::instance()->Icons);
    App::instance()->Markers.append(corpse);
    map().Interaction().MarkerOver = corpse;
    run("Delete Marker");
    EXPECT_TRUE(App::instance()->Markers.contains(corpse));
}

TEST_F(ContextMenuServicesTest, TheMarkerWindowsOpenOverTheMainWindow)
{
    wndMain* window = wndMain::instance();
    map().Interaction().MousePosition = MapPoint{12, 34};
    ModalScript script;
    QString openedAt;
    script.then([&](QWidget* dialog) {
        auto* adding = qobject_cast<wndAddMarker*>(dialog);
        ASSERT_NE(adding, nullptr);
        EXPECT_EQ(adding->parentWidget(), window);
        EXPECT_TRUE(map().Interaction().OnMap);
        openedAt = adding->fldX->text() + "," + adding->fldY->text();
        adding->reject();
    });
    run("Add Marker Here");
    EXPECT_EQ(openedAt, "12,34");
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_FALSE(map().Interaction().OnMap);

    map().Interaction().MarkerOver =
        std::make_shared<MapMarker>(5, 6, MarkerFacet::Trammel, "OTHER", "Gate", "Gates", App::instance()->Icons);
    run("Create HTML Link");
    ASSERT_NE(wndToHTML::existing(), nullptr);
    EXPECT_TRUE(wndToHTML::existing()->isVisible());
}

TEST_F(ContextMenuServicesTest, NextCharacterAsksTheMainWindowsClientSelector)
{
    EXPECT_EQ(wndMain::instance()->ClientSelector(), nullptr);
    run("Next Character");
    EXPECT_NE(wndMain::instance()->ClientSelector(), nullptr);
}

} // namespace
