#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// The program's group server (tools/group-server) run as a process of its own on a free
// loopback port: the peer of the group-server tests. Its lines of output are collected as
// they come; commands go to its input, and each is done once the server says so.
class GroupServerPeer {
public:
    /// Starts the server with `arguments` (its --port is always 0) and waits until it listens.
    explicit GroupServerPeer(const QStringList& arguments = {});
    ~GroupServerPeer();

    quint16 port() const { return mPort; }
    bool running() const { return mProcess.state() == QProcess::Running; }

    /// Sends one command line and waits until the server has carried it out.
    void command(const QString& line, int milliseconds = 5000);
    /// A text as a command argument: percent-encoded UTF-8.
    static QString arg(const QByteArray& text);
    static QString arg(const QString& text) { return arg(text.toUtf8()); }
    static QString arg(const char* text) { return arg(QByteArray(text)); }

    /// Every line the server printed so far.
    QStringList lines();
    /// Waits until a printed line starts with `prefix`; false after `milliseconds`.
    bool waitForLine(const QString& prefix, int milliseconds = 5000);
    /// The payloads the server received with `command`, in order, from any connection.
    QList<QByteArray> received(qint32 command);
    /// Waits until `count` payloads of `command` arrived.
    bool waitForReceived(qint32 command, int count, int milliseconds = 5000);
    /// How many lines start with `prefix`.
    int count(const QString& prefix);

private:
    void collect();

    QProcess mProcess;
    QByteArray mPartial;
    QStringList mLines;
    quint16 mPort = 0;
};
