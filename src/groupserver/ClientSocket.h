#pragma once

#include "groupserver/MemberList.h"
#include "groupserver/MessageSocket.h"
#include "groupserver/ReconnectTimer.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class ClientSocketHost;
class QWidget;
namespace core::model {
class MapMembers;
}
class ServerInfo;

// The link to the group server, one for the whole run: the main window owns it, the map holds
// it as its mySocket and draws its list of the other members. The server speaks first; the
// socket answers each login question whenever it arrives, keeps the member list from the
// server's records, passes chat lines to the chat window and panic calls to the map, obeys
// kick, ban and server messages, and after a link lost by failure reconnects every 60 s.
class ClientSocket : public MessageSocket {
    Q_OBJECT
public:
    explicit ClientSocket(QObject* parent = nullptr);
    ~ClientSocket() override;

    /// The protocol version sent when the server asks.
    qint64 APIVersion = 1;
    /// The other members of the network, in the order the server first reported them, at most
    /// MemberList::MostMembers: the names a server reports beyond them are dropped (and that
    /// logged once a link). The map drops the entries without a name before each picture.
    MemberList Clients;
    /// The server reported the user as an administrator of this network.
    bool IsAdmin = false;
    /// The program itself is closing the link: no reconnect follows its end.
    bool IsDisconnecting = false;
    /// When a message was last received, or last sent by the program's senders, in microseconds
    /// of the program's clock (platform::Clock, which only goes forward); none until the first.
    std::optional<std::int64_t> LastMessage;
    /// Sets LastMessage to now.
    void MarkMessage();
    /// True when no message went either way for at least `microseconds`, or none ever did.
    bool QuietFor(std::int64_t microseconds) const;
    /// The window and map the link reports to; none for a socket on its own.
    ClientSocketHost* Host = nullptr;
    /// Every 60 s after a link lost by failure: connects to the selected network again.
    ReconnectTimer tmrReconnect;

    /// Connects to `network` when it names a server (address, name and a port of at least 1)
    /// and the socket is not connected: Address and Port are taken from it. False otherwise.
    bool ConnectTo(const ServerInfo* network);
    /// True when `network` names a server: an address, a name and a port of at least 1.
    static bool NamesServer(const ServerInfo* network);

    // The member list.
    /// The first member of that name (letter case ignored); null when none.
    std::shared_ptr<core::model::MapMembers> FindMember(const QString& name) const;
    /// Applies a member record to the member of its name; false when there is none.
    bool UpdateMember(const QString& record);
    /// Removes the first member of that name, then marks the map for the window's next repaint.
    void RemoveMember(const QString& name);
    /// Empties the list; the caller redraws.
    void RemoveAllMembers();
    /// The line logged when the server reports more members than the list holds.
    static QString TooManyMembersMessage();

    // The socket's handlers, public so that the program's reactions can be driven directly.
    void Event_Connected() override;
    void Event_Error(qint64 code) override;
    void Event_ReceivedMessage(qint32 command, const QByteArray& payload) override;

protected:
    /// A member's newer record stands for its older one: the key is the member's name.
    QString ReplacementKey(qint32 command, const QByteArray& payload) const override;

private:
    void answerNetwork();
    void answerPassword(const QString& answer);
    void answerDisplayName(const QString& answer);
    void answerPosition(const QString& answer);
    void takeMemberRecord(const QString& record);
    void takeChat(const QByteArray& payload);
    /// Shows `message` and, once it is closed, ends the link for good.
    void refuse(const QString& message);
    void closeForGood();
    /// The window whose link this is (its parent), over which the server's boxes open; null
    /// for a link of no window.
    QWidget* ownerWindow() const;
    bool isOwnName(const QString& name) const;
    void refreshMap();
    /// Marks the map as changed for the window's repaint timer.
    void markMapChanged();
    void reconnect();

    QString mLoginName; // the display name this link logged in with
    bool mTooManyLogged = false; // names were dropped beyond the list's bound, and that logged
};
