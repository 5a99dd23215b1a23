#pragma once

#include "platform/Desktop.h"
#include "tracking/TrackedCharacter.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class UOA_API;
class UOPosition;

// The client selector: the list of the player's characters whose sources exist at the moment,
// in the order they were listed, and the one of them that is followed (its position drives the
// map, the user's own member and the group-server link). It finds the UOAssist links and the
// Enhanced Client source itself (FindClients); the loopback position bridge lists and unlists
// the loopback characters.
//
// The events are raised synchronously inside the operation that causes them, each with the
// selector and one character (null for "none"); an event nobody connected is skipped.
// UI thread only.
class ClientSelect : public QObject {
    Q_OBJECT
public:
    explicit ClientSelect(QObject* parent = nullptr);
    ~ClientSelect() override;

    /// The listed characters in the order they were listed.
    const QList<std::shared_ptr<TrackedCharacter>>& Clients() const { return mClients; }
    /// The followed character: always a listed one, or null.
    std::shared_ptr<TrackedCharacter> Followed() const { return mFollowed; }
    /// The Enhanced Client source, listed by the scan while it is present; null for none.
    std::shared_ptr<UOPosition> ECClient() const { return mECClient; }
    /// Sets the Enhanced Client source, once, at start-up (the main window's reader).
    void setECClient(const std::shared_ptr<UOPosition>& reader) { mECClient = reader; }

    /// Lists a loopback character once; follows it when nothing is followed.
    virtual void AddBrowserCharacter(const std::shared_ptr<TrackedCharacter>& character);
    /// The text under which menus and logs show the character; empty for null.
    virtual QString ClientName(const std::shared_ptr<TrackedCharacter>& character) const;
    /// Rescans the UOAssist windows and the Enhanced Client source.
    virtual void FindClients();
    /// Makes the character (or none) the followed one; a character that is not listed is
    /// ignored.
    virtual void Follow(const std::shared_ptr<TrackedCharacter>& character);
    /// Unlists a loopback character; the following passes on when it was followed.
    virtual void RemoveBrowserCharacter(const std::shared_ptr<TrackedCharacter>& character);
    /// Follows the next listed character (the first after the last); scans when none is listed.
    virtual void SelectNext();
    /// Stops every listed source, at shutdown. The list and the followed character stay.
    virtual void StopAll();

signals:
    void ClientAdded(ClientSelect* selector, const std::shared_ptr<TrackedCharacter>& character);
    void ClientRemoved(ClientSelect* selector, const std::shared_ptr<TrackedCharacter>& character);
    void FollowedChanged(ClientSelect* selector, const std::shared_ptr<TrackedCharacter>& character);

private:
    /// The next top-level window of the class after `after`, whatever its title; 0 when none.
    platform::WindowHandle FindWindowEx(platform::WindowHandle after, const char* windowClass) const;
    /// The place of the UOAssist link that talks to that message window; -1 when none.
    qsizetype IndexOfHandle(platform::WindowHandle window) const;
    void StopClient(const std::shared_ptr<UOA_API>& link);
    void dropClosedLinks(const QList<platform::WindowHandle>& windows);
    void addNewLinks(const QList<platform::WindowHandle>& windows);
    void checkEnhancedClient();
    void unlist(qsizetype index);
    void followFirstOrNone(bool wasFollowing);

    QList<std::shared_ptr<TrackedCharacter>> mClients;
    std::shared_ptr<TrackedCharacter> mFollowed;
    std::shared_ptr<UOPosition> mECClient;
};
