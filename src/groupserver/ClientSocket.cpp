/*
 * Holds the client's side of the group server's conversation: login, member list, chat and
 * reconnecting. At login each request from the server carries its verdict on the previous answer,
 * so the password request says whether the network was accepted, the display name request whether
 * the password was, and the position request whether the name was. Later records update the member
 * list and mark the map for repainting through Host, which may be null. IsDisconnecting decides
 * what follows a lost link: when set, the link stays closed, otherwise the timer tries again.
 */
#include "groupserver/ClientSocket.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMembers.h"
#include "core/model/MemberRecord.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/ValueText.h"
#include "core/ui/Prompts.h"
#include "groupserver/ClientSocketHost.h"
#include "groupserver/ServerCommand.h"
#include "groupserver/ServerPayload.h"
#include "groupserver/records/ServerInfo.h"
#include "groupserver/wndChat.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <utility>

using core::app::App;
using core::model::MapMembers;
using core::model::MemberRecord;
using core::settings::AppSettings;

namespace {

const QString kLineEnd = QStringLiteral("\n");

AppSettings* settings()
{
    App* app = App::instance();
    return app ? app->mySettings.get() : nullptr;
}

// Without a settings store an option counts as switched on.
bool settingOn(const core::settings::SettingOption& option)
{
    AppSettings* store = settings();
    return !store || option.boolean(*store);
}

ServerInfo* selectedNetwork()
{
    App* app = App::instance();
    return app ? app->SelectedNetwork.get() : nullptr;
}

bool isOK(const QString& answer)
{
    return answer.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
}

// Names compare as the member list keeps them: without regard to letter case, cut alike.
bool sameName(const QString& a, const QString& b)
{
    return MemberRecord::KeptName(a).compare(MemberRecord::KeptName(b), Qt::CaseInsensitive) == 0;
}

} // namespace

ClientSocket::ClientSocket(QObject* parent)
    : MessageSocket(parent), tmrReconnect([this] { reconnect(); }, this)
{
}

ClientSocket::~ClientSocket() = default;

bool ClientSocket::NamesServer(const ServerInfo* network)
{
    return network && !network->Address.isEmpty() && !network->Name.isEmpty() && network->Port >= 1;
}

// True means only that Connect was called, not that the link is up. An existing link is left alone
// and gives false.
bool ClientSocket::ConnectTo(const ServerInfo* network)
{
    if (!NamesServer(network) || IsConnected())
        return false;
    Address = network->Address;
    Port = network->Port;
    Connect();
    return true;
}

void ClientSocket::reconnect()
{
    // A link the program closed itself stays closed, even when the timer was already running
    // from an earlier failure.
    if (IsDisconnecting) {
        tmrReconnect.Stop();
        return;
    }
    ConnectTo(selectedNetwork());
}

void ClientSocket::MarkMessage()
{
    LastMessage = platform::service<platform::Clock>().microseconds();
}

// Before the first message the link counts as quiet. With a limit of 5,000,000 and a last message
// at 10,000,000, the answer turns true at 15,000,000.
bool ClientSocket::QuietFor(std::int64_t microseconds) const
{
    return !LastMessage || platform::service<platform::Clock>().microseconds() - *LastMessage >= microseconds;
}

// ---- The member list ----

std::shared_ptr<MapMembers> ClientSocket::FindMember(const QString& name) const
{
    return Clients.find(name);
}

// False means only that the name is not listed, which tells takeMemberRecord to add it. The user's
// own name gives true without taking over the record, so it is not added either.
bool ClientSocket::UpdateMember(const QString& record)
{
    const QString name = MemberRecord::NameOf(record);
    const std::shared_ptr<MapMembers> member = FindMember(name);
    if (!member)
        return false;
    // The record may spell the name with other letter case than the list does; the newer spelling
    // is taken over.
    Clients.rename(member, name);
    if (isOwnName(name))
        return true;
    // Read before Update overwrites them, as the comparison below needs the old values.
    const qint64 oldX = member->X, oldY = member->Y, oldHP = member->HP;
    member->Update(record, false);
    member->LastUpdate = platform::service<platform::Clock>().ticks();
    // A followed member asks for a repaint even when neither position nor HP changed.
    const bool followed = Host && Host->FollowPlayer() == member;
    if (Host && (followed || member->X != oldX || member->Y != oldY || member->HP != oldHP))
        Host->setPosChanged();
    return true;
}

