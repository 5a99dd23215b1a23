#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// One run of xmllint to its end: what it printed, and, when it did not exit with 0, why, with
// what it wrote on its standard error, so that a test can say it.
struct XmlLintRun {
    QByteArray output;
    QByteArray errors;
    QString failure; // empty when it ran and exited with 0

    bool ok() const { return failure.isEmpty(); }
    // The failure, or how the run ended, and its standard error: for a test's message.
    std::string describe() const
    {
        return (ok() ? QStringLiteral("xmllint exited with 0") : failure).toStdString() +
               "; its standard error:\n" + errors.toStdString();
    }
};

// xmllint writes into files, not pipes: once it has ended, the files hold all it printed, read
// after it whatever the order in which its end and its last output reach this process. The
// deadline is long: a run takes milliseconds, and only a machine under heavy load makes it take
// seconds; a run that outlives it is a failure, never an empty answer.
inline XmlLintRun runXmllint(const QStringList& arguments, int deadlineMs = 120000)
{
    XmlLintRun run;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        run.failure = QStringLiteral("no folder for xmllint's output: %1").arg(folder.errorString());
        return run;
    }
    QProcess lint;
    lint.setStandardOutputFile(folder.filePath(QStringLiteral("out")));
    lint.setStandardErrorFile(folder.filePath(QStringLiteral("err")));
    lint.start(QStringLiteral("xmllint"), arguments);
    if (!lint.waitForStarted(deadlineMs)) {
        run.failure = QStringLiteral("xmllint did not start (%1): run tools/install-deps.sh").arg(lint.errorString());
        return run;
    }
    if (!lint.waitForFinished(deadlineMs)) {
        run.failure = QStringLiteral("xmllint did not end within %1 ms (%2)").arg(deadlineMs).arg(lint.errorString());
        lint.kill();
        lint.waitForFinished(deadlineMs);
    } else if (lint.exitStatus() != QProcess::NormalExit) {
        run.failure = QStringLiteral("xmllint crashed (%1)").arg(lint.errorString());
    } else if (lint.exitCode() != 0) {
        run.failure = QStringLiteral("xmllint exited with %1").arg(lint.exitCode());
    }
    const auto read = [&](const QString& name) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    run.output = read(QStringLiteral("out"));
    run.errors = read(QStringLiteral("err"));
    return run;
}

// Success when xmllint reads the file as well-formed XML; else what xmllint said.
inline ::testing::AssertionResult xmllintAccepts(const QString& path)
{
    const XmlLintRun run = runXmllint({QStringLiteral("--noout"), path});
    if (run.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.toStdString() << ": " << run.describe();
}
