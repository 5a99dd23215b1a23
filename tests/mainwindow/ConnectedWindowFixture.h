#pragma once

#include "FakeTrackedCharacter.h"
#include "GroupServerPeer.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/ServerCommand.h"
#include "groupserver/records/ServerInfo.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/wndMain.h"
#include "platform/fake/FakeClock.h"
#include "tracking/ClientSelect.h"

#include <QTest>

#include <memory>

// The main window started against the program's group server run as the peer and logged in to
// it, with one own character, Ann, listed and followed at 1323, 1624 on Trammel. The program's
// clock stands still until a test moves it.
class ConnectedWindowFixture : public ProfileTest {
protected:
    /// Starts the window with centring on the own character stored as `centred`.
    void start(bool centred)
    {
        ASSERT_TRUE(server.running());
        profile.useResourceFolder();
        profile.loadSettings().SetValue("CenterOnPlayer", centred);
        core::app::App::instance()->SelectedNetwork =
            std::make_shared<ServerInfo>(QString(), "Demo", "127.0.0.1", server.port(), "demo");
        // This start really connects, to the server of the test.
        platform::service<MainWindowServices>().OpenConnection = {};
        window = wndMain::instance();
        bool loggedIn = false;
        const QMetaObject::Connection watch = QObject::connect(
            window->cSocket, &MessageSocket::ReceivedMessage,
            [&loggedIn](qint32 command, const QByteArray&) { loggedIn = loggedIn || command == ServerCommand::Admin; });
        window->setIsReady(true);
        const bool answered = QTest::qWaitFor([&] { return loggedIn; }, 5000);
        QObject::disconnect(watch); // the flag is this call's
        ASSERT_TRUE(answered);
        ann = makeCharacter("Ann");
        ann->position = core::model::MapPoint{1323, 1624};
        ann->facet = 1;
        window->EnsureClientSelector().AddBrowserCharacter(ann);
    }
    void TearDown() override { delete wndMain::existing(); }

    mutable GroupServerPeer server;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    wndMain* window = nullptr;
    std::shared_ptr<FakeTrackedCharacter> ann;
};
