#pragma once

#include "StandInUOAssist.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/fake/FakeClock.h"
#include "tracking/UOA_API.h"
#include "tracking/modProc.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <memory>
#include <vector>

// Records a link's position reports as "x,y f<facet> h<health>" (with " dead" when dead), or
// "none f…" for a report without a position.
class LinkReports {
public:
    void watch(UOA_API& link)
    {
        QObject::connect(&link, &UOA_API::CorvandelPosChange,
                         [this](const PositionReport& r) {
                             QString text = r.located ? QStringLiteral("%1,%2").arg(r.x).arg(r.y) : QStringLiteral("none");
                             text += QStringLiteral(" f%1 h%2").arg(r.facet).arg(r.health);
                             if (r.dead)
                                 text += QStringLiteral(" dead");
                             reports << text;
                         });
    }
    QStringList take() { return std::exchange(reports, {}); }

    QStringList reports;
};

// A profile with its settings and the debug log on, a simulated desktop and a clock that moves
// only when the test moves it. Links made here are stopped and gone with the scene.
class UOAssistScene {
public:
    UOAssistScene()
    {
        profile.useResourceFolder();
        profile.loadSettings();
        core::app::App::instance()->LogAll = true;
    }

    ~UOAssistScene()
    {
        for (const auto& link : links) {
            modProc::UnregisterInstance(link->wnd_Proc->Handle());
            link->Stop();
            for (int i = 0; i < 5 && link->IsRunning(); ++i)
                pass(*link, 1000);
        }
        QCoreApplication::processEvents(); // the ended threads let go of their links
        links.clear();
    }

    /// A link to the stand-in, started: its opening and first polling pass have run.
    std::shared_ptr<UOA_API> startLink(const StandInUOAssist& uoa)
    {
        auto link = makeLink(uoa.messageWindow());
        link->Start();
        link->Resume();
        return link;
    }

    std::shared_ptr<UOA_API> makeLink(platform::WindowHandle window)
    {
        auto link = std::make_shared<UOA_API>();
        link->OverridehWnd = window;
        link->RequestTimeout = 5000; // a loaded machine never makes a live stand-in look hung
        reports.watch(*link);
        links.push_back(link);
        return link;
    }

    /// Lets the clock move by `milliseconds` and the link run when its sleep is over.
    bool pass(UOA_API& link, int milliseconds = 10)
    {
        clock->advanceMilliseconds(milliseconds);
        return link.Resume();
    }

    /// The debug log without the lines of the hidden window's procedure.
    QStringList log() const
    {
        QStringList lines = profile.logMessages();
        lines.removeIf([](const QString& line) { return line.startsWith("WindowProc( "); });
        return lines;
    }

    /// Starts the debug log afresh.
    void clearLog()
    {
        core::log::CloseLog();
        QFile::remove(profile.logFile());
    }

    core::settings::AppSettings& settings() { return *core::app::App::instance()->mySettings; }

    TestProfile profile;
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    LinkReports reports;
    std::vector<std::shared_ptr<UOA_API>> links;
};

class UOAssistTest : public ::testing::Test, public UOAssistScene {};