void ClientSocket::RemoveMember(const QString& name)
{
    Clients.removeFirst(name);
    markMapChanged();
}

void ClientSocket::RemoveAllMembers()
{
    Clients.clear();
    // A list that fills up again after this is logged once more.
    mTooManyLogged = false;
}

QString ClientSocket::TooManyMembersMessage()
{
    return QStringLiteral("The group server reports more than %1 members; the members beyond them are not shown.")
        .arg(MemberList::MostMembers);
}

// The name sent at login is tested first, then that of the host's own member; before a login the
// first is empty and is skipped.
bool ClientSocket::isOwnName(const QString& name) const
{
    if (!mLoginName.isEmpty() && sameName(name, mLoginName))
        return true;
    const std::shared_ptr<MapMembers> own = Host ? Host->UserMember() : nullptr;
    return own && sameName(name, own->Username);
}

void ClientSocket::refreshMap()
{
    if (Host)
        Host->RefreshMap();
}

void ClientSocket::markMapChanged()
{
    // The server's records come in slices of frames, each in a turn of the event loop of its
    // own: a repaint asked for at once would draw the whole group once a slice. The window's
    // repaint timer draws the map once for all the records between two of its ticks.
    if (Host)
        Host->setPosChanged();
}

// ---- The link's events ----

void ClientSocket::Event_Connected()
{
    // Rights and login name belong to a single link, so a new one starts without them until the
    // server grants and asks again.
    IsAdmin = false;
    IsDisconnecting = false;
    mLoginName.clear();
    tmrReconnect.Stop();
}

void ClientSocket::Event_Error(qint64 code)
{
    // An error that leaves the link up is only logged. Once the link is gone the members go too,
    // since nothing would update them, and the map is redrawn at once because this happens once
    // and not per record.
    if (!IsConnected()) {
        Disconnect();
        RemoveAllMembers();
        refreshMap();
        if (IsDisconnecting)
            tmrReconnect.Stop();
        else
            tmrReconnect.Start();
    }
    switch (code) {
    case LinkLost:
        core::log::LogMessage(QStringLiteral("Connection to server lost."));
        break;
    case NameNotResolved:
        core::log::LogMessage(QStringLiteral("Name Resolution Error. Verify the server address."));
        break;
    case InvalidPort:
        core::log::LogMessage(QStringLiteral("Invalid Port. Verify that you have supplied the correct port number."));
        break;
    default:
        break;
    }
}

void ClientSocket::Event_ReceivedMessage(qint32 command, const QByteArray& payload)
{
    const QString text = QString::fromUtf8(payload);
    switch (command) {
    case ServerCommand::Version:
        SendMessage(ServerCommand::Version, QString::number(APIVersion));
        break;
    case ServerCommand::Network:
        answerNetwork();
        break;
    case ServerCommand::Password:
        answerPassword(text);
        break;
    case ServerCommand::DisplayName:
        answerDisplayName(text);
        break;
    case ServerCommand::Position:
        answerPosition(text);
        break;
    case ServerCommand::Members:
        takeMemberRecord(text);
        break;
    case ServerCommand::MemberLeft:
        RemoveMember(text);
        break;
    case ServerCommand::Chat:
        // Chat takes the raw bytes because the payload holds both sender and text, which
        // ChatPayload separates.
        takeChat(payload);
        break;
    case ServerCommand::Admin:
        IsAdmin = core::settings::Val(text) > 0;
        break;
    case ServerCommand::Kicked:
        refuse(QStringLiteral("You have been kicked!") + kLineEnd + text);
        break;
    case ServerCommand::Banned:
        refuse(QStringLiteral("You have been banned!") + kLineEnd + text);
        break;
    case ServerCommand::ServerMessage:
        // Unlike a refusal, a message from the server leaves the link open.
        core::ui::ShowMessage(QStringLiteral("Message from server:") + kLineEnd + text, ownerWindow(),
                              core::ui::NoticeOpening::ByItself);
        break;
    case ServerCommand::ServerClosing:
        refuse(QStringLiteral("Server disconnected."));
        break;
    default:
        break;
    }
    // Every command counts as a sign of life for QuietFor, even one the switch does not know.
    MarkMessage();
}

// Two records for "Anna" and "ANNA" share the key "anna". All other commands give an empty key.
QString ClientSocket::ReplacementKey(qint32 command, const QByteArray& payload) const
{
    if (command != ServerCommand::Members)
        return {};
    // Names compare without regard to letter case, as FindMember finds them.
    return MemberRecord::NameOf(QString::fromUtf8(payload)).toCaseFolded();
}

