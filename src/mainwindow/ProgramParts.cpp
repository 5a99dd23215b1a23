#include "mainwindow/ProgramParts.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/ui/NamedPictures.h"
#include "gamefiles/RouteGridStep.h"
#include "gamefiles/modFacets.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "mapview/tools/MapOverlayControls.h"
#include "navigation/NavRouteGridStep.h"
#include "startup/wndSplash.h"
#include "updates/OSVersionInformation.h"

using core::app::App;

namespace ProgramParts {
namespace {

void checkForUpdates()
{
    StartupVersionChecker().CheckForNewVersion(true);
}

QString systemVersion()
{
    OSVersionInformation::Build();
    return OSVersionInformation::mVersionString();
}

} // namespace

VersionChecker StartupVersionChecker()
{
    VersionChecker checker(core::app::Version::ProductName(), VersionChecker::DefaultServiceAddress(),
                           core::ui::NamedPictures::logo_64x64());
    checker.UseActualFilename = true;
    return checker;
}

void Connect(App& app)
{
    // The start-up road.
    app.setUpperSteps({checkForUpdates, systemVersion, [] { modFacets::CheckMapsAtStartup(); }});
    modFacets::SetStartupContinuation([] { wndSplash::instance()->show(); });
    wndSplash::SetHandOver([] { wndMain::instance()->setIsReady(true); });

    // The map's on-map controls.
    MapCanvas::SetControlsMaker([](MapCanvas& map) { return std::make_unique<MapOverlayControls>(&map); });

    // The map converter's route grids.
    RouteGridStep::Install(std::make_shared<NavRouteGridStep>());
}

} // namespace ProgramParts
