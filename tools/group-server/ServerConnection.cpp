/*
 * Drives one client from the first question to the end of its link. Bytes from the socket gather
 * in mIn, where readable() cuts them into frames for handle(); mStage decides which command
 * counts, and after the login loggedInMessage() acts on it, mostly by calling send() on other
 * connections. Output takes a single road: frame() builds it, sendRaw() queues it in mOut and
 * writeSome() passes it to the socket, at once or by timer. Once closed() has set mGone, sending
 * and reading stop.
 */
#include "ServerConnection.h"

#include "GroupServer.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtEndian>

namespace {

// The numbers of the protocol's messages, as this server knows them.
enum : qint32 {
    // During the login the server's question and the client's answer carry the same number.
    Version = 0, NetworkName = 1, Password = 2, DisplayName = 3, Position = 4, Members = 5, MemberLeft = 6,
    Chat = 7, Admin = 9, Kick = 10, Ban = 11, Broadcast = 12, Kicked = 996, Banned = 997, ServerMessage = 998,
};

// Counts the eight header bytes too, as the length field does.
constexpr qint32 kMaximumFrame = 16 * 1024 * 1024;
// The longest chat line relayed, in bytes: the program sends at most 255 characters, and a
// member's window shows a few thousand at most. A longer line is dropped, not relayed.
constexpr qsizetype kLongestChat = 4096;
// The longest display name taken, in characters: the program keeps and shows no more of a
// member's name, so a longer one could not be told from another of the same start.
constexpr qsizetype kLongestName = 255;

// The header is two big-endian numbers, the length of the whole frame and the command. Password
// with "OK" has length 8 + 2 = 10, so it goes out as 00 00 00 0A 00 00 00 02 4F 4B.
QByteArray frame(qint32 command, const QByteArray& payload)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToBigEndian<qint32>(qint32(8 + payload.size()), bytes.data());
    qToBigEndian<qint32>(command, bytes.data() + 4);
    return bytes + payload;
}

// An empty name fails, as the pattern wants at least one character. "|" fails too, which matters
// because record() puts it between name and position.
bool acceptableName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}\\p{N}_-]+$"));
    return name.size() <= kLongestName && pattern.match(name).hasMatch();
}

} // namespace

ServerConnection::ServerConnection(GroupServer& server, QTcpSocket* socket, int id)
    : QObject(&server), mServer(server), mSocket(socket), mId(id)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &ServerConnection::readable);
    connect(socket, &QTcpSocket::disconnected, this, &ServerConnection::closed);
    connect(&mWriter, &QTimer::timeout, this, &ServerConnection::writeSome);
    mServer.report(QStringLiteral("connected %1").arg(mId));
    send(Version, QByteArray());
}

ServerConnection::~ServerConnection() = default;

void ServerConnection::send(qint32 command, const QByteArray& payload)
{
    sendRaw(frame(command, payload));
}

// Bytes join the end of mOut even when they could go out directly, so what still waits from
// earlier calls keeps its place in front. With a chunk size of 4, a frame of 10 bytes leaves as 4,
// 4 and 2.
void ServerConnection::sendRaw(const QByteArray& bytes)
{
    if (mGone)
        return;
    mOut += bytes;
    if (mServer.chunkSize() > 0) {
        mWriter.setInterval(2); // a pause, so that each piece arrives in a read of its own
        if (!mWriter.isActive())
            mWriter.start();
    } else if (mServer.batching()) {
        // A timer of zero fires when control is back in the event loop, so all frames queued until
        // then leave in one write.
        mWriter.setInterval(0);
        mWriter.setSingleShot(true);
        if (!mWriter.isActive())
            mWriter.start();
    } else {
        writeSome();
    }
}

void ServerConnection::writeSome()
{
    if (mGone)
        return;
    const int chunk = mServer.chunkSize();
    const qsizetype count = chunk > 0 ? std::min<qsizetype>(chunk, mOut.size()) : mOut.size();
    if (count > 0) {
        mSocket->write(mOut.left(count));
        // Without the flush the socket could join several pieces in its own buffer.
        mSocket->flush();
        mOut.remove(0, count);
    }
    if (mOut.isEmpty()) {
        mWriter.stop();
        // Batching made the timer fire once; sending in pieces needs it to repeat.
        mWriter.setSingleShot(false);
        if (mCloseWhenSent)
            mSocket->disconnectFromHost();
    }
}

// With bytes still waiting, writeSome() closes the link after the last of them. With none waiting
// no such call would come, so the link is closed here.
void ServerConnection::closeAfterSending()
{
    mCloseWhenSent = true;
    if (mOut.isEmpty() && !mGone)
        mSocket->disconnectFromHost();
}

void ServerConnection::abort()
{
    if (!mGone)
        mSocket->abort();
}

