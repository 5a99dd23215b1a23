// A group server of our own for the tests and the demo. It listens on the loopback interface,
// prints one line for each thing that happens on its standard output, and takes commands on
// its standard input. See README.md beside this file.

#include "DemoMembers.h"
#include "GroupServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// Flushed line by line, because output into a pipe is otherwise held back until a buffer fills,
// and a test waiting for a line would hang.
void printLine(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Texts in commands are percent-encoded UTF-8, so that they can hold blanks, line breaks and
// zero bytes.
QByteArray decoded(const QString& argument)
{
    // "Two%20words" becomes "Two words", and "%00" a zero byte.
    return QByteArray::fromPercentEncoding(argument.toUtf8());
}

// One command line of the standard input.
void runCommand(GroupServer& server, const QString& line)
{
    // The split comes before the decoding, so an encoded blank stays inside its argument. Blanks
    // in a row count as one, so an empty argument cannot be given between two others.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString command = words.at(0).toLower();
    // A missing argument reads as empty: "kick Anna" has no reason, and "chunk" alone sets 0,
    // which means whole writes.
    const auto arg = [&words](int i) { return i < words.size() ? words.at(i) : QString(); };
    // The numbers written out here are those of the table in ServerConnection.cpp: 998 a server
    // message, 7 chat, 5 a member's record, 6 a member leaving. These commands only send frames,
    // so "leave" tells the members of a departure without removing anybody.
    if (command == QLatin1String("message"))
        server.sendToMembers(998, decoded(arg(1)));
    else if (command == QLatin1String("chat"))
        server.sendToMembers(7, decoded(arg(1)) + '\0' + decoded(arg(2)));
    else if (command == QLatin1String("member"))
        server.sendToMembers(5, decoded(arg(1)));
    else if (command == QLatin1String("leave"))
        server.sendToMembers(6, decoded(arg(1)));
    else if (command == QLatin1String("frame"))
        server.sendToMembers(arg(1).toInt(), QByteArray::fromHex(arg(2).toLatin1()));
    else if (command == QLatin1String("bytes"))
        server.sendRawToAll(QByteArray::fromHex(arg(1).toLatin1()));
    else if (command == QLatin1String("kick") || command == QLatin1String("ban"))
        server.kick(QString::fromUtf8(decoded(arg(1))), QString::fromUtf8(decoded(arg(2))), command == QLatin1String("ban"));
    else if (command == QLatin1String("close"))
        server.closeDown();
    else if (command == QLatin1String("drop"))
        server.dropAll();
    else if (command == QLatin1String("chunk"))
        server.setChunkSize(arg(1).toInt());
    else if (command == QLatin1String("batch"))
        server.setBatching(arg(1) == QLatin1String("on"));
    else if (command == QLatin1String("quit"))
        QCoreApplication::quit();
    else {
        // Returns early, so that a command is answered by either "unknown" or "done", not both.
        printLine(QStringLiteral("unknown ") + command);
        return;
    }
    // Comes after the call, so events reported during it are printed first. Bytes sent in pieces
    // may still be on their way.
    printLine(QStringLiteral("done ") + command);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("group-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A group server for Corvandel's tests and demo."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The loopback port; 0 takes a free one."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption network(QStringLiteral("network"), QStringLiteral("A network's name (repeatable)."), QStringLiteral("name"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("The password of the network named in the same place (repeatable)."),
                                      QStringLiteral("password"));
    const QCommandLineOption admin(QStringLiteral("admin"), QStringLiteral("A display name that administers every network."),
                                   QStringLiteral("name"));
    const QCommandLineOption taken(QStringLiteral("taken"), QStringLiteral("A display name to refuse as taken."), QStringLiteral("name"));
    const QCommandLineOption echo(QStringLiteral("echo-own"), QStringLiteral("Also send each member its own record."));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Two members of the server's own walk and chat."));
    const QCommandLineOption digests(QStringLiteral("trace-digests"), QStringLiteral("Print the password digests received."));
    parser.addOptions({port, network, password, admin, taken, echo, demo, digests});
    // Ends the program itself on --help or an unknown option.
    parser.process(app);

    GroupServer::Options options;
    const QStringList names = parser.values(network);
    const QStringList passwords = parser.values(password);
    // Names and passwords are paired by their count, not by where they stand on the command line:
    // "--network A --network B --password x" gives x to A and an empty password to B.
    for (qsizetype i = 0; i < names.size(); ++i)
        options.networks.append({names.at(i), i < passwords.size() ? passwords.at(i) : QString(), {}});
    // A password given without a network is not used here.
    if (options.networks.isEmpty())
        options.networks.append({QStringLiteral("Demo"), QStringLiteral("demo"), {}});
    options.admins = parser.values(admin);
    options.takenNames = parser.values(taken);
    options.echoOwnRecord = parser.isSet(echo);
    options.traceDigests = parser.isSet(digests);

    GroupServer server(options);
    // Connected before listening starts, so that no event goes unprinted.
    QObject::connect(&server, &GroupServer::event, &printLine);
    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    // A text that is no number converts to 0, which would mean a free port, hence portOk. The
    // range is tested before the cast, which would turn 65536 into 0 as well.
    if (!portOk || portNumber > 65535 || !server.listen(quint16(portNumber))) {
        std::fprintf(stderr, "group-server: cannot listen on 127.0.0.1 port %s\n", qPrintable(parser.value(port)));
        return 1;
    }
    // Asks the server for the port, since with 0 the option does not tell which one was taken.
    printLine(QStringLiteral("listening 127.0.0.1 %1").arg(server.port()));

    // Declared after the server it is given, so it is destroyed before it.
    std::unique_ptr<DemoMembers> walkers;
    if (parser.isSet(demo))
        walkers = std::make_unique<DemoMembers>(server, server.firstNetwork());

    // Commands, one a line; at the end of the input the server simply goes on.
    QByteArray pending;
    // The notifier runs commands from the event loop, between the socket events, so they need no
    // locking against the connections.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // At the end of the input the descriptor stays readable, so the notifier would fire
        // without pause if left on.
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        // A read can stop in the middle of a line: "qu" waits here until "it" and the line break
        // arrive.
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            // Converted only once the line is whole, so a character of several bytes split between
            // two reads stays intact. Trimming also takes off a carriage return.
            runCommand(server, QString::fromUtf8(pending.left(end)).trimmed());
            pending.remove(0, end + 1);
        }
    });
    return app.exec();
}
