#pragma once

#include <QProcess>
#include <QString>

// True when xmllint reads the file as well-formed XML.
inline bool xmllintAccepts(const QString& path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    return lint.waitForFinished(30000) && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}
