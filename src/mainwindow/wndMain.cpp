#include "mainwindow/wndMain.h"

#include "core/App.h"
#include "core/AppSettings.h"
#include "core/Version.h"
#include "core/WindowExtensions.h"
#include "mapview/MapCanvas.h"
#include "platform/OwnWindows.h"
#include "platform/Services.h"

#include <QCloseEvent>
#include <QVBoxLayout>

wndMain::wndMain() : QWidget(nullptr, Qt::Window), cMap(new MapCanvas(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(600, 401);
    setMinimumSize(210, 175);
    setMaximumSize(32000, 32000);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cMap);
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
}

void wndMain::setIsReady(bool ready)
{
    if (ready)
        show();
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
    App::instance()->mySettings->SetValue(QStringLiteral("HasBorder"), !border);
}

void wndMain::setIsOnTop(bool on)
{
    mIsOnTop = on;
    WindowExtensions::Topmost(*this, on);
}
