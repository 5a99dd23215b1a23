#pragma once

#include "FakeLayerObserver.h"
#include "MapPointPrinting.h"
#include "TestFacets.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapMenuServices.h"
#include "mapview/tools/MapOverlayControls.h"
#include "platform/Clock.h"
#include "platform/fake/FakeClock.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>



// The context menu's pop-up dismissed at once, so that no right click waits in a menu.
class DismissedMenus : public MapMenuServices {
public:
    const MapMenuEntry* PopUp(const MapMenuEntry&, QPoint, QWidget*) override { return nullptr; }
};

// A shown canvas of 200 × 150 points over facet 0, a 400 × 400 picture, with centring on the
// own character off, the clock standing still until the test moves it.
class MapCanvasFixture : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        core::app::App::instance()->LogAll = true;
        store = &profile.loadSettings();
        store->SetValue("CenterOnPlayer", false);
        // The map's own tests look at the picture under where the pills would lie; the tests
        // of the controls switch them on.
        store->SetValue("ctlshow", false);
        facets.add(0, QSize(400, 400), Qt::red, Qt::blue);
    }

    MapCanvas& canvas()
    {
        if (!mCanvas) {
            mCanvas = std::make_unique<MapCanvas>(nullptr, facets.source());
            mCanvas->setMenuServices(std::make_shared<DismissedMenus>());
            mCanvas->resize(200, 150);
            mCanvas->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(mCanvas.get()));
            settle();
        }
        return *mCanvas;
    }

    /// The canvas goes; the next canvas() makes a new one.
    void destroyCanvas() { mCanvas.reset(); }
    /// The canvas's picture, repainted into a new picture of its size.
    QImage paint()
    {
        QImage picture(canvas().size(), QImage::Format_RGB32);
        QPainter g(&picture);
        canvas().Repaint_(g);
        return picture;
    }

    QPoint offsets() { return QPoint(canvas().View().OffsetX, canvas().View().OffsetY); }

    /// Puts the picture's pixel (0, 0) at `at`; at zoom 1 only.
    void placeView(QPoint at)
    {
        canvas().CenterOnPoint(core::model::MapPoint{100 - at.x(), 75 - at.y()}, canvas().Facet());
        ASSERT_EQ(offsets(), at);
    }

    /// Delivers the repaints asked for so far.
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    /// How many times `action` had the canvas painted.
    int paintsDuring(const std::function<void()>& action) { return mapPaintsDuring(action); }

    QString stored(const QString& key) const
    {
        for (const auto& [name, value] : store->Values()) {
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return core::settings::AppSettings::TextForm(value);
        }
        return QStringLiteral("<absent>");
    }

    /// The on-map controls that the program gives every canvas.
    MapOverlayControls& controls() { return static_cast<MapOverlayControls&>(canvas().Overlay_()); }

    std::shared_ptr<core::model::MapMembers> member(const QString& record)
    {
        return std::make_shared<core::model::MapMembers>(record, store);
    }

    core::settings::AppSettings* store = nullptr;
    TestFacets facets{profile.temporary() + QStringLiteral("/facets")};
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;

private:
    std::unique_ptr<MapCanvas> mCanvas;
};
