/*
 * Runs a helper program, a Node or Python script or headless Chromium, as a child process for a
 * test. The start methods report a missing tool as a test failure and return false. Output is
 * gathered as it arrives: both streams go into one text, and lines of standard output that hold a
 * JSON object are also queued. The waiting methods search that queue or watch the process state
 * while Qt events are processed.
 */
#include "PeerProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

PeerProcess::PeerProcess()
{
    mProcess.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(&mProcess, &QProcess::readyReadStandardOutput, [this] { readOutput(); });
    QObject::connect(&mProcess, &QProcess::readyReadStandardError,
        [this] { mOutput += QString::fromUtf8(mProcess.readAllStandardError()); });
}

PeerProcess::~PeerProcess()
{
    // Asks the process to end and kills it after three seconds. This comes before the directory is
    // removed, since a running browser would still write there.
    if (mProcess.state() != QProcess::NotRunning) {
        mProcess.terminate();
        if (!mProcess.waitForFinished(3000)) {
            mProcess.kill();
            mProcess.waitForFinished(3000);
        }
    }
    // Set only by startChromium(). The check matters because a QDir made from an empty path means
    // the current directory, which would then be removed.
    if (!mUserDataDir.isEmpty())
        QDir(mUserDataDir).removeRecursively();
}

bool PeerProcess::startNode(const QString& script, const QStringList& arguments)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        ADD_FAILURE() << "node is missing: run tools/install-deps.sh";
        return false;
    }
    const QString modules = QStringLiteral(CORVANDEL_BINARY_DIR "/node_modules");
    // Checked up front so that a missing package is named in the failure, instead of showing up
    // later as a script that ended early.
    if (!QFile::exists(modules + QStringLiteral("/ws/package.json"))) {
        ADD_FAILURE() << "the npm package ws is missing from " << modules.toStdString() << ": run tools/install-deps.sh";
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), modules);
    // Must precede start(), which hands this environment to the child; NODE_PATH lets the script
    // find packages outside its own directory.
    mProcess.setProcessEnvironment(environment);
    mProcess.start(node, QStringList{QStringLiteral(CORVANDEL_SOURCE_DIR "/tests/node/") + script} + arguments);
    if (!mProcess.waitForStarted(10000)) {
        ADD_FAILURE() << "node did not start: " << mProcess.errorString().toStdString();
        return false;
    }
    return true;
}

bool PeerProcess::startPython(const QString& script, const QStringList& arguments)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 is missing: run tools/install-deps.sh";
        return false;
    }
    mProcess.start(python, QStringList{QStringLiteral(CORVANDEL_SOURCE_DIR "/") + script} + arguments);
    if (!mProcess.waitForStarted(10000)) {
        ADD_FAILURE() << "python3 did not start: " << mProcess.errorString().toStdString();
        return false;
    }
    return true;
}

bool PeerProcess::startChromium(const QString& pageUrl, const QStringList& extraArguments)
{
    QString chromium;
    // The first name found wins; the second is looked up only if the first is missing.
    for (const char* name : {"chromium", "chromium-browser"})
        if (chromium.isEmpty())
            chromium = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (chromium.isEmpty()) {
        ADD_FAILURE() << "chromium is missing: run tools/install-deps.sh";
        return false;
    }
    QTemporaryDir profile;
    // The browser needs the directory after this local object is gone, so the destructor of
    // PeerProcess removes it instead.
    profile.setAutoRemove(false);
    mUserDataDir = profile.path();
    QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
        QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + mUserDataDir};
    // Chromium's sandbox cannot run as root; a desktop user keeps it.
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    arguments << extraArguments << pageUrl;
    mProcess.start(chromium, arguments);
    if (!mProcess.waitForStarted(10000)) {
        ADD_FAILURE() << "chromium did not start: " << mProcess.errorString().toStdString();
        return false;
    }
    return true;
}

void PeerProcess::readOutput()
{
    const QByteArray bytes = mProcess.readAllStandardOutput();
    mOutput += QString::fromUtf8(bytes);
    // Kept as bytes until a newline comes, so a JSON line split over two reads is parsed once,
    // whole.
    mPartial += bytes;
    qsizetype end;
    while ((end = mPartial.indexOf('\n')) >= 0) {
        const QByteArray line = mPartial.left(end).trimmed();
        mPartial.remove(0, end + 1);
        const QJsonDocument document = QJsonDocument::fromJson(line);
        // Lines that are not a JSON object are left out here but remain in mOutput.
        if (document.isObject())
            mLines.append(document.object());
    }
}

QJsonObject PeerProcess::waitForLine(const std::function<bool(const QJsonObject&)>& wanted, int timeoutMs)
{
    // Starts at the first line for each call, so a line that came before the call also matches,
    // and a repeated call can return the same line again. Within one call no line is tested twice.
    qsizetype seen = 0;
    QJsonObject found;
    (void)QTest::qWaitFor(
        [&] {
            readOutput();
            for (; seen < mLines.size(); ++seen)
                if (wanted(mLines[seen])) {
                    found = mLines[seen];
                    return true;
                }
            // Ends the wait early once the process has stopped. The result is then an empty
            // object, the same as after a timeout.
            return mProcess.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return found;
}

QJsonObject PeerProcess::waitForEvent(const QString& event, int timeoutMs)
{
    return waitForLine([&](const QJsonObject& line) { return line.value(QStringLiteral("event")).toString() == event; }, timeoutMs);
}

int PeerProcess::waitForExit(int timeoutMs)
{
    // Gives -1 for a timeout as well as for a crash; otherwise the exit code.
    if (!QTest::qWaitFor([&] { return mProcess.state() == QProcess::NotRunning; }, timeoutMs))
        return -1;
    // Takes in what the process printed just before it ended.
    readOutput();
    return mProcess.exitStatus() == QProcess::NormalExit ? mProcess.exitCode() : -1;
}
