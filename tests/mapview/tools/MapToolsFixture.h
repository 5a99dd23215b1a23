#pragma once

#include "../MapCanvasFixture.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/settings/TextDictionary.h"

#include <QPainter>

// The map canvas with its controls switched on, known marker categories and markers.
class MapToolsFixture : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        store->SetValue("ctlshow", true);
        core::app::App::instance()->MarkerIDs = std::make_shared<core::settings::TextDictionary<QString>>();
    }

    /// The canvas at `size`, its controls' settings read again, painted once.
    MapOverlayControls& shownAt(QSize size)
    {
        canvas().resize(size);
        controls().LoadSettings();
        paintControls();
        return controls();
    }

    /// One picture of the canvas, drawn into an image of its size as the canvas draws it.
    QImage paintControls()
    {
        QImage picture(canvas().size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::darkGreen);
        QPainter g(&picture);
        canvas().Repaint_(g);
        return picture;
    }

    void knowCategories(const QStringList& names)
    {
        for (const QString& name : names)
            core::app::App::instance()->MarkerIDs->insert(name, name + QStringLiteral(".xml"));
    }

    std::shared_ptr<core::model::MapMarker> addMarker(const QString& name, qint64 x, qint64 y, qint64 facet,
                                                      const QString& category = QStringLiteral("Towns"))
    {
        auto marker = std::make_shared<core::model::MapMarker>(x, y, core::model::MarkerFacet(facet), "OTHER", name,
                                                               category, core::app::App::instance()->Icons);
        canvas().Scene().myMarkers->append(marker);
        return marker;
    }
};
