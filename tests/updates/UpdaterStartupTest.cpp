#include "core/app/App.h"
#include "mainwindow/ProgramParts.h"
#include "platform/Services.h"
#include "platform/fake/FakeInstallers.h"
#include "updates/ProgramUpdateCheck.h"
#include "updates/UpdaterWindow.h"
#include "DownloadedInstaller.h"
#include "ModalScript.h"
#include "TestProfile.h"

#include <gtest/gtest.h>

using core::app::App;

namespace {

// At start-up no event loop runs yet: an installer started from the updater window must end
// the opening through the quit request, so that nothing after the update check opens.
TEST(UpdaterAtStartup, AnInstallerStartedDuringTheOpeningEndsIt)
{
    TestProfile profile;
    platform::ScopedService<platform::Installers, platform::FakeInstallers> installers;
    const DownloadedInstaller installer;
    ModalScript script;
    script.then(installer.arrives());
    App& app = *App::instance();
    bool opened = false;
    app.setUpperSteps({[] {
                           UpdateManifest::EntryReading entry;
                           entry.build = 170;
                           entry.downloadAddress = "https://updates.example/files/Setup.exe";
                           ProgramUpdateCheck::ShowUpdaterWindow(entry, "Corvandel", QImage(), true,
                                                                QSslConfiguration::defaultConfiguration());
                       },
                       nullptr, [&opened] { opened = true; }});
    app.Event_Opening();
    ProgramParts::Connect(app); // the program's own steps again

    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(installers->launched.size(), 1u);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_FALSE(opened);
}

} // namespace
