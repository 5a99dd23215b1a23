// How long the program takes to refuse a document nested a hundred thousand deep (an update
// manifest of about 700 KB, under the answer's bound, and the settings file at start-up), and
// what the nesting check costs on a document of ordinary shape as it grows.
#include "AppBenchMain.h"
#include "core/settings/AppSettings.h"
#include "core/settings/XmlBounds.h"
#include "platform/Services.h"
#include "platform/fake/FakeSpecialFolders.h"
#include "updates/UpdateManifest.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDeep = 100000;

QByteArray nested(int levels)
{
    return QByteArray("<d>").repeated(levels) + QByteArray("</d>").repeated(levels);
}

void BM_DeepManifestRefused(benchmark::State& state)
{
    const QByteArray body = "<Applications><Application AppName=\"Corvandel\">" + nested(kDeep)
                            + "</Application></Applications>";
    for (auto _ : state) {
        const UpdateManifest::Reading reading = UpdateManifest::Read(body, QStringLiteral("Corvandel"), 1);
        if (reading.readable)
            state.SkipWithError("the deep manifest was read");
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_DeepManifestRefused)->Unit(benchmark::kMicrosecond);

void BM_DeepSettingsFileRefused(benchmark::State& state)
{
    QTemporaryDir root;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> folders;
    folders->preferencesPath = root.path().toStdString();
    const QByteArray content =
        "<settings><setting namestring=\"a\" valuestring=\"b\">" + nested(kDeep) + "</setting></settings>";
    QFile file(core::settings::AppSettings::SettingsFilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        state.SkipWithError("the settings file could not be written");
        return;
    }
    file.close();
    for (auto _ : state) {
        core::settings::AppSettings settings;
        settings.Load();
        if (settings.Contains(QStringLiteral("a")))
            state.SkipWithError("the deep settings file was read");
    }
}
BENCHMARK(BM_DeepSettingsFileRefused)->Unit(benchmark::kMicrosecond);

// A marker pack of `markers` elements one level below its root, which the check reads whole.
QByteArray widePack(qint64 markers)
{
    QByteArray pack = "<Pack Name=\"Wide\">";
    for (qint64 i = 0; i < markers; ++i)
        pack += "<Marker Name=\"Marker " + QByteArray::number(i) + "\" X=\"" + QByteArray::number(i % 7000)
                + "\" Y=\"1200\" Icon=\"cave\" Facet=\"1\">notes</Marker>";
    return pack + "</Pack>";
}

void BM_BoundsCheckOfAWidePack(benchmark::State& state)
{
    const QByteArray pack = widePack(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(core::settings::XmlBounds::Refusal(pack));
    state.SetBytesProcessed(state.iterations() * pack.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BoundsCheckOfAWidePack)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The same pack's whole read as the loader makes it, check included: what the check adds.
void BM_CheckedReadOfAWidePack(benchmark::State& state)
{
    const QByteArray pack = widePack(state.range(0));
    for (auto _ : state) {
        QDomDocument document;
        benchmark::DoNotOptimize(core::settings::XmlBounds::SetContent(document, pack));
    }
    state.SetBytesProcessed(state.iterations() * pack.size());
}
BENCHMARK(BM_CheckedReadOfAWidePack)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