void ClientSocket::answerNetwork()
{
    const ServerInfo* network = selectedNetwork();
    // With no network selected there is nothing to log in to, and retrying would not help, so the
    // link is closed without a new attempt.
    if (!network) {
        closeForGood();
        return;
    }
    SendMessage(ServerCommand::Network, network->Name);
}

void ClientSocket::answerPassword(const QString& answer)
{
    const ServerInfo* network = selectedNetwork();
    if (!network) {
        closeForGood();
        return;
    }
    // This verdict concerns the network name sent by answerNetwork, not a password.
    if (!isOK(answer)) {
        refuse(QStringLiteral("Connection Failed") + kLineEnd + kLineEnd + QStringLiteral("The Network '") + network->Name
               + QStringLiteral("' does not appear to exist on this server."));
        return;
    }
    SendMessage(ServerCommand::Password, ServerPayload::PasswordDigest(network->Password));
}

void ClientSocket::answerDisplayName(const QString& answer)
{
    if (!isOK(answer)) {
        refuse(QStringLiteral("Login Failed") + kLineEnd + kLineEnd + QStringLiteral("Invalid Network Password"));
        return;
    }
    AppSettings* store = settings();
    // Remembered as sent, so isOwnName recognises the user's echoed record even if the setting
    // changes during the session.
    mLoginName = store ? core::settings::CoreOptions::DisplayName.text(*store) : QString();
    SendMessage(ServerCommand::DisplayName, mLoginName);
}

void ClientSocket::answerPosition(const QString& answer)
{
    if (!isOK(answer)) {
        refuse(QStringLiteral("Login Failed") + kLineEnd + kLineEnd
               + QStringLiteral("Display Names must be unique to the server, and contain no spaces or special characters.")
               + kLineEnd + QStringLiteral("You may change your Display Name in File > Settings."));
        return;
    }
    // The login is complete here: the client asks for the member list and for its admin state,
    // which come back as Members and Admin commands.
    SendMessage(ServerCommand::Members, QStringLiteral("UPDATE"));
    SendMessage(ServerCommand::Admin, QByteArray());
}

void ClientSocket::takeMemberRecord(const QString& record)
{
    // The server may echo the user's own record; the user is never another member.
    if (!isOwnName(MemberRecord::NameOf(record)) && !UpdateMember(record)) {
        if (Clients.isFull()) {
            // exchange sets the flag and returns its old value, so a full list is logged at the
            // first surplus record and not at each one.
            if (!std::exchange(mTooManyLogged, true))
                core::log::LogMessage(TooManyMembersMessage());
            return; // nothing changed on the map
        }
        auto member = std::make_shared<MapMembers>(record, settings());
        member->LastUpdate = platform::service<platform::Clock>().ticks();
        Clients.append(member);
    }
    markMapChanged();
}

void ClientSocket::takeChat(const QByteArray& payload)
{
    const ServerPayload::ChatPayload chat = ServerPayload::ChatPayload::Read(payload);
    // Tested before chat, so a panic signal never appears as a chat line, even when the panic
    // option is off and it is dropped.
    if (ServerPayload::IsPanicSignal(chat.Text)) {
        if (settingOn(core::settings::CoreOptions::EnablePanic) && Host)
            Host->setPanicPlayer(FindMember(chat.Sender));
        return;
    }
    if (settingOn(core::settings::CoreOptions::EnableChat))
        wndChat::instance()->AddMessage(chat.Sender, chat.Text, false);
}

// Ends the session after telling the user why. Closing for good keeps the timer from repeating a
// login the server has just turned down.
void ClientSocket::refuse(const QString& message)
{
    // The server's answer comes when it comes, perhaps while the user plays.
    core::ui::ShowMessage(message, ownerWindow(), core::ui::NoticeOpening::ByItself);
    closeForGood();
}

// Null when the parent is not a widget.
QWidget* ClientSocket::ownerWindow() const
{
    // The main window owns its link; the server's boxes are that window's.
    return qobject_cast<QWidget*>(parent());
}

void ClientSocket::closeForGood()
{
    // Set before Disconnect, so that an error event raised by the closing link stops the timer
    // instead of starting it.
    IsDisconnecting = true;
    Disconnect();
}
