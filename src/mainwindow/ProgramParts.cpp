#include "mainwindow/ProgramParts.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "gamefiles/RouteGridStep.h"
#include "gamefiles/modFacets.h"
#include "kit/KitFrameStyle.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "mapview/tools/MapOverlayControls.h"
#include "menus/MapMainMenu.h"
#include "menus/controls/MapMenuBar.h"
#include "navigation/NavRouteGridStep.h"
#include "settings/wndSettings.h"
#include "startup/wndSplash.h"
#include "updates/OSVersionInformation.h"
#include "updates/ProgramUpdateCheck.h"

#include <QApplication>
#include <QMenu>

#include <memory>
#include <vector>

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

/// The menu bar strip's overflow: the main window's menus of `titles` (each a top title;
/// any other text gives no menu), as submenus of one pop-up at `at`.
void popUpStripMenus(const QStringList& titles, QPoint at)
{
    if (wndMain* main = wndMain::existing())
        main->MainMenu().PopUpTitles(titles, at);
}

} // namespace

VersionChecker StartupVersionChecker()
{
    return ProgramUpdateCheck::MakeChecker();
}

void Connect(App& app)
{
    // The frames of Qt's own lists and text views stay whole at fractional screen scales, as the
    // kit's do.
    QApplication::setStyle(new KitFrameStyle);

    // The start-up road.
    app.setUpperSteps({checkForUpdates, systemVersion, [] { modFacets::CheckMapsAtStartup(); }});
    modFacets::SetStartupContinuation([] { wndSplash::instance()->show(); });
    wndSplash::SetHandOver([] { wndMain::instance()->setIsReady(true); });

    // The map's on-map controls.
    MapCanvas::SetControlsMaker([](MapCanvas& map) { return std::make_unique<MapOverlayControls>(&map); });

    // The menu bar strip's overflow pops up the main window's menus.
    MapMenuBar::SetMainMenuPopUp(popUpStripMenus);

    // The map converter's route grids.
    RouteGridStep::Install(std::make_shared<NavRouteGridStep>());

    // The settings window applies its options to the main window and its map.
    wndSettings::SetHost({[]() -> QWidget* { return wndMain::existing(); },
                          []() -> MapCanvas* { return wndMain::existing() ? wndMain::existing()->cMap : nullptr; }});
}

} // namespace ProgramParts
