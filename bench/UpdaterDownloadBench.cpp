// How long the updater's download of a 200 MB installer takes against our update service on
// loopback, beside curl fetching the same file from the same service into the same folder.
// Each iteration runs both; the counter "ratio" is the download's time over curl's (the bound
// is 2). Starts tools/update-service itself.
#include "AppBenchMain.h"
#include "BenchUpdateService.h"
#include "updates/InstallerDownload.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kLargeBytes = 200 * 1000 * 1000;

/// Seconds the download of `address` into `folder` took; negative when it failed.
double timeDownload(const QString& address, const QString& folder, const QSslConfiguration& trust)
{
    InstallerDownload download;
    download.setParentFolder(folder);
    download.setSslConfiguration(trust);
    QEventLoop loop;
    bool received = false;
    QObject::connect(&download, &InstallerDownload::FileReceived, [&](const QString&, int status, const QString& path) {
        received = status == 200 && QFile(path).size() == kLargeBytes;
        loop.quit();
    });
    QObject::connect(&download, &InstallerDownload::Error, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (!download.Start(address, QStringLiteral("Large.exe")))
        return -1;
    loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return received ? seconds : -1;
}

/// Seconds curl took for the same file into `folder`; negative when it failed.
double timeCurl(const QString& curl, const QString& address, const QString& folder, const QString& authorityFile)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    const QString file = folder + QStringLiteral("/curl.exe");
    process.start(curl, {QStringLiteral("--silent"), QStringLiteral("--fail"), QStringLiteral("--cacert"), authorityFile,
                         QStringLiteral("--output"), file, address});
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return -1;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QFile::remove(file);
    return seconds;
}

void BM_InstallerDownloadBesideCurl(benchmark::State& state)
{
    BenchUpdateService service;
    QString why;
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        state.SkipWithError("curl is missing: run tools/install-deps.sh");
        return;
    }
    if (!service.start(why, {QStringLiteral("--large-size"), QString::number(kLargeBytes)})) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const QString address = service.address(QStringLiteral("/files/large/Large.exe"));
    QTemporaryDir folder;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const double curlSeconds = timeCurl(curl, address, folder.path(), service.authorityFile);
        const double downloadSeconds = timeDownload(address, folder.path(), service.trust);
        if (curlSeconds < 0 || downloadSeconds < 0) {
            state.SkipWithError("a download failed");
            return;
        }
        state.SetIterationTime(downloadSeconds);
        ours += downloadSeconds;
        theirs += curlSeconds;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kLargeBytes);
    state.counters["curl_s"] = benchmark::Counter(theirs / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(ours / theirs);
}
BENCHMARK(BM_InstallerDownloadBesideCurl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
