#pragma once

#include "mapview/MapHost.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOA_API.h"

#include <QStringList>

#include <memory>

// The main window as typing into the game sees it: the followed character's window and kind,
// the UOAssist link to ask (an idle one unless a test gives another), and the notices it was
// asked to show.
class FakeMapHost final : public MapHost {
public:
    bool isMinimized() const override { return false; }
    bool IsReady() const override { return true; }
    void ToggleBorder() override {}
    bool IsOnTop() const override { return false; }
    void setIsOnTop(bool) override {}
    qint64 FollowedWindowHandle() const override { return followedWindow; }
    bool FollowedIsEnhancedClient() const override { return followedEnhanced; }
    UOA_API& UOA_API1() const override { return *link; }
    ClientSelect& EnsureClientSelector() override { return selector; }
    void ShowNotice(const QString& text) const override { notices << text; }

    ClientSelect selector;

    qint64 followedWindow = 0;
    bool followedEnhanced = false;
    std::shared_ptr<UOA_API> link = std::make_shared<UOA_API>();
    mutable QStringList notices;
};
