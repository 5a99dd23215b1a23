#pragma once

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/MapFacet.h"
#include "platform/Services.h"
#include "platform/fake/FakeSpecialFolders.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

// What a map-canvas benchmark runs in: the application object with settings of its own in a
// temporary folder, run offscreen unless told otherwise, and facet 0 made of two pictures.
class CanvasBenchSetup {
    // Set before the application object is made.
    struct Offscreen {
        Offscreen()
        {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    } mOffscreen;

public:
    CanvasBenchSetup(int& argc, char** argv) : app(argc, argv)
    {
        folders->preferencesPath = folder.path().toStdString();
        app.mySettings = std::make_unique<core::settings::AppSettings>();
    }

    /// Facet 0 from `flat` and `rotated`, saved as JPEG files and preloaded; the only facet listed.
    std::shared_ptr<MapFacet> facet(const QImage& flat, const QImage& rotated)
    {
        const QString flatFile = QDir(folder.path()).filePath(QStringLiteral("Felucca.jpg"));
        const QString rotatedFile = QDir(folder.path()).filePath(QStringLiteral("Felucca_rot.jpg"));
        flat.save(flatFile, "JPG", 85);
        rotated.save(rotatedFile, "JPG", 85);
        auto made = std::make_shared<MapFacet>(0, flatFile, rotatedFile);
        made->Preload();
        app.enabledMaps = {0};
        return made;
    }

    core::app::App app;
    QTemporaryDir folder;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> folders;
};
