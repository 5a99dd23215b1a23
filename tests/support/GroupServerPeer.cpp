/*
 * Runs the group server as a child process and talks to it in text lines over its standard
 * streams. Commands go to its input, collect() turns its output into whole lines, and the queries
 * search those lines by prefix or word. The waiting methods repeat a query while Qt events are
 * processed, which lets new output arrive.
 */
#include "GroupServerPeer.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

GroupServerPeer::GroupServerPeer(const QStringList& arguments)
{
    const QString program = QDir(QStringLiteral(CORVANDEL_BINARY_DIR)).filePath(QStringLiteral("tools/group-server"));
    mProcess.setProcessChannelMode(QProcess::SeparateChannels);
    mProcess.start(program, QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    if (!mProcess.waitForStarted(10000)) {
        ADD_FAILURE() << "the group server did not start: " << program.toStdString();
        return;
    }
    // Port 0 leaves the choice to the system, so the number is known only from this line. If the
    // start or this wait fails, the test is marked failed and mPort stays 0.
    if (!waitForLine(QStringLiteral("listening "), 10000)) {
        ADD_FAILURE() << "the group server does not listen: " << mProcess.readAllStandardError().toStdString();
        return;
    }
    // The port is the third word: "listening x 4000" gives 4000.
    for (const QString& line : mLines)
        if (line.startsWith(QLatin1String("listening ")))
            mPort = quint16(line.section(QLatin1Char(' '), 2, 2).toUInt());
}

GroupServerPeer::~GroupServerPeer()
{
    if (mProcess.state() == QProcess::NotRunning)
        return;
    mProcess.write("quit\n");
    if (!mProcess.waitForFinished(3000)) {
        mProcess.kill();
        mProcess.waitForFinished(3000);
    }
}

void GroupServerPeer::command(const QString& line, int milliseconds)
{
    const QString word = line.section(QLatin1Char(' '), 0, 0).toLower();
    // Counted before the write, so an earlier run of the same command does not pass for this one:
    // with one "done" line already there, the wait needs a second.
    const int before = count(QStringLiteral("done ") + word);
    mProcess.write(line.toUtf8() + '\n');
    const bool done = QTest::qWaitFor([&] { return count(QStringLiteral("done ") + word) > before; }, milliseconds);
    EXPECT_TRUE(done) << "the group server did not carry out: " << line.toStdString();
}

QString GroupServerPeer::arg(const QByteArray& text)
{
    // Encoding keeps a text with spaces a single word of the command line: "a b" becomes "a%20b".
    return QString::fromLatin1(text.toPercentEncoding());
}

void GroupServerPeer::collect()
{
    // Output can stop in the middle of a line; the rest stays in mPartial until its newline comes.
    mPartial += mProcess.readAllStandardOutput();
    for (qsizetype end = mPartial.indexOf('\n'); end >= 0; end = mPartial.indexOf('\n')) {
        mLines.append(QString::fromUtf8(mPartial.left(end)));
        mPartial.remove(0, end + 1);
    }
}

QStringList GroupServerPeer::lines()
{
    collect();
    return mLines;
}

int GroupServerPeer::count(const QString& prefix)
{
    collect();
    return int(std::count_if(mLines.cbegin(), mLines.cend(), [&](const QString& line) { return line.startsWith(prefix); }));
}

bool GroupServerPeer::waitForLine(const QString& prefix, int milliseconds)
{
    return QTest::qWaitFor([&] { return count(prefix) > 0; }, milliseconds);
}

QList<QByteArray> GroupServerPeer::received(qint32 command)
{
    QList<QByteArray> payloads;
    for (const QString& line : lines()) {
        const QStringList words = line.split(QLatin1Char(' '));
        // The words are "recv", one that is not looked at, the command number and the payload in
        // hex. A line without the fourth word counts as an empty payload.
        if (words.size() >= 3 && words.at(0) == QLatin1String("recv") && words.at(2).toInt() == command)
            payloads.append(QByteArray::fromHex(words.value(3).toLatin1()));
    }
    return payloads;
}

bool GroupServerPeer::waitForReceived(qint32 command, int count, int milliseconds)
{
    return QTest::qWaitFor([&] { return received(command).size() >= count; }, milliseconds);
}
