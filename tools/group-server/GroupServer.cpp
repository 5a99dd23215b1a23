/*
 * Keeps a local group server running: it wraps each accepted socket in a ServerConnection and
 * sends records, chat and departures to the members of a network. The state shared by the methods
 * is the list of connections and the table of the server's own members, who have no socket but
 * count in nameInUse() and recordsOf(). Nobody can connect before listen() has succeeded. A
 * connection enters the list in accept() and leaves it in connectionClosed(), which also tells the
 * others. Network and member names are compared without regard to case.
 */
#include "GroupServer.h"

#include "ServerConnection.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

enum : qint32 { Members = 5, MemberLeft = 6, Chat = 7, Kicked = 996, Banned = 997, ServerClosing = 999 };

} // namespace

GroupServer::GroupServer(Options options, QObject* parent)
    : QObject(parent), mOptions(std::move(options)), mListener(new QTcpServer(this))
{
    connect(mListener, &QTcpServer::newConnection, this, &GroupServer::accept);
}

GroupServer::~GroupServer() = default;

bool GroupServer::listen(quint16 port)
{
    // Bound to the loopback address, so only programs on this machine can connect. Port 0 lets the
    // system choose one, which port() then returns.
    return mListener->listen(QHostAddress::LocalHost, port);
}

quint16 GroupServer::port() const
{
    return mListener->serverPort();
}

void GroupServer::accept()
{
    // Takes every waiting socket; the loop ends when the listener returns null.
    while (QTcpSocket* socket = mListener->nextPendingConnection())
        mConnections.append(new ServerConnection(*this, socket, mNextId++));
}

// The pointer leads into the options' own list, so kick() can add a ban through it. It holds only
// while that list is unchanged, and is null for an unknown name.
GroupServer::Network* GroupServer::findNetwork(const QString& name)
{
    for (Network& network : mOptions.networks)
        if (network.name.compare(name, Qt::CaseInsensitive) == 0)
            return &network;
    return nullptr;
}

QString GroupServer::firstNetwork() const
{
    return mOptions.networks.isEmpty() ? QString() : mOptions.networks.constFirst().name;
}

// Own members of every network are searched, and so are all logged-in connections, so a name is
// unique across the whole server.
bool GroupServer::nameInUse(const QString& name) const
{
    if (mOptions.takenNames.contains(name, Qt::CaseInsensitive))
        return true;
    for (const ServerConnection* connection : mConnections)
        if (connection->loggedIn() && connection->name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    for (const auto& members : mOwnMembers)
        for (auto it = members.cbegin(); it != members.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

bool GroupServer::isAdmin(const QString& name) const
{
    return mOptions.admins.contains(name, Qt::CaseInsensitive);
}

QList<ServerConnection*> GroupServer::membersOf(const QString& network) const
{
    QList<ServerConnection*> members;
    for (ServerConnection* connection : mConnections)
        if (connection->loggedIn() && connection->network().compare(network, Qt::CaseInsensitive) == 0)
            members.append(connection);
    return members;
}

QStringList GroupServer::recordsOf(const QString& network, const ServerConnection* except) const
{
    QStringList records;
    for (const ServerConnection* member : membersOf(network))
        if (member != except && !member->record().isEmpty())
            records.append(member->record());
    for (const QString& record : mOwnMembers.value(network.toLower()))
        records.append(record);
    return records;
}

void GroupServer::sendToMembers(qint32 command, const QByteArray& payload)
{
    for (ServerConnection* connection : mConnections)
        if (connection->loggedIn())
            connection->send(command, payload);
}

void GroupServer::sendRawToAll(const QByteArray& bytes)
{
    for (ServerConnection* connection : mConnections)
        connection->sendRaw(bytes);
}

void GroupServer::kick(const QString& name, const QString& reason, bool ban)
{
    for (ServerConnection* connection : mConnections) {
        if (!connection->loggedIn() || connection->name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (ban)
            if (Network* network = findNetwork(connection->network()))
                network->banned.append(connection->name());
        report(QStringLiteral("%1 %2").arg(QLatin1String(ban ? "banned" : "kicked"), connection->name()));
        connection->send(ban ? Banned : Kicked, reason.toUtf8());
        connection->closeAfterSending();
        // Only the first match is closed. Leaving at once also means the loop does not go on over
        // a list that closing may have changed.
        return;
    }
}

void GroupServer::closeDown()
{
    // Works on a copy, because closing a connection can lead to connectionClosed(), which removes
    // it from mConnections.
    const QList<ServerConnection*> connections = mConnections;
    for (ServerConnection* connection : connections) {
        connection->send(ServerClosing, QByteArray());
        connection->closeAfterSending();
    }
}

void GroupServer::dropAll()
{
    const QList<ServerConnection*> connections = mConnections;
    for (ServerConnection* connection : connections)
        connection->abort();
}

void GroupServer::setChunkSize(int bytes)
{
    mChunkSize = std::max(0, bytes);
}

void GroupServer::setBatching(bool on)
{
    mBatching = on;
}

void GroupServer::setOwnMember(const QString& network, const QString& record)
{
    // The name is the part before the first bar: "Aldric|10,20" gives "Aldric". A later record
    // with that name replaces the earlier one.
    const QString name = record.section(QLatin1Char('|'), 0, 0);
    mOwnMembers[network.toLower()][name] = record;
    for (ServerConnection* member : membersOf(network))
        member->send(Members, record.toUtf8());
}

void GroupServer::removeOwnMember(const QString& network, const QString& name)
{
    // If no such member was there, nobody is told of a departure.
    if (!mOwnMembers[network.toLower()].remove(name))
        return;
    for (ServerConnection* member : membersOf(network))
        member->send(MemberLeft, name.toUtf8());
}

void GroupServer::ownMemberChat(const QString& network, const QString& name, const QString& text)
{
    // A zero byte parts name and text. It must be a char: the literal "\0" would count as an empty
    // string and add nothing.
    for (ServerConnection* member : membersOf(network))
        member->send(Chat, name.toUtf8() + '\0' + text.toUtf8());
}

void GroupServer::connectionClosed(ServerConnection* connection)
{
    // Removed first, so that membersOf() below no longer finds it and the notice goes only to
    // those who remain.
    mConnections.removeAll(connection);
    report(QStringLiteral("closed %1").arg(connection->id()));
    if (connection->loggedIn()) {
        report(QStringLiteral("left %1 %2").arg(connection->id()).arg(connection->name()));
        for (ServerConnection* member : membersOf(connection->network()))
            member->send(MemberLeft, connection->name().toUtf8());
    }
    // Deletion waits for the event loop, so code of the connection that is still running can
    // finish.
    connection->deleteLater();
}
