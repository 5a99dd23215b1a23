// How long one whole update check takes against our update service on loopback: a new
// connection, the TLS handshake with the service's test certificate, the manifest's request,
// its reading and the answer's handling (silent, so nothing is shown). Starts
// tools/update-service itself.
#include "AppBenchMain.h"
#include "updates/VersionChecker.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

// The service for the whole benchmark program; it ends with the program.
struct Service {
    QProcess process;
    quint16 port = 0;
    QSslConfiguration trust = QSslConfiguration::defaultConfiguration();

    bool start(QString& why)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            why = QStringLiteral("python3 is missing: run tools/install-deps.sh");
            return false;
        }
        process.start(python, {QStringLiteral(CORVANDEL_SOURCE_DIR "/tools/update-service/update-service.py")});
        QDeadlineTimer deadline(30000);
        QByteArray line;
        while (!line.endsWith('\n') && !deadline.hasExpired() && process.waitForReadyRead(int(deadline.remainingTime())))
            line += process.readLine();
        const QJsonObject ready = QJsonDocument::fromJson(line).object();
        port = quint16(ready.value(QStringLiteral("port")).toInt());
        trust.setCaCertificates(QSslCertificate::fromPath(ready.value(QStringLiteral("ca")).toString()));
        if (port == 0 || trust.caCertificates().isEmpty()) {
            why = QStringLiteral("the update service did not come up: ") + QString::fromUtf8(line + process.readAllStandardError());
            return false;
        }
        return true;
    }
    ~Service()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(3000);
    }
};

void BM_LoopbackUpdateCheck(benchmark::State& state)
{
    Service service;
    QString why;
    if (!service.start(why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const QString address = QStringLiteral("https://127.0.0.1:%1/updater").arg(service.port);
    for (auto _ : state)
        VersionChecker(QStringLiteral("Corvandel"), address, QImage(), core::app::Version::StageCode, service.trust)
            .CheckForNewVersion(true);
}
BENCHMARK(BM_LoopbackUpdateCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
