#pragma once

#include "FakeLayerObserver.h"
#include "SettingsWindowFixture.h"
#include "TestFacets.h"

#include "core/model/Overlay.h"
#include "core/model/OverlayOval.h"
#include "groupserver/records/ServerInfo.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"
#include "kit/listbox/lbBody.h"
#include "kit/propertylist/VexlinPropertyList.h"
#include "mapview/MapCanvas.h"
#include "platform/Clock.h"
#include "platform/fake/FakeClock.h"
#include "settings/OverlaysPage.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

// The settings window's Networks and Overlays pages, driven through their lists as a user
// would: clicks in the value cells, in-place edits ended with Return. A map canvas over a
// one-coloured facet (red) stands in for the main window's map once a test asks for it.
class SettingsPagesTest : public SettingsWindowTest {
protected:
    using Types = PropertyListChild::Types;

    /// The window on the page of that index (4 Networks, 5 Overlays).
    wndSettings& openOn(int page)
    {
        wndSettings& w = open();
        w.TabPanel1->setCurrentIndex(page);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    static void clickCell(VexlinPropertyList& list, qint64 row, qint64 column)
    {
        ASSERT_GE(row, 0);
        std::optional<QRectF> cell = list.CellBounds(row, column);
        ASSERT_TRUE(cell);
        if (!QRectF(list.lbBody_()->viewport()->rect()).contains(cell->center())) {
            list.setScrollPosition(row);
            cell = list.CellBounds(row, column);
        }
        QTest::mouseClick(list.lbBody_()->viewport(), Qt::LeftButton, Qt::NoModifier, cell->center().toPoint());
    }
    /// Types `text` over the row's value in its in-place editor and ends the edit with `end`.
    static void editInPlace(VexlinPropertyList& list, qint64 row, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        clickCell(list, row, 1);
        QLineEdit* editor = list.ActiveCell();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, end);
    }
    static qint64 rowOf(const VexlinPropertyList& list, const PropertyListChildPtr& child)
    {
        return list.RowOfChild(child);
    }
    /// The row `name` of the first header `header`.
    static PropertyListChildPtr child(const VexlinPropertyList& list, const QString& header, const QString& name)
    {
        const PropertyListHeaderPtr found = list.FindHeader(header);
        return found ? found->Child(name) : nullptr;
    }
    static QStringList values(const PropertyListHeader& header)
    {
        QStringList texts;
        for (const PropertyListChildPtr& row : header.Children)
            texts << row->Value;
        return texts;
    }

    /// An overlay of file `file` in the resource folder's "Overlays" (never read: the name
    /// and the options are set here), enabled, with one filled circle over the whole view in
    /// `colour` (a circle's alpha is its opacity).
    std::shared_ptr<core::model::Overlay> addOverlay(const QString& file, const QString& name,
                                                     core::settings::Colour colour = {0, 200, 0, 255})
    {
        auto overlay = std::make_shared<core::model::Overlay>(profile.resourceFolder() + "/Overlays/" + file);
        overlay->Name = name;
        overlay->Enabled = true;
        auto circle = std::make_shared<core::model::OverlayOval>(100, 75, 1000, true);
        circle->ForeColor = colour;
        circle->Facet = 0;
        overlay->Parts << circle;
        core::app::App::instance()->AllOverlays << overlay;
        return overlay;
    }

    /// The main window's map, made on first use: 200 × 150 points over facet 0 at zoom 1.
    MapCanvas& map()
    {
        if (!mMap) {
            settings->SetValue("CenterOnPlayer", false);
            facets.add(0, QSize(400, 400), Qt::red, Qt::blue);
            mMap = std::make_unique<MapCanvas>(nullptr, facets.source());
            mMap->resize(200, 150);
            mMap->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(mMap.get()));
            MapCanvas* canvas = mMap.get();
            wndSettings::SetHost({{}, [canvas] { return canvas; }});
            settle();
        }
        return *mMap;
    }
    /// The colour of the map's picture at its middle, repainted now.
    QColor middleOfMap()
    {
        QImage picture(map().size(), QImage::Format_RGB32);
        QPainter g(&picture);
        map().Repaint_(g);
        return picture.pixelColor(picture.width() / 2, picture.height() / 2);
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    /// How many times `action` had the map painted.
    int paintsDuring(const std::function<void()>& action)
    {
        map();
        return mapPaintsDuring(action);
    }
    /// The stored value in its file form; "<none>" for a key the store lacks.
    QString text(const QString& key) const
    {
        if (!settings->Contains(key))
            return QStringLiteral("<none>");
        return core::settings::AppSettings::TextForm(settings->StoredValue(key, QString()));
    }

    void TearDown() override
    {
        SettingsWindowTest::TearDown();
        if (VexlinColorPickerWindow* selector = VexlinColorPickerWindow::existing())
            delete selector;
        mMap.reset();
    }

    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    TestFacets facets{profile.temporary() + QStringLiteral("/facets")};

private:
    std::unique_ptr<MapCanvas> mMap;
};
