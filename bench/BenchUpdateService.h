#pragma once

// Our update service (tools/update-service) on loopback for one benchmark: where it listens,
// its test CA and a trust that accepts it. The service ends with this object.
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QStringList>

struct BenchUpdateService {
    QProcess process;
    quint16 port = 0;
    QString authorityFile;
    QSslConfiguration trust = QSslConfiguration::defaultConfiguration();

    /// Starts the service with `extraArguments`; false, with `why`, when it did not come up.
    bool start(QString& why, const QStringList& extraArguments = {})
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            why = QStringLiteral("python3 is missing: run tools/install-deps.sh");
            return false;
        }
        process.start(python, QStringList{QStringLiteral(CORVANDEL_SOURCE_DIR "/tools/update-service/update-service.py")}
                                  + extraArguments);
        QDeadlineTimer deadline(30000);
        QByteArray line;
        while (!line.endsWith('\n') && !deadline.hasExpired() && process.waitForReadyRead(int(deadline.remainingTime())))
            line += process.readLine();
        const QJsonObject ready = QJsonDocument::fromJson(line).object();
        port = quint16(ready.value(QStringLiteral("port")).toInt());
        authorityFile = ready.value(QStringLiteral("ca")).toString();
        trust.setCaCertificates(QSslCertificate::fromPath(authorityFile));
        if (port == 0 || trust.caCertificates().isEmpty()) {
            why = QStringLiteral("the update service did not come up: ") + QString::fromUtf8(line + process.readAllStandardError());
            return false;
        }
        // Its request lines are not read here; they are dropped so nothing piles up.
        process.setReadChannel(QProcess::StandardOutput);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { process.readAllStandardOutput(); });
        return true;
    }
    /// "https://127.0.0.1:PORT/updater" followed by `path`.
    QString address(const QString& path = QString()) const
    {
        return QStringLiteral("https://127.0.0.1:%1/updater").arg(port) + path;
    }
    ~BenchUpdateService()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(3000);
    }
};
