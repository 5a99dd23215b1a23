// What a write through SafeFile costs: a large marker pack written token by token (small pieces
// the writer gathers before they reach the disk), a small file written whole (the settings
// file, written at every change), and the same small write in a crowded folder, which the
// clean-up of leftover temporary files goes through.
#include "core/settings/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using core::settings::SafeFile::Writer;

constexpr qint64 kPackSize = 26 << 20; // the size of a large user pack
constexpr qsizetype kSmallFile = 4096;

void BM_LargeFileInSmallPieces(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("user.xml"));
    const QByteArray piece(state.range(0), 'm');
    for (auto _ : state) {
        Writer file(path);
        bool written = file.open();
        for (qint64 done = 0; written && done < kPackSize; done += piece.size())
            written = file.write(piece);
        if (!written || !file.commit())
            state.SkipWithError("the file could not be written");
    }
    state.SetBytesProcessed(state.iterations() * kPackSize);
}
BENCHMARK(BM_LargeFileInSmallPieces)->Arg(64)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

void BM_SmallFileWhole(benchmark::State& state)
{
    QTemporaryDir folder;
    for (int other = 0; other < state.range(0); ++other) {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("file%1.xml").arg(other)));
        file.open(QIODevice::WriteOnly);
    }
    const QString path = QDir(folder.path()).filePath(QStringLiteral("settings.xml"));
    const QByteArray content(kSmallFile, 's');
    for (auto _ : state) {
        if (!core::settings::SafeFile::write(path, content))
            state.SkipWithError("the file could not be written");
    }
}
BENCHMARK(BM_SmallFileWhole)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
