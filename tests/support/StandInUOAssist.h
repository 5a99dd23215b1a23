#pragma once

#include "platform/SimulatedDesktop.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

// A stand-in for UOAssist on the simulated desktop: its message window (class and title
// "UOASSIST-TP-MSG-WND") and the classic game window beside it (class "Ultima Online"). It
// answers UOAssist's requests from the state a test scripts, keeps the windows registered with
// it and sends them its notifications, also from inside a request, as UOAssist does.
//
// It runs on the caller's thread (its procedure then runs inside the sender's request) or on a
// thread of its own, which a test can make hang (setAnswering(false)).
class StandInUOAssist {
public:
    enum class Runs { OnCallerThread, OnOwnThread };

    struct Request {
        std::uint32_t message;
        std::int64_t wParam;
        std::int64_t lParam;
    };

    explicit StandInUOAssist(platform::SimulatedDesktop& desktop,
                             const QString& gameTitle = QStringLiteral("Ultima Online - Alice (Shard One)"),
                             Runs runs = Runs::OnCallerThread);
    ~StandInUOAssist();
    StandInUOAssist(const StandInUOAssist&) = delete;
    StandInUOAssist& operator=(const StandInUOAssist&) = delete;

    platform::WindowHandle messageWindow() const { return mMessageWindow; }
    platform::WindowHandle gameWindow() const { return mGameWindow; }
    /// UOAssist ends: both windows close.
    void close();

    // The scripted state; any thread.
    void setRegistrationReply(std::int64_t reply);
    void setPosition(std::int64_t x, std::int64_t y);
    void setCoordsReply(std::int64_t packed);
    void setFacet(std::int64_t facet);
    void setShard(const QString& shard);
    void setGameTitle(const QString& title);
    void setUserId(std::int64_t id);
    void setHouseInfo(std::int64_t info);
    void setSkill(std::int64_t skill, std::int64_t shownTimesTen, std::int64_t baseTimesTen, std::int64_t lock);
    /// With false, its own thread takes no more messages from the moment this returns (a hung
    /// UOAssist); with true again it answers what waits.
    void setAnswering(bool answering);
    /// Sends the notification to every registered window while it handles the next request of
    /// that number, before it answers.
    void notifyDuring(std::uint32_t request, std::uint32_t notification, std::int64_t wParam, std::int64_t lParam);

    /// Sends a notification to every registered window now, from the calling thread.
    void notify(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);

    // What it received.
    QList<Request> requests() const;
    int count(std::uint32_t message) const;
    QList<platform::WindowHandle> registeredWindows() const;
    QStringList displayedTexts() const;

private:
    static std::int64_t procedure(platform::WindowHandle window, std::uint32_t message, std::int64_t wParam,
                                  std::int64_t lParam);
    std::int64_t answer(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);
    void openWindows(const QString& gameTitle);
    void sendToRegistered(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);

    platform::SimulatedDesktop& mDesktop;
    platform::WindowHandle mMessageWindow = 0;
    platform::WindowHandle mGameWindow = 0;

    mutable std::mutex mLock;
    std::int64_t mRegistrationReply = 1;
    std::int64_t mCoords = 0;
    std::int64_t mFacet = 0;
    QString mShard = QStringLiteral("Shard One");
    std::int64_t mUserId = 0;
    std::int64_t mHouseInfo = 0;
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> mSkills;
    std::multimap<std::uint32_t, Request> mNotifyDuring;
    QList<Request> mRequests;
    QList<platform::WindowHandle> mRegistered;
    QStringList mDisplayed;

    std::atomic<bool> mAnswering{true};
    std::atomic<bool> mHanging{false};
    std::atomic<bool> mStopping{false};
    std::thread mThread;
};
