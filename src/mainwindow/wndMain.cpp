#include "mainwindow/wndMain.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/links/MarkerLink.h"
#include "core/links/StartupLinks.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerFacet.h"
#include "core/settings/AppSettings.h"
#include "core/ui/WindowExtensions.h"
#include "gamefiles/modFacets.h"
#include "mainwindow/MainWindowKeys.h"
#include "mapview/MapCanvas.h"
#include "platform/OwnWindows.h"
#include "platform/Services.h"
#include "startup/wndSplash.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace core::app;
using namespace core::links;
using namespace core::model;
using namespace core::ui;

wndMain::wndMain() : QWidget(nullptr, Qt::Window), cMap(new MapCanvas(this)), tmrLink(new QTimer(this)),
      mLinkReader([this](const MarkerLink& link) { placeLinkMarker(link); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(600, 401);
    setMinimumSize(210, 175);
    setMaximumSize(32000, 32000);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cMap);
    cMap->setHost(this);
    tmrLink->setInterval(5000);
    connect(tmrLink, &QTimer::timeout, this, &wndMain::tmrLink_Action);
    Event_Opening();
}

QString wndMain::Title()
{
    QString title = QStringLiteral("Corvandel %1.%2.%3 (Build %4)")
                        .arg(Version::MajorVersion)
                        .arg(Version::MinorVersion)
                        .arg(Version::BugVersion)
                        .arg(Version::NonReleaseVersion);
    if (Version::IsBeta())
        title += QStringLiteral(" BETA");
    return title;
}

wndMain::~wndMain()
{
    modFacets::SetReloadFacetMap({});
}

void wndMain::Event_Opening()
{
    setWindowTitle(Title());
    shareMarkerList();
    // A rebuild of the facet list shows this window's map anew.
    modFacets::SetReloadFacetMap([this] { cMap->ReloadFacetMap(); });
}

void wndMain::shareMarkerList()
{
    if (App* app = App::instance())
        cMap->Scene().myMarkers = &app->Markers;
}

void wndMain::setIsReady(bool ready)
{
    if (ready && !mIsReady)
        runStartSequence();
    mIsReady = ready;
    cMap->update();
}

void wndMain::closeEvent(QCloseEvent* event)
{
    // The map opens where it was left at the next start.
    cMap->SaveView();
    QWidget::closeEvent(event);
}

void wndMain::ToggleBorder()
{
    const bool border = platform::service<platform::OwnWindows>().windowLong(*this, platform::GWL_STYLE)
                        & platform::WS_BORDER;
    WindowExtensions::HasBorder(*this, !border);
    WindowExtensions::Resizable(*this, !border);
    App::instance()->mySettings->SetValue(MainWindowKeys::HasBorder, !border);
}

void wndMain::setIsOnTop(bool on)
{
    mIsOnTop = on;
    WindowExtensions::Topmost(*this, on);
}

void wndMain::runStartSequence()
{
    show();
    hideSplash();
    placeStartupMarker();
    tmrLink->start();
}

void wndMain::hideSplash()
{
    core::log::LogMessage(QStringLiteral("Making sure the Splash Screen is hidden."));
    // Only the splash that is there: asking for a new one would start loading again.
    if (wndSplash* splash = wndSplash::existing())
        splash->hide();
}

void wndMain::placeStartupMarker()
{
    StartupLinks::PlaceMarker([this](const MarkerLink& link) { placeLinkMarker(link); });
}

void wndMain::placeLinkMarker(const MarkerLink& link)
{
    auto marker = std::make_shared<MapMarker>(link.X, link.Y, core::model::MapFacetToMarkerFacet(link.Facet),
                                              QStringLiteral("CORPSE"), link.Description, InternalCategory,
                                              App::instance()->Icons);
    cMap->Scene().myMarkers->append(marker);
    cMap->Scene().Destination = marker;
    cMap->update();
}

void wndMain::tmrLink_Action()
{
    // A file that cannot be read throws; the application's handler reports it and the next
    // tick looks again.
    mLinkReader.Read();
}
