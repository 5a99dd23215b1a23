#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class GroupServer;
class QTcpSocket;

// One client of the group server: its login conversation, then its part in the network.
class ServerConnection : public QObject {
public:
    enum class Stage { Version, Network, Password, DisplayName, LoggedIn, Refused };

    ServerConnection(GroupServer& server, QTcpSocket* socket, int id);
    ~ServerConnection() override;

    int id() const { return mId; }
    Stage stage() const { return mStage; }
    bool loggedIn() const { return mStage == Stage::LoggedIn; }
    const QString& name() const { return mName; }
    const QString& network() const { return mNetwork; }
    /// The member's record: its name, "|", its last position; empty before its first position.
    QString record() const { return mPosition.isEmpty() ? QString() : mName + QLatin1Char('|') + mPosition; }

    void send(qint32 command, const QByteArray& payload);
    void sendRaw(const QByteArray& bytes);
    /// Closes once everything written has gone out.
    void closeAfterSending();
    void abort();

private:
    void readable();
    void handle(qint32 command, const QByteArray& payload);
    void loggedInMessage(qint32 command, const QByteArray& payload);
    void refuse(qint32 command, const char* why);
    void writeSome();
    void closed();

    GroupServer& mServer;
    QTcpSocket* mSocket;
    int mId;
    Stage mStage = Stage::Version;
    QByteArray mIn;
    QByteArray mOut;
    QTimer mWriter;
    bool mCloseWhenSent = false;
    bool mGone = false;
    QString mNetwork;
    QString mName;
    QString mPosition;
};
