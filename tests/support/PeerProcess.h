#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// An independent peer in a process of its own: a node script of tests/node (run with the npm
// packages that the install script put into the build folder), a Python 3 script of the
// source tree (such as tools/update-service) or headless Chromium. A peer
// that is missing fails the test that asks for it; it never passes silently.
//
// A node or Python script writes one JSON object per line on its standard output; the test reads them
// as they come while its own event loop runs.
class PeerProcess {
public:
    PeerProcess();
    ~PeerProcess();

    /// Starts tests/node/<script> with the arguments. False (with a test failure saying
    /// why) when node or the npm package ws is missing or the script does not start.
    bool startNode(const QString& script, const QStringList& arguments = {});
    /// Starts the Python 3 script `script` (a path under the source folder) with the arguments.
    /// False (with a test failure saying why) when python3 is missing or does not start.
    bool startPython(const QString& script, const QStringList& arguments = {});
    /// Starts headless Chromium on the page, with `extraArguments` (such as "--dump-dom", which
    /// writes the page's document to the output once it has loaded); false (with a failure)
    /// when it is missing.
    bool startChromium(const QString& pageUrl, const QStringList& extraArguments = {});

    /// Waits until a line satisfies the predicate and returns it; an empty object when none
    /// came in time or the process ended first.
    QJsonObject waitForLine(const std::function<bool(const QJsonObject&)>& wanted, int timeoutMs = 15000);
    /// Waits for the line whose "event" is `event`.
    QJsonObject waitForEvent(const QString& event, int timeoutMs = 15000);
    /// Waits for the process to end; its exit code, -1 when it did not end in time.
    int waitForExit(int timeoutMs = 60000);

    QList<QJsonObject> lines() const { return mLines; }
    /// Everything the process wrote, for failure messages.
    QString output() const { return mOutput; }

private:
    void readOutput();

    QProcess mProcess;
    QString mUserDataDir;
    QList<QJsonObject> mLines;
    QString mOutput;
    QByteArray mPartial;
};
