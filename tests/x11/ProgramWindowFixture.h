#pragma once

#include "ProgramWindowsTesting.h"
#include "TestProfile.h"

#include "core/settings/AppSettings.h"
#include "mainwindow/wndMain.h"

#include <QRect>

// The program's main window shown as a real X window under a window manager of the test's,
// on a profile of its own that keeps the map where it is.
class ProgramWindowFixture : public ProfileTest {
protected:
    explicit ProgramWindowFixture(const x11test::WindowManagerCase& wm) : desktop(wm) {}

    void SetUp() override
    {
        ASSERT_TRUE(x11test::readyForProgramWindows(desktop));
        profile.useResourceFolder();
        store = &profile.loadSettings();
        store->SetValue("CenterOnPlayer", false);
    }
    void TearDown() override { delete wndMain::existing(); }

    /// The main window started and shown at `geometry`, once the manager has taken it on.
    wndMain& start(const QRect& geometry)
    {
        window = wndMain::instance();
        window->setIsReady(true);
        window->setGeometry(geometry);
        EXPECT_TRUE(x11test::shownOnServer(reader, *window));
        return *window;
    }

    /// The main window started with the frame the settings hold, once the manager has taken it on.
    wndMain& startAsStored()
    {
        window = wndMain::instance();
        window->setIsReady(true);
        EXPECT_TRUE(x11test::shownOnServer(reader, *window));
        return *window;
    }

    x11test::ManagedDesktop desktop;
    x11test::DisplayReader& reader = desktop.reader;
    core::settings::AppSettings* store = nullptr;
    wndMain* window = nullptr;
};
