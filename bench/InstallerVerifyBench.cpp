// How long the signature check of a large downloaded installer takes, next to one plain SHA-256
// pass over the same file (the least any check of its image digest costs).
#include "platform/AuthenticodeInstallers.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {

// 64 times 2^20 is 67,108,864 bytes. The script gets this as its size argument, and both
// benchmarks report it as the bytes of one iteration, so their throughputs compare directly.
constexpr qint64 kInstallerBytes = qint64(64) << 20;

// The test installers at 64 MiB each, signed once for the whole run.
struct LargeInstallers {
    QTemporaryDir dir;
    bool made = false;
    std::string publisherPem;

    // Waits for the script to end, for up to five minutes. A script that can't start, runs out of
    // time, crashes or exits non-zero leaves made false, which both benchmarks test before they
    // use the files.
    LargeInstallers()
    {
        QProcess script;
        script.start(QStringLiteral("bash"), {QStringLiteral(CORVANDEL_SOURCE_DIR "/tools/sign-test-installers.sh"),
                                                 dir.filePath(QStringLiteral("files")), dir.filePath(QStringLiteral("certs")),
                                                 QString::number(kInstallerBytes)});
        made = script.waitForFinished(300000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
        QFile pem(dir.filePath(QStringLiteral("certs/publisher-ca.pem")));
        if (made && pem.open(QIODevice::ReadOnly))
            publisherPem = pem.readAll().toStdString();
    }

    std::string signedFile() const { return dir.filePath(QStringLiteral("files/signed.exe")).toStdString(); }

    // Built at the first call and shared by both benchmarks, so the script runs once even if the
    // library enters a benchmark function several times to settle its iteration count. Both call
    // it ahead of their timed loop, which keeps the signing out of the figures.
    static const LargeInstallers& get()
    {
        static const LargeInstallers installers;
        return installers;
    }
};

void BM_VerifySignedInstaller(benchmark::State& state)
{
    const LargeInstallers& installers = LargeInstallers::get();
    if (!installers.made) {
        state.SkipWithError("tools/sign-test-installers.sh failed (openssl, osslsigncode, python3?)");
        return;
    }
    platform::AuthenticodeInstallers checker(installers.publisherPem);
    for (auto _ : state) {
        // Any other verdict ends the run with an error, since the time of a refused file says
        // nothing about a full check.
        if (checker.verify(installers.signedFile()) != platform::Installers::Verdict::Valid) {
            state.SkipWithError("the signed installer did not verify");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kInstallerBytes);
}
BENCHMARK(BM_VerifySignedInstaller)->Unit(benchmark::kMillisecond);

void BM_Sha256OfTheSameFile(benchmark::State& state)
{
    const LargeInstallers& installers = LargeInstallers::get();
    if (!installers.made) {
        state.SkipWithError("tools/sign-test-installers.sh failed (openssl, osslsigncode, python3?)");
        return;
    }
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(QString::fromStdString(installers.signedFile()));
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
        if (file.open(QIODevice::ReadOnly)) {
            // read() gives 0 at the end of the file and -1 on an error, and either ends the loop.
            // Only the bytes just read are hashed, as the last block can be shorter than the
            // buffer.
            for (qint64 read = 0; (read = file.read(buffer.data(), buffer.size())) > 0;)
                EVP_DigestUpdate(context, buffer.constData(), size_t(read));
        }
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context, digest, &length);
        EVP_MD_CTX_free(context);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * kInstallerBytes);
}
BENCHMARK(BM_Sha256OfTheSameFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
