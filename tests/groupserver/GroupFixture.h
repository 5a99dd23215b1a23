#pragma once

#include "GroupServerPeer.h"
#include "MessageBoxAnswer.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "core/settings/AppSettings.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/ClientSocketHost.h"
#include "groupserver/ServerCommand.h"
#include "groupserver/records/ServerInfo.h"
#include "groupserver/wndChat.h"
#include "platform/fake/FakeClock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using core::app::App;
using core::model::MapMembers;
using core::settings::AppSettings;

// The main window and map as the socket sees them, recording what they were told.
class FakeHost : public ClientSocketHost {
public:
    std::shared_ptr<MapMembers> UserMember() const override { return own; }
    std::shared_ptr<MapMembers> FollowPlayer() const override { return followed; }
    void setPanicPlayer(const std::shared_ptr<MapMembers>& member) override { panics.append(member); }
    void RefreshMap() override { ++refreshes; }
    void setPosChanged() override { ++posChanges; }
    bool GameTextActive() const override { return gameTextActive; }
    void DisplayText(const QString& text) override { gameTexts.append(text); }

    std::shared_ptr<MapMembers> own;
    std::shared_ptr<MapMembers> followed;
    QList<std::shared_ptr<MapMembers>> panics;
    int refreshes = 0;
    int posChanges = 0;
    bool gameTextActive = false;
    QStringList gameTexts;
};

// A profile with settings, the program's clock standing still, and the user "Ann" whose map
// shows her own member.
class GroupTest : public ProfileTest {
protected:
    void SetUp() override
    {
        settings = &profile.loadSettings();
        settings->SetValue(QStringLiteral("DisplayName"), QStringLiteral("Ann"));
        host.own = std::make_shared<MapMembers>(QStringLiteral("Ann|1323,1624,1,100,0,0"), settings);
    }
    void TearDown() override
    {
        delete wndChat::existing();
        wndChat::setSocket(nullptr);
        wndChat::setUnixClock({});
    }

    /// Makes `network` the selected network, at the server's address.
    void selectNetwork(const QString& name, const QString& password, quint16 port)
    {
        App::instance()->SelectedNetwork =
            std::make_shared<ServerInfo>(QString(), name, QStringLiteral("127.0.0.1"), port, password);
    }

    /// Connects `socket` to the selected network and waits until the login is over: the server
    /// has answered the question for administrators, which the socket asks last.
    bool logIn(ClientSocket& socket)
    {
        if (!socket.Host)
            socket.Host = &host;
        bool answered = false;
        const auto watch = QObject::connect(&socket, &MessageSocket::ReceivedMessage, [&answered](qint32 command, const QByteArray&) {
            answered = answered || command == ServerCommand::Admin;
        });
        const bool started = socket.ConnectTo(App::instance()->SelectedNetwork.get());
        const bool done = started && QTest::qWaitFor([&] { return answered; }, 5000);
        QObject::disconnect(watch);
        return done;
    }

    AppSettings* settings = nullptr;
    FakeHost host;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
};
