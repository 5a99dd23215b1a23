#include "mainwindow/wndMain.h"

#include "core/App.h"
#include "core/MapMarker.h"
#include "core/MarkerFacet.h"
#include "core/Version.h"
#include "core/modGlobal.h"
#include "mapview/MapCanvas.h"
#include "startup/wndSplash.h"

#include <QTimer>
#include <QVBoxLayout>

wndMain::wndMain() : QWidget(nullptr, Qt::Window), cMap(new MapCanvas(this)), tmrLink(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(600, 401);
    setMinimumSize(210, 175);
    setMaximumSize(32000, 32000);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cMap);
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

void wndMain::Event_Opening()
{
    setWindowTitle(Title());
    shareMarkerList();
}

void wndMain::shareMarkerList()
{
    if (App* app = App::instance())
        cMap->myMarkers = &app->Markers;
}

void wndMain::setIsReady(bool ready)
{
    if (ready && !mIsReady)
        runStartSequence();
    mIsReady = ready;
    cMap->update();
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
    modGlobal::LogMessage(QStringLiteral("Making sure the Splash Screen is hidden."));
    // Only the splash that is there: asking for a new one would start loading again.
    if (wndSplash* splash = wndSplash::existing())
        splash->hide();
}

void wndMain::placeStartupMarker()
{
    const App* app = App::instance();
    if (!app || !app->OpenProtocol)
        return;
    modGlobal::LogMessage(QStringLiteral("Adding marker from URL Protocol."));
    const TextDictionary<QString>& link = *app->OpenProtocol;
    auto marker = std::make_shared<MapMarker>(modGlobal::ValInteger(link.value(QStringLiteral("x"))),
                                              modGlobal::ValInteger(link.value(QStringLiteral("y"))),
                                              modGlobal::MapFacetToMarkerFacet(modGlobal::ValInteger(link.value(QStringLiteral("facet")))),
                                              QStringLiteral("CORPSE"), link.value(QStringLiteral("name")),
                                              QStringLiteral("$Internal$"));
    cMap->myMarkers->append(marker);
    cMap->Destination = marker;
}

void wndMain::tmrLink_Action()
{
    // The hand-over file of a second start is read here.
}
