#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class ServerConnection;

// A group server of our own, for the tests and the demo: it speaks the server side of the
// group-server protocol on a loopback port. It asks the login questions in order (version,
// network, password digest, display name), refusing an unknown network, a wrong password and a
// display name that is taken, malformed or banned; it relays positions as member records and
// chat with the sender's name, carries out an administrator's kick, ban and broadcast,
// announces members leaving and can close with "server closing". Members of its own (the
// demo's walkers) take part like connected ones.
//
// Its framing is written here on its own, not taken from the program, so that the program's
// tests meet an independent peer.
class GroupServer : public QObject {
    Q_OBJECT
public:
    struct Network {
        QString name;
        QString password;
        QStringList banned; // display names refused from now on
    };
    struct Options {
        QList<Network> networks;
        QStringList admins;      // display names that administer every network
        QStringList takenNames;  // display names refused as taken
        bool echoOwnRecord = false; // also send a member its own record
        bool traceDigests = false;  // print received password digests, for tests of the wire
    };

    explicit GroupServer(Options options, QObject* parent = nullptr);
    ~GroupServer() override;

    /// Listens on 127.0.0.1 at `port` (0: a free one). False when it cannot.
    bool listen(quint16 port);
    quint16 port() const;

    // What the operator (or a test) makes the server do.
    /// One frame to every logged-in member.
    void sendToMembers(qint32 command, const QByteArray& payload);
    /// Bytes as they are to every connection, framed or not.
    void sendRawToAll(const QByteArray& bytes);
    /// Kicks the member of that name as an administrator's kick does.
    void kick(const QString& name, const QString& reason, bool ban);
    /// "Server closing" to every connection, then closes them all.
    void closeDown();
    /// Cuts every connection at once, as a failing network would.
    void dropAll();
    /// Writes every later frame in pieces of `bytes` bytes, one piece per pause (0: whole).
    void setChunkSize(int bytes);
    /// Gathers the frames of one turn of the event loop into one write.
    void setBatching(bool on);

    // Members of the server's own, in the first network unless named.
    /// Puts or moves a member of our own: `record` is the name, "|", then the six fields.
    void setOwnMember(const QString& network, const QString& record);
    void removeOwnMember(const QString& network, const QString& name);
    void ownMemberChat(const QString& network, const QString& name, const QString& text);
    QString firstNetwork() const;

    // For ServerConnection.
    const Options& options() const { return mOptions; }
    Network* findNetwork(const QString& name);
    bool nameInUse(const QString& name) const;
    bool isAdmin(const QString& name) const;
    QList<ServerConnection*> membersOf(const QString& network) const;
    /// The records of every member of the network but `except`, own members included.
    QStringList recordsOf(const QString& network, const ServerConnection* except) const;
    int chunkSize() const { return mChunkSize; }
    bool batching() const { return mBatching; }
    void report(const QString& line) { emit event(line); }
    void connectionClosed(ServerConnection* connection);

signals:
    /// One line for each thing that happened: "connected 1", "recv 1 7 <hex>", "login 1 Anna",
    /// "refused 1 password", "kicked Anna", "left 1 Anna", "closed 1".
    void event(const QString& line);

private:
    void accept();

    Options mOptions;
    QTcpServer* mListener;
    QList<ServerConnection*> mConnections;
    QHash<QString, QHash<QString, QString>> mOwnMembers; // network (lower case) -> name -> record
    int mNextId = 1;
    int mChunkSize = 0;
    bool mBatching = false;
};