// One read may bring part of a frame or several frames. What is incomplete stays in mIn for the
// next call, and mGone is tested each round because handling a frame can end the connection.
void ServerConnection::readable()
{
    mIn += mSocket->readAll();
    while (mIn.size() >= 8 && !mGone) {
        const qint32 length = qFromBigEndian<qint32>(mIn.constData());
        // A length below 8 does not even cover the header: with 0, the remove() below would take
        // nothing and the loop would not end. The next frame's start cannot be found after a wrong
        // length, so the link is cut.
        if (length < 8 || length > kMaximumFrame) {
            mServer.report(QStringLiteral("malformed %1").arg(mId));
            mSocket->abort();
            return;
        }
        if (mIn.size() < length)
            return;
        const qint32 command = qFromBigEndian<qint32>(mIn.constData() + 4);
        const QByteArray payload = mIn.mid(8, length - 8);
        mIn.remove(0, length);
        if (command == Chat && payload.size() > kLongestChat) {
            mServer.report(QStringLiteral("too-long %1 %2 %3").arg(mId).arg(command).arg(payload.size()));
            continue;
        }
        // Worked out before handle(), which moves mStage on.
        const bool secret = command == Password && mStage == Stage::Password && !mServer.options().traceDigests;
        mServer.report(QStringLiteral("recv %1 %2 %3")
                           .arg(mId)
                           .arg(command)
                           .arg(secret ? QStringLiteral("(digest)") : QString::fromLatin1(payload.toHex())));
        handle(command, payload);
    }
}

// A command that does not fit the stage gets no answer and changes nothing. Acceptance is the next
// question with "OK": a known network is answered by Password "OK", an unknown one by Password
// "NO".
void ServerConnection::handle(qint32 command, const QByteArray& payload)
{
    const QString text = QString::fromUtf8(payload);
    switch (mStage) {
    case Stage::Version:
        if (command == Version) {
            mStage = Stage::Network;
            send(NetworkName, QByteArray());
        }
        break;
    case Stage::Network:
        if (command == NetworkName) {
            GroupServer::Network* network = mServer.findNetwork(text);
            if (!network)
                return refuse(Password, "network");
            mNetwork = network->name;
            mStage = Stage::Password;
            send(Password, "OK");
        }
        break;
    case Stage::Password:
        if (command == Password) {
            GroupServer::Network* network = mServer.findNetwork(mNetwork);
            // The client sends the digest as 16 raw bytes, not as hex text.
            if (!network || payload != QCryptographicHash::hash(network->password.toUtf8(), QCryptographicHash::Md5))
                return refuse(DisplayName, "password");
            mStage = Stage::DisplayName;
            send(DisplayName, "OK");
        }
        break;
    case Stage::DisplayName:
        if (command == DisplayName) {
            GroupServer::Network* network = mServer.findNetwork(mNetwork);
            // The null test must stand before the look at the ban list. A ban compares whole names
            // without regard to case: one on "Anna" refuses "ANNA" but not "Annabel".
            if (!acceptableName(text) || mServer.nameInUse(text) || !network
                || network->banned.contains(text, Qt::CaseInsensitive))
                return refuse(Position, "name");
            mName = text;
            mStage = Stage::LoggedIn;
            mServer.report(QStringLiteral("login %1 %2").arg(mId).arg(mName));
            send(Position, "OK");
        }
        break;
    case Stage::LoggedIn:
        loggedInMessage(command, payload);
        break;
    case Stage::Refused:
        break;
    }
}

void ServerConnection::loggedInMessage(qint32 command, const QByteArray& payload)
{
    const QString text = QString::fromUtf8(payload);
    const bool admin = mServer.isAdmin(mName);
    switch (command) {
    case Position: {
        // Must be set before record() is called, which reads it.
        mPosition = text;
        const QByteArray memberRecord = record().toUtf8();
        for (ServerConnection* other : mServer.membersOf(mNetwork))
            if (other != this || mServer.options().echoOwnRecord)
                other->send(Members, memberRecord);
        break;
    }
    case Members:
        // A null exception leaves nobody out, so the asker's own record comes too.
        for (const QString& other : mServer.recordsOf(mNetwork, mServer.options().echoOwnRecord ? nullptr : this))
            send(Members, other.toUtf8());
        break;
    case Chat:
        for (ServerConnection* other : mServer.membersOf(mNetwork))
            if (other != this)
                other->send(Chat, mName.toUtf8() + '\0' + payload);
        break;
    case Admin:
        send(Admin, admin ? "1" : "0");
        break;
    case Kick:
    case Ban:
        if (!admin) {
            mServer.report(QStringLiteral("denied %1 %2").arg(mId).arg(command));
            break;
        }
        // Only the first bar divides: "Anna|too loud|again" gives the name "Anna" and the reason
        // "too loud|again". Without a bar the reason is empty.
        mServer.kick(text.section(QLatin1Char('|'), 0, 0), text.section(QLatin1Char('|'), 1), command == Ban);
        break;
    case Broadcast:
        if (!admin) {
            mServer.report(QStringLiteral("denied %1 %2").arg(mId).arg(command));
            break;
        }
        // Unlike chat, this reaches the sender as well.
        for (ServerConnection* member : mServer.membersOf(mNetwork))
            member->send(ServerMessage, payload);
        break;
    default:
        break;
    }
}

// The command is the number of the question that would have come next. The timer is bound to this
// object, so it does not fire after the connection is deleted.
void ServerConnection::refuse(qint32 command, const char* why)
{
    mStage = Stage::Refused;
    mServer.report(QStringLiteral("refused %1 %2").arg(mId).arg(QLatin1String(why)));
    send(command, "NO");
    // The client closes the link itself; one that does not is let go after a while.
    QTimer::singleShot(30000, this, [this] { abort(); });
}

void ServerConnection::closed()
{
    if (mGone)
        return;
    // Set before the server is told, so that a send() to this connection from there does nothing.
    mGone = true;
    mWriter.stop();
    mServer.connectionClosed(this);
}
