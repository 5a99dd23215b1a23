#pragma once

#include "TestProfile.h"

#include "core/settings/AppSettings.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapHost.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOA_API.h"

#include <QList>
#include <QStringList>

#include <memory>

// The window that holds the map, as the map's controls and menus see it: its client selector
// (made on first need unless a test gives one), its socket (never connected unless a test
// connects it), whether "Go" is offered, its border and stay-on-top, the connections it was asked to open, each with the
// settings file as it stood at that moment, the notices it was asked to show, and an idle
// UOAssist link.
class FakeWindowHost : public MapHost {
public:
    bool isMinimized() const override { return false; }
    bool IsReady() const override { return true; }
    void ToggleBorder() override { border = !border; }
    bool HasBorder() const override { return border; }
    bool IsOnTop() const override { return onTop; }
    void setIsOnTop(bool on) override { onTop = on; }
    bool FollowedIsEnhancedClient() const override
    {
        return followedEnhanced || (selector && selector->Followed() && selector->Followed()->IsEnhancedClient());
    }
    ClientSelect* ClientSelector() const override { return selector.get(); }
    ClientSelect& EnsureClientSelector() override
    {
        if (!selector)
            selector = std::make_unique<ClientSelect>();
        return *selector;
    }
    bool GoAvailable() const override { return goAvailable; }
    ClientSocket* Socket() const override { return &socket; }
    void OpenConnection() override
    {
        opened << socket.Address + QLatin1Char(':') + QString::number(socket.Port);
        settingsAtConnection << QString::fromUtf8(readFile(core::settings::AppSettings::SettingsFilePath()));
        disconnectingAtConnection << socket.IsDisconnecting;
    }

    /// The UOAssist link typing asks for a game window: an idle one, which knows none.
    UOA_API& UOA_API1() const override { return *link; }
    qint64 FollowedWindowHandle() const override { return followedWindow; }
    void ShowNotice(const QString& text) const override { notices << text; }

    mutable ClientSocket socket;
    std::shared_ptr<UOA_API> link = std::make_shared<UOA_API>();
    std::unique_ptr<ClientSelect> selector;
    bool goAvailable = false;
    bool border = true; // the window's title bar
    bool onTop = false;
    qint64 followedWindow = 0; // none followed unless a test follows one
    bool followedEnhanced = false;
    QStringList opened;
    QStringList settingsAtConnection;
    QList<bool> disconnectingAtConnection;
    mutable QStringList notices;
};
